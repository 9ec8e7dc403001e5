#pragma once

#include <QStringList>

// The options the Qt application object takes out of the command line itself (-platform NAME,
// -style=NAME, -reverse, ...). The program's own options are read before that object exists, so
// that --help, --version and a wrong option are answered without a display; these options are
// left out of that reading instead of being taken for unknown ones.
namespace ToolkitOptions {

// The arguments without the toolkit's options and their values.
QStringList removedFrom(const QStringList &arguments);

} // namespace ToolkitOptions
