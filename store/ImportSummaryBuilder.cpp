/*
 * Gathers what one import reports and turns it into one ImportSummary in finish(), merging in the
 * store's counts of new and known rows. start() must come first: it clears the summary, both flags
 * and the received counts, and starts the duration timer.
 */
#include "ImportSummaryBuilder.h"

void ImportSummaryBuilder::start(const QDateTime &started) {
    summary_ = ImportSummary{};
    summary_.started = started;
    running_.start();
    identified_ = false;
    completed_ = false;
    received_.reset();
}

void ImportSummaryBuilder::deviceIdentified(const QByteArray &serialNumber, const QByteArray &firmware) {
    summary_.serialNumber = serialNumber;
    summary_.firmware = firmware;
    identified_ = true;
}

void ImportSummaryBuilder::kindReported(int kind) {
    summary_.kind = kind;
}

void ImportSummaryBuilder::completed() {
    completed_ = true;
}

void ImportSummaryBuilder::received(const Received &counts) {
    received_ = counts;
}

std::optional<ImportSummary> ImportSummaryBuilder::finish(ImportSummary::Outcome outcome,
                                                          const ImportTally::Counts &stored) {
    // There is no summary when the device never identified itself. Clearing the flag makes a
    // second finish() return nothing as well.
    if (!identified_)
        return std::nullopt;
    identified_ = false;
    summary_.durationMs = running_.isValid() ? running_.elapsed() : 0;
    summary_.objectsNew = stored.objectsNew;
    summary_.objectsKnown = stored.objectsKnown;
    summary_.resultsNew = stored.resultsNew;
    summary_.resultsKnown = stored.resultsKnown;
    if (received_) {
        summary_.objectsRead = received_->objectsRead;
        summary_.resultsRead = received_->resultsRead;
        summary_.skippedImpossible = received_->skippedImpossible;
        summary_.emptyReplies = received_->emptyReplies;
    } else {
        // The store's own counts stand in for the reads, so 3 new and 5 known objects give 8
        // objects read.
        summary_.objectsRead = stored.objectsNew + stored.objectsKnown;
        summary_.resultsRead = stored.resultsNew + stored.resultsKnown;
    }
    // The order sets precedence: stopped by close beats a lost line, a lost line beats completion,
    // and the caller's `outcome` applies only when none of them holds.
    if (received_ && received_->stoppedByClose)
        summary_.outcome = ImportSummary::Outcome::Stopped;
    else if (received_ && received_->connectionLost)
        summary_.outcome = ImportSummary::Outcome::ConnectionLost;
    else if (completed_)
        summary_.outcome = ImportSummary::Outcome::Complete;
    else
        summary_.outcome = outcome;
    return summary_;
}
