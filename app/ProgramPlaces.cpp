/*
 * Works out where the program's files and database are from the executable's folder. A folder
 * holding Puste.jpg, or one whose installed tree lacks it, keeps everything beside the executable.
 * Otherwise the installed layout is used, with the database under the user's data folder, made
 * from schema.sql.
 */
#include "ProgramPlaces.h"

#include "DeviceDiscovery.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The placeholder picture is read at every start, so a folder holding it holds the program's files.
bool holdsProgramFiles(const QString &folder) {
    return QFileInfo::exists(folder + QStringLiteral("/Puste.jpg"));
}

QString withSeparator(const QString &folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

ProgramPlaces ProgramPlaces::find(const QString &executableFolder, const QString &userDataFolder) {
    ProgramPlaces places;
    const QString installedFiles =
        QDir::cleanPath(executableFolder + '/' + QStringLiteral(KX_INSTALLED_FILES_FROM_BIN));
    // The executable's own folder wins even when an installed tree also exists; for example, a
    // build folder holding Puste.jpg never uses the installed files.
    if (holdsProgramFiles(executableFolder) || !holdsProgramFiles(installedFiles)) {
        places.programPath = withSeparator(QDir::cleanPath(executableFolder));
        places.databaseFile = places.programPath + QStringLiteral("KRVbase.fb");
        places.driverSetup = places.programPath + QLatin1String(DeviceDiscovery::installerFileName);
        return places;
    }
    places.installed = true;
    places.programPath = withSeparator(installedFiles);
    places.databaseFile = QDir::cleanPath(userDataFolder + QStringLiteral("/kx-data/KRVbase.fb"));
    places.databaseSchema = places.programPath + QStringLiteral("schema.sql");
    places.driverSetup =
        QDir::cleanPath(executableFolder + '/' + QStringLiteral(KX_INSTALLED_HELPERS_FROM_BIN) + '/' +
                        QLatin1String(DeviceDiscovery::installerFileName));
    return places;
}
