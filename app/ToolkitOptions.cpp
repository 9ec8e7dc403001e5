/*
 * Removes Qt's own command-line options from an argument list, using two fixed sets of names:
 * options that take a value and flags that take none. Names are compared after one or two leading
 * dashes are stripped.
 */
#include "ToolkitOptions.h"

#include <QSet>

namespace {

// Given with one or two dashes; those with a value take it as the next argument or after '='.
const QSet<QString> &optionsWithValue() {
    static const QSet<QString> names{"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "geometry",
                                     "qwindowtitle",
                                     "title",
                                     "qwindowicon",
                                     "icon",
                                     "session",
                                     "style",
                                     "stylesheet",
                                     "display",
                                     "name",
                                     "visual",
                                     "qmljsdebugger"};
    return names;
}

const QSet<QString> &optionsWithoutValue() {
    static const QSet<QString> names{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    return names;
}

} // namespace

// The first argument is always kept. For example, app -platform xcb --style=Fusion -x file becomes
// app -x file: -platform also drops the xcb after it, and --style carries its value after the
// equals sign.
QStringList ToolkitOptions::removedFrom(const QStringList &arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0 || !argument.startsWith('-')) {
            kept << argument;
            continue;
        }
        // Stripping one or two dashes makes -style and --style match the same name.
        const QString option = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const QString name = option.section('=', 0, 0);
        const bool valueAttached = option.contains('=');
        if (optionsWithoutValue().contains(option))
            continue;
        if (optionsWithValue().contains(name)) {
            // A value option given as the last argument, with nothing after it, simply ends the
            // loop.
            if (!valueAttached)
                ++i; // the value is the next argument
            continue;
        }
        kept << argument;
    }
    return kept;
}
