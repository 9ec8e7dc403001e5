// diagnose_probe TTY: offers TTY as a virtual bridge of its own and prints what the connection
// diagnosis finds, as "<problem> <port> user=<user> group=<group>". The device tests run it as
// another user, to see the system as that user sees it.
#include "ConnectionDiagnostics.h"
#include "LinuxSystemProbe.h"
#include "VirtualBridgeDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (VirtualBridgeDirectory::registerBridge("PP0001", "probe", QString::fromLocal8Bit(argv[1])).isEmpty())
        return 3;
    const LinuxSystemProbe system;
    const ConnectionDiagnosis d = ConnectionDiagnostics(system).diagnose({});
    static const char *const names[] = {"NoUsbDevice", "DriverNotLoaded", "NoPermission", "PortBusy",
                                        "NoAnswer"};
    std::printf("%s %s user=%s group=%s\n", names[int(d.problem)], qPrintable(d.port), qPrintable(d.userName),
                qPrintable(d.portGroup));
    return 0;
}
