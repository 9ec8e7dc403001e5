#include "DeviceTestMain.h"

#include "FTDIthread.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

std::vector<DeviceTestFactory> &deviceTests() {
    static std::vector<DeviceTestFactory> tests;
    return tests;
}

int main(int argc, char *argv[]) {
    // Virtual bridges of this run live in a folder of their own, so simulators that other
    // programs on this machine offer stay out of the listings.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    ftdiEventDeliveryCreate();
    // "tst_device ClassName [QtTest arguments]" runs one test class only.
    QStringList arguments = app.arguments();
    QString onlyClass;
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-')) &&
        !arguments.at(1).contains(QLatin1Char('(')))
        onlyClass = arguments.at(1);
    int failures = 0;
    bool ranAny = false;
    for (const DeviceTestFactory &factory : deviceTests()) {
        std::unique_ptr<QObject> test = factory();
        const QString name = QString::fromLatin1(test->metaObject()->className());
        if (!onlyClass.isEmpty() && name != onlyClass)
            continue;
        QStringList testArguments = arguments;
        if (!onlyClass.isEmpty())
            testArguments.removeAt(1);
        failures += QTest::qExec(test.get(), testArguments);
        ranAny = true;
    }
    if (!ranAny)
        return failures + 1;
    ftdiEventDeliveryDestroy();
    return failures;
}
