#pragma once

#include "BridgeInfo.h"

#include <QList>
#include <QString>

// Bridges that programs offer without hardware (the simulator, demos, tests): one file per
// bridge in $XDG_RUNTIME_DIR/kx-bridges/ (or /tmp/kx-bridges-<uid>/ when that variable is
// unset), named after the serial and holding the lines
//     serial=<serial>
//     description=<description>
//     tty=/dev/pts/N
namespace VirtualBridgeDirectory {

QString path();

// Entries that parse and whose tty still opens, in file-name order. Malformed files and entries
// whose terminal is gone are skipped.
QList<BridgeInfo> entries();

// Writes the entry for one bridge and returns its file name, or an empty string on failure.
QString registerBridge(const QByteArray &serial, const QByteArray &description, const QString &ttyPath);

void unregisterBridge(const QString &entryFile);

} // namespace VirtualBridgeDirectory
