#pragma once

#include "DatabaseTarget.h"
#include "ServerLogin.h"

#include <QString>
#include <memory>
#include <optional>

class SpreadsheetProbe;

// Where the main window finds its files; the defaults are the program's folder and the user's
// settings file, tests point them elsewhere.
struct MainWindowPlaces {
    QString programPath;                            // folder of the program's files, ending in a separator
    QString settingsFile;                           // KorvaKX.cfp
    std::shared_ptr<SpreadsheetProbe> spreadsheets; // presence of the spreadsheet programs
    QString databaseFile = {};                      // KRVbase.fb in programPath unless given
    QString databaseSchema = {};                    // makes databaseFile at start-up when absent, if given
    QString driverSetup = {}; // the adapter's driver set-up; in programPath unless given
    // The command line's choice, which wins over the settings file: a server database, or the
    // embedded file (no host) when --database names one.
    std::optional<DatabaseTarget> commandLineDatabase{};
    ServerLogin::AskPassword askPassword{}; // the password question; a dialog when empty

    // The defaults filled in: the program's folder, the user's settings file, the database and the
    // driver set-up beside the program and the desktop's spreadsheet programs.
    void completeWithDefaults();
};
