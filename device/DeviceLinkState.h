#pragma once

#include <QByteArray>
#include <array>

// The main window's fields that the device search and the import share.
struct DeviceLinkState {
    static constexpr int slotCount = 100;
    // Serial numbers of the KX bridges found by the last search, slots 1 to 100 (0 is unused).
    // Slots above the last count keep whatever an earlier search left there.
    std::array<QByteArray, slotCount + 1> ListaPPDev;
    // Serial number of the bridge last examined by the search, then of the bridge opened.
    QByteArray USBPortSerial;
    // False while the driver installer runs.
    bool FlagaStop = false;
};
