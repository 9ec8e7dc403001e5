#include "Cp1250.h"
#include "ExportFileWriter.h"
#include "ExportFixture.h"
#include "ExportGrid.h"
#include "FailingDevice.h"
#include "OdsWriter.h"
#include "SaveFileWriter.h"
#include "TextWriter.h"
#include "XdgSpreadsheetProbe.h"
#include "XlsWriter.h"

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

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void textMatchesGolden();
    void textCellRules_data();
    void textCellRules();
    void cp1250();
    void emptyGrid();
    void xlsReadBack();
    void xlsLargeSheet();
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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const WriteResult result = TextWriter::write(smallGrid(), &buffer);
    QVERIFY2(result.ok, qPrintable(result.error));

    const QString goldenPath = QStringLiteral(KX_TEST_DATA_DIR "/golden/export.txt");
    if (qEnvironmentVariableIsSet("KX_REGENERATE_GOLDEN"))
        writeFile(goldenPath, buffer.data());
    QCOMPARE(buffer.data(), readFile(goldenPath));
}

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
    QTest::newRow("code page, ? stays bare") << "Łódź Жук"
                                             << QByteArray("\xA3\xF3"
                                                           "d\x9F ???");
    QTest::newRow("quote after code page") << "\"Ż\";" << QByteArray("\"\"\"\xAF\"\";\"");
}

void TestExport::textCellRules() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(TextWriter::cellBytes(text), expected);
}

void TestExport::cp1250() {
    QCOMPARE(Cp1250::encode(QStringLiteral("Zażółć ĄĘŚ €")),
             QByteArray("Za\xBF\xF3\xB3\xE6 \xA5\xCA\x8C \x80"));
    QCOMPARE(Cp1250::encode(QStringLiteral("Привет ✓ \U0001F600!")), QByteArray("?????? ? ?!"));

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = Cp1250::decode(all);
    QCOMPARE(decoded.at(0x8C), QChar(0x015A));
    QCOMPARE(decoded.at(0xB9), QChar(0x0105));
    QCOMPARE(Cp1250::encode(decoded), all);
}

// No marked data: the text file has no bytes at all, the spreadsheets open with no data.
void TestExport::emptyGrid() {
    const ExportGrid grid(3);
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    QVERIFY(TextWriter::write(grid, &text).ok);
    QCOMPARE(text.data().size(), 0);

    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("empty.xls"));
    const QString ods = dir.filePath(QStringLiteral("empty.ods"));
    QVERIFY(ExportFileWriter::write(grid, ExportFormat::Excel, xls).ok);
    QVERIFY(ExportFileWriter::write(grid, ExportFormat::OpenDocument, ods).ok);

    bool ok = false;
    const QJsonObject book =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"), {QStringLiteral("dump"), xls}, &ok))
            .object();
    QVERIFY(ok);
    QCOMPARE(book[QStringLiteral("sheets")].toArray().size(), 1);
    QVERIFY(book[QStringLiteral("sheets")][0][QStringLiteral("cells")].toArray().isEmpty());

    const QJsonObject sheet = QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"), {ods}, &ok))
                                  .object()[QStringLiteral("sheets")][0]
                                  .toObject();
    QVERIFY(ok);
    for (const QJsonValue row : sheet[QStringLiteral("rows")].toArray()) {
        for (const QJsonValue cell : row.toArray())
            QVERIFY(cell[QStringLiteral("text")].toString().isEmpty());
    }
}

void TestExport::xlsReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    const WriteResult result = ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    const QJsonObject book =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"), {QStringLiteral("dump"), path}, &ok))
            .object();
    QVERIFY(ok);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonArray cells = sheets[0][QStringLiteral("cells")].toArray();
    QCOMPARE(cells.size(), 7);

    auto cell = [&](int row, int column) { return cells[row].toArray()[column].toArray(); };
    QCOMPARE(cell(0, 0), (QJsonArray{"text", "Animal: Łaciata 7", true}));
    // A picture is a drawing, not a cell value; its row takes the picture's height (74 pt).
    QCOMPARE(cell(0, 2)[0].toString(), QStringLiteral("empty"));
    QCOMPARE(sheets[0][QStringLiteral("rowHeights")].toObject(), (QJsonObject{{"0", 74 * 20}}));
    QCOMPARE(cell(1, 0), (QJsonArray{"text", "Black and white\r\nborn 2019", false}));
    QCOMPARE(cell(2, 0), (QJsonArray{"text", "05.03.2024    08:15", false}));
    QCOMPARE(cell(2, 1), (QJsonArray{"number", 12.5, false}));
    QCOMPARE(cell(3, 2), (QJsonArray{"text", "said \"hi\" twice", false}));
    QCOMPARE(cell(5, 1), (QJsonArray{"number", 0.1, false}));
    QCOMPARE(cell(5, 2)[0].toString(), QStringLiteral("empty"));
    QCOMPARE(cell(6, 1), (QJsonArray{"number", -4, false}));
    QCOMPARE(cell(6, 2), (QJsonArray{"text", "Zażółć gęślą jaźń, Привет\t€", false}));

    const QJsonObject widths = sheets[0][QStringLiteral("widths")].toObject();
    QVERIFY(widths[QStringLiteral("2")].toInt() > 2 * widths[QStringLiteral("1")].toInt());
}

// 70 000 rows: more than one sheet can hold, thousands of shared strings split over CONTINUE
// records, and a file beyond 109 FAT sectors so the FAT is located through DIFAT sectors.
void TestExport::xlsLargeSheet() {
    const int rows = 70000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xls"));
    const WriteResult result = ExportFileWriter::write(largeGrid(rows), ExportFormat::Excel, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(QFileInfo(path).size() > 109LL * 128 * 512);

    bool ok = false;
    const QJsonObject summary =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_xls.py"),
                                          {QStringLiteral("large"), path, QString::number(rows)}, &ok))
            .object();
    QVERIFY(ok);
    QCOMPARE(summary[QStringLiteral("rowsPerSheet")].toArray(),
             (QJsonArray{XlsWriter::maxRowsPerSheet, rows - XlsWriter::maxRowsPerSheet}));
}

// xlrd does not read drawings; where the office suite is installed, it converts the workbook and
// the picture must come out in its cell.
void TestExport::xlsPicturesInOfficeSuite() {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        QSKIP("libreoffice is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path).ok);

    QProcess convert;
    convert.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("ods"),
                   QStringLiteral("--outdir"), dir.path(), path});
    QVERIFY(convert.waitForFinished(180000));

    bool ok = false;
    const QJsonObject doc =
        QJsonDocument::fromJson(
            runPython(QStringLiteral("read_ods.py"), {dir.filePath(QStringLiteral("report.ods"))}, &ok))
            .object();
    QVERIFY(ok);
    const QJsonArray firstRow = doc[QStringLiteral("sheets")][0][QStringLiteral("rows")][0].toArray();
    QCOMPARE(firstRow[0][QStringLiteral("text")].toString(), QStringLiteral("Animal: Łaciata 7"));
    QCOMPARE(firstRow[2][QStringLiteral("images")].toArray().size(), 1);
    QCOMPARE(doc[QStringLiteral("pictures")].toObject().size(), 1);
}

void TestExport::odsReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.ods"));
    const WriteResult result = ExportFileWriter::write(smallGrid(), ExportFormat::OpenDocument, path);
    QVERIFY2(result.ok, qPrintable(result.error));

    bool ok = false;
    const QJsonObject doc =
        QJsonDocument::fromJson(runPython(QStringLiteral("read_ods.py"), {path}, &ok)).object();
    QVERIFY(ok);
    QCOMPARE(doc[QStringLiteral("firstEntry")].toString(), QStringLiteral("mimetype"));
    QVERIFY(doc[QStringLiteral("firstStored")].toBool());
    QCOMPARE(doc[QStringLiteral("firstExtraLength")].toInt(), 0);
    QCOMPARE(doc[QStringLiteral("mimetype")].toString(),
             QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    QCOMPARE(doc[QStringLiteral("creator")].toArray(), QJsonArray{"KX_Data"});
    QCOMPARE(doc[QStringLiteral("language")].toArray(), QJsonArray{"en"});
    QCOMPARE(doc[QStringLiteral("cellLanguage")].toArray(), QJsonArray{"en"});
    QCOMPARE(doc[QStringLiteral("pictures")].toObject(), (QJsonObject{{"Pictures/picture1.png", true}}));
    QVERIFY(doc[QStringLiteral("manifest")].toArray().contains(QStringLiteral("META-INF/manifest.xml")));

    const QJsonArray sheets = doc[QStringLiteral("sheets")].toArray();
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0][QStringLiteral("widths")].toArray(), (QJsonArray{"156.00pt", "71.00pt", "309.00pt"}));
    const QJsonArray rows = sheets[0][QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 7);
    auto cell = [&](int row, int column) { return rows[row].toArray()[column].toObject(); };

    QCOMPARE(cell(0, 0)[QStringLiteral("text")].toString(), QStringLiteral("Animal: Łaciata 7"));
    QVERIFY(cell(0, 0)[QStringLiteral("bold")].toBool());
    QCOMPARE(cell(0, 2)[QStringLiteral("images")].toArray(), QJsonArray{"Pictures/picture1.png"});
    QCOMPARE(cell(0, 2)[QStringLiteral("frameWidth")].toString(), QStringLiteral("139.00pt"));
    QCOMPARE(cell(1, 0)[QStringLiteral("text")].toString(), QStringLiteral("Black and white\nborn 2019"));
    QCOMPARE(cell(2, 0)[QStringLiteral("text")].toString(), QStringLiteral("05.03.2024    08:15"));
    QCOMPARE(cell(2, 0)[QStringLiteral("type")].toString(), QStringLiteral("string"));
    QVERIFY(!cell(2, 0)[QStringLiteral("bold")].toBool());
    QCOMPARE(cell(2, 1)[QStringLiteral("type")].toString(), QStringLiteral("float"));
    QCOMPARE(cell(2, 1)[QStringLiteral("value")].toString(), QStringLiteral("12.5"));
    QCOMPARE(cell(3, 2)[QStringLiteral("text")].toString(), QStringLiteral("said \"hi\" twice"));
    QCOMPARE(cell(4, 2)[QStringLiteral("text")].toString(), QStringLiteral("line one\nline two\n"));
    QCOMPARE(cell(5, 1)[QStringLiteral("value")].toString(), QStringLiteral("0.1"));
    QCOMPARE(cell(5, 2)[QStringLiteral("type")].toString(), QString());
    QCOMPARE(cell(6, 2)[QStringLiteral("text")].toString(), QStringLiteral("Zażółć gęślą jaźń, Привет\t€"));
}

void TestExport::failingDevice_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<qint64>("capacity");
    for (const auto &[format, name] : {std::pair{ExportFormat::Excel, "xls"},
                                       {ExportFormat::OpenDocument, "ods"},
                                       {ExportFormat::Text, "txt"}}) {
        QTest::addRow("%s at once", name) << int(format) << qint64(0);
        QTest::addRow("%s after 100 bytes", name) << int(format) << qint64(100);
    }
}

// A device that fails part-way (a full disk) is reported as a failure, never as success.
void TestExport::failingDevice() {
    QFETCH(int, format);
    QFETCH(qint64, capacity);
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
        result = TextWriter::write(grid, &device);
        break;
    }
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
    QCOMPARE(device.accepted(), capacity);
}

void TestExport::saveFileKeepsEarlierFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("writerFails");
    QTest::newRow("writing fails half-way") << "report.xls" << true;
    QTest::newRow("folder is gone") << "gone/report.xls" << false;
    QTest::newRow("parent is a file") << "plain.txt/report.xls" << false;
}

void TestExport::saveFileKeepsEarlierFile() {
    QFETCH(QString, target);
    QFETCH(bool, writerFails);
    QTemporaryDir dir;
    const QByteArray earlier("earlier content");
    writeFile(dir.filePath(QStringLiteral("report.xls")), earlier);
    writeFile(dir.filePath(QStringLiteral("plain.txt")), earlier);

    const QString path = dir.filePath(target);
    const WriteResult result = SaveFileWriter::writeFile(path, [&](QIODevice *device) {
        FailingDevice full(64);
        const WriteResult written =
            TextWriter::write(smallGrid(), writerFails ? static_cast<QIODevice *>(&full) : device);
        device->write(QByteArray(64, 'x'));
        return written;
    });
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(path)), qPrintable(result.error));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("report.xls"))), earlier);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("plain.txt"))), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

// The chosen format decides, not the extension; a successful write replaces the earlier file.
void TestExport::exportFileFollowsChosenFormat() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    writeFile(path, "earlier content");
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Excel, path).ok);
    QVERIFY(readFile(path).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    QVERIFY(ExportFileWriter::write(smallGrid(), ExportFormat::Text, path).ok);
    QCOMPARE(readFile(path), readFile(QStringLiteral(KX_TEST_DATA_DIR "/golden/export.txt")));
}

void TestExport::xdgProbe_data() {
    // Files under a temporary root: config/ is the user's config folder, user/ and system/ are data
    // folders (user first). An entry "path=content" creates the file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("excel");
    QTest::addColumn<bool>("calc");

    const QString calcDesktop =
        QStringLiteral("system/applications/calc.desktop=[Desktop Entry]\nName=Calc\n"
                       "MimeType=application/vnd.oasis.opendocument.spreadsheet;application/vnd.ms-excel;\n");
    const QString cache = QStringLiteral("system/applications/mimeinfo.cache=[MIME Cache]\n"
                                         "application/vnd.ms-excel=calc.desktop;\n"
                                         "application/vnd.oasis.opendocument.spreadsheet=calc.desktop;\n");
    QTest::newRow("nothing installed") << QStringList{} << false << false;
    QTest::newRow("cache and desktop file") << QStringList{cache, calcDesktop} << true << true;
    QTest::newRow("cache names an uninstalled program") << QStringList{cache} << false << false;
    QTest::newRow("no cache: desktop files are read") << QStringList{calcDesktop} << true << true;
    QTest::newRow("user removed the Excel association")
        << QStringList{cache, calcDesktop,
                       "config/mimeapps.list=[Removed "
                       "Associations]\napplication/vnd.ms-excel=calc.desktop;\n"}
        << false << true;
    QTest::newRow("user added an association")
        << QStringList{"config/mimeapps.list=[Added "
                       "Associations]\napplication/vnd.ms-excel=sheets.desktop;\n",
                       "user/applications/sheets.desktop=[Desktop Entry]\nName=Sheets\n"}
        << true << false;
    QTest::newRow("hidden desktop file")
        << QStringList{cache, "system/applications/calc.desktop=[Desktop Entry]\nHidden=true\n"} << false
        << false;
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
        const int equals = int(file.indexOf(QLatin1Char('=')));
        writeFile(root.filePath(file.left(equals)), file.mid(equals + 1).toUtf8());
    }
    const XdgSpreadsheetProbe probe(
        {root.filePath(QStringLiteral("config"))},
        {root.filePath(QStringLiteral("user")), root.filePath(QStringLiteral("system"))});
    QCOMPARE(probe.isExcelPresent(), excel);
    QCOMPARE(probe.isCalcPresent(), calc);
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
