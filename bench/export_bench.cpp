// Exports end to end, as a user waits for them: from the save dialog's OK to the closed file,
// reading the real database through the program's own commands. Each export runs in a process of
// its own (this program started again), so its peak memory is that of the whole program: Qt, the
// embedded database engine and the export. Beside each figure, LibreOffice headless converting
// the same rows, given as CSV, to the same format in the same run, and the target.
//
//   export_bench [1x] [10x] [format...]   (both sizes and every format when none is named;
//                                          formats as labelled: txt xls ods xlsx csv pdf)
//     1x:  1 000 animals x 100 marked results (.txt, .xls, .ods, .xlsx, .csv and the PDF of all
//          100 000 results), and 100 x 100 for the 10 000-result PDF;
//     10x: 10 000 animals x 200 marked results (2 000 000 results), the same exports.
// The databases are made once, in one statement each, and kept beside this program
// (export-bench-*.fb); a newer empty database (a changed schema) makes them again.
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
#include <csignal>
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

// Objects and their marked results made by the engine itself, in one statement: hourly
// results, a value that varies, a comment on four results in five.
void fill(const QString &databaseFile, int kind, int firstId, int objects, int results) {
    Database database(QStringLiteral("fill"));
    database.open(databaseFile);
    QSqlDatabase db = database.connection();
    db.transaction();
    QSqlQuery block(db);
    const QString text =
        QStringLiteral(
            "execute block as "
            "declare o integer = 0; declare r integer; "
            "begin "
            "  while (o < %3) do begin "
            "    insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2) "
            "    values (%2 + :o, %1, :o + 1, 'Krowa ' || :o, lpad(:o, 5, '0'), "
            "            'Stado północne, zagroda ' || mod(:o, 17), 0, 1); "
            "    r = 0; "
            "    while (r < %4) do begin "
            "      insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
            "      values (%2 + :o, dateadd(:r * 3600 + :o * 60 second to timestamp '2024-03-01 08:00'), 0, "
            "              mod(:r * 37 + :o, 1000) + 0.1, 0, 0, 1, "
            "              iif(mod(:r, 5) = 0, null, 'wynik ' || :r || '; ok, po karmieniu ' || mod(:o, "
            "7))); "
            "      r = r + 1; "
            "    end "
            "    o = o + 1; "
            "  end "
            "end")
            .arg(kind)
            .arg(firstId)
            .arg(objects)
            .arg(results);
    if (!block.exec(text))
        qFatal("%s", qPrintable(block.lastError().text()));
    block.finish();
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
    commands.setSaved([](const QString &, bool) {}); // no note after saving in a measurement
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

// Runs a program to its end, or stops it after timeoutSeconds (0: no limit; a stopped program
// has failed); its peak memory covers the processes it waited for.
Figures run(const QStringList &arguments, double timeoutSeconds = 0) {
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
    while (wait4(child, &status, timeoutSeconds > 0 ? WNOHANG : 0, &usage) == 0) {
        if (now() - started > timeoutSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(50000);
    }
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

// LibreOffice at 10x can take very long for a PDF; it is given this much time.
constexpr double officeTimeoutSeconds = 900;

Figures office(const QString &program, const QString &profile, const QString &csv, const QString &target,
               const QString &outDir) {
    return run({program, QStringLiteral("-env:UserInstallation=file://") + profile,
                QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, csv},
               officeTimeoutSeconds);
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

struct Size {
    const char *label;
    int objects;
    int resultsPerObject;
    int smallFirstId; // the small PDF's objects, of another kind, follow the large ones
    int runs;         // of each of our exports; the median is shown
    double memoryLimitMegabytes;
};

constexpr int smallObjects = 100;
constexpr int smallResults = 100;

// The database of a size, made once and kept beside this program; made again when the empty
// database (its schema) is newer.
QString cachedDatabase(const QString &selfPath, const Size &size) {
    const QString file = QFileInfo(selfPath).dir().filePath(
        QStringLiteral("export-bench-%1x%2.fb").arg(size.objects).arg(size.resultsPerObject));
    const QFileInfo cached(file);
    if (cached.exists() && cached.lastModified() >= QFileInfo(QStringLiteral(KX_TEMPLATE_DB)).lastModified())
        return file;
    std::printf("making the %s database (%d x %d results) once...\n", size.label, size.objects,
                size.resultsPerObject);
    std::fflush(stdout);
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    QFile::copy(QStringLiteral(KX_TEMPLATE_DB), partial);
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    timer.start();
    if (!run({selfPath, "--fill", partial, QString::number(bigKind), "1", QString::number(size.objects),
              QString::number(size.resultsPerObject)})
             .ok ||
        !run({selfPath, "--fill", partial, QString::number(smallKind), QString::number(size.smallFirstId),
              QString::number(smallObjects), QString::number(smallResults)})
             .ok)
        return QString();
    QFile::remove(file);
    QFile::rename(partial, file);
    std::printf("made in %.0f s\n", timer.nsecsElapsed() / 1e9);
    return file;
}

struct Row {
    const char *label;
    QString format;
    int kind;
    QString officeTarget; // LibreOffice's conversion of the same rows
    const char *target;   // ours beside LibreOffice's, or a time of our own
    double seconds;       // when the target is a time of our own; 0: half of LibreOffice's time
};

QString verdict(const Figures &mine, const Figures &theirs, const Row &row, const Size &size) {
    if (!mine.ok)
        return QStringLiteral("failed");
    QStringList missed;
    if (row.seconds > 0 && mine.seconds > row.seconds)
        missed << QStringLiteral("time");
    if (row.seconds == 0 && theirs.ok && mine.seconds > theirs.seconds / 2)
        missed << QStringLiteral("time %1").arg(mine.seconds / theirs.seconds, 0, 'f', 2);
    if (mine.peakMegabytes >= size.memoryLimitMegabytes)
        missed << QStringLiteral("memory");
    if (row.seconds == 0 && !theirs.ok)
        return missed.isEmpty() ? QStringLiteral("memory met")
                                : QStringLiteral("missed: ") + missed.join(", ");
    if (!missed.isEmpty())
        return QStringLiteral("missed: ") + missed.join(", ");
    return row.seconds == 0 && theirs.ok
               ? QStringLiteral("met (%1)").arg(mine.seconds / theirs.seconds, 0, 'f', 2)
               : QStringLiteral("met");
}

int benchSize(const Size &size, const QStringList &formats) {
    const QString selfPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString databaseFile = cachedDatabase(selfPath, size);
    if (databaseFile.isEmpty()) {
        std::printf("filling the %s database failed\n", size.label);
        return 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const int results = size.objects * size.resultsPerObject;

    // Text and CSV beside LibreOffice writing the same rows as CSV; the targets of the text
    // formats are times of their own at 1x.
    const bool large = size.objects > 1000;
    const double textSeconds = large ? 0 : 0.5;
    const QList<Row> rows = {
        {"txt", "txt", bigKind, "csv", large ? "<= 1/2 office" : "<= 0.5 s (goal 0.3)", textSeconds},
        {"xls", "xls", bigKind, "xls", "<= 1/2 office", 0},
        {"ods", "ods", bigKind, "ods", "<= 1/2 office", 0},
        {"xlsx", "xlsx", bigKind, "xlsx", "<= 1/2 office", 0},
        {"csv", "csv", bigKind, "csv", large ? "<= 1/2 office" : "<= 0.5 s (goal 0.3)", textSeconds},
        {"pdf (small)", "pdf", smallKind, "pdf", "<= 0.7 s", 0.7},
        {"pdf (all)", "pdf", bigKind, "pdf", "<= 1/2 office", 0},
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

    std::printf("\n== %s: exports end to end (save dialog OK -> closed file) from a real database ==\n"
                "%d objects x %d marked results = %d results; small PDF: %d x %d = %d results\n",
                size.label, size.objects, size.resultsPerObject, results, smallObjects, smallResults,
                smallObjects * smallResults);
    std::printf("%-12s %14s %9s %14s %11s %10s  %-20s %s\n", "format", "ours [s]", "ours [MB]", "office [s]",
                "office [MB]", "file [KB]", "target", "");
    for (const Row &row : rows) {
        if (!formats.isEmpty() && !formats.contains(row.format))
            continue;
        const QString target =
            dir.filePath(QStringLiteral("ours-%1-%2.%3").arg(row.kind).arg(row.label[0]).arg(row.format));
        const Figures mine = medianOfRuns(
            size.runs, [&] { return ours(selfPath, row.format, databaseFile, row.kind, target); });
        const qint64 fileKilobytes = QFileInfo(target).size() / 1024;
        QFile::remove(target);
        Figures theirs;
        const bool compared = !officeProgram.isEmpty() && !row.officeTarget.isEmpty();
        if (compared) {
            const QString outDir = dir.filePath(
                QStringLiteral("lo-%1-%2-%3").arg(row.kind).arg(row.label[0]).arg(row.officeTarget));
            theirs = office(officeProgram, profile, officeCsv.value(row.kind), row.officeTarget, outDir);
            QDir(outDir).removeRecursively();
        }
        std::printf("%-12s %14s %9s %14s %11s %10lld  %-20s %s\n", row.label, qPrintable(seconds(mine)),
                    qPrintable(megabytes(mine)), compared ? qPrintable(seconds(theirs)) : "-",
                    compared ? qPrintable(megabytes(theirs)) : "-", fileKilobytes, row.target,
                    qPrintable(verdict(mine, theirs, row, size)));
        std::fflush(stdout);
    }
    std::printf(
        "\nseconds: wall time (processor time in brackets; on a loaded machine the wall time waits).\n"
        "ours: from the file name to the closed file, through the program's commands, median of %d\n"
        "run(s); peak: the whole program (Qt, database engine, export) in its own process; memory\n"
        "target: under %.0f MB.\n",
        size.runs, size.memoryLimitMegabytes);
    if (officeProgram.isEmpty())
        std::printf("office: not installed (make bench installs it), no comparison.\n");
    else
        std::printf(
            "office: LibreOffice headless converting the same rows from CSV, warm profile; wall time\n"
            "and peak of its processes.%s\n",
            results > 1048575
                ? " It reads at most 1 048 576 rows of a CSV: beyond, it converts part of the rows."
                : "");
    return 0;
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

    QCoreApplication app(argc, argv);
    QStringList sizes;
    QStringList formats;
    for (const QString &argument : app.arguments().mid(1))
        (argument.endsWith(QLatin1Char('x')) && argument != QLatin1String("xlsx") ? sizes : formats)
            << argument;
    if (sizes.isEmpty())
        sizes = {QStringLiteral("1x"), QStringLiteral("10x")};
    int failed = 0;
    for (const QString &size : sizes) {
        if (size == QLatin1String("1x"))
            failed += benchSize({"1x", 1000, 100, 1000 + 1, ourRuns, 150}, formats);
        else if (size == QLatin1String("10x"))
            failed += benchSize({"10x", 10000, 200, 10000 + 1, 1, 200}, formats);
        else
            std::printf("unknown size %s (1x or 10x)\n", qPrintable(size));
    }
    return failed;
}
