#include "DeviceTestMain.h"

#include "FTDIthread.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

std::vector<DeviceTestFactory> &deviceTests()
{
    static std::vector<DeviceTestFactory> tests;
    return tests;
}

int main(int argc, char *argv[])
{
    // Virtual bridges of this run live in a folder of their own, so simulators that other
    // programs on this machine offer stay out of the listings.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    ftdiEventDeliveryCreate();
    int failures = 0;
    for (const DeviceTestFactory &factory : deviceTests()) {
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    ftdiEventDeliveryDestroy();
    return failures;
}
