/*
 * Lists the bridges the program can reach by filtering Qt's serial port list to the FTDI vendor id
 * and turning each match into a BridgeInfo. The virtual bridge directory's entries are appended
 * after them. Identity comes from Qt's port info. Chip type and bus location come from sysfs
 * attributes of the USB device that owns the tty. When that sysfs lookup fails, the entry keeps
 * its defaults: type 3 and locid 0.
 */
#include "BridgeEnumerator.h"

#include "VirtualBridgeDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace {

constexpr quint16 ftdiVendor = 0x0403;

QByteArray readAttribute(const QString &dir, const char *name) {
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 64 bytes; a missing or unreadable attribute gives an empty array, which
    // becomes 0 after toUInt or type 3 after chipTypeFromRelease.
    return file.read(64).trimmed();
}

// The USB device directory of a tty: the parent of the interface its "device" link points to.
QString usbDeviceDirectory(const QString &ttyName) {
    const QString link = QStringLiteral("/sys/class/tty/%1/device").arg(ttyName);
    // canonicalFilePath resolves the symlink and is empty when it cannot be resolved, e.g. for a
    // tty that has gone.
    const QString interfaceDir = QFileInfo(link).canonicalFilePath();
    if (interfaceDir.isEmpty())
        return {};
    return QFileInfo(interfaceDir).dir().absolutePath();
}

// Chip generation from the device release number the chip reports.
uint32_t chipTypeFromRelease(const QByteArray &bcdDevice) {
    bool ok = false;
    const uint release = bcdDevice.toUInt(&ok, 16);
    if (!ok)
        return 3;
    // Only the high byte selects the generation: "0600" parses to 0x600 and masks to 0x0600,
    // giving 5; a non-hex string also gives 3.
    switch (release & 0xFF00) {
    case 0x0200:
        return 1; // 232AM
    case 0x0400:
        return 0; // 232BM
    case 0x0500:
        return 4; // 2232C
    case 0x0600:
        return 5; // 232R
    default:
        return 3;
    }
}

BridgeInfo fromPort(const QSerialPortInfo &port) {
    BridgeInfo info;
    info.serial = port.serialNumber().toLatin1();
    info.description = port.description().toLatin1();
    info.ttyPath = port.systemLocation();
    // For vendor 0x0403 and product 0x6001 this gives 0x04036001.
    info.id = (uint32_t(port.vendorIdentifier()) << 16) | port.productIdentifier();
    const QString usbDir = usbDeviceDirectory(port.portName());
    if (!usbDir.isEmpty()) {
        info.deviceType = chipTypeFromRelease(readAttribute(usbDir, "bcdDevice"));
        // busnum 1 and devnum 5 give locid 0x00010005.
        info.locid =
            (readAttribute(usbDir, "busnum").toUInt() << 16) | readAttribute(usbDir, "devnum").toUInt();
    }
    return info;
}

} // namespace

QList<BridgeInfo> BridgeEnumerator::attachedBridges() {
    QList<BridgeInfo> bridges;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        // Ports without a USB vendor id, such as built-in serial ports, are never listed.
        if (port.hasVendorIdentifier() && port.vendorIdentifier() == ftdiVendor)
            bridges.append(fromPort(port));
    }
    bridges.append(VirtualBridgeDirectory::entries());
    return bridges;
}
