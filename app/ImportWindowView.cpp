#include "ImportWindowView.h"

#include "ImportProgressWindow.h"
#include "ImportWindow.h"
#include "LanguageEngine.h"

#include <QCoreApplication>
#include <QLabel>

ImportWindowView::ImportWindowView(ImportWindow &window, const Widgets &widgets, LanguageEngine &language)
    : window_(window)
    , widgets_(widgets)
    , language_(language) {}

void ImportWindowView::setLabelVisible(ProgressLabel label, bool visible) {
    widgets_.progress->setLabelVisible(label, visible);
}

void ImportWindowView::processEvents() {
    QCoreApplication::processEvents();
}

void ImportWindowView::showProgressWindow() {
    // The window opens as an import starts.
    summary_ = ImportSummary{};
    summary_.started = QDateTime::currentDateTime();
    running_.start();
    identified_ = false;
    completed_ = false;
    counts_.reset();
    widgets_.progress->showCentredOver(widgets_.owner);
}

void ImportWindowView::hideProgressWindow() {
    widgets_.progress->hide();
}

void ImportWindowView::setProgress(int position) {
    widgets_.progress->setProgress(position);
}

void ImportWindowView::setBusyCursor(bool busy) {
    if (!busy)
        busyCursor_.reset();
    else if (!busyCursor_)
        busyCursor_.emplace();
}

void ImportWindowView::setDeviceIdentified(bool identified) {
    window_.setDeviceIdentified(identified);
}

void ImportWindowView::showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) {
    window_.setDeviceFirmware(firmware);
    summary_.serialNumber = serialNumber;
    summary_.firmware = firmware;
    identified_ = true;
    widgets_.firmware->setText(QString::fromLatin1(firmware));
    widgets_.serialNumber->setText(QString::fromLatin1(serialNumber));
    widgets_.deviceName->setText(language_.lexicon(2));
}

void ImportWindowView::setDeviceKind(int kind) {
    summary_.kind = kind;
    window_.showDeviceKind(kind);
}

void ImportWindowView::finishImport(int kind) {
    completed_ = true;
    window_.showImportedObjects(kind);
}

void ImportWindowView::showConnectionProblem(const ConnectionDiagnosis &diagnosis) {
    window_.showConnectionProblem(diagnosis);
}

std::optional<ImportSummary> ImportWindowView::endImport(ImportSummary::Outcome outcome,
                                                         const ImportTally::Counts &stored) {
    if (!identified_)
        return std::nullopt;
    identified_ = false;
    summary_.durationMs = running_.elapsed();
    summary_.objectsNew = stored.objectsNew;
    summary_.objectsKnown = stored.objectsKnown;
    summary_.resultsNew = stored.resultsNew;
    summary_.resultsKnown = stored.resultsKnown;
    if (counts_) {
        summary_.objectsRead = counts_->objectsRead;
        summary_.resultsRead = counts_->resultsRead;
        summary_.skippedImpossible = counts_->resultsImpossible;
        summary_.emptyReplies = counts_->objectsWithoutResults;
    } else {
        // Ended by an error before the import could count: what reached the store.
        summary_.objectsRead = stored.objectsNew + stored.objectsKnown;
        summary_.resultsRead = stored.resultsNew + stored.resultsKnown;
    }
    if (counts_ && counts_->stoppedByClose)
        summary_.outcome = ImportSummary::Outcome::Stopped;
    else if (counts_ && counts_->connectionLost)
        summary_.outcome = ImportSummary::Outcome::ConnectionLost;
    else if (completed_)
        summary_.outcome = ImportSummary::Outcome::Complete;
    else
        summary_.outcome = outcome;
    return summary_;
}

bool ImportWindowView::kindIsShown(int kind) const {
    return window_.listsShowKind(kind);
}

void ImportWindowView::reportCounts(const ImportCounts &counts) {
    counts_ = counts;
    widgets_.progress->setLabelText(
        ProgressLabel::LabLost, language_
                                    .text("TProgresForm", "connectionLost",
                                          "Connection to the device lost. Animals downloaded completely: %1")
                                    .arg(counts.objectsComplete));
    widgets_.progress->setLabelText(ProgressLabel::LabSkipped,
                                    language_
                                        .text("TProgresForm", "recordsSkipped",
                                              "Impossible records skipped: %1. Animals without results: %2")
                                        .arg(counts.resultsImpossible)
                                        .arg(counts.objectsWithoutResults));
}
