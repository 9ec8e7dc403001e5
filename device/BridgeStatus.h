#pragma once

#include <cstdint>

// Status values of the bridge API. 0 is success; the callers only ever test for that, the other
// values tell a reader of a trace what went wrong.
using FT_STATUS = uint32_t;

enum BridgeStatus : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_NOT_SUPPORTED = 17,
    FT_OTHER_ERROR = 18,
};

// The one place where an operating-system error number becomes a bridge status.
FT_STATUS statusFromErrno(int error);
