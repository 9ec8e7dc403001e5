#pragma once

#include "WriteResult.h"

#include <QString>
#include <functional>

class QIODevice;

// Writes a file through QSaveFile: the content goes to a temporary file beside the target and
// replaces the target only when everything was written, so a failure leaves an earlier file of
// that name as it was.
class SaveFileWriter {
public:
    using Writer = std::function<WriteResult(QIODevice *)>;

    static WriteResult writeFile(const QString &fileName, const Writer &writer);
};
