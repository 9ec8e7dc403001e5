/*
 * Tests MeasurementReport against a fresh test database for each test. The helpers insert objects
 * into OBIEKTY and results into WYNIKI, one committed transaction per row, and then build a report
 * for the cow device kind with a fixed print time. Each test then checks one of: the text
 * extracted from the written PDF, the prepared page items with their rectangles in millimetres,
 * the data exports read back by Python readers as JSON, or the CSV flat table. Ordering checks
 * search forward through the joined page text, so each expected piece must come after the one
 * before it.
 */
#include "ConnectionLostError.h"
#include "Database.h"
#include "ExportFileWriter.h"
#include "KxError.h"
#include "MarkedRowsAhead.h"
#include "MeasurementReport.h"
#include "PdfText.h"
#include "SqlQueryDataset.h"
#include "SqlRun.h"
#include "StoreTexts.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "WindowsCodePage.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// IDDEV values: every report here is built for cows, so objects stored with sheep must never show
// up in it.
const int cows = 5;
const int sheep = 6;

// Builds a 160×120 picture filled with one colour and encoded as JPEG bytes, for OBRAZEK; the
// tests only need a non-empty, decodable picture.
QByteArray jpeg(QColor colour) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The save result is not checked; if no JPEG writer is available the bytes stay empty and
    // addObject stores a null picture instead.
    image.save(&buffer, "JPG");
    return bytes;
}

// The texts of a prepared report, page by page, in the order they are drawn.
QStringList texts(const PreparedReport &report) {
    QStringList out;
    for (const PreparedPage &page : report.pages)
        for (const PreparedItem &item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                out << item.text;
    return out;
}

// Returns the first Text item whose text matches exactly, scanning pages in order, or null if
// there is none; when page is given it receives the 0-based page index. The pointer points into
// report, so it is only valid while that PreparedReport lives.
const PreparedItem *findText(const PreparedReport &report, const QString &text, int *page = nullptr) {
    for (size_t p = 0; p < report.pages.size(); ++p)
        for (const PreparedItem &item : report.pages[p].items)
            if (item.kind == PreparedItem::Kind::Text && item.text == text) {
                if (page)
                    *page = int(p);
                return &item;
            }
    return nullptr;
}

// Runs one of the export tests' readers under Debian's Python and returns its JSON.
QJsonObject readBack(const QString &script, const QStringList &arguments) {
    // Runs the reader script from the source tree's export test folder with the given arguments
    // and waits up to 120 seconds.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(KX_SOURCE_DIR "/tests/reports/export/") + script} + arguments);
    // A timeout or a non-zero exit only logs stderr; the output is still parsed, and unparsable
    // output gives an empty object, so the caller's comparisons fail instead of this helper.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qWarning().noquote() << script << "failed:" << process.readAllStandardError();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it; every slot
// named with _data supplies the rows for the slot of the same name without it.
class TestMeasurementReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noMarkedObjectGivesTitleAndFooterOnly();
    void marksChooseObjectsAndResultsInOrder();
    void secondPreparationPairsObjectsWithTheirOwnResults();
    void longTextsGrowTheirRows();
    void multiPageReportNumbersItsPages();
    void languageChoosesTemplate_data();
    void languageChoosesTemplate();
    void nationalLettersSurviveInThePdf();
    void missingTemplateIsAFileError();
    void pdfThatCannotBeWrittenLeavesNoFile();
    void continuationPagesRepeatTheColumnCaptions();
    void continuationPagesNameTheirAnimal_data();
    void continuationPagesNameTheirAnimal();
    void tiesInTheReportOrderFollowTheList_data();
    void tiesInTheReportOrderFollowTheList();
    void exportsCarryTheStoredValues_data();
    void exportsCarryTheStoredValues();
    void streamedExportsMatchTheWholeGrid_data();
    void streamedExportsMatchTheWholeGrid();
    void reportShowsDatesAndNumbersInTheLanguage_data();
    void reportShowsDatesAndNumbersInTheLanguage();
    void datasetGoesBackOverAForwardOnlyQuery();
    void rowsReadAheadStartOverAndReportFailures();
    void lostServerIsReportedInTheProgramsWordsAndReadAgainLater();

private:
    // Inserts one object row; order goes to REZI1, which sorts the report, and mark goes to REZI2,
    // which selects the object; a null QVariant mark stores NULL.
    void addObject(int idob, int iddev, const QString &name, const QString &longName, int order,
                   QVariant mark, const QString &description = {}, const QByteArray &picture = {});
    // Inserts one result row with value in DANE2; mark goes to REZI1 and comment to REZC.
    void addResult(int idob, const QDateTime &when, double value, QVariant mark, const QString &comment = {});
    // Replaces any earlier report, so a reference from a previous call must not be used after this
    // call.
    MeasurementReport &report(int language = 0);
    QString writePdf(MeasurementReport &report);

    // Recreated in init and dropped in cleanup, so no rows carry over from one test to the next.
    std::unique_ptr<TestDatabase> db_;
    // Holds the report made by report(); tests that build their own MeasurementReport do not touch
    // it.
    std::unique_ptr<MeasurementReport> report_;
    // Created once with the test object, so file names such as report.pdf are reused and
    // overwritten across tests.
    QTemporaryDir out_;
};

void TestMeasurementReport::init() {
    db_ = std::make_unique<TestDatabase>();
}

void TestMeasurementReport::cleanup() {
    // The report is dropped before the database it was built from, so nothing is left holding the
    // database's connection when it goes.
    report_.reset();
    db_.reset();
}

void TestMeasurementReport::addObject(int idob, int iddev, const QString &name, const QString &longName,
                                      int order, QVariant mark, const QString &description,
                                      const QByteArray &picture) {
    QSqlDatabase connection = db_->db();
    // Each insert runs in its own transaction, so the row is committed before the report's own
    // queries read it.
    connection.transaction();
    QSqlQuery query(connection);
    query.prepare(
        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2, OBRAZEK) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    query.addBindValue(idob);
    query.addBindValue(iddev);
    // IDO_INDEV gets the same number as IDOB.
    query.addBindValue(idob);
    query.addBindValue(name);
    query.addBindValue(longName);
    query.addBindValue(description);
    query.addBindValue(order);
    query.addBindValue(mark);
    // An empty picture is bound as a typed null byte array, so the column holds NULL rather than
    // an empty blob.
    query.addBindValue(picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(picture));
    // On failure QVERIFY2 returns from this helper only; the calling test is marked failed but
    // keeps running.
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    query.finish();
    connection.commit();
}

void TestMeasurementReport::addResult(int idob, const QDateTime &when, double value, QVariant mark,
                                      const QString &comment) {
    QSqlDatabase connection = db_->db();
    connection.transaction();
    QSqlQuery query(connection);
    query.prepare("insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
                  "values (?, ?, 0, ?, 0, 0, ?, ?)");
    query.addBindValue(idob);
    query.addBindValue(when);
    query.addBindValue(value);
    query.addBindValue(mark);
    query.addBindValue(comment);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    query.finish();
    connection.commit();
}

MeasurementReport &TestMeasurementReport::report(int language) {
    report_ =
        std::make_unique<MeasurementReport>(db_->db(), QStringLiteral(KX_SOURCE_DIR "/resources/program"));
    report_->setDeviceKind(cows);
    report_->setLanguage(language);
    // A fixed print time keeps the printed line stable: it must appear as "01.06.2024, 09:30:15"
    // in English.
    report_->frxReport1().setPrintTime(QDateTime(QDate(2024, 6, 1), QTime(9, 30, 15)));
    return *report_;
}

// Loads the template and writes out_/report.pdf; the template must be loaded before the export.
QString TestMeasurementReport::writePdf(MeasurementReport &report) {
    const QString file = out_.filePath(QStringLiteral("report.pdf"));
    report.LoadReportTemplate();
    report.exportPdf(file);
    return file;
}

void TestMeasurementReport::noMarkedObjectGivesTitleAndFooterOnly() {
    // One object has mark 0 and the other NULL; object 1's marked result does not make it show,
    // because its object is unmarked.
    addObject(1, cows, "Mina", "", 0, 0);
    addObject(2, cows, "Bella", "", 0, QVariant());
    addResult(1, QDateTime(QDate(2024, 3, 5), QTime(14, 7)), 512, 1);

    const QStringList pages = PdfText::pages(writePdf(report()));
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains("Measurement results"));
    QVERIFY(pages[0].contains("Printed: 01.06.2024, 09:30:15"));
    QVERIFY(pages[0].contains("Page 1 of 1"));
    // With no object printed there is no animal heading and no column captions, only the title,
    // print time and page footer.
    QVERIFY(!pages[0].contains("Animal"));
    QVERIFY(!pages[0].contains("Measurement date"));
}

void TestMeasurementReport::marksChooseObjectsAndResultsInOrder() {
    // Printed order: REZI1, then NAZWA_LONG, whatever the names in the device.
    addObject(1, cows, "Third", "a", 1, 1);
    // Objects 2–5 tie on REZI1 = 0 and are ordered by long name "b" < "c" < "d" < "e"; object 1
    // has REZI1 = 1 and comes last.
    addObject(2, cows, "First", "b", 0, 1);
    addObject(3, cows, "Second", "c", 0, 1, "Brown <b>with</b> white spots", jpeg(Qt::darkGreen));
    addObject(4, cows, "NoMarkedResults", "d", 0, 1);
    addObject(5, cows, "NoResults", "e", 0, 1);
    addObject(6, cows, "Unmarked", "f", 0, 0);
    addObject(7, sheep, "OtherKind", "g", 0, 1);
    // Each of these objects gets one marked result on March idob at 08:00 worth 100 + idob; for
    // object 2 that is 02.03.2024, 102, "note 2".
    for (int idob : {1, 2, 3, 6, 7})
        addResult(idob, QDateTime(QDate(2024, 3, idob), QTime(8, 0)), 100 + idob, 1,
                  QString("note %1").arg(idob));
    // Object 2 gets two more marked results on either side of its first, so its rows must come out
    // sorted by date: 28.02, 02.03, 05.03.
    addResult(2, QDateTime(QDate(2024, 3, 5), QTime(14, 7)), 431.5, 1, "later");
    addResult(2, QDateTime(QDate(2024, 2, 28), QTime(23, 59)), 99, 1, "earlier");
    // A result with mark 0, and one with a NULL mark on an object that has no other result, must
    // both be left out; with it object 4 disappears.
    addResult(2, QDateTime(QDate(2024, 3, 4), QTime(10, 0)), 77, 0, "hidden");
    addResult(4, QDateTime(QDate(2024, 3, 4), QTime(10, 0)), 77, QVariant(), "hidden null");

    const QString text = PdfText::pages(writePdf(report())).join("\n");
    for (const char *absent : {"NoMarkedResults", "NoResults", "Unmarked", "OtherKind", "hidden", "note 6"})
        QVERIFY2(!text.contains(absent), absent);

    // The description is printed literally, tags included, before Second's only result.
    const QStringList expected = {"Animal: First", "28.02.2024",     "earlier",
                                  "02.03.2024",    "note 2",         "05.03.2024",
                                  "later",         "Animal: Second", "Brown <b>with</b> white spots",
                                  "note 3",        "Animal: Third",  "note 1"};
    // at moves past each found piece, so a piece found earlier in the text counts as out of order.
    int at = 0;
    for (const QString &piece : expected) {
        const int found = text.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable("missing or out of order: " + piece));
        at = found + piece.size();
    }

    // The same report is prepared again so its items can be inspected: date and time share one
    // cell separated by four spaces, and 431.5 keeps its decimal.
    const PreparedReport prepared = report_->prepare();
    QVERIFY(findText(prepared, "05.03.2024    14:07"));
    QVERIFY(findText(prepared, "28.02.2024    23:59"));
    QVERIFY(findText(prepared, "431.5"));
    int pictures = 0;
    for (const PreparedItem &item : prepared.pages[0].items)
        pictures += item.kind == PreparedItem::Kind::Image && !item.imageData.isEmpty();
    // Only Second has a picture, so exactly one image with data is expected on the first page.
    QCOMPARE(pictures, 1);
}

void TestMeasurementReport::secondPreparationPairsObjectsWithTheirOwnResults() {
    for (int idob = 1; idob <= 3; ++idob) {
        addObject(idob, cows, QString("Cow%1").arg(idob), QString("n%1").arg(idob), 0, 1);
        // Two marked results per cow on January idob at hour r, worth idob·10 + r, each carrying
        // its owner's number in the comment; cow 2's are 20 and 21, "of cow 2".
        for (int r = 0; r < 2; ++r)
            addResult(idob, QDateTime(QDate(2024, 1, idob), QTime(r, 0)), idob * 10 + r, 1,
                      QString("of cow %1").arg(idob));
    }
    MeasurementReport &r = report();
    r.LoadReportTemplate();
    const QStringList first = texts(r.prepare());
    // A second prepare on the same loaded report must give the same texts; a dataset position left
    // over from the first run would shift results onto other objects.
    const QStringList second = texts(r.prepare());
    QCOMPARE(second, first);
    for (int idob = 1; idob <= 3; ++idob) {
        const int objectAt = first.indexOf(QString("Animal: Cow%1").arg(idob));
        QVERIFY(objectAt >= 0);
        // After each animal heading, the first comment of any cow must be that cow's own; for Cow2
        // the first "of cow N" after "Animal: Cow2" must be "of cow 2".
        QCOMPARE(first.mid(objectAt).indexOf(QRegularExpression("of cow \\d")),
                 first.mid(objectAt).indexOf(QString("of cow %1").arg(idob)));
    }
}

void TestMeasurementReport::longTextsGrowTheirRows() {
    // Five copies of the phrase with the last space trimmed, and six newline-separated lines of
    // description.
    const QString longComment = QString("a long comment that needs several lines ").repeated(5).trimmed();
    const QString longDescription = QString("a description of many words\n").repeated(6).trimmed();
    addObject(1, cows, "Mina", "", 0, 1, longDescription);
    addResult(1, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 1, 1, longComment);
    addResult(1, QDateTime(QDate(2024, 3, 2), QTime(8, 0)), 2, 1, "");
    MeasurementReport &r = report();
    r.LoadReportTemplate();
    const PreparedReport prepared = r.prepare();

    const PreparedItem *description = findText(prepared, longDescription);
    QVERIFY(description);
    // The multi-line description cell must be taller than 17 mm, and the column captions must
    // start below it.
    QVERIFY(description->rectMm.height() > 17);
    const PreparedItem *header = findText(prepared, "Measurement date");
    QVERIFY(header->rectMm.top() >= description->rectMm.bottom());

    const PreparedItem *comment = findText(prepared, longComment);
    const PreparedItem *date = findText(prepared, "01.03.2024    08:00");
    const PreparedItem *next = findText(prepared, "02.03.2024    08:00");
    // The long comment grows past two 6 mm rows; its date cell takes the same height, and the next
    // row starts where it ends, within 0.01 mm.
    QVERIFY(comment->rectMm.height() > 6 * 2);
    QCOMPARE(date->rectMm.height(), comment->rectMm.height());
    QVERIFY(qAbs(next->rectMm.top() - comment->rectMm.bottom()) < 0.01);
    // A one-line row keeps the plain height of 6 mm.
    QCOMPARE(next->rectMm.height(), 6.0);
    // The empty comment is still a framed cell.
    QVERIFY(findText(prepared, ""));
}

void TestMeasurementReport::multiPageReportNumbersItsPages() {
    addObject(1, cows, "Mina", "", 0, 1);
    // 120 results one hour apart from 01.01.2024 00:00, enough for at least three pages.
    for (int i = 0; i < 120; ++i)
        addResult(1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i * 3600), i, 1,
                  QString("row %1").arg(i));
    MeasurementReport &r = report();
    const QStringList pages = PdfText::pages(writePdf(r));
    QVERIFY(pages.size() >= 3);
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(pages[i].contains(QString("Page %1 of %2").arg(i + 1).arg(pages.size())),
                 qPrintable(pages[i]));
    QVERIFY(pages.last().contains("row 119"));

    const PreparedReport prepared = r.prepare();
    int page = -1;
    // The footer of the second page must be on page index 1, right-aligned at 199 mm and ending no
    // lower than 287 mm.
    const PreparedItem *number = findText(prepared, QString("Page 2 of %1").arg(pages.size()), &page);
    QVERIFY(number);
    QCOMPARE(page, 1);
    QVERIFY(qAbs(number->rectMm.right() - 199) < 0.01);
    QVERIFY(number->rectMm.bottom() <= 287.01);
}

void TestMeasurementReport::languageChoosesTemplate_data() {
    // Language index, expected template file, and the title and footer that template prints on an
    // empty report.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("pageOfPages");
    QTest::newRow("en") << 0 << "KorvKXrep_en.fr3"
                        << "Measurement results"
                        << "Page 1 of 1";
    QTest::newRow("pl") << 1 << "KorvKXrep_pl.fr3"
                        << "Wyniki pomiarów"
                        << "Strona 1 z 1";
    QTest::newRow("de") << 2 << "KorvKXrep_de.fr3"
                        << "Messergebnisse"
                        << "Seite 1 von 1";
    QTest::newRow("fr") << 3 << "KorvKXrep_fr.fr3"
                        << "Résultats des mesures"
                        << "Page 1 sur 1";
    QTest::newRow("es") << 4 << "KorvKXrep_es.fr3"
                        << "Resultados de las mediciones"
                        << "Página 1 de 1";
    QTest::newRow("ru") << 5 << "KorvKXrep_ru.fr3"
                        << "Результаты измерений"
                        << "Страница 1 с 1";
}

void TestMeasurementReport::languageChoosesTemplate() {
    QFETCH(int, language);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, pageOfPages);
    // The file name depends on the language alone; the report's template path must end with that
    // file.
    QCOMPARE(MeasurementReport::templateFileName(language), file);
    MeasurementReport &r = report(language);
    QVERIFY(r.templatePath().endsWith("/" + file));
    const QString text = PdfText::pages(writePdf(r)).join("\n");
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY2(text.contains(pageOfPages), qPrintable(text));
}

void TestMeasurementReport::nationalLettersSurviveInThePdf() {
    // Polish and Cyrillic letters go through names, descriptions and comments, and all are printed
    // with the Russian template, language 5.
    addObject(1, cows, "Żółć", "", 0, 1, "Zażółć gęślą jaźń");
    addObject(2, cows, "Бурёнка", "", 0, 1, "Чёрно-белая корова");
    addResult(1, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 1, 1, "Łąka źle ścięta");
    addResult(2, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 1, 1, "Съешь же ещё этих мягких булок");
    const QString text = PdfText::pages(writePdf(report(5))).join("\n");
    for (const char *piece :
         {"Животное: Żółć", "Zażółć gęślą jaźń", "Łąka źle ścięta", "Животное: Бурёнка", "Чёрно-белая корова",
          "Съешь же ещё этих мягких булок", "Дата печати: 01.06.2024"})
        QVERIFY2(text.contains(QString::fromUtf8(piece)), piece);
}

void TestMeasurementReport::missingTemplateIsAFileError() {
    QTemporaryDir emptyProgramFolder;
    // An empty program folder has no template, so loading the one for language 5 must fail.
    MeasurementReport r(db_->db(), emptyProgramFolder.path());
    r.setLanguage(5);
    try {
        r.LoadReportTemplate();
        QFAIL("no error for a missing template");
    } catch (const KxError &error) {
        // The error must name the missing template file.
        QVERIFY2(error.message().contains("KorvKXrep_ru.fr3"), qPrintable(error.message()));
    }
    // After the failed load the report stays unloaded, and prepare throws too instead of building
    // pages.
    QVERIFY(!r.frxReport1().isLoaded());
    QVERIFY_THROWS_EXCEPTION(KxError, r.prepare());
}

void TestMeasurementReport::pdfThatCannotBeWrittenLeavesNoFile() {
    MeasurementReport &r = report();
    r.LoadReportTemplate();
    // The folder "gone" does not exist, so the export must throw and leave no file behind.
    const QString inMissingFolder = out_.filePath("gone/report.pdf");
    QVERIFY_THROWS_EXCEPTION(KxError, r.exportPdf(inMissingFolder));
    QVERIFY(!QFile::exists(inMissingFolder));
}

void TestMeasurementReport::continuationPagesRepeatTheColumnCaptions() {
    addObject(1, cows, "Mina", "", 0, 1);
    // The same 120 hourly rows as in the page-number test, to force several pages.
    for (int i = 0; i < 120; ++i)
        addResult(1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i * 3600), i, 1,
                  QString("row %1").arg(i));
    const QStringList pages = PdfText::pages(writePdf(report()));
    QVERIFY(pages.size() >= 3);
    for (const QString &page : pages) {
        // Both column captions are repeated on every page, not only on the first.
        QVERIFY2(page.contains("Measurement date"), qPrintable(page));
        QVERIFY2(page.contains("Comment"), qPrintable(page));
    }
}

// Every page an animal's results continue on starts with its name and "(continued)" in the
// report's language; the first page and an animal whose results fit do not.
void TestMeasurementReport::continuationPagesNameTheirAnimal_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("continued");
    QTest::newRow("English") << 0 << "Animal: Mina (continued)";
    QTest::newRow("Polish") << 1 << "Mina (ciąg dalszy)";
    QTest::newRow("Russian") << 5 << "Mina (продолжение)";
}

void TestMeasurementReport::continuationPagesNameTheirAnimal() {
    QFETCH(int, language);
    QFETCH(QString, continued);
    // Mina gets 120 hourly results, spanning several pages; Zora gets one result that fits on a
    // single page.
    addObject(1, cows, "Mina", "a", 0, 1);
    for (int i = 0; i < 120; ++i)
        addResult(1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i * 3600), i, 1,
                  QString("row %1").arg(i));
    addObject(2, cows, "Zora", "b", 0, 1);
    addResult(2, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, 1, "only one");
    const QStringList pages = PdfText::pages(writePdf(report(language)));
    QVERIFY(pages.size() >= 3);
    // The part from the bracket onwards, e.g. "(ciąg dalszy)", is what the first page and Zora
    // must not show.
    const QString word = continued.mid(continued.indexOf('('));
    QVERIFY2(!pages[0].contains(word), qPrintable(pages[0]));
    // every later page with Mina's rows on it names her first
    int continuedPages = 0;
    for (int i = 1; i < pages.size(); ++i)
        if (pages[i].contains("row ")) {
            // simplified folds the extracted line breaks and repeated spaces, so the heading
            // matches as one line.
            QVERIFY2(pages[i].simplified().contains(continued), qPrintable(pages[i]));
            ++continuedPages;
        }
    // With at least three pages, Mina's rows continue on at least two.
    QVERIFY(continuedPages >= 2);
    QVERIFY(!pages.join(' ').simplified().contains("Zora " + word));
}

// Objects without an order of their own and without a long name (as after most imports) come
// in the list's current order, in the PDF as in the exports; an unordered list gives key order.
void TestMeasurementReport::tiesInTheReportOrderFollowTheList_data() {
    // tieOrder is an SQL order fragment for the list, with a trailing space; an empty fragment
    // leaves the list unordered.
    QTest::addColumn<QString>("tieOrder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("by name") << "NAZWA_DEV asc "
                             << "Krowa 1|Krowa 2|Krowa 3";
    QTest::newRow("by name, descending") << "NAZWA_DEV desc "
                                         << "Krowa 3|Krowa 2|Krowa 1";
    QTest::newRow("list not ordered") << ""
                                      << "Krowa 2|Krowa 3|Krowa 1";
}

void TestMeasurementReport::tiesInTheReportOrderFollowTheList() {
    QFETCH(QString, tieOrder);
    QFETCH(QString, expected);
    // Names are stored as IDOB 1, 2, 3 in this order, so key order (Krowa 2, 3, 1) differs from
    // name order.
    const QStringList names = {"Krowa 2", "Krowa 3", "Krowa 1"};
    for (int i = 0; i < names.size(); ++i) {
        addObject(i + 1, cows, names[i], "", 0, 1);
        addResult(i + 1, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), i, 1, names[i] + " result");
    }
    MeasurementReport &r = report();
    r.setTieOrder(tieOrder);
    // Sorts names by where "<name> result" appears in the text; positions 40, 10 and 70 for Krowa
    // 2, 3 and 1 give "Krowa 3|Krowa 2|Krowa 1". A missing name sorts first as "(missing …)", so
    // the comparison fails visibly.
    const auto order = [&](const QString &text) {
        QList<std::pair<qsizetype, QString>> found;
        for (const QString &name : names)
            found.append({text.indexOf(name + " result"), name});
        std::sort(found.begin(), found.end());
        QStringList ordered;
        for (const auto &[at, name] : found)
            ordered << (at < 0 ? "(missing " + name + ")" : name);
        return ordered.join('|');
    };
    QCOMPARE(order(PdfText::pages(writePdf(r)).join('\n')), expected);

    const QString csv = out_.filePath("ties.csv");
    // The CSV flat table takes its five captions from the caller and is read back as UTF-8.
    QVERIFY(r.exportTable(ExportFormat::Csv, csv, FlatCaptions{"a", "b", "c", "d", "e"}).ok);
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(order(QString::fromUtf8(table.readAll())), expected);

    const QString text = out_.filePath("ties.txt");
    // The text export needs the template loaded; its file is read as Latin-1, which is enough for
    // the ASCII names compared.
    r.LoadReportTemplate();
    QVERIFY(r.exportData(ExportFormat::Text, text, WindowsCodePage::forLanguage(0)).ok);
    QFile lines(text);
    QVERIFY(lines.open(QIODevice::ReadOnly));
    QCOMPARE(order(QString::fromLatin1(lines.readAll())), expected);
}

// One object without a description and a result without a value, exported as a user does it:
// the text file in the code page of the program's language, no empty line and no separator after
// a line's last cell; a single-precision 100.1 read back as 100.1; a missing value as an empty cell.
void TestMeasurementReport::exportsCarryTheStoredValues_data() {
    // Export format as an int; a format of 0 makes the test check the PDF instead of writing an
    // export.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("language");
    QTest::newRow("text, Russian") << int(ExportFormat::Text) << 5;
    QTest::newRow("text, Polish") << int(ExportFormat::Text) << 1;
    QTest::newRow("xls") << int(ExportFormat::Excel) << 0;
    QTest::newRow("ods") << int(ExportFormat::OpenDocument) << 0;
    QTest::newRow("pdf") << 0 << 0;
}

void TestMeasurementReport::exportsCarryTheStoredValues() {
    QFETCH(int, format);
    QFETCH(int, language);
    // A name mixing Cyrillic and Polish letters, so neither single-byte code page can hold all of
    // it.
    addObject(1, cows, "Бурёнка Łucja", "", 0, 1);
    addResult(1, QDateTime(QDate(2024, 3, 5), QTime(14, 7)), 100.1, 1, "ok");
    addResult(1, QDateTime(QDate(2024, 3, 6), QTime(9, 30)), 0, 1, "nothing measured");
    {
        QSqlQuery clear(db_->db());
        // DANE2 is set to NULL after the insert, because addResult always binds a number.
        QVERIFY(clear.exec("update WYNIKI set DANE2 = null where REZC = 'nothing measured'"));
    }
    MeasurementReport &r = report(language);
    if (format == 0) {
        const QString text = PdfText::pages(writePdf(r)).join("\n");
        // The PDF prints 100.1 as its own word, not a longer single-precision form such as 100.09…
        QVERIFY2(text.contains(" 100.1 "), qPrintable(text));
        QVERIFY2(!text.contains("100.09"), qPrintable(text));
        // The NULL value must not be printed as 0 before its comment.
        QVERIFY2(!QRegularExpression(" 0 +nothing measured").match(text).hasMatch(), qPrintable(text));
        return;
    }
    r.LoadReportTemplate();
    const QString path = out_.filePath("export");
    const WindowsCodePage &codePage = WindowsCodePage::forLanguage(language);
    const WriteResult written = r.exportData(ExportFormat(format), path, codePage);
    QVERIFY2(written.ok, qPrintable(written.error));

    switch (ExportFormat(format)) {
    case ExportFormat::Text: {
        // Russian text is read back as cp1251 and Polish as cp1250, matching
        // WindowsCodePage::forLanguage for these two languages.
        const QString encoding = language == 5 ? "cp1251" : "cp1250";
        const QJsonArray lines = readBack("read_table.py", {"txt", path, encoding})["lines"].toArray();
        const QString animal = language == 5 ? "Животное: Бурёнка ?ucja" : "Zwierzę: ??????? Łucja";
        // The object line starts with an empty cell and the separator; each result line is date
        // and time, an empty description cell, the value and the comment, with no separator after
        // the last cell. Letters the code page lacks come back as question marks.
        QCOMPARE(lines, (QJsonArray{";" + animal, "05.03.2024    14:07;;100.1;ok",
                                    "06.03.2024    09:30;;;nothing measured"}));
        break;
    }
    case ExportFormat::Excel: {
        const QJsonArray cells = readBack("read_xls.py", {"dump", path})["sheets"][0]["cells"].toArray();
        QCOMPARE(cells.size(), 3);
        // The xls reader gives each cell as type, value and flag; the value cell of the first
        // result is the number 100.1.
        QCOMPARE(cells[1][2].toArray(), (QJsonArray{"number", 100.1, false}));
        QCOMPARE(cells[2][2][0].toString(), QString("empty"));
        QCOMPARE(cells[2][3][1].toString(), QString("nothing measured"));
        break;
    }
    case ExportFormat::OpenDocument: {
        const QJsonArray rows = readBack("read_ods.py", {path})["sheets"][0]["rows"].toArray();
        QCOMPARE(rows.size(), 3);
        // ODS stores the value as a float whose value attribute reads "100.1"; the missing value
        // is a cell with no type and no text.
        QCOMPARE(rows[1][2]["type"].toString(), QString("float"));
        QCOMPARE(rows[1][2]["value"].toString(), QString("100.1"));
        QCOMPARE(rows[2][2]["type"].toString(), QString());
        QCOMPARE(rows[2][2]["text"].toString(), QString());
        QCOMPARE(rows[2][3]["text"].toString(), QString("nothing measured"));
        break;
    }
    case ExportFormat::Xlsx:
    case ExportFormat::Csv:
        // Flat formats are written by exportTable, not from the data grid, so reaching them here
        // is a failure.
        QFAIL("the flat table is not written from the grid");
    }
}

void TestMeasurementReport::streamedExportsMatchTheWholeGrid_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("xls") << int(ExportFormat::Excel);
    QTest::newRow("ods") << int(ExportFormat::OpenDocument);
    QTest::newRow("text") << int(ExportFormat::Text);
}

// The exports write the rows as they are read from the database; what an independent reader finds
// in the file is what the same writer makes of the whole grid held at once: objects with and
// without pictures, descriptions and results, in the report's order.
void TestMeasurementReport::streamedExportsMatchTheWholeGrid() {
    QFETCH(int, format);
    // Objects with and without pictures, long names and descriptions (one spanning two lines),
    // plus an unmarked object that must be left out.
    addObject(1, cows, "Mina", "PL 0001", 1, 1, "calm\nborn 2019", jpeg(Qt::red));
    addObject(2, cows, "Бурёнка", "", 0, 1, "", jpeg(Qt::blue));
    addObject(3, cows, "Bella", "PL 0003", 2, 1);
    addObject(4, cows, "Not marked", "", 3, 0);
    for (int idob = 1; idob <= 4; ++idob)
        for (int hour = 0; hour < 4; ++hour)
            addResult(idob, QDateTime(QDate(2024, 3, 5), QTime(8 + hour, 15)), 10.5 * idob + hour,
                      hour != 2 ? 1 : 0, hour == 1 ? "said \"hi\"; twice" : "");
    MeasurementReport &r = report(1);
    r.LoadReportTemplate();
    const WindowsCodePage &codePage = WindowsCodePage::forLanguage(1);
    const QString streamed = out_.filePath("streamed");
    const QString whole = out_.filePath("whole");
    // The streamed file comes from exportData; the whole file comes from the full grid written by
    // the same writer with the same code page.
    QVERIFY(r.exportData(ExportFormat(format), streamed, codePage).ok);
    const ExportGrid grid = r.exportGrid();
    QVERIFY(grid.rowCount() > 10);
    QVERIFY(ExportFileWriter::write(grid, ExportFormat(format), whole, codePage).ok);

    switch (ExportFormat(format)) {
    case ExportFormat::Excel: {
        const QJsonObject book = readBack("read_xls.py", {"dump", streamed});
        // The streamed workbook has as many rows as the whole grid, and the two dumps must be
        // equal as a whole.
        QCOMPARE(book["sheets"][0]["cells"].toArray().size(), grid.rowCount());
        QCOMPARE(book, readBack("read_xls.py", {"dump", whole}));
        break;
    }
    case ExportFormat::OpenDocument: {
        const QJsonObject doc = readBack("read_ods.py", {streamed});
        QCOMPARE(doc["sheets"][0]["rows"].toArray().size(), grid.rowCount());
        // Only Mina and Бурёнка have pictures, so the document holds two.
        QCOMPARE(doc["pictures"].toObject().size(), 2);
        QCOMPARE(doc, readBack("read_ods.py", {whole}));
        break;
    }
    case ExportFormat::Text: {
        QFile streamedFile(streamed);
        QFile wholeFile(whole);
        QVERIFY(streamedFile.open(QIODevice::ReadOnly) && wholeFile.open(QIODevice::ReadOnly));
        const QByteArray text = streamedFile.readAll();
        // Quotes inside a text cell are doubled, and the byte content must equal the whole-grid
        // file.
        QVERIFY(text.contains("said \"\"hi\"\"; twice"));
        QCOMPARE(text, wholeFile.readAll());
        break;
    }
    case ExportFormat::Xlsx:
    case ExportFormat::Csv:
        QFAIL("the flat table is not written from the grid");
    }
}

// The printed report is read by a person: its dates and decimal separator are the language's,
// while the data export of the same report keeps the formats other programs read.
void TestMeasurementReport::reportShowsDatesAndNumbersInTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("shown");
    // English and Russian show day.month.year, French day/month/year; French and Russian use a
    // decimal comma; the print date follows the same format.
    QTest::newRow("en") << 0 << QStringList{"05.03.2024", " 100.1 ", "01.06.2024"};
    QTest::newRow("fr") << 3 << QStringList{"05/03/2024", " 100,1 ", "01/06/2024"};
    QTest::newRow("ru") << 5 << QStringList{"05.03.2024", " 100,1 ", "01.06.2024"};
}

void TestMeasurementReport::reportShowsDatesAndNumbersInTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, shown);
    addObject(1, cows, "Mina", "", 0, 1);
    addResult(1, QDateTime(QDate(2024, 3, 5), QTime(14, 7)), 100.1, 1, "ok");
    MeasurementReport &r = report(language);
    const QString text = PdfText::pages(writePdf(r)).join("\n");
    for (const QString &piece : shown)
        QVERIFY2(text.contains(piece), qPrintable(piece + " not in:\n" + text));

    // The export grid of the same report keeps day.month.year with the time and a decimal point,
    // whatever the language.
    const ExportGrid grid = r.exportGrid();
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.cell(row, column).text;
    QVERIFY2(cells.contains("05.03.2024    14:07"), qPrintable(cells.join('|')));
    QVERIFY2(cells.contains("100.1"), qPrintable(cells.join('|')));
}

// The report reads results through a forward-only query: going back to the first row runs it again.
void TestMeasurementReport::datasetGoesBackOverAForwardOnlyQuery() {
    addObject(1, cows, "Mina", "", 0, 1);
    for (int minute = 0; minute < 3; ++minute)
        addResult(1, QDateTime(QDate(2024, 3, 5), QTime(14, minute)), 100 + minute, 1);
    QSqlQuery query(db_->db());
    // The query is forward-only, so first() after the end can only be served by running the query
    // again.
    query.setForwardOnly(true);
    QVERIFY(query.exec("select DANE2 from WYNIKI order by DATACZAS"));
    SqlQueryDataset results("frxDBWyniki", query);
    QVariantList walked;
    for (int pass = 0; pass < 2; ++pass)
        for (results.first(); !results.eof(); results.next())
            walked << results.value("DANE2");
    // DANE2 is read back as float, and the second pass must repeat the first one's three values.
    QCOMPARE(walked, (QVariantList{100.0f, 101.0f, 102.0f, 100.0f, 101.0f, 102.0f}));
}

// The data exports read the rows in a thread of their own: each object comes with its own
// results, going back to the first object reads again, and a failed read is an error, not an
// early end.
void TestMeasurementReport::rowsReadAheadStartOverAndReportFailures() {
    addObject(1, cows, "Mina", "", 0, 1);
    addObject(2, cows, "Bella", "", 1, 1);
    // The sheep object and Bella's unmarked 8.5 result must not be read; Mina (REZI1 0) comes
    // before Bella (REZI1 1).
    addObject(3, sheep, "Other kind", "", 0, 1);
    for (int minute = 0; minute < 3; ++minute)
        addResult(1, QDateTime(QDate(2024, 3, 5), QTime(14, minute)), 100.1 + minute, 1);
    addResult(2, QDateTime(QDate(2024, 3, 6), QTime(8, 0)), 7.5, 1);
    addResult(2, QDateTime(QDate(2024, 3, 6), QTime(9, 0)), 8.5, 0);

    // Field names are matched in any case, as the report's query datasets match them.
    MarkedRowsAhead ahead(db_->db().connectionName(), cows, {"nazwa_dev"}, {"Dane2"});
    ReportDataset &objects = ahead.objects();
    // The results dataset follows the current object: first() on results reads only that object's
    // rows.
    ReportDataset &results = ahead.results();
    for (int pass = 0; pass < 2; ++pass) {
        QStringList walked;
        for (objects.first(); !objects.eof(); objects.next()) {
            QStringList values;
            for (results.first(); !results.eof(); results.next())
                values << QString::number(results.value("DANE2").toFloat());
            walked << objects.value("NAZWA_DEV").toString() + ": " + values.join(' ');
        }
        QCOMPARE(walked, (QStringList{"Mina: 100.1 101.1 102.1", "Bella: 7.5"}));
    }
    // After objects.first(), results is on Mina's rows; DANE2 keeps the Float type, and an unknown
    // field name gives an invalid QVariant instead of an error.
    objects.first();
    QCOMPARE(results.value("DANE2").typeId(), int(QMetaType::Float));
    QCOMPARE(results.value("NO_SUCH_FIELD"), QVariant());

    MarkedRowsAhead unreadable(QStringLiteral("no such connection"), cows, {}, {});
    // An unknown connection name makes the first read throw KxError, so the export cannot take it
    // for an empty table.
    QVERIFY_THROWS_EXCEPTION(KxError, unreadable.objects().first());
}

// The report, the data export read ahead by its own thread and the flat table each say that the
// database server went away in the program's own (translated) words, not the driver's alone, and
// read again once it is back.
void TestMeasurementReport::lostServerIsReportedInTheProgramsWordsAndReadAgainLater() {
    QTemporaryDir folder;
    // A server of the test's own, in a temporary folder, so it can be stopped and resumed; one
    // object with one marked result is committed.
    const TestServer server = TestServer::startOwn(folder.filePath("server"));
    Database database;
    database.open(server.newDatabase(), server.password());
    SqlRun::committed(database.connection(), [&] {
        QSqlQuery query(database.connection());
        SqlRun::exec(query, "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, REZI2) "
                            "values (1, 5, 1, 'Mina', 1)");
        SqlRun::exec(query, "insert into WYNIKI (IDOB, DATACZAS, DANE2, REZI1, REZC) "
                            "values (1, '2024-03-05 14:07:00', 512, 1, 'ok')");
    });
    const QString translated = QStringLiteral("Serwer bazy danych zniknął.");
    // Only the "connectionLost" key is translated; the scope guard removes the translator however
    // the test ends.
    StoreTexts::setTranslator([&](const QString &key, const QString &english) {
        return key == QLatin1String("connectionLost") ? translated : english;
    });
    const auto untranslated = qScopeGuard([] { StoreTexts::setTranslator({}); });

    MeasurementReport report(database.connection(), QStringLiteral(KX_SOURCE_DIR "/resources/program"));
    report.setDeviceKind(cows);
    const QString text = out_.filePath("rows.txt");
    const QString table = out_.filePath("rows.csv");
    const FlatCaptions captions{"Animal", "Description", "Measured", "Result", "Comment"};
    // Three ways of reading the database, each run once while the server is up to show that it
    // works; their files are then removed.
    const std::vector<std::pair<const char *, std::function<void()>>> readings = {
        {"report", [&] { report.LoadReportTemplate(); }},
        {"rows read ahead",
         [&] { QVERIFY(report.exportData(ExportFormat::Text, text, WindowsCodePage::forLanguage(0)).ok); }},
        {"flat table", [&] { QVERIFY(report.exportTable(ExportFormat::Csv, table, captions).ok); }},
    };
    for (const auto &[name, read] : readings)
        read();
    QFile::remove(text);
    QFile::remove(table);

    server.stop();
    for (const auto &[name, read] : readings) {
        try {
            read();
            // If read returns without throwing, the test fails with the name of the reading.
            QFAIL(qPrintable(QString("%1: read with the server away").arg(name)));
        } catch (const ConnectionLostError &lost) {
            // The message must start with the translated text; the driver's text may follow it.
            QVERIFY2(lost.message().startsWith(translated), qPrintable(name + (": " + lost.message())));
        }
    }
    // Failed exports must leave no file behind.
    QVERIFY(!QFile::exists(text) && !QFile::exists(table));

    // After resume the same report object and connection read again, and both export files hold
    // Mina.
    server.resume();
    for (const auto &[name, read] : readings)
        read();
    QVERIFY(texts(report.prepare()).join('\n').contains("Mina"));
    for (const QString &file : {text, table}) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(written.readAll().contains("Mina"), qPrintable(file));
    }
}

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMeasurementReport)
#include "tst_measurement_report.moc"
