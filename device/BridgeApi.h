#pragma once

// The bridge API: a small C interface in the shape the wrapper expects, served by Linux ttys
// (FTDI adapters of the kernel driver, and registered virtual bridges). Every call returns a
// status, 0 meaning success. Handles are small numbers handed out by FT_OpenEx.

#include "BridgeStatus.h"
#include "FTDItypes.h"

#include <cstdint>

using FT_HANDLE = uint32_t;
using FT_EVENT = void *;

enum : uint32_t {
    FT_OPEN_BY_SERIAL_NUMBER = 1,
    FT_OPEN_BY_DESCRIPTION = 2,
};

extern "C" {
FT_STATUS FT_CreateDeviceInfoList(uint32_t *deviceCount);
// Fills at most *deviceCount nodes from the list taken by the last FT_CreateDeviceInfoList and
// stores the number filled in *deviceCount.
FT_STATUS FT_GetDeviceInfoList(ftdiDeviceNode *list, uint32_t *deviceCount);
FT_STATUS FT_OpenEx(const char *arg, uint32_t flags, FT_HANDLE *handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, uint32_t *deviceType, uint32_t *id, char *serialNumber17,
                           char *description65, void *reserved);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_CyclePort(FT_HANDLE handle);

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t bitsPerSecond);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t wordLength, uint8_t stopBits, uint8_t parity);
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flowControl, uint8_t xonChar, uint8_t xoffChar);
// Milliseconds; 0 means the call returns at once with what can be done without waiting.
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t readTimeout, uint32_t writeTimeout);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t millisecs);
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, uint32_t inTransferSize, uint32_t outTransferSize);

// Returns success with *bytesRead < bytesToRead when the read timeout runs out.
FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t bytesToRead, uint32_t *bytesRead);
FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten);
// Mask 1 empties the receive queue (bytes arrived, not yet read), mask 2 the send queue.
FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask);
// After the line hung up it fails with FT_IO_ERROR, and *receiveCount still tells the bytes
// received before, which FT_Read hands out.
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, uint32_t *receiveCount);
// Event word: 0x1 characters waiting, 0x2 a modem line changed since the previous call.
FT_STATUS FT_GetStatus(FT_HANDLE handle, uint32_t *receiveCount, uint32_t *sendCount, uint32_t *eventWord);

// Modem status word: 0x10 CTS, 0x20 DSR, 0x40 RI, 0x80 DCD.
FT_STATUS FT_GetModemStatus(FT_HANDLE handle, uint32_t *modemStatus);
FT_STATUS FT_SetDtr(FT_HANDLE handle);
FT_STATUS FT_ClrDtr(FT_HANDLE handle);
FT_STATUS FT_SetRts(FT_HANDLE handle);
FT_STATUS FT_ClrRts(FT_HANDLE handle);

// Mask 1 received characters, 2 modem-line changes; the event comes from FT_EventCreate.
FT_STATUS FT_SetEventNotification(FT_HANDLE handle, uint32_t mask, FT_EVENT event);

// The event object: auto-reset, created unsignalled. FT_EventWait returns 0 when signalled,
// 1 when the time ran out.
FT_EVENT FT_EventCreate();
uint32_t FT_EventWait(FT_EVENT event, uint32_t timeoutMs);
void FT_EventClose(FT_EVENT event);
}
