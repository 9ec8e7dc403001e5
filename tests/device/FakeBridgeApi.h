#pragma once

#include "FtFunctionTable.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

// A bridge API stand-in for exact-argument checks: every call is recorded as text such as
// "SetBaudRate(7,921600)" and returns the status configured for its name (FT_OK by default).
struct FakeBridgeApi {
    QStringList calls;
    QMap<QString, FT_STATUS> status;
    QList<ftdiDeviceNode> nodes;
    uint32_t chipType = 5;
    uint32_t id = 0x04036001;
    QByteArray serial = "PP12345";
    QByteArray description = "KX";
    uint32_t modemStatus = 0;
    uint32_t receiveCount = 0;
    uint32_t sendCount = 0;
    uint32_t eventWord = 0;
    // When set, the receive count comes from here (for exchanges in virtual time).
    std::function<uint32_t()> receiveCountSource;
    FT_HANDLE nextHandle = 42;
    int eventsOpen = 0;

    static FakeBridgeApi &instance();
    static const FtFunctionTable &table();
    void reset() { instance() = FakeBridgeApi(); }
    QStringList callsNamed(const QString &name) const;
};

ftdiDeviceNode makeNode(const QByteArray &serial, uint32_t type = 5, uint32_t id = 0x04036001);
