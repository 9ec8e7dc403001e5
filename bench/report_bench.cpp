// Measurement report to PDF: 200 marked objects with 50 marked results each, from a fresh
// database through the real templates. Prints the time, pages per second and peak memory, and
// beside them LibreOffice's time to turn the same rows (as CSV) into PDF, when it is installed.
#include "MeasurementReport.h"
#include "PdfReportWriter.h"
#include "TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int objectCount = 200;
constexpr int resultsPerObject = 50;

double peakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

double cpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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

QString comment(int object, int result) {
    return result % 7 == 0
               ? QStringLiteral("Measured after feeding, object %1 result %2").arg(object).arg(result)
               : QString();
}

void fill(QSqlDatabase db) {
    const QByteArray picture = samplePicture();
    db.transaction();
    QSqlQuery object(db);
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
        object.addBindValue(QStringLiteral("%1").arg(o, 5, 10, QLatin1Char('0')));
        object.addBindValue(QStringLiteral("Black and white, born in spring, kept in barn %1").arg(o % 9));
        object.addBindValue(picture);
        if (!object.exec())
            qFatal("%s", qPrintable(object.lastError().text()));
        for (int r = 0; r < resultsPerObject; ++r) {
            result.addBindValue(o);
            result.addBindValue(start.addSecs(qint64(r) * 43200 + o * 60));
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
    QTextStream stream(&out);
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
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        std::printf("LibreOffice: not installed, no comparison column\n");
        return;
    }
    const QString csv = QDir(folder).filePath("rows.csv");
    writeCsv(csv);
    const QString profile =
        QStringLiteral("-env:UserInstallation=file://") + QDir(folder).filePath("lo-profile");
    const QStringList common = {profile, "--headless", "--convert-to", "pdf", "--outdir", folder};
    // The first start builds the profile; only the second conversion is timed.
    QFile warm(QDir(folder).filePath("warm.csv"));
    warm.open(QIODevice::WriteOnly);
    warm.write("a;b\n");
    warm.close();
    QProcess::execute(office, QStringList(common) << warm.fileName());
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    timer.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, QStringList(common) << csv);
    process.waitForFinished(600000);
    const double seconds = timer.elapsed() / 1000.0;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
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

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    TestDatabase db;
    fill(db.db());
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
    if (qEnvironmentVariableIsSet("KX_BENCH_NO_OFFICE"))
        std::printf("LibreOffice: left out (KX_BENCH_NO_OFFICE is set)\n");
    else
        libreOfficeColumn(out.path());
    return 0;
}
