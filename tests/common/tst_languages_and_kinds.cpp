#include "DeviceKind.h"
#include "Language.h"

#include <QFile>
#include <QtTest>

// The language table and the device kinds: every code they are stored or exchanged as reads back
// as the same language or kind, and the numbers earlier builds stored read as they meant.
class TestLanguagesAndKinds : public QObject {
    Q_OBJECT

private slots:
    void languageRowRoundTrips_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("collation");
        QTest::addColumn<QLocale::Language>("qtLanguage");
        QTest::newRow("English") << Language::English << 0 << "en"
                                 << ""
                                 << "KX_ORDER_EN" << QLocale::English;
        QTest::newRow("Polish") << Language::Polish << 1 << "pl"
                                << "1-polski.lng"
                                << "KX_ORDER_PL" << QLocale::Polish;
        QTest::newRow("German") << Language::German << 2 << "de"
                                << "2-deutsch.lng"
                                << "KX_ORDER_DE" << QLocale::German;
        QTest::newRow("French") << Language::French << 3 << "fr"
                                << "3-francais.lng"
                                << "KX_ORDER_FR" << QLocale::French;
        QTest::newRow("Spanish") << Language::Spanish << 4 << "es"
                                 << "4-espanol.lng"
                                 << "KX_ORDER_ES" << QLocale::Spanish;
        QTest::newRow("Russian") << Language::Russian << 5 << "ru"
                                 << "5-russkij.lng"
                                 << "KX_ORDER_RU" << QLocale::Russian;
    }
    void languageRowRoundTrips() {
        QFETCH(Language, language);
        QFETCH(int, stored);
        QFETCH(QString, iso);
        QFETCH(QString, file);
        QFETCH(QString, collation);
        QFETCH(QLocale::Language, qtLanguage);
        QCOMPARE(Languages::storedNumber(language), stored);
        QCOMPARE(Languages::fromStoredNumber(stored), std::optional<Language>(language));
        QCOMPARE(Languages::isoCode(language), iso);
        QCOMPARE(Languages::fromIsoCode(iso), std::optional<Language>(language));
        QCOMPARE(Languages::fileName(language), file);
        QCOMPARE(Languages::collationName(language), collation);
        QVERIFY(Languages::collationLocale(language).startsWith(iso + QLatin1Char('_')));
        QCOMPARE(Languages::locale(language).language(), qtLanguage);
        QCOMPARE(Languages::all().at(stored), language); // the selector's order with the shipped files
    }

    // The language file the table names is shipped and declares the table's ISO code, so the
    // engine's entry for that code is the file's.
    void shippedFileDeclaresTheTablesCode() {
        for (const Language language : Languages::all()) {
            if (language == Language::English)
                continue; // built in
            QFile file(QStringLiteral(KX_SOURCE_DIR "/resources/program/") + Languages::fileName(language));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QList<QByteArray> lines = file.readAll().split('\n');
            QVERIFY2(lines.contains("ISO=" + Languages::isoCode(language).toLatin1()),
                     qPrintable(file.fileName()));
        }
    }

    // KONFIGURACJA.LANG and the settings file's earlier form hold numbers; a number no language
    // has (a position of a file added to the folder, or garbage) names none, read as English.
    void storedNumbersOutsideTheTableNameNoLanguage_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("added file after the shipped ones") << 6;
        QTest::newRow("far out") << 1000;
        QTest::newRow("negative") << -1;
    }
    void storedNumbersOutsideTheTableNameNoLanguage() {
        QFETCH(int, stored);
        QCOMPARE(Languages::fromStoredNumber(stored), std::nullopt);
    }

    void isoCodesOutsideTheTableNameNoLanguage_data() {
        QTest::addColumn<QString>("iso");
        QTest::newRow("Italian") << "it";
        QTest::newRow("upper case") << "PL";
        QTest::newRow("empty") << "";
        QTest::newRow("with blanks") << " pl";
    }
    void isoCodesOutsideTheTableNameNoLanguage() {
        QFETCH(QString, iso);
        QCOMPARE(Languages::fromIsoCode(iso), std::nullopt);
    }

    // IDDEV as stored in KRVDEVICES, OBIEKTY and IMPORTY: the three named kinds with their
    // letter and name, any other code kept as it is without pictures.
    void deviceKindCodesRoundTrip_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("letter"); // empty: no pictures
        QTest::addColumn<QString>("name");
        QTest::newRow("cows and horses") << 5 << "C"
                                         << "Cows and horses";
        QTest::newRow("sheep and goats") << 6 << "S"
                                         << "Sheep and goats";
        QTest::newRow("pigs") << 7 << "P"
                              << "Pigs";
        QTest::newRow("kind 3 of a device") << 3 << ""
                                            << "";
        QTest::newRow("no kind yet") << 0 << ""
                                     << "";
        QTest::newRow("kind byte 0xFF") << 211 << ""
                                        << "";
        QTest::newRow("negative") << -4 << ""
                                  << "";
    }
    void deviceKindCodesRoundTrip() {
        QFETCH(int, code);
        QFETCH(QString, letter);
        QFETCH(QString, name);
        const DeviceKind kind = DeviceKinds::fromCode(code);
        QCOMPARE(DeviceKinds::code(kind), code);
        const std::optional<char> shownLetter = DeviceKinds::letter(kind);
        QCOMPARE(shownLetter ? QString(QChar(*shownLetter)) : QString(), letter);
        QCOMPARE(DeviceKinds::englishName(kind), name);
        QCOMPARE(std::count(DeviceKinds::shown().begin(), DeviceKinds::shown().end(), kind),
                 letter.isEmpty() ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestLanguagesAndKinds)
#include "tst_languages_and_kinds.moc"
