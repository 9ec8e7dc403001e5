#pragma once

#include <QString>

// What one import read from the device and how it ended, counted by DeviceImport and handed to
// the view once, when the download is over.
struct ImportCounts {
    int objectsRead = 0;           // object records taken from the device's list
    int objectsComplete = 0;       // objects whose results reply arrived whole
    int resultsRead = 0;           // result records received
    int resultsImpossible = 0;     // records dropped because their date or time cannot exist
    int objectsWithoutResults = 0; // objects whose results reply was empty
    int resultsRefused = 0;        // results the store refused, each logged with its reason
    QString firstRefusal;          // the store's reason for the first of them
    bool stoppedByClose = false;   // the program was closed during the import
    bool connectionLost = false;   // the bridge went away during the import
};
