#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class tftdichip;

// Line and bridge settings in the order the wrapper's callers name them. The wrapper maps
// each ordinal onto the code the bridge library expects.
enum fBaudRate : int {
    fBaud300,
    fBaud600,
    fBaud1200,
    fBaud2400,
    fBaud4800,
    fBaud9600,
    fBaud14400,
    fBaud19200,
    fBaud38400,
    fBaud57600,
    fBaud115200,
    fBaud230400,
    fBaud460800,
    fBaud921600
};
enum fWordLength : int { fBits8, fBits7 };
enum fStopBits : int { fStopBits1, fStopBits2 };
enum fParity : int { fParityNone, fParityOdd, fParityEven, fParityMark, fParitySpace };
enum fFlowControl : int { fFlowNone, fFlowRTSCTS, fFlowDTRDSR, fFlowXONXOFF };
enum fQueue : int { fSendQueue, fReceiveQueue, fAll };
enum fDevice : int { fDevice232BM, fDevice232AM, fDevice100AX, fDeviceUnknown, fDevice2232C, fDevice232R };
enum fEvent : int { fEventRXChar, fEventModemStatus, fEventAny, fEventTimedOut, fEventError };

// One entry of the bridge list exactly as the library writes it: 100 bytes, little-endian.
#pragma pack(push, 1)
struct ftdiDeviceNode {
    uint32_t flags;
    uint32_t deviceType;
    uint32_t id; // vendor id in the high half, product id in the low half
    uint32_t locid;
    char serialNumber[16]; // zero-terminated
    char description[64];  // zero-terminated
    uint32_t ftHandle;
};
#pragma pack(pop)
static_assert(sizeof(ftdiDeviceNode) == 100, "a bridge list node is 100 bytes");
static_assert(offsetof(ftdiDeviceNode, serialNumber) == 16, "serial number at byte 16");
static_assert(offsetof(ftdiDeviceNode, description) == 32, "description at byte 32");
static_assert(offsetof(ftdiDeviceNode, ftHandle) == 96, "handle at byte 96");

using ftdiDeviceList = ftdiDeviceNode[];
using pftdiDeviceList = ftdiDeviceNode *;

using tftdievent_onReceiveData = std::function<void(tftdichip *ftdichip, int32_t datalength)>;
using tftdievent_onSendQueueEmpty = std::function<void(tftdichip *ftdichip)>;
using tftdievent_onError = std::function<void(tftdichip *ftdichip)>;
