/*
 * Tests the first-start database that DatabaseFromSchema::createIfAbsent builds from a schema
 * file. A missing target path, including its folders, ends as a database that opens and has its
 * configuration row. An existing file is left byte for byte as it was. A failing build throws
 * KxError naming the target and the cause, and leaves no file behind.
 */
#include "Database.h"
#include "DatabaseFromSchema.h"
#include "KxError.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The database an installed program makes at its first start, from the schema it ships.
class TestDatabaseFromSchema : public QObject {
    Q_OBJECT

    const QString schema = QStringLiteral(KX_SOURCE_DIR "/store/schema.sql");

private slots:
    void makesAWholeDatabaseInAFolderItCreates() {
        QTemporaryDir dir;
        // The folders on this path do not exist yet, and one of them has a space in its name.
        const QString target = dir.filePath(QStringLiteral("new folder/kx-data/KRVbase.fb"));
        // A true return means a new database was made at the target.
        QVERIFY(DatabaseFromSchema::createIfAbsent(schema, target));
        Database db(QStringLiteral("made"));
        db.open(target); // checks the tables and procedures
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(QStringLiteral("select LANG from KONFIGURACJA")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // Only the database itself remains in the folder, with no side files left from building
        // it.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{"KRVbase.fb"});
    }

    void neverTouchesAnExistingFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("KRVbase.fb"));
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // The content is not a database, so any attempt to open or rebuild it would alter it.
        existing.write("not a database, but the user's");
        existing.close();
        // False means the file was already there; the check below shows it was not overwritten.
        QVERIFY(!DatabaseFromSchema::createIfAbsent(schema, target));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), QByteArray("not a database, but the user's"));
    }

    void failureLeavesNoFileBehind_data() {
        QTest::addColumn<QByteArray>("schemaText");
        QTest::addColumn<bool>("schemaExists");
        QTest::addColumn<QString>("messageHas");
        // A schema with one invalid statement after a valid one, and a schema file that is never
        // written; the message must contain the given word.
        QTest::newRow("broken schema")
            << QByteArray("CREATE TABLE T (A INTEGER);\nCREATE TABLOID X;\n") << true << "TABLOID";
        QTest::newRow("no schema") << QByteArray() << false << "schema";
    }

    void failureLeavesNoFileBehind() {
        QFETCH(QByteArray, schemaText);
        QFETCH(bool, schemaExists);
        QFETCH(QString, messageHas);
        QTemporaryDir dir;
        const QString schemaFile = dir.filePath(QStringLiteral("schema.sql"));
        if (schemaExists) {
            QFile f(schemaFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(schemaText);
        }
        const QString target = dir.filePath(QStringLiteral("data/KRVbase.fb"));
        try {
            DatabaseFromSchema::createIfAbsent(schemaFile, target);
            // Reaching here means createIfAbsent returned instead of throwing.
            QFAIL("no error reported");
        } catch (const KxError &e) {
            // The message must name both the target and the cause, and is printed if it does not.
            QVERIFY2(e.message().contains(target) && e.message().contains(messageHas),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(target));
        // The data folder has no files, whether or not it was created.
        QVERIFY(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFromSchema)
#include "tst_database_from_schema.moc"
