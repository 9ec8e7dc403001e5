/*
 * Makes, lists, prunes, checks and puts back copies of one database file kept in a folder beside
 * it. make() puts the engine in its backup lock, copies the file under a ".part" name while
 * clearing the lock in the copy's header, ends the lock, writes the description, renames the copy
 * into place and prunes by the retention rule. stage() checks a point and copies it beside the
 * database. replace() then keeps the current state as one more point, closes the database, renames
 * the staged copy over it and reopens it. recover() and removeLeftovers() clear what an
 * interruption left.
 */
#include "RestorePoints.h"

#include "Database.h"
#include "DatabaseFileCopy.h"
#include "DatabaseHeader.h"
#include "RestorePointError.h"
#include "RestorePointRetention.h"
#include "SqlRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failed(const QString &message) {
    throw RestorePointError(RestorePointError::Kind::Failed, message);
}

[[noreturn]] void damaged(const QString &message) {
    throw RestorePointError(RestorePointError::Kind::Damaged, message);
}

// The backup lock statements go through this helper, each in its own SqlRun::committed call.
void execCommitted(QSqlDatabase db, const QString &statement) {
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        SqlRun::exec(query, statement);
    });
}

// Both counts come from one select over the one-row RDB$DATABASE table. When no row comes back,
// the pair stays 0 and 0.
std::pair<qint64, qint64> countAnimalsAndResults(QSqlDatabase db) {
    std::pair<qint64, qint64> counts;
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        SqlRun::exec(query, "select (select count(*) from OBIEKTY), (select count(*) from WYNIKI) "
                            "from RDB$DATABASE");
        if (query.next())
            counts = {query.value(0).toLongLong(), query.value(1).toLongLong()};
        query.finish();
    });
    return counts;
}

// Counts user connections other than this one and leaves out the engine's system attachments.
// replace() uses it because a restore needs the database alone.
int otherAttachments(QSqlDatabase db) {
    int count = 0;
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        SqlRun::exec(query, "select count(*) from MON$ATTACHMENTS "
                            "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0");
        if (query.next())
            count = query.value(0).toInt();
        query.finish();
    });
    return count;
}

// On POSIX, std::rename replaces an existing target, and replace() relies on this to put the
// staged copy over the database file.
void renameOrFail(const QString &from, const QString &to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failed(QObject::tr("Could not rename \"%1\" to \"%2\": %3").arg(from, to, errnoText(errno)));
}

// Writes the description under its final name through a temporary file flushed to the disk.
void writeDescription(const RestorePoint &point) {
    const QString target = point.descriptionFile();
    const QString partial = target + RestorePoints::partialSuffix;
    QFile file(partial);
    const QByteArray json = point.toJson();
    // The data is flushed and fsync'd before the rename, so a description under its final name is
    // complete on the disk.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(json) == json.size() && file.flush() && ::fsync(file.handle()) == 0;
    // errno is saved at once, because closing and removing the file below may change it.
    const int error = errno;
    if (!written) {
        // When the file never opened, errno may not describe the failure, so Qt's own error text
        // is used.
        const QString detail = file.isOpen() ? errnoText(error) : file.errorString();
        file.close();
        QFile::remove(partial);
        // Running out of disk or quota is reported as DiskFull so the window can word its message;
        // every other error is reported as Failed.
        throw RestorePointError(error == ENOSPC || error == EDQUOT ? RestorePointError::Kind::DiskFull
                                                                   : RestorePointError::Kind::Failed,
                                QObject::tr("Could not write \"%1\": %2").arg(target, detail));
    }
    file.close();
    try {
        renameOrFail(partial, target);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

} // namespace

// The path is made absolute so that folder() and the copy prefix do not depend on the working
// directory. The clock defaults to the current local time.
RestorePoints::RestorePoints(QString databaseFile)
    : databaseFile_(QFileInfo(databaseFile).absoluteFilePath())
    , now_([] { return QDateTime::currentDateTime(); }) {}

QString RestorePoints::folder() const {
    return QFileInfo(databaseFile_).absolutePath() + '/' + QLatin1String(folderName);
}

QList<RestorePoint> RestorePoints::list() const {
    // Only files named after this database count. For "/d/kx.fdb" the pattern is "kx-*.fb", so
    // copies of other databases in the same folder are ignored.
    const QString prefix = QFileInfo(databaseFile_).completeBaseName() + '-';
    QList<RestorePoint> points;
    const QFileInfoList files =
        QDir(folder()).entryInfoList({prefix + "*.fb"}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : files) {
        const QString copy = info.absoluteFilePath();
        QFile description(RestorePoint::descriptionFileOf(copy));
        std::optional<RestorePoint> point;
        if (description.open(QIODevice::ReadOnly))
            point = RestorePoint::fromJson(description.read(64 * 1024), copy);
        // A copy without a readable description is still listed, with the file's time and size, so
        // it can be shown and pruned. stage() refuses it.
        if (!point) {
            point = RestorePoint{};
            point->file = copy;
            point->created = info.lastModified();
            point->size = info.size();
            point->unreadable = true;
        }
        points << *point;
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const RestorePoint &a, const RestorePoint &b) { return a.created > b.created; });
    return points;
}

QString RestorePoints::uniqueBaseName(const QDateTime &created) const {
    const QString prefix = folder() + '/' + QFileInfo(databaseFile_).completeBaseName() + '-';
    for (int attempt = 0;; ++attempt) {
        // Names carry the time to the millisecond. When a copy, description or partial copy
        // already uses a name, the next millisecond is tried, as in "-123" then "-124".
        // point.created itself stays unchanged.
        const QString base = prefix + created.addMSecs(attempt).toString("yyyyMMdd-HHmmss-zzz");
        if (!QFile::exists(base + ".fb") && !QFile::exists(base + ".json") &&
            !QFile::exists(base + ".fb" + partialSuffix))
            return base;
    }
}

bool RestorePoints::backupLocked(QSqlDatabase db) {
    int state = 0;
    SqlRun::committed(db, [&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        SqlRun::exec(query, "select MON$BACKUP_STATE from MON$DATABASE");
        if (query.next())
            state = query.value(0).toInt();
        query.finish();
    });
    // MON$BACKUP_STATE is 0 in the engine's normal state, and any other value counts as locked.
    return state != 0;
}

RestorePoint RestorePoints::make(QSqlDatabase db, RestorePoint::Reason reason, const QString &device,
                                 const QDateTime &restoredPoint) {
    // The order of the handlers matters because RestorePointError is a KxError. Putting it first
    // lets DiskFull and Damaged pass unchanged, while any other engine error becomes Failed.
    try {
        return makeCopy(db, reason, device, restoredPoint);
    } catch (const RestorePointError &) {
        throw;
    } catch (const KxError &engineError) {
        throw RestorePointError(RestorePointError::Kind::Failed, engineError.message());
    }
}

RestorePoint RestorePoints::makeCopy(QSqlDatabase db, RestorePoint::Reason reason, const QString &device,
                                     const QDateTime &restoredPoint) {
    if (!QDir().mkpath(folder()))
        failed(QObject::tr("Could not create the folder \"%1\".").arg(folder()));
    // Leftovers of an earlier interrupted copy are cleared first. A lock that such a copy left is
    // ended here, before a new lock is begun.
    removeLeftovers();
    if (backupLocked(db))
        execCommitted(db, "alter database end backup");

    RestorePoint point;
    point.created = now_();
    point.reason = reason;
    point.device = device;
    point.restoredPoint = restoredPoint;
    std::tie(point.animals, point.results) = countAnimalsAndResults(db);
    // The names derive from the creation time, and the copy is written under the ".part" name
    // until it is complete.
    const QString base = uniqueBaseName(point.created);
    point.file = base + ".fb";
    const QString partial = point.file + partialSuffix;

    // While the lock holds, the engine sends its changes to a side file, so the main file can be
    // copied as it stands.
    execCommitted(db, "alter database begin backup");
    try {
        // The copy is fixed up on the way: its header loses the backup lock that the file
        // carries while it is being copied.
        const auto copied = DatabaseFileCopy::copy(databaseFile_, partial, [&](char *data, qsizetype size) {
            // The callback gets the copied data. When clearBackupLock reports false, it throws,
            // which abandons the copy.
            if (!DatabaseHeader::clearBackupLock(data, size))
                failed(QObject::tr("The database file \"%1\" was not in its backup lock while being copied.")
                           .arg(databaseFile_));
        });
        point.size = copied.size;
        point.checksum = copied.checksum;
    } catch (...) {
        // The lock is ended before rethrowing so the database does not stay locked. A failure to
        // end it is only logged, so the copy's own error is the one that propagates.
        try {
            execCommitted(db, "alter database end backup");
        } catch (const KxError &endFailure) {
            // The copy's own failure is the one reported; the lock is ended at the next start
            // (recover) or before the next restore point.
            qWarning("backup lock of the database not ended: %s", qPrintable(endFailure.message()));
        }
        throw;
    }
    // The lock must end before the copy counts. The description is written before the rename, so a
    // final ".fb" always has its description beside it. If any step fails, both the partial copy
    // and the description are removed.
    try {
        execCommitted(db, "alter database end backup");
        writeDescription(point);
        renameOrFail(partial, point.file);
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(point.descriptionFile());
        throw;
    }
    DatabaseFileCopy::syncFolder(folder());
    // Pruning runs after the new point exists, so that point counts among the newest kept.
    prune();
    return point;
}

void RestorePoints::prune() {
    const QList<RestorePoint> points = list();
    QList<QDateTime> created;
    for (const RestorePoint &p : points)
        created << p.created;
    // `created` follows the order of `points`, so each expired index names the same point in both
    // lists.
    for (int i : RestorePointRetention::expired(created, now_())) {
        QFile::remove(points[i].descriptionFile());
        QFile::remove(points[i].file);
    }
}

void RestorePoints::removeLeftovers() const {
    const QString prefix = QFileInfo(databaseFile_).completeBaseName() + '-';
    QDir dir(folder());
    // Both partial copies and partial descriptions end in the partial suffix, so this one pattern
    // removes both.
    for (const QString &name : dir.entryList({prefix + "*" + partialSuffix}, QDir::Files))
        dir.remove(name);
    // A description whose copy never got its final name belongs to an interrupted copy.
    for (const QString &name : dir.entryList({prefix + "*.json"}, QDir::Files)) {
        QString copy = name;
        // Chopping 5 characters removes ".json", so "kx-1.json" becomes "kx-1", and "kx-1.fb" is
        // then looked for.
        copy.chop(5);
        if (!dir.exists(copy + ".fb"))
            dir.remove(name);
    }
}

void RestorePoints::recover(QSqlDatabase db) const {
    if (backupLocked(db))
        execCommitted(db, "alter database end backup");
    // A staged copy left by an interrupted restore is removed.
    QFile::remove(databaseFile_ + stagingSuffix);
    removeLeftovers();
}

StagedRestore RestorePoints::stage(const RestorePoint &point) const {
    // An unreadable point has no stored size or checksum to check against, so it is refused at
    // once.
    if (point.unreadable)
        damaged(QObject::tr("The description of the restore point \"%1\" is missing or damaged.")
                    .arg(point.file));
    const QString target = databaseFile_ + stagingSuffix;
    QFile::remove(target);
    const auto copied = DatabaseFileCopy::copy(point.file, target);
    StagedRestore staged(target, point);
    // The copy is compared with the size and checksum recorded when the point was made.
    if (copied.size != point.size || copied.checksum != point.checksum)
        damaged(
            QObject::tr("The restore point \"%1\" does not hold what was stored in it: it has been damaged.")
                .arg(point.file));
    // The header must read, must show the normal backup state that make() gave the copy, and the
    // size must be a whole number of pages. For example, 81920 bytes with 8192-byte pages passes.
    const auto header = DatabaseHeader::read(target);
    if (!header || header->backupState != DatabaseHeader::BackupState::Normal ||
        copied.size % header->pageSize != 0)
        damaged(QObject::tr("The restore point \"%1\" is not a database file.").arg(point.file));
    // The engine itself must accept the copy as a database of this program.
    const QString checkName = "restore_check_" + QUuid::createUuid().toString(QUuid::Id128);
    try {
        Database check(checkName);
        check.open(target);
    } catch (const KxError &e) {
        damaged(e.message());
    }
    return staged;
}

RestorePoint RestorePoints::replace(Database &database, StagedRestore &staged) {
    QSqlDatabase db = database.connection();
    // The database file is renamed over, so any other connection makes the restore refuse before
    // anything changes.
    if (otherAttachments(db) > 0)
        failed(QObject::tr("The database is in use by another connection; a restore needs it alone."));
    // The current state is kept while the database is still open. If this throws, nothing has been
    // replaced and the database stays open.
    const RestorePoint kept = make(db, RestorePoint::Reason::BeforeRestore, {}, staged.point().created);
    database.close();
    try {
        renameOrFail(staged.file(), databaseFile_);
    } catch (...) {
        // When the rename fails, the original file is still in place and is opened again before
        // the error propagates.
        database.open(databaseFile_);
        throw;
    }
    staged.placed();
    // The database's folder is synced after the rename and before the database is opened again.
    DatabaseFileCopy::syncFolder(QFileInfo(databaseFile_).absolutePath());
    database.open(databaseFile_);
    return kept;
}
