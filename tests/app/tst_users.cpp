#include "OtherUser.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>

// The program as normal users start it on an ordinary desktop: as a user who is not root, with
// no FIREBIRD_LOCK, and with a /tmp/firebird that belongs to someone else (the Firebird server
// package's, or the first user's). The users are made by test-users.sh when the tests run as root.
class TestUsers : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch_; // outside /tmp, which the users' runs do not see
    std::optional<OtherUser> anna_;
    std::optional<OtherUser> boris_;
    std::vector<std::unique_ptr<QProcess>> started_;

    QString scratch(const QString &relative) const { return scratch_->filePath(relative); }

    // The user's session: home, runtime and cache folders as asked, no FIREBIRD_LOCK.
    QProcessEnvironment session(const OtherUser &user, bool runtime, bool cache) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"FIREBIRD_LOCK", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                                 "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        const QString folder = scratch(user.name());
        env.insert("HOME", folder + "/home");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (runtime)
            env.insert("XDG_RUNTIME_DIR", folder + "/runtime");
        if (cache)
            env.insert("XDG_CACHE_HOME", folder + "/cache");
        return env;
    }

    QProcess &start(const OtherUser &user, const QProcessEnvironment &env, const QString &database) {
        started_.push_back(std::make_unique<QProcess>());
        QProcess &program = *started_.back();
        program.setProcessEnvironment(env);
        user.startsWithForeignFirebirdFolder(program);
        program.start(scratch("program/KX_Data"), {"--database", database});
        return program;
    }

    QString database(int number) const { return scratch(QStringLiteral("shared/herd-%1.fb").arg(number)); }

    // The processes holding a lock on `file` (the engine's exclusive lock on an open database).
    static QList<qint64> lockHolders(const QString &file) {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) != 0)
            return {};
        QFile locks("/proc/locks");
        if (!locks.open(QIODevice::ReadOnly))
            return {};
        QList<qint64> holders;
        static const QRegularExpression device(QStringLiteral("^[0-9a-f]+:[0-9a-f]+:(\\d+)$"));
        for (const QByteArray &line : locks.readAll().split('\n')) {
            const QStringList fields = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
            for (int i = 1; i < fields.size(); ++i) {
                const QRegularExpressionMatch match = device.match(fields[i]);
                if (match.hasMatch() && match.captured(1).toULongLong() == info.st_ino &&
                    !line.contains("->"))
                    holders << fields[i - 1].toLongLong();
            }
        }
        return holders;
    }

    static void terminate(QProcess &program) {
        // A signal that arrives while the engine is attaching is taken by the engine: repeated.
        for (int tries = 0; tries < 60 && program.state() == QProcess::Running; ++tries) {
            ::kill(pid_t(program.processId()), SIGTERM);
            program.waitForFinished(2000);
        }
        if (program.state() == QProcess::Running) {
            program.kill();
            program.waitForFinished();
        }
    }

private slots:
    void initTestCase() {
        anna_ = OtherUser::find("kx-test-anna");
        boris_ = OtherUser::find("kx-test-boris");
        if (!anna_ || !boris_)
            QSKIP("needs root and the users kx-test-anna and kx-test-boris (tests/app/test-users.sh)");
        scratch_ = std::make_unique<QTemporaryDir>("/var/tmp/kx-users-XXXXXX");
        QVERIFY(scratch_->isValid());
        QVERIFY(QFile::setPermissions(
            scratch_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // The program with its files in a folder every user can read, and two databases in a
        // folder every user can write, as a shared farm computer might have them.
        QVERIFY(QDir().mkpath(scratch("program")));
        const QDir built(KX_PROGRAM_DIR);
        for (const QString &name : built.entryList({"KX_Data", "*.lng", "*.fr3", "Puste.jpg"}, QDir::Files))
            QVERIFY(QFile::copy(built.filePath(name), scratch("program/" + name)));
        QVERIFY(QDir().mkpath(scratch("shared")));
        QFile::setPermissions(scratch("shared"), QFileDevice::Permissions(0x7777));
        for (int number : {1, 2}) {
            QVERIFY(QFile::copy(TestDatabase::templatePath(), database(number)));
            QFile::setPermissions(database(number), QFileDevice::Permissions(0x6666));
        }
    }

    void init() {
        for (const OtherUser &user : {*anna_, *boris_}) {
            const QString folder = scratch(user.name());
            QDir(folder).removeRecursively();
            for (const char *sub : {"home", "runtime", "cache"})
                QVERIFY(QDir().mkpath(folder + '/' + sub));
            QVERIFY(user.own(folder));
            for (const QString &path : {folder, folder + "/runtime"})
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

    void cleanup() {
        for (const auto &program : started_)
            terminate(*program);
        started_.clear();
    }

    // The engine's lock files go to a folder of the user's own, made 0700, whatever
    // /tmp/firebird is; the database opens.
    void lockFolderIsTheUsersOwn_data() {
        QTest::addColumn<bool>("runtime");
        QTest::addColumn<bool>("cache");
        QTest::addColumn<QString>("before"); // what lies at runtime/kx-data before the start
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder") << true << true << ""
                                        << "runtime/kx-data";
        QTest::newRow("no runtime folder: the cache folder") << false << true << ""
                                                             << "cache/kx-data";
        QTest::newRow("neither: ~/.cache") << false << false << ""
                                           << "home/.cache/kx-data";
        QTest::newRow("left open to others") << true << true << "0755"
                                             << "runtime/kx-data";
        QTest::newRow("another user's in the runtime folder") << true << true << "boris"
                                                              << "cache/kx-data";
    }

    void lockFolderIsTheUsersOwn() {
        QFETCH(bool, runtime);
        QFETCH(bool, cache);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        const QString userFolder = scratch(anna_->name()) + '/';
        if (!before.isEmpty()) {
            const QString left = userFolder + "runtime/kx-data";
            QVERIFY(QDir().mkpath(left));
            QVERIFY((before == "boris" ? *boris_ : *anna_).own(left));
            QVERIFY(::chmod(QFile::encodeName(left).constData(), 0755) == 0);
        }
        QProcess &program = start(*anna_, session(*anna_, runtime, cache), database(1));
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(lockHolders(database(1)).contains(program.processId()) ||
                                     program.state() != QProcess::Running,
                                 120000);
        if (program.state() != QProcess::Running)
            QFAIL(program.readAllStandardError().constData());
        // The running program answers a second start once its start-up has run.
        QProcess &again = start(*anna_, session(*anna_, runtime, cache), database(1));
        QVERIFY(again.waitForFinished(120000));
        QCOMPARE(again.exitCode(), 0);

        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(userFolder + expected).constData(), &info) == 0);
        QCOMPARE(info.st_uid, anna_->uid());
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
        QVERIFY(!QDir(userFolder + expected).entryList(QDir::Files | QDir::Hidden).isEmpty());
        if (before == "boris") {
            QVERIFY(::stat(QFile::encodeName(userFolder + "runtime/kx-data").constData(), &info) == 0);
            QCOMPARE(info.st_uid, boris_->uid());
            QVERIFY(QDir(userFolder + "runtime/kx-data").entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        terminate(program);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(!errors.contains("KX_Data:"), errors.constData());
    }

    // Two users, each with lock files of their own, on one database file at the same time: the
    // second is told that the database is in use and does not open it.
    void twoUsersNeverOpenOneDatabaseAtOnce() {
        QProcess &first = start(*anna_, session(*anna_, true, true), database(1));
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(lockHolders(database(1)).contains(first.processId()), 120000);

        QProcess &second = start(*boris_, session(*boris_, true, true), database(1));
        QVERIFY(second.waitForStarted());
        QByteArray told;
        QTRY_VERIFY_WITH_TIMEOUT((told += second.readAllStandardError()).contains("KX_Data: ") ||
                                     second.state() != QProcess::Running,
                                 120000);
        QVERIFY2(told.contains("KX_Data: The database") &&
                     told.contains("is in use by another running copy of the program"),
                 told.constData());
        QVERIFY2(told.contains(QFile::encodeName(database(1))), told.constData());
        QCOMPARE(lockHolders(database(1)), QList<qint64>{first.processId()});
        QCOMPARE(first.state(), QProcess::Running);
    }

    // A second start on the database the user's program has open hands over to it and ends
    // with status 0; a start on another database opens that one.
    void secondStartHandsOverToTheRunningProgram() {
        const QProcessEnvironment env = session(*anna_, true, true);
        QProcess &first = start(*anna_, env, database(1));
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(lockHolders(database(1)).contains(first.processId()), 120000);

        QProcess &again = start(*anna_, env, database(1));
        QVERIFY(again.waitForFinished(60000));
        QCOMPARE(again.exitStatus(), QProcess::NormalExit);
        QVERIFY2(again.exitCode() == 0, again.readAllStandardError().constData());
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(lockHolders(database(1)), QList<qint64>{first.processId()});

        QProcess &other = start(*anna_, env, database(2));
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(lockHolders(database(2)).contains(other.processId()) ||
                                     other.state() != QProcess::Running,
                                 120000);
        if (other.state() != QProcess::Running)
            QFAIL(other.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
