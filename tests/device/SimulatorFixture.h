#pragma once

#include "KxSimulator.h"

#include <QTest>
#include <memory>

// Starts an in-process simulated device (registered as a virtual bridge) for one test.
// Without data of its own the device holds 2 objects with 3 results each.
inline std::unique_ptr<KxSimulator> startSimulator(SimOptions options = {}, bool defaultData = true) {
    if (options.serial.isEmpty())
        options.serial = "PP4711";
    if (defaultData && options.data.objects.isEmpty())
        options.data = SimData::generate(2, 3, 7);
    auto simulator = std::make_unique<KxSimulator>(options);
    QString error;
    if (!simulator->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    return simulator;
}
