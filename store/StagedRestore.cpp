/*
 * The destructor deletes the staged file unless placed() or a move has cleared the path, so at
 * most one object removes it.
 */
#include "StagedRestore.h"

#include <QFile>

StagedRestore::StagedRestore(QString file, RestorePoint point)
    : file_(std::move(file))
    , point_(std::move(point)) {}

StagedRestore::StagedRestore(StagedRestore &&other) noexcept
    : file_(std::move(other.file_))
    , point_(std::move(other.point_)) {
    other.file_.clear();
}

StagedRestore::~StagedRestore() {
    if (!file_.isEmpty())
        QFile::remove(file_);
}
