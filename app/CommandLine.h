#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The program's command line: --help, --version and --database FILE. Qt's own options
// (-platform, -style, ...) are taken out by the application object; arguments are read twice,
// first as given (so that --help and --version answer without a display) and then as the
// application object leaves them.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Error };

    CommandLine();

    // Reads the arguments, the program's name first. Help and version win over errors.
    Request parse(const QStringList &arguments);

    QString helpText() const;
    QString versionText() const;
    // What is wrong with the arguments, with a hint to --help.
    QString errorText() const;

    // The database file to open instead of the program's own; empty when not given.
    QString databaseFile() const;

private:
    QCommandLineParser parser_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    QCommandLineOption databaseOption_;
};
