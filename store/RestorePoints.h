#pragma once

#include "RestorePoint.h"
#include "StagedRestore.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class Database;

// The restore points of one database file, kept in the folder "backups" beside it.
//
// A restore point is a copy of the file made while the program holds the database open: the
// engine is told to lock the file for backup (its changes go to a side file meanwhile), the
// file is copied, and the lock is ended, which merges the side file back. The copy is written
// under a temporary name and renamed when it is complete and on the disk, so an interrupted
// copy never counts as a restore point; what an interruption leaves is cleared by recover().
class RestorePoints {
public:
    static constexpr const char *folderName = "backups";
    static constexpr const char *partialSuffix = ".part";
    static constexpr const char *stagingSuffix = ".restoring";

    explicit RestorePoints(QString databaseFile);

    QString databaseFile() const { return databaseFile_; }
    QString folder() const;
    // The moment a point is stamped with; tests set their own clock.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // Every restore point of this database, newest first.
    QList<RestorePoint> list() const;

    // Makes a restore point of the database open on `db`, then drops the points that the
    // keeping rule no longer holds. Throws RestorePointError; after a failure nothing of the
    // attempt is left and the database is out of its backup lock.
    RestorePoint make(QSqlDatabase db, RestorePoint::Reason reason, const QString &device = {},
                      const QDateTime &restoredPoint = {});

    // Run after the database is opened: ends a backup lock that an interrupted copy left and
    // removes partial files of interrupted copies and restores.
    void recover(QSqlDatabase db) const;

    // Checks a restore point and copies it beside the database, ready to take its place.
    // Nothing in use changes. Throws RestorePointError (Damaged when the point does not hold
    // what was stored, or the engine does not accept it).
    StagedRestore stage(const RestorePoint &point) const;

    // Keeps the open database as one more restore point, closes it, puts the staged copy in its
    // place and opens it again. Returns the point that keeps the replaced state. When keeping
    // fails nothing has changed; the database is open again however this ends.
    RestorePoint replace(Database &database, StagedRestore &staged);

    // Whether the engine has the database in its backup lock.
    static bool backupLocked(QSqlDatabase db);

private:
    RestorePoint makeCopy(QSqlDatabase db, RestorePoint::Reason reason, const QString &device,
                          const QDateTime &restoredPoint);
    QString uniqueBaseName(const QDateTime &created) const;
    // Partial files of interrupted copies in the backups folder.
    void removeLeftovers() const;
    void prune();

    QString databaseFile_;
    std::function<QDateTime()> now_;
};
