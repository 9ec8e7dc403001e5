#include "CommandLine.h"
#include "FTDIthread.h"
#include "KxApplication.h"
#include "MainUniKX.h"
#include "ProcessTimeZone.h"
#include "ProgramFont.h"
#include "ProgramInfo.h"
#include "ProgramPlaces.h"
#include "TerminationSignals.h"

#include <QStandardPaths>
#include <cstdio>

namespace {

QStringList argumentList(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int print(FILE *stream, const QString &text, int exitCode) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return exitCode;
}

} // namespace

int main(int argc, char **argv) {
    ProcessTimeZone::readZoneFileOnce();
    QCoreApplication::setApplicationName("KX_Data");
    QCoreApplication::setApplicationVersion(KX_VERSION);
    QCoreApplication::setOrganizationName("KORVAT");

    // --help and --version answer before the application object, which needs a display.
    CommandLine commandLine;
    switch (commandLine.parse(argumentList(argc, argv))) {
    case CommandLine::Request::Help:
        return print(stdout, commandLine.helpText(), 0);
    case CommandLine::Request::Version:
        return print(stdout, commandLine.versionText(), 0);
    default:
        break;
    }

    KxApplication app(argc, argv);
    // Wayland desktops find the window's icon through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KX_APP_ID));
    if (commandLine.parse(app.arguments()) == CommandLine::Request::Error)
        return print(stderr, commandLine.errorText(), 2);
    ProgramFont::install();
    // From here on SIGTERM and SIGINT close the program through its window, also when they
    // arrive while the start-up still runs.
    TerminationSignals::quitApplicationOnSignal();

    const ProgramPlaces found =
        ProgramPlaces::find(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    MainWindowPlaces places;
    places.programPath = found.programPath;
    places.databaseFile = found.databaseFile;
    places.databaseSchema = found.databaseSchema;
    if (!commandLine.databaseFile().isEmpty()) {
        // A database named on the command line must exist: it is opened, never made.
        places.databaseFile = commandLine.databaseFile();
        places.databaseSchema.clear();
        places.commandLineDatabase = DatabaseTarget{}; // the file, whatever the settings name
    }
    if (const std::optional<DatabaseTarget> server = commandLine.server())
        places.commandLineDatabase = server;

    ftdiEventDeliveryCreate();
    int exitCode = 0;
    {
        TMainUniKXForm mainForm(places);
        mainForm.show();
        exitCode = app.exec();
    }
    ftdiEventDeliveryDestroy();
    return exitCode;
}
