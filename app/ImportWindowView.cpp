#include "ImportWindowView.h"

#include "ImportWindow.h"
#include "LanguageEngine.h"
#include "UnProgres.h"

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
    summary_.outcome = completed_ ? ImportSummary::Outcome::Complete : outcome;
    summary_.objectsNew = stored.objectsNew;
    summary_.objectsKnown = stored.objectsKnown;
    summary_.objectsRead = stored.objectsNew + stored.objectsKnown;
    summary_.resultsNew = stored.resultsNew;
    summary_.resultsKnown = stored.resultsKnown;
    summary_.resultsRead = stored.resultsNew + stored.resultsKnown;
    return summary_;
}
