/*
 * Builds a QCommandLineParser with the help, version, database and server options, and turns one
 * argument list into a single Request. parse must run first. It stores the arguments with the
 * toolkit options removed, and errorText, firstUnknownOption, databaseFile and server all read
 * that list or the parser state it leaves. The --server value is checked by calling
 * ServerOption::target and catching KxError, so one check yields either the target or the reason
 * it failed.
 */
#include "CommandLine.h"

#include "KxError.h"
#include "ProgramInfo.h"
#include "ServerOption.h"
#include "ToolkitOptions.h"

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
    // "-bogus" is one unknown option, named as typed, not the letters b, o, g, u, s.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(helpOption_);
    parser_.addOption(versionOption_);
    parser_.addOption(databaseOption_);
    ServerOption::add(parser_);
}

CommandLine::Request CommandLine::parse(const QStringList &arguments) {
    // The toolkit options are removed before parsing, so they are not reported as unknown or taken
    // as positional arguments.
    arguments_ = ToolkitOptions::removedFrom(arguments);
    const bool valid = parser_.parse(arguments_);
    // Help and version are tested before the parse result, so "--help --bogus" still gives Help.
    if (parser_.isSet(helpOption_))
        return Request::Help;
    if (parser_.isSet(versionOption_))
        return Request::Version;
    if (!valid)
        return Request::Error;
    if (!parser_.positionalArguments().isEmpty())
        return Request::Error;
    // "--database=" with an empty value is an error, not a request for the default database.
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
    // Everything before the first line end is replaced; the rest of the parser's help follows
    // unchanged.
    return QStringLiteral("Usage: KX_Data [options]") + text.mid(lineEnd);
}

QString CommandLine::versionText() const {
    return QStringLiteral("KX_Data " KX_VERSION "\n");
}

QString CommandLine::errorText() const {
    QString problem;
    // The checks run in the same order as in parse: an unknown option, another parser error, a
    // stray argument, then a server problem. Whatever remains can only be the empty --database
    // value.
    if (const QString unknown = firstUnknownOption(); !unknown.isEmpty())
        problem = QStringLiteral("unknown option '%1'").arg(unknown);
    else if (!parser_.errorText().isEmpty())
        problem = parser_.errorText();
    else if (!parser_.positionalArguments().isEmpty())
        problem = QStringLiteral("unexpected argument '%1'").arg(parser_.positionalArguments().constFirst());
    else if (const QString server = serverProblem(); !server.isEmpty())
        problem = server;
    else
        problem = QStringLiteral("--database needs the name of a database file");
    // One line: the reason may come from the parser with its own line ends and full stop.
    problem = problem.simplified();
    // For example, a reason "Bad value." ends up as "KX_Data: Bad value (try 'KX_Data --help')".
    if (problem.endsWith('.'))
        problem.chop(1);
    return QStringLiteral("KX_Data: %1 (try 'KX_Data --help')\n").arg(problem);
}

QString CommandLine::firstUnknownOption() const {
    const QStringList unknown = parser_.unknownOptionNames();
    if (unknown.isEmpty())
        return {};
    // Skips the program name and stops at "--", after which nothing is an option. The parser
    // reports names without dashes, so both "--name" and "-name" are tried, and anything after "="
    // is cut off: "--bogus=1" is reported as "--bogus".
    for (const QString &argument : arguments_.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        const QString name = argument.section('=', 0, 0);
        if (name == QStringLiteral("--") + unknown.constFirst() ||
            name == QStringLiteral("-") + unknown.constFirst())
            return name;
    }
    // When no typed argument matches, the parser's bare name is used.
    return unknown.constFirst();
}

QString CommandLine::databaseFile() const {
    const QString file = parser_.value(databaseOption_);
    // A relative path is made absolute against the working directory at the time of this call.
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

std::optional<DatabaseTarget> CommandLine::server() const {
    try {
        // A KxError from a bad --server value gives nothing, the same as an absent --server;
        // serverProblem tells the two cases apart.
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
