// Helper process for the restore point tests: runs what the tests interrupt with kill -9, and the
// disk-full case inside a mount namespace of its own (started under `unshare`), where it mounts a
// small tmpfs for the database folder.
//
//   restorepoint_child make-loop DATABASE          makes restore points until killed
//   restorepoint_child restore-loop DATABASE       restores alternate states until killed
//   restorepoint_child disk-full FOLDER TEMPLATE   prints one JSON line describing the outcome
#include "Database.h"
#include "RestorePointError.h"
#include "RestorePointFixture.h"
#include "RestorePoints.h"
#include "StoreProcedures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <cstdio>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {

void ready() {
    std::printf("ready\n");
    std::fflush(stdout);
}

qint64 animals(QSqlDatabase db) {
    db.transaction();
    QSqlQuery query(db);
    query.exec("select count(*) from OBIEKTY");
    const qint64 n = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    db.commit();
    return n;
}

int makeLoop(const QString &file) {
    Database db("child");
    db.open(file);
    RestorePoints points(file);
    ready();
    for (;;)
        points.make(db.connection(), RestorePoint::Reason::Manual);
}

int restoreLoop(const QString &file) {
    Database db("child");
    db.open(file);
    RestorePoints points(file);
    ready();
    for (;;) {
        // The newest point holding another state than the database now: the loop swings
        // between the two states the test prepared.
        const qint64 now = animals(db.connection());
        for (const RestorePoint &point : points.list())
            if (point.animals != now) {
                StagedRestore staged = points.stage(point);
                points.replace(db, staged);
                break;
            }
    }
}

int diskFull(const QString &folder, const QString &templateFile) {
    QDir().mkpath(folder);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=24m") != 0) {
        std::perror("mount");
        return 77;
    }
    const QString file = folder + "/KRVbase.fb";
    QFile::copy(templateFile, file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QJsonObject out;
    {
        Database db("child");
        db.open(file);
        fillDatabase(db.connection(), 20, 300);
        // Leave free room for half the database: the copy runs out of space half way.
        struct statvfs fs {};
        ::statvfs(QFile::encodeName(folder).constData(), &fs);
        const qint64 freeBytes = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        const qint64 databaseSize = QFileInfo(file).size();
        QFile filler(folder + "/filler");
        filler.open(QIODevice::WriteOnly);
        filler.write(QByteArray(qMax<qint64>(0, freeBytes - databaseSize / 2), 'x'));
        filler.close();
        out["databaseSize"] = databaseSize;

        RestorePoints points(file);
        try {
            points.make(db.connection(), RestorePoint::Reason::Import, "KX000001");
            out["outcome"] = "made";
        } catch (const RestorePointError &e) {
            out["outcome"] = e.kind() == RestorePointError::Kind::DiskFull ? "disk-full" : "failed";
            out["message"] = e.message();
        }
        QJsonArray left;
        for (const QString &name : QDir(points.folder()).entryList(QDir::Files | QDir::NoDotAndDotDot))
            left << name;
        out["backupsFolder"] = left;
        out["backupLocked"] = RestorePoints::backupLocked(db.connection());
        out["deltaFile"] = QFile::exists(file + ".delta");
        out["listed"] = int(points.list().size());

        // The import goes on after the failure: its rows are stored and seen by another connection.
        StoreProcedures procedures(db.connection());
        const int idob = procedures.updateObjectTemp(5, 900, "Po awarii");
        procedures.addResult(idob, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), 123.0f, 1);
        Database second("second");
        second.open(file);
        QSqlDatabase s = second.connection();
        s.transaction();
        QSqlQuery query(s);
        query.exec("select count(*) from WYNIKI w join OBIEKTY o on o.IDOB = w.IDOB where o.NAZWA_DEV = 'Po "
                   "awarii'");
        out["storedAfter"] = query.next() ? query.value(0).toInt() : -1;
        query.exec("select count(*) from WYNIKI");
        out["results"] = query.next() ? query.value(0).toInt() : -1;
        query.finish();
        s.commit();
    }
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "make-loop")
        return makeLoop(args[2]);
    if (args.size() >= 3 && args[1] == "restore-loop")
        return restoreLoop(args[2]);
    if (args.size() >= 4 && args[1] == "disk-full")
        return diskFull(args[2], args[3]);
    std::fprintf(stderr,
                 "usage: restorepoint_child make-loop|restore-loop DATABASE | disk-full FOLDER TEMPLATE\n");
    return 2;
}
