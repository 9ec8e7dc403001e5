#pragma once

#include "WriteResult.h"

#include <QString>
#include <functional>

class BufferedFileWriter;
class QIODevice;

// A Compound File (version 3, 512-byte sectors) holding one stream under the root storage, which
// is how a BIFF8 workbook is packaged. Streams below 4096 bytes are padded to that size so the
// mini stream is never needed; files larger than 109 FAT sectors chain further FAT sector numbers
// through DIFAT sectors. The stream's bytes are written in place, straight to the device.
class CompoundFileWriter {
public:
    // Writes exactly streamSize bytes of the stream to the output.
    using StreamWriter = std::function<WriteResult(BufferedFileWriter &output)>;

    static WriteResult write(QIODevice *device, const QString &streamName, quint64 streamSize,
                             const StreamWriter &writeStream);
};
