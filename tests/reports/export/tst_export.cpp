/*
 * Tests the report export writers by writing data and reading it back: the semicolon text export
 * and its code pages, CSV, .xlsx, .xls and .ods, the save that replaces a file only on success,
 * and the desktop-file probe. Most tests build a grid with the fixture and write it to a buffer or
 * a temporary file. A Python script then reads the result back, and its JSON output is compared
 * value by value; the text export is compared byte for byte with a golden file instead. The
 * helpers, flat rows and captions in the anonymous namespace are shared by the CSV, .xlsx and
 * failing-device tests, and cp1250 is the code page wherever a test does not vary it.
 */
#include "CsvWriter.h"
#include "ExportFileWriter.h"
#include "ExportFixture.h"
#include "ExportGrid.h"
#include "FailingDevice.h"
#include "OdsWriter.h"
#include "SaveFileWriter.h"
#include "TextWriter.h"
#include "WindowsCodePage.h"
#include "XdgSpreadsheetProbe.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ExportFixture;

namespace {

// A reference to what WindowsCodePage::get returns for Windows-1250, bound once; every test that
// does not vary the code page passes it to the writers.
const WindowsCodePage &cp1250 = WindowsCodePage::get(WindowsCodePage::Id::Windows1250);

// Returns an empty array when the file cannot be opened, so a missing golden or output file shows
// up as a failed comparison rather than an error.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so nested fixture paths such as
// "user/applications/sheets.desktop" can be written under a fresh temporary root. A failed open is
// recorded as a test failure, but QVERIFY returns only from this helper and the calling test goes
// on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three rows, each with its own edge cases. The first holds a comma, a line break and quotes. The
// second has Cyrillic text, an empty description, no score (nullopt) and a time with seconds. The
// third has a negative whole score and an empty comment. The CSV and .xlsx tests expect exactly
// these values back, in this order.
FlatRowSource flatRows() {
    return [](const std::function<void(const FlatRow &)> &emitRow) {
        emitRow({QStringLiteral("Łaciata, 7"), QStringLiteral("Black and white\nborn 2019"),
                 QDateTime(QDate(2024, 3, 5), QTime(8, 15)), 100.1, QStringLiteral("said \"hi\"")});
        emitRow({QStringLiteral("Бурёнка"), QString(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)),
                 std::nullopt, QStringLiteral("no value")});
        emitRow({QStringLiteral("Mina"), QStringLiteral("calm"), QDateTime(QDate(2025, 1, 2), QTime(0, 0)),
                 -4, QString()});
    };
}

// Captions of the five flat columns, in the same order as the fields of each row; they become the
// header row of the CSV file and of every .xlsx sheet.
const FlatCaptions captions{QStringLiteral("Zwierzę"), QStringLiteral("Opis"),
                            QStringLiteral("Data i godzina"), QStringLiteral("Wynik"),
                            QStringLiteral("Komentarz")};

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that QtTest feeds, one at a
// time, to the slot of the same name without the suffix.
class TestExport : public QObject {
    Q_OBJECT

private slots:
    void textMatchesGolden();
    void textCellRules_data();
    void textCellRules();
    void codePages_data();
    void codePages();
    void textLineEndsAtItsLastCell();
    void csvReadBack();
    void xlsxReadBack();
    void xlsxReplacesOnlyWhenComplete();
    void xlsxContinuesOnFurtherSheets_data();
    void xlsxContinuesOnFurtherSheets();
    void emptyGrid();
    void xlsReadBack();
    void xlsLargeSheet();
    void rowByRowWritersMatchTheWholeGridOnes();
    void xlsPicturesInOfficeSuite();
    void odsReadBack();
    void failingDevice_data();
    void failingDevice();
    void saveFileKeepsEarlierFile_data();
    void saveFileKeepsEarlierFile();
    void exportFileFollowsChosenFormat();
    void xdgProbe_data();
    void xdgProbe();
};

// The golden file is exactly what the text export writes for smallGrid().
// To regenerate it after a deliberate change, run the test with KX_REGENERATE_GOLDEN=1 and review
// the difference (e.g. `xxd golden/export.txt`) before committing it.
void TestExport::textMatchesGolden() {
    // The text writer goes to an in-memory buffer so that its exact bytes can be compared.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const WriteResult result = TextWriter::write(smallGrid(), &buffer, cp1250);
    QVERIFY2(result.ok, qPrintable(result.error));

    const QString goldenPath = QStringLiteral(KX_TEST_DATA_DIR "/golden/export.txt");
    // In regeneration mode the buffer is written before the comparison, so that run passes and the
    // new file is left to review.
    if (qEnvironmentVariableIsSet("KX_REGENERATE_GOLDEN"))
        writeFile(goldenPath, buffer.data());
    QCOMPARE(buffer.data(), readFile(goldenPath));
}

// Each row pairs a cell text with the exact bytes the text writer must produce for it in
// Windows-1250. A semicolon or quote makes the cell quoted, with inner quotes doubled. CR, LF, tab
// and other control characters are dropped wherever they stand. Commas and blanks need no quoting.
// Letters outside the code page become "?", and that "?" does not itself cause quoting.
void TestExport::textCellRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << "12.5" << QByteArray("12.5");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("semicolon") << "a;b" << QByteArray("\"a;b\"");
    QTest::newRow("quotes doubled") << "say \"x\"" << QByteArray("\"say \"\"x\"\"\"");
    QTest::newRow("trailing CR LF") << "end\r\n" << QByteArray("end");
    QTest::newRow("inner break and tab removed") << "a\r\nb\tc" << QByteArray("abc");
    QTest::newRow("only control characters") << "\r\n\x01" << QByteArray("");
    QTest::newRow("comma and blanks stay bare") << " a, b " << QByteArray(" a, b ");
    // The four Polish letters come out as four single bytes, while the three Cyrillic letters each
    // become "?", and the cell stays unquoted.
    QTest::newRow("code page, ? stays bare") << "Łódź Жук"
                                             << QByteArray("\xA3\xF3"
                                                           "d\x9F ???");
    // Both quotes are doubled and the whole cell, semicolon included, is enclosed once; the letter
    // between the quotes is still encoded.
    QTest::newRow("quote after code page") << "\"Ż\";" << QByteArray("\"\"\"\xAF\"\";\"");
}

void TestExport::textCellRules() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // Checks one cell's bytes on their own, with no separator or line end, against the row's
    // expected bytes.
    QCOMPARE(TextWriter::cellBytes(text, cp1250), expected);
}

// The language index picks the code page, and the same mixed text is expected as each row's bytes.
// The four languages served by Windows-1252 share one expectation, in which the letters that code
// page lacks become "?".
void TestExport::codePages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray western("?\xF3"
                             "d? ??? caf\xE9 \x80");
    QTest::newRow("English 1252") << 0 << western;
    QTest::newRow("Polish 1250") << 1
                                 << QByteArray("\xA3\xF3"
                                               "d\x9F ??? caf\xE9 \x80");
    QTest::newRow("German 1252") << 2 << western;
    QTest::newRow("French 1252") << 3 << western;
    QTest::newRow("Spanish 1252") << 4 << western;
    // In Windows-1251 the Cyrillic word survives, every non-ASCII Latin letter becomes "?", and
    // the euro sign still has its own byte.
    QTest::newRow("Russian 1251") << 5 << QByteArray("??d? \xC6\xF3\xEA caf? \x88");
}

// The text export is written in the code page of the program's language; "?" only for what that
// code page cannot hold. Every byte decodes as Python's codec of that code page decodes it.
void TestExport::codePages() {
    QFETCH(int, language);
    QFETCH(QByteArray, expected);
    const WindowsCodePage &codePage = WindowsCodePage::forLanguage(language);
    QCOMPARE(TextWriter::cellBytes(QStringLiteral("Łódź Жук café €"), codePage), expected);
    // A character outside the Basic Multilingual Plane is two UTF-16 units, yet it must become a
    // single "?", not one per unit.
    QCOMPARE(codePage.encode(QStringLiteral("\U0001F600!")), QByteArray("?!"));

    // Every byte value from 0 to 255 must decode and then encode back to itself, so the code page
    // maps each byte to a distinct character.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = codePage.decode(all);
    QCOMPARE(codePage.encode(decoded), all);
    bool ok = false;
    // The decoding must match what decode_codepage.py prints, as UTF-8, for the same numeric code
    // page id.
    const QString python = QString::fromUtf8(
        runPython(QStringLiteral("decode_codepage.py"), {QString::number(int(codePage.id()))}, &ok));
    QVERIFY(ok);
    QCOMPARE(decoded, python);
}

// No marked data: the text file has no bytes at all, the spreadsheets open with no data.
void TestExport::emptyGrid() {
    // A grid built only from its constructor argument, with no cell set, so every writer sees
    // nothing to export.
    const ExportGrid grid(3);
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    QVERIFY(TextWriter::write(grid, &text, cp1250).ok);
    QCOMPARE(text.data().size(), 0);

    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("empty.xls"));
    const QString ods = dir.filePath(QStringLiteral("empty.ods"));
    // ExportFileWriter picks the writer from the chosen format, and both formats must succeed with
    // nothing to write.
    QVERIFY(ExportFileWriter::write(grid, ExportFormat::Excel, xls, cp1250).ok);
    QVERIFY(ExportFileWriter::write(grid, ExportFormat::OpenDocument, ods, cp1250).ok);

    bool ok = false;
    const QJsonObject book =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"), {QStringLiteral("dump"), xls}, &ok))
            .object();
    QVERIFY(ok);
    // The .xls workbook still has exactly one sheet, and that sheet has no cells.
    QCOMPARE(book[QStringLiteral("sheets")].toArray().size(), 1);
    QVERIFY(book[QStringLiteral("sheets")][0][QStringLiteral("cells")].toArray().isEmpty());

    const QJsonObject sheet = QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"), {ods}, &ok))
                                  .object()[QStringLiteral("sheets")][0]
                                  .toObject();
    QVERIFY(ok);
    // The .ods reader may report rows, but none of their cells may carry text.
    for (const QJsonValue row : sheet[QStringLiteral("rows")].toArray()) {
        for (const QJsonValue cell : row.toArray())
            QVERIFY(cell[QStringLiteral("text")].toString().isEmpty());
    }
}

void TestExport::xlsReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    const WriteResult result = ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path, cp1250);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    // read_xls.py in dump mode returns each sheet's cells as rows of [kind, value, bold] triples,
    // plus its row heights and column widths.
    const QJsonObject book =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"), {QStringLiteral("dump"), path}, &ok))
            .object();
    QVERIFY(ok);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonArray cells = sheets[0][QStringLiteral("cells")].toArray();
    // smallGrid() fills seven rows.
    QCOMPARE(cells.size(), 7);

    auto cell = [&](int row, int column) { return cells[row].toArray()[column].toArray(); };
    QCOMPARE(cell(0, 0), (QJsonArray{"text", "Animal: Łaciata 7", true}));
    // A picture is a drawing, not a cell value; its row takes the picture's height (74 pt).
    QCOMPARE(cell(0, 2)[0].toString(), QStringLiteral("empty"));
    // Row heights are in twentieths of a point, so 74 pt is stored as 1480; row 0 is the only row
    // with its own height.
    QCOMPARE(sheets[0][QStringLiteral("rowHeights")].toObject(), (QJsonObject{{"0", 74 * 20}}));
    // A line break inside a cell is stored as CR LF in .xls, while the .ods read-back keeps a bare
    // LF.
    QCOMPARE(cell(1, 0), (QJsonArray{"text", "Black and white\r\nborn 2019", false}));
    // Date and time are written as one text, separated by four spaces, not as a date value.
    QCOMPARE(cell(2, 0), (QJsonArray{"text", "05.03.2024    08:15", false}));
    QCOMPARE(cell(2, 1), (QJsonArray{"number", 12.5, false}));
    QCOMPARE(cell(3, 2), (QJsonArray{"text", "said \"hi\" twice", false}));
    QCOMPARE(cell(5, 1), (QJsonArray{"number", 0.1, false}));
    // A result whose comment is empty leaves an empty cell, not an empty text.
    QCOMPARE(cell(5, 2)[0].toString(), QStringLiteral("empty"));
    QCOMPARE(cell(6, 1), (QJsonArray{"number", -4, false}));
    // Tabs survive in spreadsheet cells, unlike in the text export, which drops them.
    QCOMPARE(cell(6, 2), (QJsonArray{"text", "Zażółć gęślą jaźń, Привет\t€", false}));

    const QJsonObject widths = sheets[0][QStringLiteral("widths")].toObject();
    // The long comment column must be more than twice as wide as the number column.
    QVERIFY(widths[QStringLiteral("2")].toInt() > 2 * widths[QStringLiteral("1")].toInt());
}

// 70 000 rows: more than one sheet can hold, thousands of shared strings split over CONTINUE
// records, and a file beyond 109 FAT sectors so the FAT is located through DIFAT sectors.
void TestExport::xlsLargeSheet() {
    const int rows = 70000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xls"));
    const WriteResult result = ExportFileWriter::write(largeGrid(rows), ExportFormat::Excel, path, cp1250);
    QVERIFY2(result.ok, qPrintable(result.error));
    // The file header lists at most 109 FAT sectors, each covering 128 sectors of 512 bytes. A
    // file above 109 × 128 × 512 = 7 143 424 bytes therefore needs DIFAT sectors.
    QVERIFY(QFileInfo(path).size() > 109LL * 128 * 512);

    bool ok = false;
    // In "large" mode the script is also given the expected row count, and it reports how many
    // rows each sheet holds.
    const QJsonObject summary =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"),
                                          {QStringLiteral("large"), path, QString::number(rows)}, &ok))
            .object();
    QVERIFY(ok);
    // The first sheet is filled to the limit and the second takes the rest, so exactly two sheets
    // are expected for 70 000 rows.
    QCOMPARE(summary[QStringLiteral("rowsPerSheet")].toArray(),
             (QJsonArray{XlsWriter::maxRowsPerSheet, rows - XlsWriter::maxRowsPerSheet}));
}

// The .xls and .ods writers take the rows one by one; golden/whole-grid.* are what the writers made
// when they held the whole grid, for the same grid. The workbook comes out byte for byte the same;
// the package, whose dates and compression differ, reads back the same.
void TestExport::rowByRowWritersMatchTheWholeGridOnes() {
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("report.xls"));
    const QString ods = dir.filePath(QStringLiteral("report.ods"));
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Excel, xls, cp1250).ok);
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::OpenDocument, ods, cp1250).ok);
    // The .xls output must equal the golden workbook byte for byte.
    QCOMPARE(readFile(xls), readFile(QStringLiteral(KX_TEST_DATA_DIR "/golden/whole-grid.xls")));

    bool ok = false;
    const QJsonObject doc =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"), {ods}, &ok)).object();
    QVERIFY(ok);
    // The .ods output cannot be compared as bytes, so it is read back: first the row count, then
    // the whole JSON against the golden package's read-back.
    QCOMPARE(doc[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray().size(),
             smallGrid().rowCount());
    const QJsonObject golden =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"),
                                          {QStringLiteral(KX_TEST_DATA_DIR "/golden/whole-grid.ods")}, &ok))
            .object();
    QVERIFY(ok);
    QCOMPARE(doc, golden);
}

// xlrd does not read drawings; where the office suite is installed, it converts the workbook and
// the picture must come out in its cell.
void TestExport::xlsPicturesInOfficeSuite() {
    // Looked up on the PATH; without it the test is skipped rather than failed.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        QSKIP("libreoffice is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path, cp1250).ok);

    QProcess convert;
    // A user installation inside the temporary folder keeps the conversion off the user's own
    // profile and is removed with the folder. The converted file lands in the same folder under
    // the input's base name.
    convert.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("ods"),
                   QStringLiteral("--outdir"), dir.path(), path});
    // Waits up to 180 000 ms, that is three minutes; a longer conversion fails the test.
    QVERIFY(convert.waitForFinished(180000));

    bool ok = false;
    const QJsonObject doc =
        QJsonDocument::fromJson(
            runPython(QStringLiteral("read_ods.py"), {dir.filePath(QStringLiteral("report.ods"))}, &ok))
            .object();
    QVERIFY(ok);
    // The name line must survive the conversion, and the picture must sit in the third cell of the
    // first row as the package's only picture.
    const QJsonArray firstRow = doc[QStringLiteral("sheets")][0][QStringLiteral("rows")][0].toArray();
    QCOMPARE(firstRow[0][QStringLiteral("text")].toString(), QStringLiteral("Animal: Łaciata 7"));
    QCOMPARE(firstRow[2][QStringLiteral("images")].toArray().size(), 1);
    QCOMPARE(doc[QStringLiteral("pictures")].toObject().size(), 1);
}

void TestExport::odsReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.ods"));
    const WriteResult result = ExportFileWriter::write(smallGrid(), ExportFormat::OpenDocument, path, cp1250);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    const QJsonObject doc =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"), {path}, &ok)).object();
    QVERIFY(ok);
    // The mimetype file must be the first zip entry, stored uncompressed and with no extra field,
    // so that readers find the type at the very start of the package.
    QCOMPARE(doc[QStringLiteral("firstEntry")].toString(), QStringLiteral("mimetype"));
    QVERIFY(doc[QStringLiteral("firstStored")].toBool());
    QCOMPARE(doc[QStringLiteral("firstExtraLength")].toInt(), 0);
    QCOMPARE(doc[QStringLiteral("mimetype")].toString(),
             QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    // Creator, document language and cell language must each appear exactly once.
    QCOMPARE(doc[QStringLiteral("creator")].toArray(), QJsonArray{"KX_Data"});
    QCOMPARE(doc[QStringLiteral("language")].toArray(), QJsonArray{"en"});
    QCOMPARE(doc[QStringLiteral("cellLanguage")].toArray(), QJsonArray{"en"});
    // The package holds exactly one picture, and its manifest lists itself.
    QCOMPARE(doc[QStringLiteral("pictures")].toObject(), (QJsonObject{{"Pictures/picture1.png", true}}));
    QVERIFY(doc[QStringLiteral("manifest")].toArray().contains(QStringLiteral("META-INF/manifest.xml")));

    const QJsonArray sheets = doc[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 1);
    // Column widths are given in points, one for each grid column.
    QCOMPARE(sheets[0][QStringLiteral("widths")].toArray(), (QJsonArray{"156.00pt", "71.00pt", "309.00pt"}));
    const QJsonArray rows = sheets[0][QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 7);
    auto cell = [&](int row, int column) { return rows[row].toArray()[column].toObject(); };

    QCOMPARE(cell(0, 0)[QStringLiteral("text")].toString(), QStringLiteral("Animal: Łaciata 7"));
    QVERIFY(cell(0, 0)[QStringLiteral("bold")].toBool());
    QCOMPARE(cell(0, 2)[QStringLiteral("images")].toArray(), QJsonArray{"Pictures/picture1.png"});
    // The picture frame is 139 pt wide, inside its 309 pt column.
    QCOMPARE(cell(0, 2)[QStringLiteral("frameWidth")].toString(), QStringLiteral("139.00pt"));
    QCOMPARE(cell(1, 0)[QStringLiteral("text")].toString(), QStringLiteral("Black and white\nborn 2019"));
    QCOMPARE(cell(2, 0)[QStringLiteral("text")].toString(), QStringLiteral("05.03.2024    08:15"));
    // The date stays a string cell and is not bold; only the name line is bold.
    QCOMPARE(cell(2, 0)[QStringLiteral("type")].toString(), QStringLiteral("string"));
    QVERIFY(!cell(2, 0)[QStringLiteral("bold")].toBool());
    QCOMPARE(cell(2, 1)[QStringLiteral("type")].toString(), QStringLiteral("float"));
    // Numbers are float cells whose value attribute is the plain decimal.
    QCOMPARE(cell(2, 1)[QStringLiteral("value")].toString(), QStringLiteral("12.5"));
    QCOMPARE(cell(3, 2)[QStringLiteral("text")].toString(), QStringLiteral("said \"hi\" twice"));
    // A trailing line break survives in an .ods cell, while the text export would strip it.
    QCOMPARE(cell(4, 2)[QStringLiteral("text")].toString(), QStringLiteral("line one\nline two\n"));
    QCOMPARE(cell(5, 1)[QStringLiteral("value")].toString(), QStringLiteral("0.1"));
    // An empty comment leaves the cell with no value type at all.
    QCOMPARE(cell(5, 2)[QStringLiteral("type")].toString(), QString());
    QCOMPARE(cell(6, 2)[QStringLiteral("text")].toString(), QStringLiteral("Zażółć gęślą jaźń, Привет\t€"));
}

void TestExport::failingDevice_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<qint64>("capacity");
    // Each of the four formats fails twice: once with capacity 0, at the first write, and once
    // after 100 bytes, part-way. The format is stored as an int and cast back in the test. .xlsx
    // has no row because it writes only to a path.
    for (const auto &[format, name] : {std::pair{ExportFormat::Excel, "xls"},
                                       {ExportFormat::OpenDocument, "ods"},
                                       {ExportFormat::Text, "txt"},
                                       {ExportFormat::Csv, "csv"}}) {
        QTest::addRow("%s at once", name) << int(format) << qint64(0);
        QTest::addRow("%s after 100 bytes", name) << int(format) << qint64(100);
    }
}

// A device that fails part-way (a full disk) is reported as a failure, never as success.
void TestExport::failingDevice() {
    QFETCH(int, format);
    QFETCH(qint64, capacity);
    // The device refuses further bytes with the message set in FailingDevice::writeData.
    FailingDevice device(capacity);
    const ExportGrid grid = smallGrid();
    WriteResult result;
    switch (ExportFormat(format)) {
    case ExportFormat::Excel:
        result = XlsWriter::write(grid, &device);
        break;
    case ExportFormat::OpenDocument:
        result = OdsWriter::write(grid, &device);
        break;
    case ExportFormat::Text:
        result = TextWriter::write(grid, &device, cp1250);
        break;
    case ExportFormat::Csv:
        // CSV takes the flat captions and rows instead of a grid.
        result = CsvWriter::write(captions, flatRows(), &device);
        break;
    case ExportFormat::Xlsx:
        // No data row reaches this case; it only keeps the switch complete.
        QFAIL("the workbook is written to a file, not to a device");
    }
    QVERIFY(!result.ok);
    // The device's error text must reach the result.
    QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
    // The writer must have pushed exactly the capacity before failing. So every format writes more
    // than 100 bytes for smallGrid and keeps writing until the device refuses.
    QCOMPARE(device.accepted(), capacity);
}

void TestExport::saveFileKeepsEarlierFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("writerFails");
    // Three ways the save fails: the writer reports failure after writing, the target folder does
    // not exist, or a path component is a plain file. writerFails matters only for the first row.
    QTest::newRow("writing fails half-way") << "report.xls" << true;
    QTest::newRow("folder is gone") << "gone/report.xls" << false;
    QTest::newRow("parent is a file") << "plain.txt/report.xls" << false;
}

void TestExport::saveFileKeepsEarlierFile() {
    QFETCH(QString, target);
    QFETCH(bool, writerFails);
    QTemporaryDir dir;
    // Both files start with known content, so any overwrite shows.
    const QByteArray earlier("earlier content");
    writeFile(dir.filePath(QStringLiteral("report.xls")), earlier);
    writeFile(dir.filePath(QStringLiteral("plain.txt")), earlier);

    const QString path = dir.filePath(target);
    // When writerFails is set, the grid goes to a 64-byte FailingDevice, so TextWriter reports
    // failure, yet 64 bytes still reach the real device. The save must therefore act on the
    // returned result, not on whether bytes arrived.
    const WriteResult result = SaveFileWriter::writeFile(path, [&](QIODevice *device) {
        FailingDevice full(64);
        const WriteResult written =
            TextWriter::write(smallGrid(), writerFails ? static_cast<QIODevice *>(&full) : device, cp1250);
        device->write(QByteArray(64, 'x'));
        return written;
    });
    QVERIFY(!result.ok);
    // The error names the target path in the platform's native separators.
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("report.xls"))), earlier);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("plain.txt"))), earlier);
    // Hidden is included, so a dot-named temporary file would also be counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

// The chosen format decides, not the extension; a successful write replaces the earlier file.
void TestExport::exportFileFollowsChosenFormat() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    writeFile(path, "earlier content");
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path, cp1250).ok);
    // The first eight bytes are the compound document signature, so the Excel format was written
    // despite the .txt name.
    QVERIFY(readFile(path).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Text, path, cp1250).ok);
    // Writing text over the larger workbook must replace it completely; any leftover tail would
    // break the equality with the golden file.
    QCOMPARE(readFile(path), readFile(QStringLiteral(KX_TEST_DATA_DIR "/golden/export.txt")));
}

// No separator after a line's last text or number, and no line for a row that has none.
void TestExport::textLineEndsAtItsLastCell() {
    // Five columns. Row 0 has text in column 1 and a picture in column 4, row 1 is appended empty,
    // and rows 2 and 3 get cells in columns 0, 2 and 3.
    ExportGrid grid(5);
    grid.setCell(0, 1, ExportCell::fromText(QStringLiteral("Animal: Mina")));
    grid.setCell(0, 4, ExportCell::fromPicture(QImage(4, 4, QImage::Format_RGB32)));
    grid.appendRow();
    grid.setCell(2, 0, ExportCell::fromText(QStringLiteral("05.03.2024    08:15")));
    grid.setCell(2, 2, ExportCell::fromNumber(100.1));
    grid.setCell(2, 3, ExportCell::fromText(QStringLiteral("comment")));
    grid.setCell(3, 0, ExportCell::fromText(QStringLiteral("06.03.2024    08:15")));
    grid.setCell(3, 2, ExportCell::fromNumber(7));
    grid.setCell(3, 3, ExportCell::fromText(QString()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(TextWriter::write(grid, &buffer, cp1250).ok);
    // Traced: row 0 gives ";Animal: Mina", since the empty first column still needs its separator
    // while the picture adds nothing. Row 1 gives no line. Row 3 ends in ";", because its last
    // cell is an empty text, which still counts as a cell. Every line ends in CR LF.
    QCOMPARE(buffer.data(), QByteArray(";Animal: Mina\r\n"
                                       "05.03.2024    08:15;;100.1;comment\r\n"
                                       "06.03.2024    08:15;;7;\r\n"));
}

void TestExport::csvReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    // SaveFileWriter hands CsvWriter the device to write to and replaces the file only when the
    // callback succeeds.
    const WriteResult result = SaveFileWriter::writeFile(
        path, [](QIODevice *device) { return CsvWriter::write(captions, flatRows(), device); });
    QVERIFY2(result.ok, qPrintable(result.error));
    // The file starts directly with the first caption in UTF-8, so there is no byte-order mark,
    // and fields are separated by commas rather than the text export's semicolons.
    QVERIFY(readFile(path).startsWith("Zwierz\xC4\x99,Opis,"));
    // Records are separated by CR LF, including before a row that starts with a non-ASCII name.
    QVERIFY(readFile(path).contains("\r\n\xD0\x91"));

    bool ok = false;
    const QJsonArray rows = QJsonDocument::fromJson(runPython(QStringLiteral("read_table.py"),
                                                              {QStringLiteral("csv"), path}, &ok))
                                .object()[QStringLiteral("rows")]
                                .toArray();
    QVERIFY(ok);
    // Four records come back: the captions, then the three rows. The first row keeps its comma,
    // line break and quotes. Dates are ISO text with seconds, numbers are text, and the missing
    // score and empty text are empty fields.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].toArray(), (QJsonArray{"Zwierzę", "Opis", "Data i godzina", "Wynik", "Komentarz"}));
    QCOMPARE(rows[1].toArray(), (QJsonArray{"Łaciata, 7", "Black and white\nborn 2019", "2024-03-05T08:15:00",
                                            "100.1", "said \"hi\""}));
    QCOMPARE(rows[2].toArray(), (QJsonArray{"Бурёнка", "", "2024-12-31T23:59:30", "", "no value"}));
    QCOMPARE(rows[3].toArray(), (QJsonArray{"Mina", "calm", "2025-01-02T00:00:00", "-4", ""}));
}

void TestExport::xlsxReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xlsx"));
    // This writer takes the path itself rather than a device.
    const WriteResult result = XlsxWriter::writeFile(captions, flatRows(), path);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    const QJsonObject book = QJsonDocument::fromJson(runPython(QStringLiteral("read_table.py"),
                                                               {QStringLiteral("xlsx"), path}, &ok))
                                 .object();
    QVERIFY(ok);
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].toArray(), (QJsonArray{"Zwierzę", "Opis", "Data i godzina", "Wynik", "Komentarz"}));
    // Each of the five header cells is bold.
    QCOMPARE(book[QStringLiteral("bold")].toArray(), (QJsonArray{true, true, true, true, true}));
    QCOMPARE(rows[1].toArray(), (QJsonArray{"Łaciata, 7", "Black and white\nborn 2019", "2024-03-05T08:15:00",
                                            100.1, "said \"hi\""}));
    // Missing values come back as null cells, not empty strings.
    QCOMPARE(rows[2].toArray(),
             (QJsonArray{"Бурёнка", QJsonValue(), "2024-12-31T23:59:30", QJsonValue(), "no value"}));
    QCOMPARE(rows[3].toArray(), (QJsonArray{"Mina", "calm", "2025-01-02T00:00:00", -4, QJsonValue()}));
    const QJsonArray types = book[QStringLiteral("types")].toArray();
    // The date column is stored as a date and the score as a number ("n").
    QCOMPARE(types[1].toArray()[2].toString(), QStringLiteral("date"));
    QCOMPARE(types[1].toArray()[3].toString(), QStringLiteral("n"));
    // The header row is frozen at A2, and the filter spans the header and three data rows over
    // five columns, A1:E4.
    QCOMPARE(book[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    QCOMPARE(book[QStringLiteral("filter")].toString(), QStringLiteral("A1:E4"));
    const QJsonObject widths = book[QStringLiteral("widths")].toObject();
    QVERIFY(widths[QStringLiteral("B")].toDouble() >= 25); // "Black and white\nborn 2019"
    QVERIFY(widths[QStringLiteral("C")].toDouble() >= 16);
}

// A workbook that cannot be finished leaves an earlier file as it was and no stray file.
void TestExport::xlsxReplacesOnlyWhenComplete() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xlsx"));
    writeFile(path, "earlier content");
    // The source emits one row and then throws, as a reader whose database fails part-way would.
    const FlatRowSource failing = [](const std::function<void(const FlatRow &)> &emitRow) {
        emitRow({QStringLiteral("Mina"), {}, QDateTime(QDate(2024, 3, 5), QTime(8, 15)), 1, {}});
        throw std::runtime_error("the database went away");
    };
    // The exception passes out of writeFile rather than becoming a WriteResult; afterwards the
    // earlier file is unchanged and is still the only file in the folder.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, XlsxWriter::writeFile(captions, failing, path));
    QCOMPARE(readFile(path), QByteArray("earlier content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A missing folder is instead reported as a failed WriteResult whose error names the folder.
    const WriteResult missingFolder =
        XlsxWriter::writeFile(captions, flatRows(), dir.filePath(QStringLiteral("gone/data.xlsx")));
    QVERIFY(!missingFolder.ok);
    QVERIFY2(missingFolder.error.contains(QStringLiteral("gone")), qPrintable(missingFolder.error));
}

void TestExport::xlsxContinuesOnFurtherSheets_data() {
    QTest::addColumn<int>("rowsPerSheet");
    QTest::addColumn<QList<int>>("dataRowsPerSheet");
    // rowsPerSheet counts the header row too. With three data rows, a limit of 4 fits everything
    // on one sheet, 3 gives sheets of two and one rows, and 2 gives three sheets of one row each.
    QTest::newRow("three rows fill one sheet") << 4 << QList<int>{3};
    QTest::newRow("the third row opens a second sheet") << 3 << QList<int>{2, 1};
    QTest::newRow("one row per sheet") << 2 << QList<int>{1, 1, 1};
}

// A sheet holds a limited number of rows (a test makes the limit small): the rows go on in
// further sheets, each a table of its own with the header row, its filter and frozen header.
void TestExport::xlsxContinuesOnFurtherSheets() {
    QFETCH(int, rowsPerSheet);
    QFETCH(QList<int>, dataRowsPerSheet);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xlsx"));
    // The last argument lowers the per-sheet row limit for the test.
    const WriteResult result = XlsxWriter::writeFile(captions, flatRows(), path, rowsPerSheet);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    const QJsonArray sheets = QJsonDocument::fromJson(runPython(QStringLiteral("read_table.py"),
                                                                {QStringLiteral("xlsx"), path}, &ok))
                                  .object()[QStringLiteral("sheets")]
                                  .toArray();
    QVERIFY(ok);
    QCOMPARE(sheets.size(), dataRowsPerSheet.size());
    const QJsonArray header{"Zwierzę", "Opis", "Data i godzina", "Wynik", "Komentarz"};
    QStringList animals;
    for (int index = 0; index < sheets.size(); ++index) {
        const QJsonObject sheet = sheets[index].toObject();
        const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
        // Sheets are named Sheet1, Sheet2 and so on, in order.
        QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("Sheet%1").arg(index + 1));
        QCOMPARE(rows.size(), dataRowsPerSheet[index] + 1);
        QCOMPARE(rows[0].toArray(), header);
        QCOMPARE(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
        // Each sheet's filter ends at its own last row; for example, a sheet with a header and two
        // data rows has A1:E3.
        QCOMPARE(sheet[QStringLiteral("filter")].toString(), QStringLiteral("A1:E%1").arg(rows.size()));
        for (int row = 1; row < rows.size(); ++row)
            animals << rows[row][0].toString();
    }
    // Gathered across all sheets, the names must be the three rows in their order, with none lost
    // or repeated.
    QCOMPARE(animals, (QStringList{"Łaciata, 7", "Бурёнка", "Mina"}));
}

void TestExport::xdgProbe_data() {
    // Files under a temporary root: config/ is the user's config folder, user/ and system/ are data
    // folders (user first). An entry "path=content" creates the file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("excel");
    QTest::addColumn<bool>("calc");

    // A desktop file in the system data folder that declares both spreadsheet types.
    const QString calcDesktop =
        QStringLiteral("system/applications/calc.desktop=[Desktop Entry]\nName=Calc\n"
                       "MimeType=application/vnd.oasis.opendocument.spreadsheet;application/vnd.ms-excel;\n");
    // The system MIME cache maps both types to calc.desktop; the row where the program is not
    // installed shows the cache alone is not enough.
    const QString cache = QStringLiteral("system/applications/mimeinfo.cache=[MIME Cache]\n"
                                         "application/vnd.ms-excel=calc.desktop;\n"
                                         "application/vnd.oasis.opendocument.spreadsheet=calc.desktop;\n");
    QTest::newRow("nothing installed") << QStringList{} << false << false;
    QTest::newRow("cache and desktop file") << QStringList{cache, calcDesktop} << true << true;
    QTest::newRow("cache names an uninstalled program") << QStringList{cache} << false << false;
    QTest::newRow("no cache: desktop files are read") << QStringList{calcDesktop} << true << true;
    // The user's [Removed Associations] cancels only the Excel mapping, so Calc is still found.
    QTest::newRow("user removed the Excel association")
        << QStringList{cache, calcDesktop,
                       "config/mimeapps.list=[Removed "
                       "Associations]\napplication/vnd.ms-excel=calc.desktop;\n"}
        << false << true;
    // An [Added Associations] entry in the user's config, pointing to a user desktop file, is
    // enough for Excel, with no cache at all.
    QTest::newRow("user added an association")
        << QStringList{"config/mimeapps.list=[Added "
                       "Associations]\napplication/vnd.ms-excel=sheets.desktop;\n",
                       "user/applications/sheets.desktop=[Desktop Entry]\nName=Sheets\n"}
        << true << false;
    // A desktop file marked Hidden=true counts as not installed, even though the cache names it.
    QTest::newRow("hidden desktop file")
        << QStringList{cache, "system/applications/calc.desktop=[Desktop Entry]\nHidden=true\n"} << false
        << false;
    // The id vendor-sheet.desktop resolves to vendor/sheet.desktop: a subfolder and file name
    // joined by a dash form the desktop id.
    QTest::newRow("desktop id in a vendor folder")
        << QStringList{"system/applications/mimeinfo.cache=[MIME "
                       "Cache]\napplication/vnd.ms-excel=vendor-sheet.desktop;\n",
                       "system/applications/vendor/sheet.desktop=[Desktop Entry]\nName=Sheet\n"}
        << true << false;
}

void TestExport::xdgProbe() {
    QFETCH(QStringList, files);
    QFETCH(bool, excel);
    QFETCH(bool, calc);
    QTemporaryDir root;
    for (const QString &file : files) {
        // Splits at the first "=" only, so the content may hold further "=" signs, as every
        // desktop entry does.
        const int equals = int(file.indexOf(QLatin1Char('=')));
        writeFile(root.filePath(file.left(equals)), file.mid(equals + 1).toUtf8());
    }
    // The probe is given the config folders and the data folders, user before system, in place of
    // the real locations.
    const XdgSpreadsheetProbe probe(
        {root.filePath(QStringLiteral("config"))},
        {root.filePath(QStringLiteral("user")), root.filePath(QStringLiteral("system"))});
    QCOMPARE(probe.isExcelPresent(), excel);
    QCOMPARE(probe.isCalcPresent(), calc);
}

// Expands to main(), which runs every slot under a non-GUI application object.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
