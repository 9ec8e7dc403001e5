#pragma once

#include "KxError.h"

// The database server cannot be reached, or the connection to it broke. Kept apart from other
// failures so that work which goes on past a failed row (the import's results) ends instead.
class ConnectionLostError : public KxError {
public:
    using KxError::KxError;
};
