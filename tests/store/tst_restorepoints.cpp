#include "Database.h"
#include "DatabaseHeader.h"
#include "RestorePointError.h"
#include "RestorePointFixture.h"
#include "RestorePointRetention.h"
#include "RestorePoints.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

QString isql(const QString &file, const QString &sql) {
    QProcess p;
    p.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", Database::password, file});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// One number out of isql's table output.
qint64 isqlCount(const QString &file, const QString &table) {
    const QString out = isql(file, QString("select count(*) from %1;").arg(table));
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 n = lines.isEmpty() ? -1 : lines.last().trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

// gfix's full validation: the exit code and whatever it printed (nothing when the file is sound).
std::pair<int, QString> validate(const QString &file) {
    QProcess p;
    p.start("gfix", {"-v", "-full", "-user", "SYSDBA", "-password", Database::password, file});
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
}

// The checksum of a file as the system's own tool computes it (BLAKE2b with a 256-bit digest).
QByteArray checksumOf(const QString &file) {
    QProcess p;
    p.start("b2sum", {"-l", "256", file});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().split(' ').first();
}

qint64 scalar(QSqlDatabase db, const QString &sql) {
    db.transaction();
    QSqlQuery q(db);
    q.exec(sql);
    const qint64 v = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    db.commit();
    return v;
}

QStringList backupFiles(const RestorePoints &points) {
    return QDir(points.folder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The child's exit code when the tmpfs cannot be mounted (no user namespaces here).
constexpr int mountRefused = 77;

QString childProgram() {
    return QCoreApplication::applicationDirPath() + "/restorepoint_child";
}

// A database file of its own in a temporary folder, filled and closed, for a child process.
struct ClosedDatabase {
    QTemporaryDir dir;
    QString file;
    ClosedDatabase(int objects, int results) {
        file = dir.filePath("KRVbase.fb");
        QFile::copy(TestDatabase::templatePath(), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Database db("fixture");
        db.open(file);
        fillDatabase(db.connection(), objects, results);
    }
};

// Starts the child in a loop and kills it with SIGKILL as soon as `inside` says it is in the
// middle of the work; returns false when that moment was not seen in time.
bool killInside(const QString &mode, const QString &file, const std::function<bool()> &inside) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(childProgram(), {mode, file});
    if (!child.waitForReadyRead(60000))
        return false;
    QDeadlineTimer deadline(60000);
    bool seen = false;
    while (!deadline.hasExpired() && child.state() == QProcess::Running)
        if (inside()) {
            seen = true;
            break;
        }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    return seen;
}

} // namespace

class TestRestorePoints : public QObject {
    Q_OBJECT

private slots:
    void makeCopiesTheOpenDatabaseAndLeavesItWritable() {
        TestDatabase t;
        fillDatabase(t.db(), 4, 50);
        RestorePoints points(t.path());
        const RestorePoint made = points.make(t.db(), RestorePoint::Reason::Import, "KX123456");

        // Only the copy and its description are left, the engine's side file is merged away.
        const QString base = QFileInfo(made.file).completeBaseName();
        QCOMPARE(backupFiles(points), QStringList({base + ".fb", base + ".json"}));
        QVERIFY(QFileInfo(made.file).absolutePath() == QFileInfo(t.path()).absolutePath() + "/backups");
        QVERIFY(!QFile::exists(t.path() + ".delta"));
        QCOMPARE(scalar(t.second(), "select MON$BACKUP_STATE from MON$DATABASE"), 0);

        // The description says what was stored, and is read back the same.
        const QList<RestorePoint> listed = points.list();
        QCOMPARE(listed.size(), 1);
        const RestorePoint &p = listed.first();
        QCOMPARE(p.reason, RestorePoint::Reason::Import);
        QCOMPARE(p.device, QString("KX123456"));
        QCOMPARE(p.animals, 4);
        QCOMPARE(p.results, 200);
        QCOMPARE(p.created, made.created);
        QCOMPARE(p.size, QFileInfo(made.file).size());
        QCOMPARE(p.checksum, checksumOf(made.file));
        QVERIFY(!p.unreadable);

        // The database goes on taking changes, seen by another connection.
        StoreProcedures procedures(t.db());
        procedures.updateObjectTemp(5, 77, "Nowa");
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY").toInt(), 5);

        // The copy is a sound database of its own, without the backup lock, read by other tools.
        const auto header = DatabaseHeader::read(made.file);
        QVERIFY(header && header->backupState == DatabaseHeader::BackupState::Normal);
        const auto [code, problems] = validate(made.file);
        QCOMPARE(code, 0);
        QCOMPARE(problems, QString());
        QCOMPARE(isqlCount(made.file, "OBIEKTY"), 4);
        QCOMPARE(isqlCount(made.file, "WYNIKI"), 200);
        QVERIFY(isql(made.file, "select OPIS from OBIEKTY rows 1;").contains("Łaciata, obora 2"));
    }

    void engineFailureIsAFailedRestorePointWithNothingLeft() {
        TestDatabase t;
        RestorePoints points(t.path());
        t.database().close();
        try {
            points.make(t.db(), RestorePoint::Reason::Manual);
            QFAIL("a restore point was made without a database");
        } catch (const RestorePointError &e) {
            QCOMPARE(e.kind(), RestorePointError::Kind::Failed);
        }
        QCOMPARE(backupFiles(points), QStringList());
    }

    void retention_data() {
        QTest::addColumn<QList<int>>("daysAgo");
        QTest::addColumn<QList<int>>("expiredIndexes");
        // Now is 15 June 2026. Days before it, in the order the points are listed.
        QTest::newRow("ten or fewer are all kept")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QList<int>{};
        QTest::newRow("the oldest of one month go beyond ten")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << QList<int>{10, 11};
        // 14 daily points in June, then one early and one late point in each month before it:
        // the late one of each month back to July 2025 stays, everything older goes.
        QTest::newRow("one per month for a year") << [] {
            QList<int> days;
            for (int d = 0; d < 14; ++d)
                days << d;
            for (int m = 1; m <= 13; ++m)
                days << 30 * m - 10 << 30 * m + 5;
            return days;
        }() << QList<int>{10, 11, 12, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 36, 37, 38, 39};
        QTest::newRow("order of the list does not matter")
            << QList<int>{11, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QList<int>{0, 2};
    }

    void retention() {
        QFETCH(QList<int>, daysAgo);
        QFETCH(QList<int>, expiredIndexes);
        const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
        QList<QDateTime> created;
        for (int d : daysAgo)
            created << now.addDays(-d);
        QCOMPARE(RestorePointRetention::expired(created, now), expiredIndexes);
    }

    void makingMoreThanTenDropsTheOldest() {
        TestDatabase t;
        RestorePoints points(t.path());
        QDateTime clock(QDate(2026, 3, 2), QTime(9, 0));
        points.setClock([&] { return clock; });
        QList<RestorePoint> made;
        for (int i = 0; i < 12; ++i) {
            made << points.make(t.db(), RestorePoint::Reason::Manual);
            clock = clock.addSecs(60);
        }
        const QList<RestorePoint> kept = points.list();
        QCOMPARE(kept.size(), 10);
        QCOMPARE(kept.first().created, made.last().created);
        QCOMPARE(kept.last().created, made[2].created);
        QCOMPARE(backupFiles(points).size(), 20);
        for (int i : {0, 1}) {
            QVERIFY(!QFile::exists(made[i].file));
            QVERIFY(!QFile::exists(made[i].descriptionFile()));
        }
    }

    void restoreBringsBackTheEarlierStateAndKeepsTheReplacedOne() {
        TestDatabase t;
        fillDatabase(t.db(), 3, 10);
        RestorePoints points(t.path());
        const RestorePoint before = points.make(t.db(), RestorePoint::Reason::Import, "KX000042");
        // What an import and the user do afterwards.
        fillDatabase(t.db(), 2, 5, "Later");
        t.exec("update OBIEKTY set OPIS = 'zmieniony' where IDO_INDEV = 0");
        t.second().close();

        StagedRestore staged = points.stage(before);
        QVERIFY(QFile::exists(t.path() + RestorePoints::stagingSuffix));
        const RestorePoint kept = points.replace(t.database(), staged);
        QVERIFY(!QFile::exists(t.path() + RestorePoints::stagingSuffix));

        // The open connection and a new one see the earlier state.
        QVERIFY(t.database().isOpen());
        QCOMPARE(scalar(t.db(), "select count(*) from WYNIKI"), 30);
        t.second().open();
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY").toInt(), 3);
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY where OPIS = 'zmieniony'").toInt(), 0);
        // The replaced state is one more restore point, described as such.
        QCOMPARE(kept.reason, RestorePoint::Reason::BeforeRestore);
        QCOMPARE(kept.restoredPoint, before.created);
        QCOMPARE(kept.animals, 5);
        QCOMPARE(kept.results, 40);
        QCOMPARE(points.list().size(), 2);
        QCOMPARE(isqlCount(kept.file, "WYNIKI"), 40);
        // The restored database takes changes again and passes the engine's validation.
        StoreProcedures(t.db()).updateObjectTemp(5, 50, "Po przywróceniu");
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY").toInt(), 4);
        t.second().close();
        t.database().close();
        const auto [code, problems] = validate(t.path());
        QCOMPARE(code, 0);
        QCOMPARE(problems, QString());
        QCOMPARE(isqlCount(t.path(), "OBIEKTY"), 4);
    }

    void damagedPointIsRefusedAndNothingChanges_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a byte changed") << "flip";
        QTest::newRow("cut short") << "truncate";
        QTest::newRow("description missing") << "no-description";
        QTest::newRow("description garbled") << "garbled-description";
        QTest::newRow("not a database, described as one") << "not-a-database";
    }

    void damagedPointIsRefusedAndNothingChanges() {
        QFETCH(QString, damage);
        TestDatabase t;
        fillDatabase(t.db(), 2, 10);
        RestorePoints points(t.path());
        RestorePoint point = points.make(t.db(), RestorePoint::Reason::Manual);
        fillDatabase(t.db(), 1, 1, "Later");

        QFile copy(point.file);
        if (damage == "flip") {
            copy.open(QIODevice::ReadWrite);
            copy.seek(copy.size() / 2);
            const char c = copy.peek(1).at(0);
            copy.write(QByteArray(1, char(c ^ 0x20)));
            copy.close();
        } else if (damage == "truncate") {
            copy.resize(copy.size() - 8192);
        } else if (damage == "no-description") {
            QFile::remove(point.descriptionFile());
        } else if (damage == "garbled-description") {
            QFile d(point.descriptionFile());
            d.open(QIODevice::WriteOnly);
            d.write("{\"format\": 1, \"reason\":");
        } else if (damage == "not-a-database") {
            // Size and checksum match, so only the check of the contents can refuse it.
            copy.open(QIODevice::WriteOnly | QIODevice::Truncate);
            copy.write(QByteArray(8192 * 4, 'k'));
            copy.close();
            point.size = 8192 * 4;
            point.checksum = checksumOf(point.file);
            QFile d(point.descriptionFile());
            d.open(QIODevice::WriteOnly | QIODevice::Truncate);
            d.write(point.toJson());
        }
        const QList<RestorePoint> listed = points.list();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().unreadable, damage.endsWith("description"));

        try {
            StagedRestore staged = points.stage(listed.first());
            points.replace(t.database(), staged);
            QFAIL("a damaged restore point was accepted");
        } catch (const RestorePointError &e) {
            QCOMPARE(e.kind(), RestorePointError::Kind::Damaged);
        }
        QVERIFY(!QFile::exists(t.path() + RestorePoints::stagingSuffix));
        QCOMPARE(points.list().size(), 1);
        // The database holds what it held before, the rows made after the point included.
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY").toInt(), 3);
        QCOMPARE(t.scalarFromSecond("select count(*) from OBIEKTY where NAZWA_DEV starting 'Later'").toInt(),
                 1);
        QCOMPARE(t.scalarFromSecond("select count(*) from WYNIKI").toInt(), 21);
        QVERIFY(t.database().isOpen());
    }

    void headerBackupLockIsClearedAsTheEngineToolDoes() {
        // A copy taken with the engine's own tools while the file is locked for backup, fixed up
        // once by the engine's tool and once by us: the two must be the same bytes.
        ClosedDatabase d(1, 1);
        QVERIFY(isql(d.file, "alter database begin backup;").trimmed().isEmpty());
        const QString locked = d.dir.filePath("locked.fb");
        QVERIFY(QFile::copy(d.file, locked));
        isql(d.file, "alter database end backup;");
        QFile f(locked);
        f.open(QIODevice::ReadOnly);
        QByteArray ours = f.readAll();
        f.close();
        QCOMPARE(DatabaseHeader::parse(ours.constData(), ours.size())->backupState,
                 DatabaseHeader::BackupState::Locked);
        QVERIFY(DatabaseHeader::clearBackupLock(ours.data(), ours.size()));
        QVERIFY(!DatabaseHeader::clearBackupLock(ours.data(), ours.size()));
        QProcess fixup;
        fixup.start("nbackup", {"-F", locked});
        QVERIFY(fixup.waitForFinished(30000));
        QCOMPARE(fixup.exitCode(), 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == ours);
        QByteArray notDatabase(64, 'x');
        QVERIFY(!DatabaseHeader::parse(notDatabase.constData(), notDatabase.size()));
    }

    void killedWhileMakingLeavesASoundDatabase() {
        ClosedDatabase d(20, 500);
        RestorePoints points(d.file);
        bool killedInsideLock = false;
        for (int attempt = 0; attempt < 20 && !killedInsideLock; ++attempt) {
            const bool seen = killInside("make-loop", d.file, [&] {
                return !QDir(points.folder()).entryList({"*.part"}, QDir::Files).isEmpty();
            });
            QVERIFY(seen);
            const auto header = DatabaseHeader::read(d.file);
            QVERIFY(header);
            killedInsideLock = header->backupState != DatabaseHeader::BackupState::Normal;

            {
                Database db("after_kill");
                db.open(d.file);
                points.recover(db.connection());
                QVERIFY(!RestorePoints::backupLocked(db.connection()));
                QCOMPARE(scalar(db.connection(), "select count(*) from WYNIKI"), 10000);
            }
            QVERIFY(QDir(points.folder()).entryList({"*.part"}, QDir::Files).isEmpty());
            QVERIFY(!QFile::exists(d.file + ".delta"));
            // Every point that counts is complete: its bytes are the ones described.
            for (const RestorePoint &p : points.list()) {
                QVERIFY(!p.unreadable);
                QCOMPARE(checksumOf(p.file), p.checksum);
            }
            const auto [code, problems] = validate(d.file);
            QCOMPARE(code, 0);
            QCOMPARE(problems, QString());
        }
        QVERIFY2(killedInsideLock, "no kill landed while the database was locked for the copy");
        QCOMPARE(isqlCount(d.file, "WYNIKI"), 10000);
    }

    void killedWhileRestoringLeavesOneOfTheTwoStates() {
        ClosedDatabase d(10, 100);
        RestorePoints points(d.file);
        {
            Database db("prepare");
            db.open(d.file);
            points.make(db.connection(), RestorePoint::Reason::Manual);
            fillDatabase(db.connection(), 5, 100, "Later");
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            QVERIFY(killInside("restore-loop", d.file,
                               [&] { return QFile::exists(d.file + RestorePoints::stagingSuffix); }));
            {
                Database db("after_kill");
                db.open(d.file);
                points.recover(db.connection());
                const qint64 animals = scalar(db.connection(), "select count(*) from OBIEKTY");
                const qint64 results = scalar(db.connection(), "select count(*) from WYNIKI");
                QVERIFY2((animals == 10 && results == 1000) || (animals == 15 && results == 1500),
                         qPrintable(QString("%1 animals, %2 results").arg(animals).arg(results)));
            }
            QVERIFY(!QFile::exists(d.file + RestorePoints::stagingSuffix));
            const auto [code, problems] = validate(d.file);
            QCOMPARE(code, 0);
            QCOMPARE(problems, QString());
        }
    }

    void diskFullWhileMakingRemovesTheHalfCopy() {
        // The child mounts a small tmpfs in a mount namespace of its own, so the disk really runs
        // full; it reports what it found as one JSON line.
        QTemporaryDir dir;
        QTemporaryDir lock;
        QProcess child;
        // The engine's lock files of the test belong to the user outside the namespace.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FIREBIRD_LOCK", lock.path());
        child.setProcessEnvironment(environment);
        child.start("unshare", {"--user", "--map-root-user", "--mount", childProgram(), "disk-full",
                                dir.filePath("full"), TestDatabase::templatePath()});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput();
        const QByteArray errors = child.readAllStandardError();
        // Containers may refuse user namespaces (unshare itself fails) or the mount.
        if (child.exitCode() == mountRefused || errors.startsWith("unshare:"))
            QSKIP(qPrintable("this machine does not let a test mount a tmpfs in a namespace of its own: " +
                             QString::fromLocal8Bit(errors)));
        QVERIFY2(child.exitCode() == 0, errors.constData());
        const QJsonObject r = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
        QCOMPARE(r["outcome"].toString(), QString("disk-full"));
        QVERIFY(r["message"].toString().contains("No space left on device"));
        QCOMPARE(r["backupsFolder"].toArray(), QJsonArray());
        QCOMPARE(r["listed"].toInt(), 0);
        QCOMPARE(r["backupLocked"].toBool(), false);
        QCOMPARE(r["deltaFile"].toBool(), false);
        QCOMPARE(r["storedAfter"].toInt(), 1);
        QCOMPARE(r["results"].toInt(), 6001);
    }
};

QTEST_GUILESS_MAIN(TestRestorePoints)
#include "tst_restorepoints.moc"
