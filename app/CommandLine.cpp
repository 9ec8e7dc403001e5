#include "CommandLine.h"

#include "KxError.h"
#include "ProgramInfo.h"
#include "ServerOption.h"

#include <QFileInfo>

CommandLine::CommandLine()
    : helpOption_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."))
    , versionOption_({QStringLiteral("v"), QStringLiteral("version")},
                     QStringLiteral("Show the program's version and exit."))
    , databaseOption_(QStringLiteral("database"),
                      QStringLiteral("Open this database file instead of the program's own KRVbase.fb."),
                      QStringLiteral("file")) {
    parser_.setApplicationDescription(
        QStringLiteral("KX_Data downloads the objects and results of a KX measuring device over its USB "
                       "serial adapter\ninto its database, lists, charts and reports them, and exports "
                       "the data."));
    parser_.addOption(helpOption_);
    parser_.addOption(versionOption_);
    parser_.addOption(databaseOption_);
    ServerOption::add(parser_);
}

CommandLine::Request CommandLine::parse(const QStringList &arguments) {
    const bool valid = parser_.parse(arguments);
    if (parser_.isSet(helpOption_))
        return Request::Help;
    if (parser_.isSet(versionOption_))
        return Request::Version;
    if (!valid)
        return Request::Error;
    if (!parser_.positionalArguments().isEmpty())
        return Request::Error;
    if (parser_.isSet(databaseOption_) && parser_.value(databaseOption_).isEmpty())
        return Request::Error;
    if (!serverProblem().isEmpty())
        return Request::Error;
    return Request::Run;
}

QString CommandLine::helpText() const {
    // The usage line names the program as it is installed, whatever the file was started as.
    QString text = parser_.helpText();
    const qsizetype lineEnd = text.indexOf('\n');
    return QStringLiteral("Usage: KX_Data [options]") + text.mid(lineEnd);
}

QString CommandLine::versionText() const {
    return QStringLiteral("KX_Data " KX_VERSION "\n");
}

QString CommandLine::errorText() const {
    QString problem = parser_.errorText();
    if (problem.isEmpty() && !parser_.positionalArguments().isEmpty())
        problem = QStringLiteral("Unexpected argument '%1'.").arg(parser_.positionalArguments().constFirst());
    if (problem.isEmpty())
        problem = serverProblem();
    if (problem.isEmpty())
        problem = QStringLiteral("--database needs the name of a database file.");
    return QStringLiteral("KX_Data: %1\nTry 'KX_Data --help' for the options.\n").arg(problem);
}

QString CommandLine::databaseFile() const {
    const QString file = parser_.value(databaseOption_);
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

std::optional<DatabaseTarget> CommandLine::server() const {
    try {
        return ServerOption::target(parser_);
    } catch (const KxError &) {
        return std::nullopt;
    }
}

QString CommandLine::serverProblem() const {
    try {
        ServerOption::target(parser_);
    } catch (const KxError &e) {
        return e.message();
    }
    return {};
}
