/*
 * Builds the table of the bridge library's own FT_ functions once, on first call, and returns the
 * same static object every time after that.
 */
#include "FtFunctionTable.h"

const FtFunctionTable &ftSystemFunctions() {
    // Aggregate initialisation is positional. Fields with equal signatures (Close, ResetDevice and
    // CyclePort; the four DTR/RTS calls) would still compile if their functions were swapped, so
    // this list must follow the struct's field order exactly.
    static const FtFunctionTable functions = {
        FT_CreateDeviceInfoList,
        FT_GetDeviceInfoList,
        FT_OpenEx,
        FT_Close,
        FT_GetDeviceInfo,
        FT_ResetDevice,
        FT_CyclePort,
        FT_SetBaudRate,
        FT_SetDataCharacteristics,
        FT_SetFlowControl,
        FT_SetTimeouts,
        FT_SetLatencyTimer,
        FT_SetUSBParameters,
        FT_Read,
        FT_Write,
        FT_Purge,
        FT_GetQueueStatus,
        FT_GetStatus,
        FT_GetModemStatus,
        FT_SetDtr,
        FT_ClrDtr,
        FT_SetRts,
        FT_ClrRts,
        FT_SetEventNotification,
        FT_EventCreate,
        FT_EventWait,
        FT_EventClose,
    };
    return functions;
}
