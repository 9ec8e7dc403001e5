/*
 * Drives ReportEngine through templates and in-memory datasets and checks the results. It covers
 * value formatting by DisplayFormat, refusal of broken templates with KxError, band layout across
 * pages, the flat grid DataBandGrid builds, page streaming, picture objects filled by a callback,
 * and PDF writing to a device that runs out of space. Most tests build a MemoryReport, whose
 * record-moved callback refills the results dataset whenever the objects dataset moves, so each
 * object is printed with only its own results. Prepared reports are compared item by item, and the
 * file writers are checked against the page sizes and bytes they produce.
 */
#include "DataBandGrid.h"
#include "DisplayFormat.h"
#include "JpegReportWriter.h"
#include "KxError.h"
#include "LocalTimeZone.h"
#include "MemoryDataset.h"
#include "PageRenderer.h"
#include "PdfReportWriter.h"
#include "ReportEngine.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Templates are read from the source tree: KX_SOURCE_DIR is a string literal macro that is joined
// to the path at compile time.
const QString programFolder = QStringLiteral(KX_SOURCE_DIR "/resources/program");

// Takes the first `limit` bytes, then refuses, as a full disk does: the write that reaches the
// limit is cut short without an error, only the next one fails and says why.
class FailingDevice : public QIODevice {
public:
    // Opens itself write-only at once, because QIODevice::write refuses a device that is not open
    // and writeData would never be reached.
    explicit FailingDevice(qint64 limit)
        : limit_(limit) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // With a limit of 10, writes of 6, 6 and 6 bytes return 6, then 4 (cut short, with no error),
    // then -1 with the error string set, and a writer must pass that error on.
    qint64 writeData(const char *, qint64 size) override {
        if (written_ >= limit_) {
            setErrorString("No space left on device");
            return -1;
        }
        const qint64 taken = std::min(size, limit_ - written_);
        written_ += taken;
        return taken;
    }

private:
    qint64 limit_;
    // Counts the bytes accepted so far. It never passes limit_, so limit_ - written_ is never
    // negative.
    qint64 written_ = 0;
};

// Encodes a solid 64 × 48 image as JPEG bytes for the first object's picture field, so pages carry
// a real image without needing a file on disk.
QByteArray jpeg() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The result of save is not checked: QImage::save returns false and writes nothing when no
    // JPEG writer plugin is present, and the bytes then stay empty.
    image.save(&buffer, "JPG");
    return bytes;
}

// The measurement template over two objects in memory; the second has no results.
struct MemoryReport {
    // These names are the ones the templates' dataBand attributes and text expressions use, as in
    // the small template further down.
    MemoryDataset objects{"frxDBObiekty"};
    MemoryDataset results{"frxDBWyniki"};
    ReportEngine engine;

    explicit MemoryReport(const QString &templateFile = programFolder + "/KorvKXrep_en.fr3") {
        // Object 1 has a description and a picture. Object 2 has an empty description and no
        // picture field at all.
        objects.setRecords({{{"IDOB", 1}, {"NAZWA_DEV", "Mina"}, {"OPIS", "calm"}, {"OBRAZEK", jpeg()}},
                            {{"IDOB", 2}, {"NAZWA_DEV", "Empty"}, {"OPIS", ""}}});
        engine.loadFromFile(templateFile);
        engine.setDataset(&objects);
        engine.setDataset(&results);
        // The callback captures this, so it works on this instance's datasets. It ignores moves of
        // the results dataset, which it changes itself.
        engine.setRecordMoved([this](ReportDataset &dataset) {
            if (&dataset != &objects)
                return;
            QVector<MemoryDataset::Record> rows;
            // Object 1 gets two results a minute apart: 14:07 with 431.5 and an empty comment,
            // then 14:08 with 432.5 and "second". The value is stored as a float, which the grid
            // test reads back as 431.5.
            if (objects.value("IDOB").toInt() == 1)
                for (int i = 0; i < 2; ++i)
                    rows.append({{"DATACZAS", QDateTime(QDate(2024, 3, 5), QTime(14, 7 + i))},
                                 {"DANE2", QVariant(float(431.5f + i))},
                                 {"REZC", i ? "second" : ""}});
            // Any other object gets an empty row list, so object 2 has no results and is left out
            // unless the template asks for empty details.
            results.setRecords(rows);
        });
    }
};

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void displayFormats_data();
    void displayFormats();
    void displayFormatsInALanguage_data();
    void displayFormatsInALanguage();
    void wallClockTimesInADaylightSavingGap();
    void brokenTemplatesAreFileErrors_data();
    void brokenTemplatesAreFileErrors();
    void objectWithoutDetailRowsIsLeftOutUnlessAsked();
    void objectBandStaysWithItsFirstRow();
    void dataBandGridHoldsOnlyDataBands();
    void streamedPagesAreThePreparedPages();
    void chartIsDrawnIntoItsPictureObject();
    void failingDeviceIsReported();
};

// Each row is a value, a format string and the expected text. The two "mm" cases show that
// position picks month or minute: after "dd." it is the month 03, and after "hh:" it is the minute
// 07.
void TestReportEngine::displayFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("report date") << QVariant(when) << "dd.mm.yyyy    hh:mm"
                                 << "05.03.2024    14:07";
    QTest::newRow("short date, n for minutes") << QVariant(when) << "d.m.yy h:nn:ss"
                                               << "5.3.24 14:07:09";
    // Text in single quotes is copied as it is, so the m inside stays a letter and only the last
    // mm is read, as the month 03.
    QTest::newRow("quoted literal") << QVariant(when) << "yyyy'-m-'mm"
                                    << "2024-m-03";
    // The quoted % is a literal, so the number is not multiplied by 100: 12.34 becomes 12.3
    // followed by %.
    QTest::newRow("percent") << QVariant(12.34) << "#.0'%'"
                             << "12.3%";
    // # gives no leading zero, so 0.5 prints as .5.
    QTest::newRow("percent below one") << QVariant(0.5) << "#.0'%'"
                                       << ".5%";
    QTest::newRow("rounding") << QVariant(99.96) << "#.0'%'"
                              << "100.0%";
    QTest::newRow("negative") << QVariant(-2.5) << "0.00"
                              << "-2.50";
    // -0.01 rounds to zero at one decimal and prints without a minus sign.
    QTest::newRow("negative zero") << QVariant(-0.01) << "0.0"
                                   << "0.0";
    QTest::newRow("grouping") << QVariant(1234567.5) << "#,##0.0"
                              << "1,234,567.5";
    QTest::newRow("optional decimals") << QVariant(3.1) << "0.##"
                                       << "3.1";
    QTest::newRow("integer field") << QVariant(7) << "000"
                                   << "007";
    // An empty format prints the shortest text that reads back as the same single float, so 0.1f
    // prints 0.1 and not its longer double expansion.
    QTest::newRow("single float default") << QVariant(431.5f) << ""
                                          << "431.5";
    QTest::newRow("single float noise") << QVariant(0.1f) << ""
                                        << "0.1";
    QTest::newRow("no grouping by default") << QVariant(1400.5f) << ""
                                            << "1400.5";
    // The default text for a date and time is day.month.year followed by the time with seconds.
    QTest::newRow("time stamp default") << QVariant(when) << ""
                                        << "05.03.2024 14:07:09";
    // A null value prints as empty text whatever the format.
    QTest::newRow("null") << QVariant() << "#.0"
                          << "";
    QTest::newRow("text as is") << QVariant("<b>x</b>") << ""
                                << "<b>x</b>";
}

// The driver hands a time in the spring gap over as an invalid local date and time whose fields
// are intact; the report prints the fields.
void TestReportEngine::wallClockTimesInADaylightSavingGap() {
    // The check that asRead is invalid holds only where local time skips 02:30 on 28 March 2021,
    // as the named zone does. The object is kept in scope to the end of the test.
    const LocalTimeZone warsaw("Europe/Warsaw");
    const QDateTime asRead(QDate(2021, 3, 28), QTime(2, 30, 4));
    QVERIFY(!asRead.isValid());
    // The fields are printed as they were given, not shifted to the next valid time.
    QCOMPARE(DisplayFormat::format(asRead, "dd.mm.yyyy    hh:mm"), QString("28.03.2021    02:30"));
    QCOMPARE(DisplayFormat::format(asRead, ""), QString("28.03.2021 02:30:04"));
    // 31 October 2021 at 02:30 comes twice in that zone, and the printed fields are the same
    // either way.
    const QDateTime repeated(QDate(2021, 10, 31), QTime(2, 30, 4));
    QCOMPARE(DisplayFormat::format(repeated, "dd.mm.yyyy    hh:mm"), QString("31.10.2021    02:30"));
}

void TestReportEngine::displayFormats() {
    // Numbers follow the user's locale; grouping must stay off even where the locale groups.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat::format(value, format), expected);
    // Puts the C locale back, so later tests do not run under the locale set above.
    QLocale::setDefault(QLocale::c());
}

// The language column is the number handed to DisplayConventions::forLanguage. With the same
// format, languages 3 and 4 print the date with slashes and 0 and 5 with dots, while a time-only
// format keeps its own pattern.
void TestReportEngine::displayFormatsInALanguage_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");
    const QVariant when = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("report date, en") << when << "dd.mm.yyyy    hh:mm" << 0 << "05.03.2024    14:07";
    QTest::newRow("report date, fr") << when << "dd.mm.yyyy    hh:mm" << 3 << "05/03/2024    14:07";
    QTest::newRow("report date, es") << when << "dd.mm.yyyy    hh:mm" << 4 << "05/03/2024    14:07";
    QTest::newRow("report date, ru") << when << "dd.mm.yyyy    hh:mm" << 5 << "05.03.2024    14:07";
    QTest::newRow("time only keeps its pattern") << when << "hh:nn" << 3 << "14:07";
    QTest::newRow("default date, fr") << when << "" << 3 << "05/03/2024 14:07:09";
    QTest::newRow("float, en") << QVariant(100.1f) << "" << 0 << "100.1";
    QTest::newRow("float, pl") << QVariant(100.1f) << "" << 1 << "100,1";
    // Language 2 gives a comma as the decimal separator, and the quoted % still stays a literal.
    QTest::newRow("percent, de") << QVariant(12.34) << "#.0'%'" << 2 << "12,3%";
}

void TestReportEngine::displayFormatsInALanguage() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(int, language);
    QFETCH(QString, expected);
    // The conventions are passed by pointer. The other formatting test calls format without them
    // and gets the default locale instead.
    const DisplayConventions conventions = DisplayConventions::forLanguage(language);
    QCOMPARE(DisplayFormat::format(value, format, &conventions), expected);
}

void TestReportEngine::brokenTemplatesAreFileErrors_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("fault");
    // fault is a piece of text the error message must contain, in addition to the file's path.
    QTest::newRow("not XML") << QByteArray("<report><page>") << "line";
    QTest::newRow("wrong root") << QByteArray("<frx/>") << "<report>";
    QTest::newRow("no page") << QByteArray("<report/>") << "no <page>";
    QTest::newRow("unknown expression")
        << QByteArray("<report><page><reportTitle><text>[Nonsense]</text></reportTitle></page></report>")
        << "[Nonsense]";
    QTest::newRow("unknown style")
        << QByteArray("<report><page><reportTitle><text style='X'>a</text></reportTitle></page></report>")
        << "style";
    QTest::newRow("bad number") << QByteArray("<report><page><reportTitle height='tall'/></page></report>")
                                << "height";
    QTest::newRow("data band without dataset")
        << QByteArray("<report><page><dataBand/></page></report>") << "dataset";
    // Builds 20 000 opening dataBand tags and as many closing ones. The loader must refuse the
    // file with a message that mentions the nesting.
    const int depth = 20000;
    QTest::newRow("data bands nested 20 000 deep")
        << "<report><page>" + QByteArray("<dataBand dataset='frxDBWyniki'>").repeated(depth) +
               QByteArray("</dataBand>").repeated(depth) + "</page></report>"
        << "nested";
}

void TestReportEngine::brokenTemplatesAreFileErrors() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    // The template is written into a temporary folder, which is removed together with dir at the
    // end of the test.
    const QString file = dir.filePath("broken.fr3");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(xml);
    out.close();

    // A good template is loaded first, so the checks after the failure show that a failed load
    // does not keep the previous template.
    MemoryReport report;
    QVERIFY(report.engine.isLoaded());
    // QFAIL runs only when loadFromFile returns without throwing.
    try {
        report.engine.loadFromFile(file);
        QFAIL("no error");
    } catch (const KxError &error) {
        QVERIFY2(error.message().contains(file), qPrintable(error.message()));
        QVERIFY2(error.message().contains(fault), qPrintable(error.message()));
    }
    QVERIFY(!report.engine.isLoaded());
    // A missing file also throws KxError, just as a file with bad content does.
    QVERIFY_THROWS_EXCEPTION(KxError, report.engine.loadFromFile(dir.filePath("missing.fr3")));
}

void TestReportEngine::objectWithoutDetailRowsIsLeftOutUnlessAsked() {
    // Collects the texts of every Memo2 item on the first page, one for each object that was
    // printed.
    const auto names = [](const PreparedReport &report) {
        QStringList out;
        for (const PreparedItem &item : report.pages.front().items)
            if (item.objectName == "Memo2")
                out << item.text;
        return out;
    };
    MemoryReport report;
    // With the template as shipped, only object 1 appears, because object 2 has no results.
    QCOMPARE(names(report.engine.prepare()), QStringList{"Animal: Mina"});

    QFile file(programFolder + "/KorvKXrep_en.fr3");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    // Flips the attribute in the raw XML. The replace needs this exact text with double quotes; if
    // it matched nothing, the second check would fail.
    xml.replace("printIfDetailEmpty=\"false\"", "printIfDetailEmpty=\"true\"");
    QTemporaryDir dir;
    QFile changed(dir.filePath("all.fr3"));
    QVERIFY(changed.open(QIODevice::WriteOnly));
    changed.write(xml);
    changed.close();
    // A second MemoryReport loads the changed copy, so its object 2 is printed too, after Mina.
    MemoryReport all(changed.fileName());
    QCOMPARE(names(all.engine.prepare()), (QStringList{"Animal: Mina", "Animal: Empty"}));
}

void TestReportEngine::objectBandStaysWithItsFirstRow() {
    // A 100 mm page: object A fills 90 mm (band 10, header 5, 15 rows of 5); B's band would
    // fit below it, but not with its header and first row, so B starts the next page.
    QTemporaryDir dir;
    // A page with no margins and two nested data bands: Objects prints each name, and Rows prints
    // one line per result under a Captions header.
    QFile file(dir.filePath("small.fr3"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<report><page width="100" height="100" left="0" top="0" right="0" bottom="0">
        <dataBand name="Objects" dataset="frxDBObiekty" height="10">
          <text name="Name" width="50" height="10">[frxDBObiekty."NAZWA_DEV"]</text>
          <dataBand name="Rows" dataset="frxDBWyniki" height="5">
            <header name="Captions" height="5"><text name="Caption" width="50" height="5">Result</text></header>
            <text name="Value" width="50" height="5">[frxDBWyniki."DANE2"]</text>
          </dataBand>
        </dataBand></page></report>)");
    file.close();
    MemoryDataset objects("frxDBObiekty");
    MemoryDataset results("frxDBWyniki");
    // ROWS tells the callback how many results to make for each object: 15 for A and 1 for B.
    objects.setRecords({{{"NAZWA_DEV", "A"}, {"ROWS", 15}}, {{"NAZWA_DEV", "B"}, {"ROWS", 1}}});
    ReportEngine engine;
    engine.loadFromFile(file.fileName());
    engine.setDataset(&objects);
    engine.setDataset(&results);
    engine.setRecordMoved([&](ReportDataset &dataset) {
        if (&dataset != &objects)
            return;
        QVector<MemoryDataset::Record> rows;
        // Each result's DANE2 is its index, from 0 up to ROWS - 1.
        for (int i = 0; i < objects.value("ROWS").toInt(); ++i)
            rows.append({{"DANE2", i}});
        results.setRecords(rows);
    });
    const PreparedReport report = engine.prepare();
    // B needs 10 + 5 + 5 = 20 mm for its band, header and first row. Only 10 mm are left under A's
    // 90 mm, so B moves whole to the second page.
    QCOMPARE(report.pageCount(), 2);
    // The last item on the first page is A's last row, which ends at 90 mm.
    QCOMPARE(report.pages[0].items.back().rectMm.bottom(), 90.0);
    QCOMPARE(report.pages[1].items.front().text, QString("B"));
    // With zero margins, B's name sits at the very top of the second page.
    QCOMPARE(report.pages[1].items.front().rectMm.top(), 0.0);
}

void TestReportEngine::dataBandGridHoldsOnlyDataBands() {
    MemoryReport report;
    // The grid is built from a full prepare. Further down it is compared to the engine's direct
    // grid and to the streamed rows.
    const ExportGrid grid = DataBandGrid::build(report.engine.prepare());
    // Columns by left edge: date 11, name/description 15, result 66, comment 91, picture 149.
    QCOMPARE(grid.columnCount(), 5);
    // Rows: name and picture, description, two results.
    QCOMPARE(grid.rowCount(), 4);
    // cell takes the row first, then the column. Column 1 holds both the name on row 0 and the
    // description on row 1, because they share a left edge.
    QCOMPARE(grid.cell(0, 1).text, QString("Animal: Mina"));
    QCOMPARE(grid.cell(0, 4).kind, ExportCell::Kind::Picture);
    QVERIFY(!grid.cell(0, 4).picture.isNull());
    QCOMPARE(grid.cell(1, 1).text, QString("calm"));
    // The date keeps the template's display format in the grid text.
    QCOMPARE(grid.cell(2, 0).text, QString("05.03.2024    14:07"));
    QCOMPARE(grid.cell(2, 2).kind, ExportCell::Kind::Number);
    // The float 431.5 is held as a number and also as its text.
    QCOMPARE(grid.cell(2, 2).number, 431.5);
    QCOMPARE(grid.cell(2, 2).text, QString("431.5"));
    QCOMPARE(grid.cell(2, 3).kind, ExportCell::Kind::Text);
    // The first result's empty comment is still a Text cell, with empty text.
    QCOMPARE(grid.cell(2, 3).text, QString());
    QCOMPARE(grid.cell(3, 3).text, QString("second"));
    // No title, column header or page footer text may reach any cell.
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            for (const char *notData : {"Measurement results", "Measurement date", "Page 1 of 1"})
                QVERIFY(grid.cell(row, column).text != notData);

    // The export reads the same rows and columns without laying out pages.
    const ExportGrid direct = report.engine.dataBandGrid();
    QCOMPARE(direct.rowCount(), grid.rowCount());
    QCOMPARE(direct.columnCount(), grid.columnCount());
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column) {
            const ExportCell &want = grid.cell(row, column);
            const ExportCell &got = direct.cell(row, column);
            QCOMPARE(got.kind, want.kind);
            QCOMPARE(got.text, want.text);
            QCOMPARE(got.number, want.number);
            // Pictures are compared by their size in points only.
            QCOMPARE(got.pictureSizeInPoints(), want.pictureSizeInPoints());
        }

    // Handed over one by one, the rows are the grid's rows.
    int streamed = 0;
    report.engine.dataBandRows([&](const ExportRow &row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            // A streamed row may hold fewer cells than the grid has columns; the missing ones are
            // compared as a default ExportCell.
            const ExportCell &got = column < row.size() ? row.at(column) : ExportCell();
            QCOMPARE(got.kind, grid.cell(streamed, column).kind);
            QCOMPARE(got.text, grid.cell(streamed, column).text);
        }
        ++streamed;
    });
    QCOMPARE(streamed, grid.rowCount());

    // With no objects there is nothing to move to, so the callback never fills the results and
    // both ways give no rows.
    report.objects.setRecords({});
    QCOMPARE(DataBandGrid::build(report.engine.prepare()).rowCount(), 0);
    QCOMPARE(report.engine.dataBandGrid().rowCount(), 0);
}

// The PDF gets its pages from one layout pass kept in compact form until the page count is
// known; drawn, they must be the pages the preview shows, "Page N of M" included.
void TestReportEngine::streamedPagesAreThePreparedPages() {
    MemoryReport report;
    // Replaces the callback so that every object, not only object 1, gets 90 results, which is
    // enough for at least three pages.
    report.engine.setRecordMoved([&report](ReportDataset &dataset) {
        if (&dataset != &report.objects)
            return;
        QVector<MemoryDataset::Record> rows;
        for (int i = 0; i < 90; ++i)
            rows.append({{"DATACZAS", QDateTime(QDate(2024, 3, 5), QTime(6, 0)).addSecs(i * 600)},
                         {"DANE2", QVariant(float(400 + i * 0.1f))},
                         {"REZC", QString("note %1 ").repeated(i % 4 + 1).arg(i)}});
        report.results.setRecords(rows);
    });
    // A fixed print time keeps any printed time the same in both passes, so their texts can be
    // compared.
    report.engine.setPrintTime(QDateTime(QDate(2024, 4, 1), QTime(9, 30)));
    const PreparedReport prepared = report.engine.prepare();
    QVERIFY(prepared.pageCount() >= 3);
    const auto &firstItems = prepared.pages.front().items;
    // The first page must carry object 1's JPEG as an Image item that holds its bytes.
    QVERIFY(std::any_of(firstItems.begin(), firstItems.end(), [](const PreparedItem &item) {
        return item.kind == PreparedItem::Kind::Image && !item.imageData.isEmpty();
    }));

    int total = 0;
    int index = 0;
    // preparePages takes a page callback and a callback for the page count. Each page arrives in
    // order and is compared with the page of the same index from prepare.
    report.engine.preparePages(
        [&](const PreparedPage &page) {
            const std::vector<PreparedItem> &want = prepared.pages.at(size_t(index)).items;
            QCOMPARE(page.items.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                const PreparedItem &got = page.items[i];
                QCOMPARE(got.kind, want[i].kind);
                QCOMPARE(got.rectMm, want[i].rectMm);
                QCOMPARE(got.text, want[i].text);
                QCOMPARE(got.look, want[i].look);
                QCOMPARE(got.lineWidth, want[i].lineWidth);
                // Equal cache keys mean both items share the same image data, not just equal
                // pixels.
                QCOMPARE(got.image.cacheKey(), want[i].image.cacheKey());
                QCOMPARE(got.imageData, want[i].imageData);
                QCOMPARE(got.picture, want[i].picture);
                QCOMPARE(got.fill.kind, want[i].fill.kind);
                QCOMPARE(got.fill.top, want[i].fill.top);
                QCOMPARE(got.fill.bottom, want[i].fill.bottom);
            }
            ++index;
        },
        [&](int pages) { total = pages; });
    // The count handed to the second callback is the one prepare found, and that many pages were
    // handed over.
    QCOMPARE(total, prepared.pageCount());
    QCOMPARE(index, total);
    // arg fills both %1, so for 4 pages this is "Page 4 of 4". Since the streamed texts equal the
    // prepared ones, the streamed last page carries it too.
    const QString lastPage = QString("Page %1 of %1").arg(total);
    QVERIFY(std::any_of(prepared.pages.back().items.begin(), prepared.pages.back().items.end(),
                        [&](const PreparedItem &item) { return item.text == lastPage; }));
}

void TestReportEngine::chartIsDrawnIntoItsPictureObject() {
    // As the chart window does: the chart template, its picture object filled before printing
    // with a vector drawing in 1/96 inch at the object's size.
    MemoryReport report;
    // Positions objects on its first record, Mina, before the chart template is loaded.
    report.objects.first();
    report.engine.loadFromFile(programFolder + "/KorvQZVchart.fr3");
    QSize askedSize;
    QStringList asked;
    // The handler is called for picture objects before printing. It records every name it is asked
    // for and draws only into PictureChart.
    report.engine.setBeforePrintPicture([&](const ReportObject &object, QPicture &picture) {
        asked << object.name;
        if (object.name != "PictureChart")
            return;
        // Converts millimetres to 1/96 inch: 271 mm gives 271 / 25.4 × 96 ≈ 1024.3, so 1024, and
        // 159 mm gives about 600.9, so 601.
        askedSize =
            QSize(qRound(object.rectMm.width() / 25.4 * 96), qRound(object.rectMm.height() / 25.4 * 96));
        QPainter painter(&picture);
        painter.fillRect(QRect(QPoint(0, 0), askedSize), Qt::red);
        painter.setPen(QPen(Qt::blue, 4));
        // Draws a blue line from the bottom left to the top right; the sample points below lie off
        // it.
        painter.drawLine(0, askedSize.height(), askedSize.width(), 0);
    });
    const PreparedReport chart = report.engine.prepare();
    // Only PictureChart was asked for, and only once.
    QCOMPARE(asked, QStringList{"PictureChart"});
    QCOMPARE(chart.pageCount(), 1);
    const PreparedItem *picture = nullptr;
    for (const PreparedItem &item : chart.pages.front().items)
        if (item.objectName == "PictureChart")
            picture = &item;
    QVERIFY(picture);
    QCOMPARE(picture->kind, PreparedItem::Kind::Picture);
    QCOMPARE(picture->rectMm.size(), QSizeF(271, 159));

    // Drawn at the object's size: red inside its frame, nothing red outside it.
    const QImage page = PageRenderer::toImage(chart, 0, 50);
    const double perMm = 50 / 25.4;
    const QRectF frame = picture->rectMm;
    // A point 5 mm in from the top-left corner and a point 2 mm in and 10 mm up from the
    // bottom-right corner are both away from the diagonal, so both must be red.
    QCOMPARE(page.pixelColor((QPointF(frame.left() + 5, frame.top() + 5) * perMm).toPoint()),
             QColor(Qt::red));
    QCOMPARE(page.pixelColor((QPointF(frame.right() - 2, frame.bottom() - 10) * perMm).toPoint()),
             QColor(Qt::red));
    // 2 mm to the right of the frame nothing was drawn, which shows the drawing was not scaled
    // past the object.
    QVERIFY(page.pixelColor((QPointF(frame.right() + 2, frame.center().y()) * perMm).toPoint()) !=
            QColor(Qt::red));
    bool nameShown = false;
    for (const PreparedItem &item : chart.pages.front().items)
        nameShown |= item.text == "Mina";
    QVERIFY(nameShown);

    QTemporaryDir dir;
    JpegReportWriter::writeFile(chart, dir.filePath("chart.jpg"));
    QImage written(dir.filePath("chart.jpg"));
    // The JPEG is the 297 × 210 mm page at 150 dots per inch: 1753.9 rounds to 1754 pixels and
    // 1240.2 to 1240.
    QCOMPARE(written.size(), QSize(qRound(297 / 25.4 * 150), qRound(210 / 25.4 * 150)));

    // A picture object left alone by the handler shows its own picture: the measurement
    // report's object photos stay photos.
    report.engine.loadFromFile(programFolder + "/KorvKXrep_en.fr3");
    // The handler is still set but draws only into PictureChart, so the measurement template's
    // photos come out as Image items and never as Picture items.
    const PreparedReport measurement = report.engine.prepare();
    for (const PreparedItem &item : measurement.pages.front().items)
        QVERIFY(item.kind != PreparedItem::Kind::Picture);
}

void TestReportEngine::failingDeviceIsReported() {
    MemoryReport report;
    const PreparedReport prepared = report.engine.prepare();
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    QString error;
    // The first write goes to an unlimited buffer, which gives the size a complete PDF needs.
    QVERIFY(PdfReportWriter::write(prepared, &whole, {}, &error));
    QVERIFY(whole.data().startsWith("%PDF-1.6"));
    QVERIFY(whole.data().trimmed().endsWith("%%EOF"));

    // A device that takes only half that size refuses partway through the file.
    FailingDevice full(whole.size() / 2);
    QVERIFY(!PdfReportWriter::write(prepared, &full, {}, &error));
    // The writer returns false and passes on the device's own error text.
    QCOMPARE(error, QString("No space left on device"));
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
