// Data export benchmark: 1 000 objects x 100 results (with name line, description and picture)
// written as .txt, .xls and .ods, each in its own child process so that its peak memory is its
// own; beside it the office suite converting the same data, given as CSV, to .xls and .ods.
//
//   export_bench [objects] [resultsPerObject]
#include "ExportFileWriter.h"
#include "ExportGrid.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Figures {
    double seconds = -1;
    double peakMegabytes = -1;
    bool ok = false;
};

ExportGrid makeGrid(int objects, int results) {
    QImage placeholder(196, 104, QImage::Format_RGB32);
    placeholder.fill(QColor(215, 215, 215));
    ExportGrid grid(3);
    grid.setColumnWidth(0, 156);
    grid.setColumnWidth(1, 71);
    grid.setColumnWidth(2, 309);
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
    for (int object = 0; object < objects; ++object) {
        int row = grid.appendRow();
        grid.setCell(row, 0, ExportCell::fromText(QStringLiteral("Animal: Krowa %1").arg(object), true));
        grid.setCell(row, 2, ExportCell::fromPicture(placeholder, QSizeF(139, 74)));
        row = grid.appendRow();
        grid.setCell(row, 0,
                     ExportCell::fromText(QStringLiteral("Stado północne, zagroda %1").arg(object % 17)));
        for (int result = 0; result < results; ++result) {
            row = grid.appendRow();
            const QDateTime when = start.addSecs(qint64(result) * 3600 + object * 60);
            grid.setCell(row, 0, ExportCell::fromText(when.toString(QStringLiteral("dd.MM.yyyy    hh:mm"))));
            grid.setCell(row, 1, ExportCell::fromNumber((result * 37 + object) % 1000 / 10.0));
            grid.setCell(row, 2,
                         ExportCell::fromText(result % 5 == 0 ? QString()
                                                              : QStringLiteral("wynik %1; ok").arg(result)));
        }
    }
    return grid;
}

// CSV as the office suite imports it: ";" separator, UTF-8.
bool writeCsv(const ExportGrid &grid, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray line;
    for (int row = 0; row < grid.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (column)
                line.append(';');
            const ExportCell &cell = grid.cell(row, column);
            if (cell.kind == ExportCell::Kind::Number)
                line.append(cell.text.toUtf8());
            else if (cell.kind == ExportCell::Kind::Text)
                line.append('"' + cell.text.toUtf8().replace("\"", "\"\"") + '"');
        }
        line.append("\r\n");
        file.write(line);
    }
    return file.error() == QFile::NoError;
}

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Builds the grid and writes one format in a child process; the time covers the writing only.
Figures ours(ExportFormat format, const QString &path, int objects, int results) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const ExportGrid grid = makeGrid(objects, results);
        const double started = now();
        const bool ok = ExportFileWriter::write(grid, format, path).ok;
        double seconds = ok ? now() - started : -1;
        if (write(pipeEnds[1], &seconds, sizeof seconds) != sizeof seconds)
            _exit(2);
        _exit(ok ? 0 : 1);
    }
    close(pipeEnds[1]);
    Figures figures;
    if (read(pipeEnds[0], &figures.seconds, sizeof figures.seconds) != sizeof figures.seconds)
        figures.seconds = -1;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    figures.peakMegabytes = usage.ru_maxrss / 1024.0;
    return figures;
}

// Runs a program to its end; its peak memory includes the processes it waited for.
Figures run(const QStringList &arguments) {
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const double started = now();
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Figures figures;
    figures.seconds = now() - started;
    figures.peakMegabytes = usage.ru_maxrss / 1024.0;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

Figures office(const QString &office, const QString &profile, const QString &csv, const QString &target,
               const QString &outDir) {
    return run({office, QStringLiteral("-env:UserInstallation=file://") + profile,
                QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1"),
                QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, csv});
}

QString cell(const Figures &figures, bool seconds) {
    if (!figures.ok)
        return QStringLiteral("failed");
    return seconds ? QString::number(figures.seconds, 'f', 3)
                   : QString::number(figures.peakMegabytes, 'f', 1);
}

} // namespace

int main(int argc, char **argv) {
    const int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int results = argc > 2 ? std::atoi(argv[2]) : 100;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::printf("Data export: %d objects x %d results = %d results, %d rows\n", objects, results,
                objects * results, objects * (results + 2));

    const Figures text = ours(ExportFormat::Text, dir.filePath(QStringLiteral("ours.txt")), objects, results);
    const Figures xls = ours(ExportFormat::Excel, dir.filePath(QStringLiteral("ours.xls")), objects, results);
    const Figures ods =
        ours(ExportFormat::OpenDocument, dir.filePath(QStringLiteral("ours.ods")), objects, results);

    Figures officeXls;
    Figures officeOds;
    const QString officeProgram = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (!officeProgram.isEmpty()) {
        const QString csv = dir.filePath(QStringLiteral("data.csv"));
        const QString profile = dir.filePath(QStringLiteral("profile"));
        const QString outDir = dir.filePath(QStringLiteral("office"));
        writeCsv(makeGrid(objects, results), csv);
        // The first start creates the profile; not measured.
        const QString warmCsv = dir.filePath(QStringLiteral("warm.csv"));
        writeCsv(makeGrid(1, 1), warmCsv);
        office(officeProgram, profile, warmCsv, QStringLiteral("xls"), outDir);
        officeXls = office(officeProgram, profile, csv, QStringLiteral("xls"), outDir);
        officeOds = office(officeProgram, profile, csv, QStringLiteral("ods"), outDir);
    }

    auto size = [&](const QString &name) { return QFileInfo(dir.filePath(name)).size() / 1024; };
    std::printf("%-6s %10s %12s %12s %14s %10s\n", "format", "ours [s]", "ours [MB]", "office [s]",
                "office [MB]", "file [KB]");
    std::printf("%-6s %10s %12s %12s %14s %10lld\n", "txt", qPrintable(cell(text, true)),
                qPrintable(cell(text, false)), "-", "-", size(QStringLiteral("ours.txt")));
    const bool haveOffice = !officeProgram.isEmpty();
    std::printf("%-6s %10s %12s %12s %14s %10lld\n", "xls", qPrintable(cell(xls, true)),
                qPrintable(cell(xls, false)), haveOffice ? qPrintable(cell(officeXls, true)) : "n/a",
                haveOffice ? qPrintable(cell(officeXls, false)) : "n/a", size(QStringLiteral("ours.xls")));
    std::printf("%-6s %10s %12s %12s %14s %10lld\n", "ods", qPrintable(cell(ods, true)),
                qPrintable(cell(ods, false)), haveOffice ? qPrintable(cell(officeOds, true)) : "n/a",
                haveOffice ? qPrintable(cell(officeOds, false)) : "n/a", size(QStringLiteral("ours.ods")));
    std::printf("ours: writing time (grid already built); peak: whole child process incl. the grid.\n");
    if (!haveOffice)
        std::printf("office columns skipped: libreoffice is not installed.\n");
    else
        std::printf(
            "office: CSV -> file conversion, wall time of a warm start; peak of the office processes.\n");
    return 0;
}
