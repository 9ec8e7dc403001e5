#pragma once

#include "DatabaseTarget.h"

#include <QCommandLineParser>
#include <optional>

// The command-line options that open a database on a server instead of the embedded file:
//   --server HOST[/PORT]:PATH   --user NAME
namespace ServerOption {

void add(QCommandLineParser &parser);
// The server target the options give, nothing when --server is absent. Throws KxError for a
// --server value that is not of the form HOST[/PORT]:PATH.
std::optional<DatabaseTarget> target(const QCommandLineParser &parser);

} // namespace ServerOption
