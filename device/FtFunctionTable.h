/*
 * Declares a struct of plain function pointers whose argument lists match the bridge calls one for
 * one. Code that reaches the bridge through an FtFunctionTable can be handed any table of that
 * shape.
 */
#pragma once

#include "BridgeApi.h"

// Every entry point of the bridge API, so that the wrapper can be pointed at a recording
// stand-in. ftSystemFunctions() is the one real table.
struct FtFunctionTable {
    // The field order here is the order in which ftSystemFunctions() lists its initialisers;
    // adding or moving a field means changing both places.
    FT_STATUS (*CreateDeviceInfoList)(uint32_t *);
    FT_STATUS (*GetDeviceInfoList)(ftdiDeviceNode *, uint32_t *);
    FT_STATUS (*OpenEx)(const char *, uint32_t, FT_HANDLE *);
    FT_STATUS (*Close)(FT_HANDLE);
    FT_STATUS (*GetDeviceInfo)(FT_HANDLE, uint32_t *, uint32_t *, char *, char *, void *);
    FT_STATUS (*ResetDevice)(FT_HANDLE);
    FT_STATUS (*CyclePort)(FT_HANDLE);
    FT_STATUS (*SetBaudRate)(FT_HANDLE, uint32_t);
    FT_STATUS (*SetDataCharacteristics)(FT_HANDLE, uint8_t, uint8_t, uint8_t);
    FT_STATUS (*SetFlowControl)(FT_HANDLE, uint16_t, uint8_t, uint8_t);
    FT_STATUS (*SetTimeouts)(FT_HANDLE, uint32_t, uint32_t);
    FT_STATUS (*SetLatencyTimer)(FT_HANDLE, uint8_t);
    FT_STATUS (*SetUSBParameters)(FT_HANDLE, uint32_t, uint32_t);
    FT_STATUS (*Read)(FT_HANDLE, void *, uint32_t, uint32_t *);
    FT_STATUS (*Write)(FT_HANDLE, const void *, uint32_t, uint32_t *);
    FT_STATUS (*Purge)(FT_HANDLE, uint32_t);
    FT_STATUS (*GetQueueStatus)(FT_HANDLE, uint32_t *);
    FT_STATUS (*GetStatus)(FT_HANDLE, uint32_t *, uint32_t *, uint32_t *);
    FT_STATUS (*GetModemStatus)(FT_HANDLE, uint32_t *);
    FT_STATUS (*SetDtr)(FT_HANDLE);
    FT_STATUS (*ClrDtr)(FT_HANDLE);
    FT_STATUS (*SetRts)(FT_HANDLE);
    FT_STATUS (*ClrRts)(FT_HANDLE);
    // The mask selects which conditions signal the given event handle.
    FT_STATUS (*SetEventNotification)(FT_HANDLE, uint32_t, FT_EVENT);
    // The three event calls do not report an FT_STATUS: creation returns the handle itself, and
    // waiting returns a plain number.
    FT_EVENT (*EventCreate)();
    uint32_t (*EventWait)(FT_EVENT, uint32_t);
    void (*EventClose)(FT_EVENT);
};

// Returns a reference to a function-local static, so it stays valid for the rest of the program.
const FtFunctionTable &ftSystemFunctions();
