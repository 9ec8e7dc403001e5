/*
 * Points FIREBIRD_LOCK at the user's own runtime folder unless it is already set. If that folder
 * is unusable, it returns the reason and leaves the variable unset.
 */
#include "EngineLockFolder.h"

#include "UserRuntimeFolder.h"

#include <QFile>

QString EngineLockFolder::prepare() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return {};
    const UserRuntimeFolder folder;
    if (!folder.isValid())
        return QStringLiteral("The database engine needs a folder of your own for its lock files, and "
                              "none could be made: %1.")
            .arg(folder.problem());
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder.path()));
    return {};
}
