/*
 * Implements the import's ImportView for the main window. Progress calls go to the progress
 * window. Identity, kind and count reports update the labels or the window, through ImportWindow,
 * and also feed the summary builder, so the summary is built from the same reports the user sees.
 * The summary is started when the progress window is shown and marked complete in finishImport.
 */
#include "ImportWindowView.h"

#include "ImportProgressWindow.h"
#include "ImportSummaryBuilder.h"
#include "ImportWindow.h"
#include "LanguageEngine.h"
#include "VisibleText.h"

#include <QCoreApplication>
#include <QLabel>

ImportWindowView::ImportWindowView(ImportWindow &window, const Widgets &widgets, LanguageEngine &language,
                                   ImportSummaryBuilder &summary)
    : window_(window)
    , widgets_(widgets)
    , language_(language)
    , summary_(summary) {}

void ImportWindowView::setLabelVisible(ProgressLabel label, bool visible) {
    widgets_.progress->setLabelVisible(label, visible);
}

void ImportWindowView::processEvents() {
    // Handles the application's pending events, so the windows repaint and respond while the
    // caller keeps working.
    QCoreApplication::processEvents();
}

void ImportWindowView::showProgressWindow() {
    // The window opens as an import starts.
    summary_.start(QDateTime::currentDateTime());
    widgets_.progress->showCentredOver(widgets_.owner);
}

void ImportWindowView::hideProgressWindow() {
    widgets_.progress->hide();
}

void ImportWindowView::setProgress(int position) {
    widgets_.progress->setProgress(position);
}

void ImportWindowView::setBusyCursor(bool busy) {
    // The busy pointer lives in an optional: emplacing it makes one, resetting destroys it. A
    // second true keeps the existing one, so the calls need not be paired.
    if (!busy)
        busyCursor_.reset();
    else if (!busyCursor_)
        busyCursor_.emplace();
}

void ImportWindowView::setDeviceIdentified(bool identified) {
    window_.setDeviceIdentified(identified);
}

void ImportWindowView::showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) {
    // Firmware reaches the window and the summary as raw bytes; the labels get the text passed
    // through VisibleText::of.
    window_.setDeviceFirmware(firmware);
    summary_.deviceIdentified(serialNumber, firmware);
    widgets_.firmware->setText(VisibleText::of(QString::fromLatin1(firmware)));
    widgets_.serialNumber->setText(VisibleText::of(QString::fromLatin1(serialNumber)));
    widgets_.deviceName->setText(language_.lexicon(2));
}

void ImportWindowView::setDeviceKind(int kind) {
    // The summary records the kind before the window switches to it.
    summary_.kindReported(kind);
    window_.showDeviceKind(kind);
}

void ImportWindowView::finishImport(int kind) {
    // The summary is marked complete before the lists move to the imported kind.
    summary_.completed();
    window_.showImportedObjects(kind);
}

void ImportWindowView::showConnectionProblem(const ConnectionDiagnosis &diagnosis) {
    window_.showConnectionProblem(diagnosis);
}

bool ImportWindowView::kindIsShown(int kind) const {
    return window_.listsShowKind(kind);
}

void ImportWindowView::reportCounts(const ImportCounts &counts) {
    // The summary takes six of the counts; objectsComplete is used only in the lost-connection
    // label.
    summary_.received({counts.objectsRead, counts.resultsRead, counts.resultsImpossible,
                       counts.objectsWithoutResults, counts.stoppedByClose, counts.connectionLost});
    // Both label texts are refreshed on every report; whether they are shown is set separately
    // through setLabelVisible.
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
