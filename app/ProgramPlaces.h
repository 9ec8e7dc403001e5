#pragma once

#include <QString>

// Where the program's files and its database are, found from the folder of the executable.
//
// A folder that holds the program's files itself (the build folder, or any folder the program
// was copied to with its files) keeps everything beside the executable, the database included.
// An installed tree keeps the executable in bin/ and the files in share/kx-data/, found relative
// to bin/ so that the tree can be moved; its program folder is not the user's to write, so the
// database lives in the user's data folder and is made from the installed schema at the first
// start.
struct ProgramPlaces {
    QString programPath;    // folder of the language files, templates and Puste.jpg, ending in '/'
    QString databaseFile;   // KRVbase.fb
    QString databaseSchema; // schema the database is made from when absent; empty: never made
    QString driverSetup;    // the adapter's driver set-up (beside the files, or in lib/kx-data/)
    bool installed = false;

    // userDataFolder is the user's data folder ($XDG_DATA_HOME, ~/.local/share by default).
    static ProgramPlaces find(const QString &executableFolder, const QString &userDataFolder);
};
