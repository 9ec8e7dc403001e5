/*
 * Fills each place that is still empty with its default and leaves places already set alone;
 * programPath is settled first because the database and driver set-up defaults are built from it.
 */
#include "MainWindowPlaces.h"

#include "DeviceDiscovery.h"
#include "StoredLayout.h"
#include "XdgSpreadsheetProbe.h"

#include <QCoreApplication>
#include <QDir>

void MainWindowPlaces::completeWithDefaults() {
    if (programPath.isEmpty())
        programPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/");
    // Gives a given path without a trailing '/' one too, since the later concatenations rely on
    // it.
    if (!programPath.endsWith('/'))
        programPath += '/';
    if (settingsFile.isEmpty())
        settingsFile = StoredLayout::defaultFile();
    if (databaseFile.isEmpty())
        databaseFile = programPath + "KRVbase.fb";
    if (driverSetup.isEmpty())
        driverSetup = programPath + DeviceDiscovery::installerFileName;
    if (!spreadsheets)
        spreadsheets = std::make_shared<XdgSpreadsheetProbe>();
}
