/*
 * Registers the --server and --user options and turns them into a server DatabaseTarget. Without
 * --server, no target is returned and the caller keeps the embedded file.
 */
#include "ServerOption.h"

#include "ServerLogin.h"

#include "KxError.h"

#include <QCoreApplication>

namespace ServerOption {

void add(QCommandLineParser &parser) {
    parser.addOption(
        {"server",
         QCoreApplication::translate("ServerOption", "Work on the database PATH (or alias) on the "
                                                     "Firebird server HOST, port PORT (3050 when "
                                                     "left out) instead of the database file."),
         "HOST[/PORT]:PATH"});
    parser.addOption(
        {"user", QCoreApplication::translate("ServerOption", "User name on the database server."), "NAME"});
}

std::optional<DatabaseTarget> target(const QCommandLineParser &parser) {
    if (!parser.isSet("server"))
        return std::nullopt;
    DatabaseTarget target = DatabaseTarget::parse(parser.value("server"));
    // A value that parses to anything other than a server target is refused, and the message
    // quotes the text as given.
    if (!target.isServer())
        throw KxError(QCoreApplication::translate("ServerOption",
                                                  "--server wants HOST[/PORT]:PATH, for example "
                                                  "office-pc/3050:/srv/kx/KRVbase.fdb; got \"%1\".")
                          .arg(parser.value("server")));
    // The user name comes from --user first, then from ISC_USER, and otherwise stays as the parsed
    // value left it.
    if (parser.isSet("user"))
        target.user = parser.value("user");
    else
        target.user = ServerLogin::environmentUser().value_or(target.user);
    return target;
}

} // namespace ServerOption
