#pragma once

#include "WriteResult.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// A Compound File (version 3, 512-byte sectors) holding one stream under the root storage, which
// is how a BIFF8 workbook is packaged. Streams below 4096 bytes are padded to that size so the
// mini stream is never needed; files larger than 109 FAT sectors chain further FAT sector numbers
// through DIFAT sectors.
class CompoundFileWriter {
public:
    static WriteResult write(QIODevice *device, const QString &streamName, const QByteArray &stream);
};
