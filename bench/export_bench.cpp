// Exports end to end, as a user waits for them: from the save dialog's OK to the closed file,
// reading the real database through the program's own commands. Each export runs in a process of
// its own (this program started again), so its peak memory is that of the whole program: Qt, the
// embedded database engine and the export. Beside each figure, LibreOffice headless converting
// the same rows, given as CSV, to the same format in the same run.
//
//   export_bench [objects] [resultsPerObject] [pdfObjects]
//     defaults 1000 x 100 (.txt, .xls, .ods, .xlsx, .csv and the PDF of all 100 000 results) and
//     100 x 100 for the 10 000-result PDF.
#include "Database.h"
#include "KxError.h"
#include "MeasurementReport.h"
#include "ProcessTimeZone.h"
#include "ReportCommands.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int bigKind = 5;   // cows and horses: objects x results
constexpr int smallKind = 6; // sheep and goats: the 10 000-result PDF

struct Figures {
    double seconds = -1;
    double cpuSeconds = -1;
    double peakMegabytes = -1;
    bool ok = false;
};

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const FlatCaptions captions{QStringLiteral("Animal"), QStringLiteral("Description"),
                            QStringLiteral("Date and time"), QStringLiteral("Result"),
                            QStringLiteral("Comment")};

QString comment(int object, int result) {
    return result % 5 == 0 ? QString()
                           : QStringLiteral("wynik %1; ok, po karmieniu %2").arg(result).arg(object % 7);
}

void fill(const QString &databaseFile, int kind, int firstId, int objects, int results) {
    Database database(QStringLiteral("fill"));
    database.open(databaseFile);
    QSqlDatabase db = database.connection();
    db.transaction();
    QSqlQuery object(db);
    object.prepare("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2) "
                   "values (?, ?, ?, ?, ?, ?, 0, 1)");
    QSqlQuery result(db);
    result.prepare("insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
                   "values (?, ?, 0, ?, 0, 0, 1, ?)");
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
    for (int o = 0; o < objects; ++o) {
        const int id = firstId + o;
        object.addBindValue(id);
        object.addBindValue(kind);
        object.addBindValue(o + 1);
        object.addBindValue(QStringLiteral("Krowa %1").arg(o));
        object.addBindValue(QStringLiteral("%1").arg(o, 5, 10, QLatin1Char('0')));
        object.addBindValue(QStringLiteral("Stado północne, zagroda %1").arg(o % 17));
        if (!object.exec())
            qFatal("%s", qPrintable(object.lastError().text()));
        for (int r = 0; r < results; ++r) {
            result.addBindValue(id);
            result.addBindValue(start.addSecs(qint64(r) * 3600 + o * 60));
            result.addBindValue((r * 37 + o) % 1000 + 0.1);
            result.addBindValue(comment(o, r));
            if (!result.exec())
                qFatal("%s", qPrintable(result.lastError().text()));
        }
    }
    db.commit();
}

// One export as the program runs it (the main window's command, the save dialog answered at
// once), timed from the moment the file name is known.
int childExport(const QString &format, const QString &databaseFile, int kind, const QString &target,
                const QString &timeFile) {
    Database database;
    database.open(databaseFile);
    MeasurementReport report(database.connection(), QStringLiteral(KX_PROGRAM_DIR));
    ReportCommands commands(nullptr, report, {true, true});
    const ReportSubject subject{kind, 0, captions};
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    timer.start();
    bool ok = true;
    if (format == QLatin1String("pdf")) {
        commands.setAskFileName([&](QWidget *, SaveQuestion &) { return target; });
        commands.exportPdf(subject);
    } else {
        const QHash<QString, ExportFormat> formats = {{"xls", ExportFormat::Excel},
                                                      {"ods", ExportFormat::OpenDocument},
                                                      {"txt", ExportFormat::Text},
                                                      {"xlsx", ExportFormat::Xlsx},
                                                      {"csv", ExportFormat::Csv}};
        commands.setAskFileName([&](QWidget *, SaveQuestion &question) {
            question.format = formats.value(format);
            return target;
        });
        ok = commands.exportData(subject);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    QFile out(timeFile);
    if (!ok || !out.open(QIODevice::WriteOnly))
        return 1;
    out.write(QByteArray::number(seconds, 'f', 6) + ' ' + QByteArray::number(cpu, 'f', 6));
    return 0;
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Runs a program to its end; its peak memory covers the processes it waited for.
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
    figures.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figures.peakMegabytes = usage.ru_maxrss / 1024.0;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

Figures ours(const QString &self, const QString &format, const QString &databaseFile, int kind,
             const QString &target) {
    const QString timeFile = target + QStringLiteral(".time");
    Figures figures = run(
        {self, QStringLiteral("--export"), format, databaseFile, QString::number(kind), target, timeFile});
    QFile time(timeFile);
    figures.ok = figures.ok && time.open(QIODevice::ReadOnly);
    const QList<QByteArray> measured = figures.ok ? time.readAll().split(' ') : QList<QByteArray>();
    figures.ok = measured.size() == 2;
    figures.seconds = figures.ok ? measured[0].toDouble() : -1;
    figures.cpuSeconds = figures.ok ? measured[1].toDouble() : -1;
    return figures;
}

Figures office(const QString &program, const QString &profile, const QString &csv, const QString &target,
               const QString &outDir) {
    return run({program, QStringLiteral("-env:UserInstallation=file://") + profile,
                QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, csv});
}

// Our exports are short: the median of a few runs, so a moment's load on the machine does not
// decide the figure. Peak memory is the largest of the runs.
constexpr int ourRuns = 3;

Figures medianOfRuns(int runs, const std::function<Figures()> &once) {
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(once());
    if (std::any_of(all.begin(), all.end(), [](const Figures &each) { return !each.ok; }))
        return Figures();
    std::sort(all.begin(), all.end(),
              [](const Figures &a, const Figures &b) { return a.seconds < b.seconds; });
    Figures median = all[all.size() / 2];
    for (const Figures &each : all)
        median.peakMegabytes = std::max(median.peakMegabytes, each.peakMegabytes);
    return median;
}

QString seconds(const Figures &figures) {
    return figures.ok
               ? QStringLiteral("%1 (%2)").arg(figures.seconds, 0, 'f', 2).arg(figures.cpuSeconds, 0, 'f', 2)
               : QStringLiteral("failed");
}

QString megabytes(const Figures &figures) {
    return figures.ok ? QString::number(figures.peakMegabytes, 'f', 0) : QStringLiteral("failed");
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 7 && qstrcmp(argv[1], "--export") == 0) {
        ProcessTimeZone::readZoneFileOnce(); // as the program starts
        QApplication app(argc, argv);
        try {
            return childExport(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               std::atoi(argv[4]), QString::fromLocal8Bit(argv[5]),
                               QString::fromLocal8Bit(argv[6]));
        } catch (const KxError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
    }
    if (argc == 7 && qstrcmp(argv[1], "--fill") == 0) {
        QCoreApplication app(argc, argv);
        fill(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
             std::atoi(argv[6]));
        return 0;
    }

    const int objects = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int results = argc > 2 ? std::atoi(argv[2]) : 100;
    const int pdfObjects = argc > 3 ? std::atoi(argv[3]) : 100;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString self = QStringLiteral("/proc/self/exe");
    const QString selfPath = QFileInfo(self).canonicalFilePath();
    const QString databaseFile = dir.filePath(QStringLiteral("KRVbase.fb"));
    QFile::copy(QStringLiteral(KX_TEMPLATE_DB), databaseFile);
    QFile::setPermissions(databaseFile, QFile::ReadOwner | QFile::WriteOwner);
    if (!run({selfPath, "--fill", databaseFile, QString::number(bigKind), "1", QString::number(objects),
              QString::number(results)})
             .ok ||
        !run({selfPath, "--fill", databaseFile, QString::number(smallKind), QString::number(objects + 1),
              QString::number(pdfObjects), QString::number(results)})
             .ok) {
        std::printf("filling the database failed\n");
        return 1;
    }

    struct Row {
        const char *label;
        QString format;
        int kind;
        QString officeTarget;
    };
    const QList<Row> rows = {
        {"txt", "txt", bigKind, {}},          {"xls", "xls", bigKind, "xls"},
        {"ods", "ods", bigKind, "ods"},       {"xlsx", "xlsx", bigKind, "xlsx"},
        {"csv", "csv", bigKind, {}},          {"pdf (small)", "pdf", smallKind, "pdf"},
        {"pdf (all)", "pdf", bigKind, "pdf"},
    };

    // LibreOffice's input: the same rows as CSV, written by our CSV export.
    const QString officeProgram = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString profile = dir.filePath(QStringLiteral("lo-profile"));
    QHash<int, QString> officeCsv;
    for (int kind : {bigKind, smallKind}) {
        const QString csv = dir.filePath(QStringLiteral("rows-%1.csv").arg(kind));
        ours(selfPath, QStringLiteral("csv"), databaseFile, kind, csv);
        officeCsv.insert(kind, csv);
    }
    if (!officeProgram.isEmpty()) {
        // The first start builds the profile; not measured.
        const QString warm = dir.filePath(QStringLiteral("warm.csv"));
        QFile warmFile(warm);
        warmFile.open(QIODevice::WriteOnly);
        warmFile.write("a,b\r\n1,2\r\n");
        warmFile.close();
        office(officeProgram, profile, warm, QStringLiteral("xls"), dir.filePath(QStringLiteral("lo-warm")));
    }

    std::printf("Exports end to end (save dialog OK -> closed file) from a real database:\n"
                "%d objects x %d marked results = %d results; small PDF: %d x %d = %d results\n\n",
                objects, results, objects * results, pdfObjects, results, pdfObjects * results);
    std::printf("%-12s %14s %9s %14s %11s %10s\n", "format", "ours [s]", "ours [MB]", "office [s]",
                "office [MB]", "file [KB]");
    for (const Row &row : rows) {
        const QString target =
            dir.filePath(QStringLiteral("ours-%1-%2.%3").arg(row.kind).arg(row.label[0]).arg(row.format));
        const Figures mine =
            medianOfRuns(ourRuns, [&] { return ours(selfPath, row.format, databaseFile, row.kind, target); });
        Figures theirs;
        const bool compared = !officeProgram.isEmpty() && !row.officeTarget.isEmpty();
        if (compared) {
            const QString outDir =
                dir.filePath(QStringLiteral("lo-%1-%2").arg(row.kind).arg(row.officeTarget));
            theirs = office(officeProgram, profile, officeCsv.value(row.kind), row.officeTarget, outDir);
        }
        std::printf("%-12s %14s %9s %14s %11s %10lld\n", row.label, qPrintable(seconds(mine)),
                    qPrintable(megabytes(mine)), compared ? qPrintable(seconds(theirs)) : "-",
                    compared ? qPrintable(megabytes(theirs)) : "-", QFileInfo(target).size() / 1024);
    }
    std::printf(
        "\nseconds: wall time (processor time in brackets; on a loaded machine the wall time waits).\n"
        "ours: from the file name to the closed file, through the program's commands, median of %d\n"
        "runs; peak: the whole program (Qt, database engine, export) in its own process.\n",
        ourRuns);
    if (officeProgram.isEmpty())
        std::printf("office: not installed (make bench installs it), no comparison.\n");
    else
        std::printf(
            "office: LibreOffice headless converting the same rows from CSV, warm profile; wall time\n"
            "and peak of its processes.\n");
    return 0;
}
