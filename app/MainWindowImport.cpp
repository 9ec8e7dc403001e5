/*
 * Adapts the main window and the database procedures to the two interfaces the device import talks
 * to. The view calls go to the window's progress form, labels and fields, and the store calls go
 * to a StoreProcedures built on the given connection. The only state it keeps is the busy cursor
 * it holds while busy is set.
 */
#include "MainWindowImport.h"

#include "DeviceTable.h"
#include "LanguageEngine.h"
#include "MainUniKX.h"
#include "UnProgres.h"

#include <QApplication>
#include <QLabel>

MainWindowImport::MainWindowImport(TMainUniKXForm &window, QSqlDatabase db)
    : window_(window)
    , procedures_(std::move(db)) {}

MainWindowImport::~MainWindowImport() = default;

void MainWindowImport::setLabelVisible(ProgressLabel label, bool visible) {
    window_.ProgresForm->setLabelVisible(label, visible);
}

void MainWindowImport::processEvents() {
    QCoreApplication::processEvents();
}

void MainWindowImport::showProgressWindow() {
    window_.ProgresForm->showCentredOver(&window_);
}

void MainWindowImport::hideProgressWindow() {
    window_.ProgresForm->hide();
}

void MainWindowImport::setProgress(int position) {
    window_.ProgresForm->setProgress(position);
}

// The cursor lives as long as the optional holds it: true makes one only when none is held, so
// repeated true calls do not stack, and false drops it.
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
    window_.findChild<QLabel *>("LabFV")->setText(QString::fromLatin1(firmware));
    window_.findChild<QLabel *>("LabSN")->setText(QString::fromLatin1(serialNumber));
    window_.findChild<QLabel *>("LabNazwa")->setText(window_.languageEngine()->lexicon(2));
}

void MainWindowImport::setDeviceKind(int kind) {
    window_.RodzajZwierzaka = kind;
    window_.ShowKindBanner();
}

// Selects the imported kind in the device table, then reloads the object lists with an empty
// string.
void MainWindowImport::finishImport(int kind) {
    window_.devices()->locate(kind);
    window_.ReloadObjects(QString());
}

int MainWindowImport::storeObject(int kind, int idoInDev, const QString &name) {
    return procedures_.updateObjectTemp(kind, idoInDev, name);
}

void MainWindowImport::storeResult(int idob, const QDateTime &when, float value, int dane3) {
    // The device's clock reading is stored as it is, as a local date and time.
    procedures_.addResult(idob, QDateTime(when.date(), when.time()), value, dane3);
}
