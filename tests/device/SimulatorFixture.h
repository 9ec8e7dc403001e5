#pragma once

#include "KxSimulator.h"

#include <QTest>
#include <memory>

// Starts an in-process simulated device (registered as a virtual bridge) for one test.
inline std::unique_ptr<KxSimulator> startSimulator(SimOptions options = {})
{
    if (options.serial.isEmpty())
        options.serial = "PP4711";
    if (options.data.objects.isEmpty())
        options.data = SimData::generate(2, 3, 7);
    auto simulator = std::make_unique<KxSimulator>(options);
    QString error;
    if (!simulator->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    return simulator;
}
