#pragma once

#include "RestorePoint.h"

#include <QString>

// A checked copy of a restore point, waiting beside the database to take its place. It is
// removed when this goes out of scope without having been put in place.
class StagedRestore {
public:
    StagedRestore(QString file, RestorePoint point);
    ~StagedRestore();
    StagedRestore(StagedRestore &&other) noexcept;
    StagedRestore &operator=(StagedRestore &&) = delete;
    StagedRestore(const StagedRestore &) = delete;
    StagedRestore &operator=(const StagedRestore &) = delete;

    const QString &file() const { return file_; }
    const RestorePoint &point() const { return point_; }
    // The copy has been moved into place; nothing is left to remove.
    void placed() { file_.clear(); }

private:
    QString file_;
    RestorePoint point_;
};
