#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What one import brought in and how it ended: a row of table IMPORTY.
struct ImportSummary {
    // How the import ended (column STAN; the numbers are stored, keep them).
    enum class Outcome {
        Complete = 0,       // every object and its results were read
        ListUnusable = 1,   // the object list reply was empty or had no end mark
        ConnectionLost = 2, // the device stopped answering partway
        Stopped = 3,        // the user stopped it
        Failed = 4,         // an error (of the database) ended it
    };

    int id = 0; // IDIMP, given when stored
    QDateTime started;
    qint64 durationMs = 0;
    QByteArray serialNumber;
    QByteArray firmware;
    int kind = 0;
    Outcome outcome = Outcome::Complete;
    int objectsRead = 0;
    int objectsNew = 0;
    int objectsKnown = 0;
    int resultsRead = 0;
    int resultsNew = 0;
    int resultsKnown = 0;
    int skippedImpossible = 0;
    int emptyReplies = 0; // objects whose results reply was empty
    QString computer;     // the computer that ran the import; this one's name when stored empty
};
