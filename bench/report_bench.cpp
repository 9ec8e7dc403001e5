// Measurement report to PDF: 200 marked objects with 50 marked results each, from a fresh
// database through the real templates. Prints the time, pages per second and peak memory, and
// beside them LibreOffice's time to turn the same rows (as CSV) into PDF, when it is installed.
// Then the preview of everything ticked in the herds of 1 000 and 10 000 animals with 200 results
// each (HerdDatabase): the first page painted, a jump to a far page, the memory of the whole
// program at its peak and after the preview closed, beside their targets.
//   report_bench [1x] [10x]    (the preview sizes; both when none is named)
#include "Database.h"
#include "HerdDatabase.h"
#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "ReportPreview.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// 200 × 50 gives the 10 000 rows that both the report and the CSV carry.
constexpr int objectCount = 200;
constexpr int resultsPerObject = 50;

// On Linux ru_maxrss is in kilobytes; with RUSAGE_CHILDREN it is the largest of the children that
// have ended and been waited for.
double peakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

// User plus system time; for RUSAGE_CHILDREN it covers only children that have ended and been
// waited for.
double cpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One JPEG, encoded once and bound to every object, so each row carries a picture without the cost
// of encoding it 200 times.
QByteArray samplePicture() {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x8a, 0xaa, 0x66));
    QPainter painter(&image);
    painter.setBrush(QColor(0x60, 0x40, 0x20));
    painter.drawEllipse(40, 40, 240, 160);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Only results 0, 7, 14 … 49 carry a comment, eight per object; the rest get an empty string.
QString comment(int object, int result) {
    return result % 7 == 0
               ? QStringLiteral("Measured after feeding, object %1 result %2").arg(object).arg(result)
               : QString();
}

// Everything is inserted in one transaction, so the engine commits once.
void fill(QSqlDatabase db) {
    const QByteArray picture = samplePicture();
    db.transaction();
    QSqlQuery object(db);
    // Prepared once and re-bound on every loop; addBindValue fills the placeholders in order, so
    // the calls below must follow the column order.
    object.prepare(
        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2, OBRAZEK) "
        "values (?, 5, ?, ?, ?, ?, 0, 1, ?)");
    QSqlQuery result(db);
    result.prepare("insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
                   "values (?, ?, 0, ?, 0, 0, 1, ?)");
    const QDateTime start(QDate(2024, 1, 1), QTime(6, 0));
    for (int o = 1; o <= objectCount; ++o) {
        object.addBindValue(o);
        object.addBindValue(o);
        object.addBindValue(QStringLiteral("Cow %1").arg(o));
        // Zero-padded to five digits: object 42 gives "00042".
        object.addBindValue(QStringLiteral("%1").arg(o, 5, 10, QLatin1Char('0')));
        object.addBindValue(QStringLiteral("Black and white, born in spring, kept in barn %1").arg(o % 9));
        object.addBindValue(picture);
        if (!object.exec())
            qFatal("%s", qPrintable(object.lastError().text()));
        for (int r = 0; r < resultsPerObject; ++r) {
            result.addBindValue(o);
            // 12 hours per result plus one minute per object: o = 2, r = 3 gives 129 720 s,
            // 2024-01-02 18:02.
            result.addBindValue(start.addSecs(qint64(r) * 43200 + o * 60));
            // Ranges from 300.5 to 1199.5; o = 2, r = 3 gives (74 + 33) % 900 = 107, so 407.5.
            result.addBindValue(300.0 + (o * 37 + r * 11) % 900 + 0.5);
            result.addBindValue(comment(o, r));
            if (!result.exec())
                qFatal("%s", qPrintable(result.lastError().text()));
        }
    }
    db.commit();
}

// The same rows as a spreadsheet would hold them: the object's name and description, then one
// line per result.
void writeCsv(const QString &file) {
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    // Declared after the file, so it is destroyed first and flushes its buffer before the file
    // closes.
    QTextStream stream(&out);
    // Uses the same date and value formulas as fill, so the CSV holds the same rows as the
    // database.
    const QDateTime start(QDate(2024, 1, 1), QTime(6, 0));
    for (int o = 1; o <= objectCount; ++o) {
        stream << "Animal: Cow " << o << "\n";
        stream << "Black and white, born in spring, kept in barn " << o % 9 << "\n";
        stream << "Measurement date;Result;Comment\n";
        for (int r = 0; r < resultsPerObject; ++r)
            stream << start.addSecs(qint64(r) * 43200 + o * 60).toString("dd.MM.yyyy    hh:mm") << ";"
                   << (300.0 + (o * 37 + r * 11) % 900 + 0.5) << ";" << comment(o, r) << "\n";
        stream << "\n";
    }
}

void libreOfficeColumn(const QString &folder) {
    // Without soffice on the path, the comparison is skipped and not reported as a failure.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        std::printf("LibreOffice: not installed, no comparison column\n");
        return;
    }
    const QString csv = QDir(folder).filePath("rows.csv");
    writeCsv(csv);
    // A profile folder of its own inside the temporary folder, so the conversion does not use the
    // user's profile.
    const QString profile =
        QStringLiteral("-env:UserInstallation=file://") + QDir(folder).filePath("lo-profile");
    const QStringList common = {profile, "--headless", "--convert-to", "pdf", "--outdir", folder};
    // The first start builds the profile; only the second conversion is timed.
    QFile warm(QDir(folder).filePath("warm.csv"));
    warm.open(QIODevice::WriteOnly);
    warm.write("a;b\n");
    warm.close();
    // QProcess::execute waits for the warm-up, so that child is already in cpuBefore and drops out
    // of the difference.
    QProcess::execute(office, QStringList(common) << warm.fileName());
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    timer.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, QStringList(common) << csv);
    // Waits for up to ten minutes.
    process.waitForFinished(600000);
    const double seconds = timer.elapsed() / 1000.0;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    // Reads the "Pages:" line from pdfinfo; when pdfinfo is missing or prints no such line, the
    // count is 0.
    const int pages = [&] {
        QProcess info;
        info.start("pdfinfo", {QDir(folder).filePath("rows.pdf")});
        info.waitForFinished();
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const int at = text.indexOf("Pages:");
        return at < 0 ? 0 : text.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    }();
    std::printf(
        "LibreOffice CSV->PDF: %.2f s (%.2f s of processor time), %d pages, %.0f pages/s, peak %.0f MB "
        "(its processes)\n",
        seconds, cpu, pages, seconds > 0 ? pages / seconds : 0.0, peakMegabytes(RUSAGE_CHILDREN));
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is resident pages; for example, 51 200 pages of 4 096 bytes give
    // 200 MB. It returns -1 when the file cannot be read.
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : -1;
}

// The preview as the "Report" command opens it: the report laid out, the window shown and its
// first page painted; then a jump to a page far in; then the window closed.
void benchPreview(const char *name, int objects, int resultsPerObject, const QString &folder) {
    const QString file = HerdDatabase::cached(folder, objects, resultsPerObject);
    Database database(QStringLiteral("preview"));
    database.open(file);
    // Measured after the database is open, so the figure after closing is compared with a program
    // that already holds the connection.
    const double before = residentMegabytes();
    std::printf("== preview %s: %d animals x %d results, all ticked\n", name, objects, resultsPerObject);
    std::fflush(stdout);
    {
        MeasurementReport report(database.connection(), QStringLiteral(KX_PROGRAM_DIR));
        report.setDeviceKind(5);
        QElapsedTimer timer;
        timer.start();
        report.LoadReportTemplate();
        PreparedReport prepared = report.prepare();
        const int pages = prepared.pageCount();
        ReportPreview preview(std::move(prepared));
        preview.show();
        // grab() forces the window to paint, so the time includes drawing the first page.
        preview.grab();
        const double first = timer.elapsed() / 1000.0;
        timer.restart();
        // The page index starts at zero: with 300 pages this shows index 200, printed as page 201.
        preview.showPage(pages * 2 / 3);
        preview.grab();
        const double jump = timer.nsecsElapsed() / 1e6;
        std::printf("  first page painted: %.2f s (target <= 1 s), %d pages\n", first, pages);
        std::printf("  jump to page %d painted: %.1f ms (target <= 100 ms)\n", pages * 2 / 3 + 1, jump);
        std::printf(
            "  whole program while the preview shows: %.0f MB (target < 200 MB at 10x, < 150 MB at 1x)\n",
            residentMegabytes());
    }
    // Returns freed heap to the system, so the resident figure shows what the closed preview
    // released.
    malloc_trim(0);
    std::printf("  whole program before the preview %.0f MB, after it closed %.0f MB\n", before,
                residentMegabytes());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestDatabase db;
    fill(db.db());
    // The peak after filling, which includes the database engine, as a baseline for the report's
    // own peak.
    const double beforeReport = peakMegabytes(RUSAGE_SELF);

    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    MeasurementReport report(db.db(), QStringLiteral(KX_PROGRAM_DIR));
    report.setDeviceKind(5);
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds();
    timer.start();
    report.LoadReportTemplate();
    const PreparedReport prepared = report.prepare();
    // The timer keeps running, so the PDF time is the total minus this figure.
    const double prepareSeconds = timer.elapsed() / 1000.0;
    PdfReportWriter::writeFile(prepared, pdf, report.pdfInfo());
    const double seconds = timer.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;

    std::printf("Report to PDF: %d objects x %d results = %d rows\n", objectCount, resultsPerObject,
                objectCount * resultsPerObject);
    std::printf(
        "KX_Data: %.2f s (prepare %.2f s, PDF %.2f s; %.2f s of processor time), %d pages, %.0f pages/s, "
        "%.1f MB file\n",
        seconds, prepareSeconds, seconds - prepareSeconds, cpu, prepared.pageCount(),
        prepared.pageCount() / seconds, QFileInfo(pdf).size() / 1048576.0);
    std::printf("peak memory: %.0f MB (%.0f MB before the report, database engine included)\n",
                peakMegabytes(RUSAGE_SELF), beforeReport);
    // Setting the variable skips the LibreOffice run and its time.
    if (qEnvironmentVariableIsSet("KX_BENCH_NO_OFFICE"))
        std::printf("LibreOffice: left out (KX_BENCH_NO_OFFICE is set)\n");
    else
        libreOfficeColumn(out.path());

    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {QStringLiteral("1x"), QStringLiteral("10x")};
    // Names other than 1x and 10x are skipped without a message.
    for (const QString &size : sizes) {
        if (size == QLatin1String("1x"))
            benchPreview("1x", 1000, 200, folder);
        else if (size == QLatin1String("10x"))
            benchPreview("10x", 10000, 200, folder);
    }
    return 0;
}
