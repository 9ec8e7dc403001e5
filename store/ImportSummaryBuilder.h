#pragma once

#include "ImportSummary.h"
#include "ImportTally.h"

#include <QElapsedTimer>
#include <optional>

// What one import reports while it runs, made into its summary when it ends: the device, when it
// started and how long it took, what came in (as the import counted it, and from the store's
// tally how much of it was new) and how it ended.
class ImportSummaryBuilder {
public:
    // What the import counted of what the device sent.
    struct Received {
        int objectsRead = 0;
        int resultsRead = 0;
        int skippedImpossible = 0;
        int emptyReplies = 0;
        bool stoppedByClose = false;
        bool connectionLost = false;
    };

    // Forgets the previous import.
    void start(const QDateTime &started);
    void deviceIdentified(const QByteArray &serialNumber, const QByteArray &firmware);
    void kindReported(int kind);
    // Every object and its results were read.
    void completed();
    void received(const Received &counts);

    // The summary, when the device identified itself in this import; once only. `outcome` is how
    // the import ended when it neither completed nor was stopped nor lost the line. Without the
    // import's own counts (an error ended it before it counted), what reached the store was read.
    std::optional<ImportSummary> finish(ImportSummary::Outcome outcome, const ImportTally::Counts &stored);

private:
    ImportSummary summary_;
    QElapsedTimer running_;
    bool identified_ = false;
    bool completed_ = false;
    std::optional<Received> received_;
};
