// kxsim: a KX device on a pseudo-terminal, offered to the program as a virtual USB bridge.

#include "KxSimulator.h"
#include "ProgramInfo.h"
#include "VirtualBridgeDirectory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

// Maps each --fault name to its SimFault. main refuses any name that is not a key here.
const QMap<QString, SimFault> faults = {
    {QStringLiteral("none"), SimFault::None},
    {QStringLiteral("silent"), SimFault::Silent},
    {QStringLiteral("short-id"), SimFault::ShortIdentification},
    {QStringLiteral("wrong-id"), SimFault::WrongIdentification},
    {QStringLiteral("list-no-end"), SimFault::ListWithoutEnd},
    {QStringLiteral("list-trailing"), SimFault::ListTrailingBytes},
    {QStringLiteral("bad-records"), SimFault::BadRecords},
    {QStringLiteral("pause"), SimFault::PauseInReply},
    {QStringLiteral("disconnect"), SimFault::Disconnect},
    {QStringLiteral("disconnect-results"), SimFault::DisconnectInResults},
};

// Prints the message on stderr and gives exit code 2. main returns this directly on every
// command-line or startup error.
int fail(const QString &message) {
    std::fprintf(stderr, "kxsim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    // Block the stop signals before any thread exists, so that only sigtimedwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Threads started later inherit this mask. A Ctrl+C therefore never ends the process through
    // the default action; it stays pending until sigtimedwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kxsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KX_VERSION));
    QCommandLineParser parser;
    // %1 is filled with the directory where virtual bridge entries are registered.
    parser.setApplicationDescription(
        QStringLiteral(
            "Simulates a KX device on a pseudo-terminal and offers it to KX_Data as a virtual USB bridge\n"
            "(an entry in %1). Answers \"I\", \"L\" and \"M\"+index commands\n"
            "like the device, paced like a 115 200-baud line, until interrupted (Ctrl+C, SIGTERM);\n"
            "the entry is removed on exit.\n\n"
            "Faults (--fault): none, silent (no answer), short-id (16-byte identification),\n"
            "wrong-id (\"PP kx\"), list-no-end (object list without \"*\"), list-trailing (CR after \"*\"),\n"
            "bad-records (impossible dates/times and 0xFF garbage among the results), pause (object list\n"
            "stops for --pause-ms halfway), disconnect (the line goes away halfway through the object list;\n"
            "kxsim then exits), disconnect-results (the line goes away 192 bytes into the second\n"
            "object's results; kxsim then exits).\n\n"
            "Data file (--data), UTF-8 text, '#' comments:\n"
            "  object <index 0-255> <name>\n"
            "  result <number> <yyyy-MM-dd> <HH:mm:ss> <value -32768..32767>\n"
            "Results belong to the object above them.")
            .arg(VirtualBridgeDirectory::path()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption serial(
        QStringLiteral("serial"),
        QStringLiteral("Bridge serial, \"PP\" + digits (default: PP + six digits of the process id)."),
        QStringLiteral("serial"));
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QStringLiteral(
            "Kind character of the identification: 1 cows/horses, 2 sheep/goats, 4 pigs (default 1)."),
        QStringLiteral("char"), QStringLiteral("1"));
    const QCommandLineOption firmware(QStringLiteral("firmware"),
                                      QStringLiteral("Firmware version, 4 characters (default 1.15)."),
                                      QStringLiteral("text"), QStringLiteral("1.15"));
    const QCommandLineOption objects(QStringLiteral("objects"),
                                     QStringLiteral("Generated objects, 0-255 (default 5)."),
                                     QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption results(QStringLiteral("results"),
                                     QStringLiteral("Generated results per object (default 10)."),
                                     QStringLiteral("m"), QStringLiteral("10"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the generated data (default 1)."),
                                  QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Serve the objects and results of this file instead of generated ones."),
        QStringLiteral("file"));
    const QCommandLineOption fault(QStringLiteral("fault"),
                                   QStringLiteral("Misbehave in one way (see above; default none)."),
                                   QStringLiteral("name"), QStringLiteral("none"));
    const QCommandLineOption pauseMs(QStringLiteral("pause-ms"),
                                     QStringLiteral("Length of the pause of --fault pause (default 800)."),
                                     QStringLiteral("ms"), QStringLiteral("800"));
    const QCommandLineOption unpaced(QStringLiteral("unpaced"),
                                     QStringLiteral("Send replies as fast as the terminal takes them."));
    parser.addOptions({serial, kind, firmware, objects, results, seed, data, fault, pauseMs, unpaced});
    // process() handles --help and --version itself and exits on an unknown option, so the checks
    // below see only parsed values.
    parser.process(app);

    SimOptions options;
    // An empty serial passes the check below. Per the help text, the default is then made from the
    // process id.
    options.serial = parser.value(serial).toLatin1();
    // "PP123456" passes, while "AB123" fails, and so does any serial longer than 15 characters.
    if (!options.serial.isEmpty() && (!options.serial.startsWith("PP") || options.serial.size() > 15))
        return fail(QStringLiteral("the serial must begin with \"PP\" and have at most 15 characters"));
    // The length counts characters, so "12" is refused and the default "1" passes.
    if (parser.value(kind).size() != 1)
        return fail(QStringLiteral("--kind takes one character"));
    options.kindCharacter = parser.value(kind).toLatin1().at(0);
    // The firmware is not checked here; only the help text asks for four characters.
    options.firmware = parser.value(firmware).toLatin1();
    if (!faults.contains(parser.value(fault)))
        return fail(QStringLiteral("unknown fault \"%1\"").arg(parser.value(fault)));
    options.fault = faults.value(parser.value(fault));
    // toInt gives 0 on non-numeric text without any error.
    options.pauseMs = parser.value(pauseMs).toInt();
    options.paced = !parser.isSet(unpaced);
    // --data takes precedence: --objects, --results and --seed are then ignored.
    if (parser.isSet(data)) {
        QString error;
        if (!SimData::load(parser.value(data), &options.data, &error))
            return fail(error);
    } else {
        // Non-numeric counts become 0 here too, so "--objects abc" serves no objects at all.
        options.data = SimData::generate(parser.value(objects).toInt(), parser.value(results).toInt(),
                                         parser.value(seed).toUInt());
    }

    KxSimulator simulator(options);
    QString error;
    // A start failure is reported like a bad option: its message goes to stderr and the exit code
    // is 2.
    if (!simulator.start(&error))
        return fail(error);
    // Flushed at once because stdout is block-buffered when piped. A script waiting for the tty
    // path and the registration file would otherwise not see them until exit.
    std::printf("kxsim: device %s on %s (%lld objects), registered as %s\n", simulator.serial().constData(),
                qPrintable(simulator.ttyPath()), static_cast<long long>(options.data.objects.size()),
                qPrintable(simulator.registrationFile()));
    std::fflush(stdout);

    // 200 ms per wait, so the simulator finishing on its own, such as after a disconnect fault, is
    // noticed within that time.
    const timespec slice{0, 200 * 1000 * 1000};
    while (!simulator.finished()) {
        // sigtimedwait returns the signal number when a stop signal is pending, and -1 on timeout
        // or interruption. Only the former ends the loop early.
        if (sigtimedwait(&stopSignals, nullptr, &slice) > 0)
            break;
    }
    // Reached both on a signal and when the simulator ends on its own. Per the help text, the
    // registration entry is removed on exit.
    simulator.stop();
    return 0;
}
