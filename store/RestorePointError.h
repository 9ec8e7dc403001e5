#pragma once

#include "KxError.h"

// A restore point could not be made, read or put in place. The kind lets a window word its
// message for the user; message() carries the details.
class RestorePointError : public KxError {
public:
    enum class Kind {
        DiskFull, // the disk or the user's quota ran out while writing
        Damaged,  // a restore point does not hold what was stored
        Failed,   // anything else (folder not writable, engine refused)
    };

    RestorePointError(Kind kind, QString message)
        : KxError(std::move(message))
        , kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};
