#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdint>

// What the system tells about one attached bridge, before it is opened.
struct BridgeInfo {
    QByteArray serial;
    QByteArray description;
    QString ttyPath;
    uint32_t deviceType = 3; // chip-type code, 3 = unknown
    uint32_t id = 0;         // vendor id << 16 | product id
    uint32_t locid = 0;
    qint64 offeringPid = 0; // virtual bridges: the process that offers it, 0 when not known
};
