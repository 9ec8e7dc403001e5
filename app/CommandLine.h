#pragma once

#include "DatabaseTarget.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: --help, --version, --database FILE, and --server HOST[/PORT]:PATH
// with --user NAME for a database on a Firebird server. The arguments are read before the
// application object exists, so every answer (help, version, a wrong option) comes without a
// display; Qt's own options (-platform, -style, ...) are left to the application object.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Error };

    CommandLine();

    // Reads the arguments, the program's name first. Help and version win over errors.
    Request parse(const QStringList &arguments);

    QString helpText() const;
    QString versionText() const;
    // What is wrong with the arguments, on one line naming the argument, with a hint to --help.
    QString errorText() const;

    // The database file to open instead of the program's own; empty when not given.
    QString databaseFile() const;
    // The server database to work on; nothing when --server is not given.
    std::optional<DatabaseTarget> server() const;

private:
    // The first argument as typed that the parser did not know; empty when there is none.
    QString firstUnknownOption() const;
    // Why the --server value is not usable; empty when it is, or not given.
    QString serverProblem() const;

    QStringList arguments_;
    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    QCommandLineOption databaseOption_;
};
