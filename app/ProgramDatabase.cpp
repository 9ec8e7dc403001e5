/*
 * Chooses between a server database and the embedded file and opens it. A command-line server
 * wins; otherwise the settings file's target is used, with its user replaced by the environment's
 * user when there is one.
 */
#include "ProgramDatabase.h"

#include "Database.h"
#include "DatabaseFromSchema.h"
#include "DatabaseSettings.h"

DatabaseTarget ProgramDatabase::target() const {
    if (server)
        return *server;
    DatabaseTarget chosen = DatabaseSettings::load(settingsFile).target;
    chosen.user = ServerLogin::environmentUser().value_or(chosen.user);
    return chosen;
}

void ProgramDatabase::open(Database &database) const {
    const DatabaseTarget chosen = target();
    if (chosen.isServer()) {
        const bool remember = DatabaseSettings::load(settingsFile).rememberPassword;
        ServerLogin login(PasswordStore(PasswordStore::besideSettings(settingsFile)), askPassword);
        const bool remembered = login.open(database, chosen, remember);
        // When the login ends with a remember choice that differs from the stored one, the
        // settings file records the new choice, but only when the server did not come from the
        // command line.
        if (remembered != remember && !server) {
            DatabaseSettings settings = DatabaseSettings::load(settingsFile);
            settings.rememberPassword = remembered;
            settings.save(settingsFile);
        }
    } else {
        if (!databaseSchema.isEmpty())
            DatabaseFromSchema::createIfAbsent(databaseSchema, databaseFile);
        database.open(databaseFile);
    }
}
