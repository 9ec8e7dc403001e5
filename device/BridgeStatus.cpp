/*
 * Maps errno values to bridge statuses in groups: device missing, open refused, bad handle, bad
 * parameter, resources exhausted, unsupported and I/O failure. 0 gives FT_OK, and anything
 * unlisted gives FT_OTHER_ERROR.
 */
#include "BridgeStatus.h"

#include <cerrno>

FT_STATUS statusFromErrno(int error) {
    switch (error) {
    case 0:
        return FT_OK;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return FT_DEVICE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
        return FT_DEVICE_NOT_OPENED;
    case EBADF:
        return FT_INVALID_HANDLE;
    case EINVAL:
        return FT_INVALID_PARAMETER;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return FT_INSUFFICIENT_RESOURCES;
    case ENOTTY:
    case ENOSYS:
        return FT_NOT_SUPPORTED;
    case EIO:
    case EPIPE:
    case ETIMEDOUT:
        return FT_IO_ERROR;
    default:
        return FT_OTHER_ERROR;
    }
}
