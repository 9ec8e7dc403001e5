#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250, the Central European single-byte code page: the device's object names are
// entered with Polish letters and stored by the device in this code page. Bytes 0x00-0x7F are
// ASCII; the five bytes the code page leaves unassigned decode to U+FFFD.
namespace CodePage1250 {
QString decode(const char *data, qsizetype length);
// Characters the code page cannot hold become '?'.
QByteArray encode(const QString &text);
}
