/*
 * Tests the language engine against the shipped .lng files and hand-written ones in temporary
 * folders. Each test builds a LanguageEngine over a folder, which lists built-in English plus one
 * language per accepted file. setCurrentLanguage retranslates the windows given to registerWindow.
 * The checks cover: turning a selector position into a language index, reading the lexicon by
 * number, tolerating damaged files, translating a registered window and restoring it, the flag
 * selector signalling only user picks, and shipped files holding exactly the English design keys.
 */
#include "LangFlagsCombo.h"
#include "LanguageEngine.h"
#include "LanguageFile.h"
#include "LanguageIndex.h"
#include "WindowTexts.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// KX_SOURCE_DIR fixes both paths at build time, so the tests read the source tree.
const QString shippedFolder = QStringLiteral(KX_SOURCE_DIR "/resources/program");
const QString designFile = QStringLiteral(KX_SOURCE_DIR "/app/lang/design-en.lng");

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // QVERIFY in this helper returns only from the helper. The test is marked failed and the
    // caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder holding the shipped language files and, when asked, one more.
void makeProgramFolder(const QTemporaryDir &folder, const QString &extraName = {},
                       const QByteArray &extra = {}) {
    for (const QString &name : QDir(shippedFolder).entryList({QStringLiteral("*.lng")}))
        QVERIFY(QFile::copy(shippedFolder + QLatin1Char('/') + name, folder.filePath(name)));
    if (!extraName.isEmpty())
        writeFile(folder.filePath(extraName), extra);
}

// Linear search for the engine position of an ISO code, returning -1 when it is absent. An empty
// code is always absent.
int positionOf(const LanguageEngine &engine, const QString &iso) {
    for (int i = 0; i < engine.languageCount(); ++i) {
        if (engine.isoCode(i) == iso)
            return i;
    }
    return -1;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void languageIndexFromSelectorPosition_data();
    void languageIndexFromSelectorPosition();
    void lexiconReadsByNumber();
    void damagedFilesAreSkippedOrReadAsFarAsSound_data();
    void damagedFilesAreSkippedOrReadAsFarAsSound();
    void registeredWindowSwitchesToPolishAndBack();
    void selectorSwitchesOnlyOnUserPick();
    void shippedFilesHoldEveryDesignKey();
};

void LanguageTest::languageIndexFromSelectorPosition_data() {
    QTest::addColumn<QString>("iso");
    QTest::addColumn<int>("expected");
    QTest::newRow("English") << "en" << 0;
    QTest::newRow("Polish") << "pl" << 1;
    QTest::newRow("German") << "de" << 2;
    QTest::newRow("French") << "fr" << 3;
    QTest::newRow("Spanish") << "es" << 4;
    QTest::newRow("Russian") << "ru" << 5;
    // Positions past the shipped languages (Italian sits at 6) and no selection both give 0,
    // English.
    QTest::newRow("Italian") << "it" << 0;
    QTest::newRow("nothing selected") << "" << 0;
}

void LanguageTest::languageIndexFromSelectorPosition() {
    QFETCH(QString, iso);
    QFETCH(int, expected);
    QTemporaryDir folder;
    makeProgramFolder(folder, QStringLiteral("6-italiano.lng"),
                      "LANGUAGE_FILE\n[Language]\nName=Italiano\nISO=it\n[Lexicon]\n2=Rilevatore KX\n");
    const LanguageEngine engine(folder.path());
    // Seven languages: built-in English, five shipped files and the Italian one.
    QCOMPARE(engine.languageCount(), 7);
    QCOMPARE(engine.languageName(0), QStringLiteral("English"));

    const int position = positionOf(engine, iso); // -1 when nothing is selected
    // Only the empty code may be missing from the engine.
    QCOMPARE(position < 0, iso.isEmpty());
    QCOMPARE(GetActLangNbr(position, engine), expected);
    // One past the last position gives English too.
    QCOMPARE(GetActLangNbr(engine.languageCount(), engine), 0);
}

void LanguageTest::lexiconReadsByNumber() {
    LanguageEngine engine(shippedFolder);
    QCOMPARE(engine.lexicon(1), QStringLiteral("Open Office Calc  not installed"));
    QCOMPARE(engine.lexicon(2), QStringLiteral("KX detector"));
    // Numbers without an entry, and negative numbers, give an empty string.
    QCOMPARE(engine.lexicon(5), QString());
    QCOMPARE(engine.lexicon(-1), QString());

    engine.setCurrentLanguage(positionOf(engine, QStringLiteral("pl")));
    QCOMPARE(engine.lexicon(2), QStringLiteral("Detektor KX"));
    QCOMPARE(engine.lexicon(5), QString());
}

void LanguageTest::damagedFilesAreSkippedOrReadAsFarAsSound_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("deviceText");  // [TProgresForm] LabNodevice.Caption
    QTest::addColumn<QString>("lexiconText"); // [Lexicon] 2

    // head holds a sound language header and one form text, and tail a lexicon entry, so each row
    // can break something before, between or inside them.
    const QByteArray head =
        "LANGUAGE_FILE\n[Language]\nName=Test\nISO=xx\n[TProgresForm]\nLabNodevice.Caption=gone\n";
    const QByteArray tail = "[Lexicon]\n2=detector\n";
    QTest::newRow("sound") << head + tail << true << "gone"
                           << "detector";
    QTest::newRow("BOM and CRLF") << QByteArray("\xEF\xBB\xBF" +
                                                QByteArray(head + tail).replace("\n", "\r\n"))
                                  << true << "gone"
                                  << "detector";
    // mid(14) drops exactly the 14 bytes "LANGUAGE_FILE\n", so the file starts at [Language].
    QTest::newRow("signature missing") << head.mid(14) + tail << false << ""
                                       << "";
    QTest::newRow("empty") << QByteArray() << false << ""
                           << "";
    QByteArray garbage(512, '\0');
    // A repeatable pattern of 512 bytes. Since the step 73 is odd, the first 256 bytes take every
    // byte value, nul and invalid UTF-8 included.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 73 + 11) % 256);
    QTest::newRow("binary garbage") << garbage << false << ""
                                    << "";
    // A correct signature does not save a file whose header never follows.
    QTest::newRow("garbage after the signature") << "LANGUAGE_FILE\n" + garbage << false << ""
                                                 << "";
    // A broken line costs only itself.
    QTest::newRow("line without key") << head + "just words\n" + tail << true << "gone"
                                      << "detector";
    QTest::newRow("invalid UTF-8 line") << head + "\xC3\x28=x\n" + tail << true << "gone"
                                        << "detector";
    // \261 is the lone byte 0xB1 (a hex escape would swallow the "d" that follows).
    QTest::newRow("invalid UTF-8 in a value")
        << head + "Label1.Caption=Urz\261dzenie\n" + tail << true << "gone"
        << "detector";
    QTest::newRow("binary block") << head + garbage + "\n" + tail << true << "gone"
                                  << "detector";
    // The broken line is skipped and the file is still listed. Having no texts, it falls back to
    // the built-in English lexicon.
    QTest::newRow("broken line before the language is named")
        << QByteArray("LANGUAGE_FILE\nnonsense\n[Language]\nName=Test\nISO=xx\n") << true << ""
        << "";
    // A file without an ISO code is dropped.
    QTest::newRow("language never named")
        << QByteArray("LANGUAGE_FILE\n[Language]\nName=Test\n") << false << ""
        << "";
}

void LanguageTest::damagedFilesAreSkippedOrReadAsFarAsSound() {
    QFETCH(QByteArray, content);
    QFETCH(bool, listed);
    QFETCH(QString, deviceText);
    QFETCH(QString, lexiconText);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("test.lng")), content);
    writeFile(folder.filePath(QStringLiteral("zz-good.lng")),
              "LANGUAGE_FILE\n[Language]\nName=Good\nISO=gd\n");

    LanguageEngine engine(folder.path());
    // The good file is expected last whether or not the damaged one was dropped, so a dropped file
    // leaves no gap.
    QCOMPARE(engine.languageCount(), listed ? 3 : 2);
    QCOMPARE(engine.isoCode(engine.languageCount() - 1), QStringLiteral("gd"));
    if (!listed)
        return;
    // Position 1 is the file under test, right after built-in English.
    engine.setCurrentLanguage(1);
    QCOMPARE(engine.currentIsoCode(), QStringLiteral("xx"));
    QCOMPARE(engine.text(QStringLiteral("TProgresForm"), QStringLiteral("LabNodevice.Caption"), QString()),
             deviceText);
    // An empty expected lexicon text means the file has none, and the built-in English entry is
    // expected.
    QCOMPARE(engine.lexicon(2), lexiconText.isEmpty() ? QStringLiteral("KX detector") : lexiconText);
}

void LanguageTest::registeredWindowSwitchesToPolishAndBack() {
    QWidget window;
    auto *search = new QLabel(QStringLiteral("Searching"), &window);
    search->setObjectName(QStringLiteral("LabSearch"));
    auto *deviceName = new QLabel(QStringLiteral(" "), &window); // filled by code
    deviceName->setObjectName(QStringLiteral("LabNazwa"));
    auto *report = new QPushButton(QStringLiteral("Report"), &window);
    report->setObjectName(QStringLiteral("btnRaport"));
    report->setToolTip(QStringLiteral("Show the report of the marked objects and results"));
    auto *chart = new QAction(QStringLiteral("Chart"), &window);
    chart->setObjectName(QStringLiteral("actChart"));
    auto *menu = new QMenu(&window);
    auto *edit = menu->addAction(QStringLiteral("Edit description"));
    edit->setObjectName(QStringLiteral("actMyname"));
    auto *qtPart = new QPushButton(QStringLiteral("December"), &window); // as inside a calendar
    qtPart->setObjectName(QStringLiteral("qt_calendar_monthbutton"));
    auto *dialog = new QDialog(&window); // a window of its own: not this window's business
    auto *dialogLabel = new QLabel(QStringLiteral("Searching"), dialog);
    dialogLabel->setObjectName(QStringLiteral("LabSearch"));

    // Design texts hold only named widgets and actions of this window that have visible text. The
    // blank LabNazwa, the qt_ button and the dialog's label are absent, and tool tips appear under
    // .Hint.
    const QMap<QString, QString> design = WindowTexts::designTexts(&window);
    const QMap<QString, QString> expectedDesign{
        {"LabSearch.Caption", "Searching"},
        {"btnRaport.Caption", "Report"},
        {"btnRaport.Hint", "Show the report of the marked objects and results"},
        {"actChart.Caption", "Chart"},
        {"actMyname.Caption", "Edit description"},
    };
    QCOMPARE(design, expectedDesign);

    LanguageEngine engine(shippedFolder);
    QSignalSpy changed(&engine, &LanguageEngine::languageChanged);
    engine.registerWindow(&window, QStringLiteral("TMainUniKXForm"));
    engine.setCurrentLanguage(positionOf(engine, QStringLiteral("pl")));
    // The switch emits exactly one languageChanged.
    QCOMPARE(changed.count(), 1);
    // The code sets this text after the switch, and it has no recorded design text, so switching
    // back must leave it alone.
    deviceName->setText(QStringLiteral("Detektor KX"));

    QCOMPARE(report->text(), QStringLiteral("Raport"));
    QCOMPARE(report->toolTip(), QStringLiteral("Pokaż raport zaznaczonych obiektów i wyników"));
    QCOMPARE(chart->text(), QStringLiteral("Wykres"));
    QCOMPARE(edit->text(), QStringLiteral("Edytuj opis"));
    QCOMPARE(search->text(), QStringLiteral("Searching")); // no such key in the main window's section
    // The dialog is a window of its own and stays untouched.
    QCOMPARE(dialogLabel->text(), QStringLiteral("Searching"));
    QCOMPARE(
        engine.text(QStringLiteral("TMainUniKXForm"), QStringLiteral("colDane2"), QStringLiteral("Result")),
        QStringLiteral("Wynik"));

    // Position 0 brings back the recorded design texts.
    engine.setCurrentLanguage(0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(report->text(), QStringLiteral("Report"));
    QCOMPARE(report->toolTip(), QStringLiteral("Show the report of the marked objects and results"));
    QCOMPARE(chart->text(), QStringLiteral("Chart"));
    QCOMPARE(edit->text(), QStringLiteral("Edit description"));
    QCOMPARE(deviceName->text(), QStringLiteral("Detektor KX"));
    QCOMPARE(
        engine.text(QStringLiteral("TMainUniKXForm"), QStringLiteral("colDane2"), QStringLiteral("Result")),
        QStringLiteral("Result"));

    // A window registered while a language is on comes up translated.
    QWidget progress;
    auto *noDevice = new QLabel(QStringLiteral("Device not connected"), &progress);
    noDevice->setObjectName(QStringLiteral("LabNodevice"));
    engine.setCurrentLanguage(positionOf(engine, QStringLiteral("ru")));
    // Registering applies the current language at once, Russian here.
    engine.registerWindow(&progress, QStringLiteral("TProgresForm"));
    QCOMPARE(noDevice->text(), QStringLiteral("Прибор не подключён"));
}

void LanguageTest::selectorSwitchesOnlyOnUserPick() {
    LanguageEngine engine(shippedFolder);
    LangFlagsCombo combo(engine);
    QCOMPARE(combo.count(), 6);
    QSignalSpy picked(&combo, &LangFlagsCombo::ChangeLanguage);

    // Setting the index from code neither signals nor changes the engine. The combo position maps
    // to a language index through its ISO code.
    combo.setCurrentIndex(3);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(engine.currentLanguage(), 0);
    QCOMPARE(GetActLangNbr(combo), languageIndexOfIso(engine.isoCode(3)));

    // A key press counts as a user pick: it signals position 4, and the engine follows.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toInt(), 4);
    QCOMPARE(engine.currentLanguage(), 4);

    // A change made in the engine moves the combo without signalling.
    engine.setCurrentLanguage(1);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(picked.count(), 1);
}

void LanguageTest::shippedFilesHoldEveryDesignKey() {
    const std::optional<LanguageFile> english = LanguageFile::read(designFile);
    QVERIFY(english);
    // The design file must read without skipped lines, or keys on those lines would go unchecked.
    QVERIFY(english->skippedLines() == 0);
    const QStringList files = QDir(shippedFolder).entryList({QStringLiteral("*.lng")});
    QStringList isoCodes;
    for (const QString &name : files) {
        const std::optional<LanguageFile> file = LanguageFile::read(shippedFolder + QLatin1Char('/') + name);
        QVERIFY2(file && file->skippedLines() == 0, qPrintable(name));
        isoCodes.append(file->isoCode());
        // Each English key needs a non-empty translation, and each translated key must exist in
        // English. [Language] holds each file's own name and code, so it is left out.
        for (const QString &section : english->sections()) {
            if (section == QLatin1String("Language"))
                continue;
            for (const QString &key : english->keys(section)) {
                const QString where = name + QLatin1String(": [") + section + QLatin1String("] ") + key;
                QVERIFY2(!file->value(section, key).value_or(QString()).isEmpty(), qPrintable(where));
            }
            for (const QString &key : file->keys(section))
                QVERIFY2(english->value(section, key),
                         qPrintable(name + QLatin1String(": unknown key ") + key));
        }
    }
    // The expected order follows entryList's sorting by file name.
    QCOMPARE(isoCodes, (QStringList{"pl", "de", "fr", "es", "ru"}));

    // An engine over a folder that does not exist has only built-in English, whose lexicon entries
    // 0 to 4 must equal the design file's.
    const LanguageEngine builtIn(QStringLiteral("/nonexistent"));
    for (int item = 0; item <= 4; ++item)
        QCOMPARE(english->value(QStringLiteral("Lexicon"), QString::number(item)), builtIn.lexicon(item));
}

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
