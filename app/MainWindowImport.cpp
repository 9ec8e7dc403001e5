#include "MainWindowImport.h"

#include "DeviceTable.h"
#include "LanguageEngine.h"
#include "MainUniKX.h"
#include "UnProgres.h"

#include <QApplication>
#include <QLabel>

MainWindowImport::MainWindowImport(TMainUniKXForm &window, QSqlDatabase db)
    : window_(window)
    , tally_(std::move(db)) {}

MainWindowImport::~MainWindowImport() = default;

void MainWindowImport::setLabelVisible(ProgressLabel label, bool visible) {
    window_.ProgresForm->setLabelVisible(label, visible);
}

void MainWindowImport::processEvents() {
    QCoreApplication::processEvents();
}

void MainWindowImport::showProgressWindow() {
    // The window opens as an import starts.
    summary_ = ImportSummary{};
    summary_.started = QDateTime::currentDateTime();
    running_.start();
    identified_ = false;
    completed_ = false;
    tally_.start();
    window_.ProgresForm->showCentredOver(&window_);
}

void MainWindowImport::hideProgressWindow() {
    window_.ProgresForm->hide();
}

void MainWindowImport::setProgress(int position) {
    window_.ProgresForm->setProgress(position);
}

void MainWindowImport::setBusyCursor(bool busy) {
    if (!busy)
        busyCursor_.reset();
    else if (!busyCursor_)
        busyCursor_.emplace();
}

void MainWindowImport::setDeviceIdentified(bool identified) {
    window_.FlagaJest = identified;
}

void MainWindowImport::showDeviceIdentity(const QByteArray &serialNumber, const QByteArray &firmware) {
    window_.DevFirmWare = firmware;
    summary_.serialNumber = serialNumber;
    summary_.firmware = firmware;
    identified_ = true;
    window_.findChild<QLabel *>("LabFV")->setText(QString::fromLatin1(firmware));
    window_.findChild<QLabel *>("LabSN")->setText(QString::fromLatin1(serialNumber));
    window_.findChild<QLabel *>("LabNazwa")->setText(window_.languageEngine()->lexicon(2));
}

void MainWindowImport::setDeviceKind(int kind) {
    window_.RodzajZwierzaka = kind;
    summary_.kind = kind;
    window_.ShowKindBanner();
}

void MainWindowImport::finishImport(int kind) {
    completed_ = true;
    window_.devices()->locate(kind);
    window_.ReloadObjects(QString());
}

void MainWindowImport::showConnectionProblem(const ConnectionDiagnosis &diagnosis) {
    window_.showConnectionProblem(diagnosis);
}

int MainWindowImport::storeObject(int kind, int idoInDev, const QString &name) {
    const int idob = tally_.storeObject(kind, idoInDev, name);
    ++summary_.objectsRead;
    return idob;
}

void MainWindowImport::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    ++summary_.resultsRead;
    // The device's clock reading is stored as it is, as a local date and time.
    tally_.storeResult(idob, QDateTime(when.date(), when.time()), value, dane3);
}

std::optional<ImportSummary> MainWindowImport::endImport(ImportSummary::Outcome outcome) {
    if (!identified_)
        return std::nullopt;
    identified_ = false;
    summary_.durationMs = running_.elapsed();
    summary_.outcome = completed_ ? ImportSummary::Outcome::Complete : outcome;
    const ImportTally::Counts counts = tally_.finish();
    summary_.objectsNew = counts.objectsNew;
    summary_.objectsKnown = counts.objectsKnown;
    summary_.resultsNew = counts.resultsNew;
    summary_.resultsKnown = counts.resultsKnown;
    return summary_;
}
