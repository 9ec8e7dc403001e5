#pragma once

#include "BridgeInfo.h"

#include <QList>
#include <QString>

// Bridges that programs offer without hardware (the simulator, demos, tests): one file per
// bridge in $XDG_RUNTIME_DIR/kx-bridges/ (or /tmp/kx-bridges-<uid>/ when that variable is
// unset), named after the serial and holding the lines below. The folder is used only when it is
// the user's own with mode 0700, and a bridge only when its terminal is the user's own.
//     serial=<serial>
//     description=<description>
//     tty=/dev/pts/N
//     pid=<process that offers it>   (optional)
namespace VirtualBridgeDirectory {

QString path();

// Entries that parse and whose tty still opens, in file-name order. Malformed files, entries
// whose terminal is gone and entries whose offering process has ended (left behind by a crash)
// are skipped.
QList<BridgeInfo> entries();

// Writes the entry for one bridge, offered by this process, and returns its file name, or an
// empty string on failure (also when the folder exists but is not the user's own with mode 0700;
// an absent one is created so).
QString registerBridge(const QByteArray &serial, const QByteArray &description, const QString &ttyPath);

void unregisterBridge(const QString &entryFile);

} // namespace VirtualBridgeDirectory
