/*
 * Builds a new database by feeding isql-fb a script on standard input. The script is a CREATE
 * DATABASE statement for a temporary file next to the target, followed by the schema file's text.
 * The process output, with errors merged in, becomes the message of the KxError thrown on failure.
 * Only after isql exits normally with code 0 and the temporary file exists is that file renamed to
 * the target.
 */
#include "DatabaseFromSchema.h"

#include "Database.h"
#include "KxError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Generous: the engine starts and the schema is small, but the machine may be busy.
const int isqlTimeoutMs = 120000;

// Doubles each single quote and wraps the text in quotes, so O'Brien becomes 'O''Brien' as an SQL
// string literal.
QString sqlQuoted(QString text) {
    return '\'' + text.replace('\'', QStringLiteral("''")) + '\'';
}

} // namespace

// Empty when no isql-fb is on the PATH.
QString DatabaseFromSchema::isqlProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

bool DatabaseFromSchema::createIfAbsent(const QString &schemaFile, const QString &target) {
    const QFileInfo targetInfo(target);
    // An existing target returns false before anything else is checked, even when the schema or
    // isql-fb is missing.
    if (targetInfo.exists())
        return false;
    const auto failure = [&target](const QString &why) {
        return KxError(QObject::tr("The database \"%1\" could not be created.\n\n%2").arg(target, why));
    };

    QFile schema(schemaFile);
    if (!schema.open(QIODevice::ReadOnly))
        throw failure(QObject::tr("The database schema \"%1\" could not be read: %2")
                          .arg(schemaFile, schema.errorString()));
    const QString isql = isqlProgram();
    if (isql.isEmpty())
        throw failure(
            QObject::tr("Firebird's isql-fb was not found; install the package firebird3.0-utils."));
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw failure(QObject::tr("The folder \"%1\" could not be created.").arg(targetInfo.absolutePath()));

    // The process id in the temporary name keeps two running programs from building the same file.
    // A leftover with the same name is removed first, so the build starts with no file there.
    const QString building = targetInfo.absoluteFilePath() +
                             QStringLiteral(".building.%1").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    QByteArray script = "SET SQL DIALECT 3;\nCREATE DATABASE " + sqlQuoted(building).toUtf8() + " USER " +
                        sqlQuoted(Database::userName).toUtf8() + " PASSWORD " +
                        sqlQuoted(Database::password).toUtf8() +
                        " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n";
    script += schema.readAll();

    QProcess process;
    process.setProgram(isql);
    // -bail makes isql stop at the first failing statement instead of running the rest of the
    // schema.
    process.setArguments({QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                          QString::fromLatin1(Database::userName), QStringLiteral("-password"),
                          QString::fromLatin1(Database::password)});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    const bool started = process.waitForStarted();
    if (started) {
        process.write(script);
        process.closeWriteChannel();
    }
    // On a timeout or a failed start the process is killed. The second waitForFinished collects it
    // in every case before its output is read.
    const bool finished = started && process.waitForFinished(isqlTimeoutMs);
    if (!finished)
        process.kill();
    process.waitForFinished();
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Success needs all four checks to pass. Otherwise the temporary file is deleted, and the
    // message is isql's output, or Qt's error text when the program never started.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !QFile::exists(building)) {
        QFile::remove(building);
        throw failure(started ? output : process.errorString());
    }
    // A rename never replaces: should the file have appeared meanwhile, it is kept.
    if (!QFile::rename(building, targetInfo.absoluteFilePath())) {
        QFile::remove(building);
        // When another builder got there first the target exists, so false reports that this call
        // did not build it rather than raising an error.
        if (QFile::exists(targetInfo.absoluteFilePath()))
            return false;
        throw failure(QObject::tr("The finished file could not be renamed to its place."));
    }
    return true;
}
