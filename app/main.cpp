#include "CommandLine.h"
#include "EngineLockFolder.h"
#include "FTDIthread.h"
#include "KxApplication.h"
#include "MainUniKX.h"
#include "ProcessTimeZone.h"
#include "ProgramDatabase.h"
#include "ProgramFont.h"
#include "ProgramInfo.h"
#include "ProgramPlaces.h"
#include "SingleInstance.h"
#include "StoredLayout.h"
#include "TerminationSignals.h"
#include "UserRuntimeFolder.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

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

// What names the database this start works on: the server's connection, else the file.
QString databaseIdentity(const MainWindowPlaces &places) {
    const DatabaseTarget target =
        ProgramDatabase{places.databaseFile, {}, StoredLayout::defaultFile(), places.commandLineDatabase, {}}
            .target();
    if (target.isServer())
        return QStringLiteral("server:") + target.connectionString();
    const QFileInfo file(places.databaseFile);
    const QString canonical = file.canonicalFilePath();
    return QStringLiteral("file:") + (canonical.isEmpty() ? file.absoluteFilePath() : canonical);
}

void bringToFront(QWidget &window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    // A question the window is waiting for stays in front of it.
    if (QWidget *dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

} // namespace

int main(int argc, char **argv) {
    ProcessTimeZone::readZoneFileOnce();
    QCoreApplication::setApplicationName("KX_Data");
    QCoreApplication::setApplicationVersion(KX_VERSION);
    QCoreApplication::setOrganizationName("KORVAT");

    // The command line is answered before the application object, which needs a display.
    CommandLine commandLine;
    switch (commandLine.parse(argumentList(argc, argv))) {
    case CommandLine::Request::Help:
        return print(stdout, commandLine.helpText(), 0);
    case CommandLine::Request::Version:
        return print(stdout, commandLine.versionText(), 0);
    case CommandLine::Request::Error:
        return print(stderr, commandLine.errorText(), 2);
    case CommandLine::Request::Run:
        break;
    }

    // Before anything can load the database engine.
    const QString lockProblem = EngineLockFolder::prepare();

    KxApplication app(argc, argv);
    // Wayland desktops find the window's icon through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KX_APP_ID));
    if (!lockProblem.isEmpty()) {
        KxApplication::showError(lockProblem);
        return 1;
    }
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
    places.driverSetup = found.driverSetup;
    if (!commandLine.databaseFile().isEmpty()) {
        // A database named on the command line must exist: it is opened, never made.
        places.databaseFile = commandLine.databaseFile();
        places.databaseSchema.clear();
        places.commandLineDatabase = DatabaseTarget{}; // the file, whatever the settings name
    }
    if (const std::optional<DatabaseTarget> server = commandLine.server())
        places.commandLineDatabase = server;

    // A second start on the same database brings the running window to the front instead.
    const UserRuntimeFolder runtimeFolder;
    std::unique_ptr<SingleInstance> instance;
    if (runtimeFolder.isValid()) {
        instance = std::make_unique<SingleInstance>(runtimeFolder.path(), databaseIdentity(places));
        switch (instance->claim()) {
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::NoAnswer:
            KxApplication::showError(
                QObject::tr("KX_Data is already running on this database but does not "
                            "answer. Wait for it or close it, then start the program again."));
            return 1;
        case SingleInstance::Claim::First:
            break;
        }
    }

    ftdiEventDeliveryCreate();
    int exitCode = 0;
    {
        TMainUniKXForm mainForm(places);
        if (instance)
            QObject::connect(instance.get(), &SingleInstance::raiseRequested, &mainForm,
                             [&mainForm] { bringToFront(mainForm); });
        mainForm.show();
        exitCode = app.exec();
    }
    ftdiEventDeliveryDestroy();
    return exitCode;
}
