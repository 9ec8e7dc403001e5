/*
 * Owns the device import built on the open database. open creates the store, the window view,
 * discovery, the command exchange, the import, the diagnostics and the history, handing each the
 * ones made before it; close destroys them with the import first. The private ImportWindow side
 * passes the import's changes into the data context. run counts the rows the store adds, runs the
 * import, and turns the counts into a summary that is kept in the history and shown.
 */
#include "ImportActions.h"

#include "Clock.h"
#include "CommandExchange.h"
#include "ConnectionDiagnostics.h"
#include "DataContext.h"
#include "Database.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceTable.h"
#include "ImportHistory.h"
#include "ImportProgressWindow.h"
#include "ImportStore.h"
#include "ImportWindowView.h"
#include "KxApplication.h"
#include "KxError.h"
#include "LanguageEngine.h"
#include "LinuxSystemProbe.h"
#include "SqlRun.h"
#include "TConnectionForm.h"
#include "TImportHistoryForm.h"
#include "TImportSummaryForm.h"

ImportActions::ImportActions(QWidget *window, LanguageEngine &language, DataContext &data,
                             DeviceLabels labels)
    : window_(window)
    , language_(language)
    , data_(data)
    , labels_(labels)
    , progress_(new ImportProgressWindow(window))
    , connectionForm_(new TConnectionForm(language, data.places().driverSetup, window))
    , summaryForm_(new TImportSummaryForm(language, window))
    , historyForm_(new TImportHistoryForm(language, window)) {
    language.registerWindow(progress_, "TProgresForm");
    language.registerWindow(connectionForm_, "TConnectionForm");
    language.registerWindow(summaryForm_, "TImportSummaryForm");
    language.registerWindow(historyForm_, "TImportHistoryForm");
}

ImportActions::~ImportActions() = default;

void ImportActions::setBeforeStoring(std::function<void(const QByteArray &)> work) {
    beforeStoring_ = std::move(work);
}

void ImportActions::open() {
    store_ = std::make_unique<ImportStore>(data_.database()->connection());
    // The hook reads beforeStoring_ only when it is called, so setBeforeStoring works whether it
    // comes before or after open.
    store_->setBeforeStoring([this](const QByteArray &deviceSerial) {
        if (beforeStoring_)
            beforeStoring_(deviceSerial);
    });
    // The view reaches this object only through its ImportWindow side, a private base that can be
    // named here inside the class.
    ImportWindow &importWindow = *this;
    view_ = std::make_unique<ImportWindowView>(
        importWindow,
        ImportWindowView::Widgets{window_, progress_, labels_.name, labels_.serialNumber, labels_.firmware},
        language_, summary_);
    // Discovery, exchange and import all work on the same FtdiRS device and the system clock. The
    // import holds the discovery, exchange, store and view by reference, so they must outlive it.
    discovery_ = std::make_unique<DeviceDiscovery>(*data_.FtdiRS, data_.deviceLink, *view_, systemClock(),
                                                   data_.places().driverSetup);
    exchange_ = std::make_unique<CommandExchange>(*data_.FtdiRS, systemClock());
    import_ = std::make_unique<DeviceImport>(*data_.FtdiRS, data_.deviceLink, *discovery_, *exchange_,
                                             *store_, *view_, systemClock());
    systemProbe_ = std::make_unique<LinuxSystemProbe>();
    diagnostics_ = std::make_unique<ConnectionDiagnostics>(*systemProbe_);
    import_->setDiagnostics(diagnostics_.get());
    history_ = std::make_unique<ImportHistory>(data_.database()->connection());
}

void ImportActions::close() {
    // The import is destroyed first because it refers to the objects destroyed after it; the
    // diagnostics likewise go before the system probe they were built on.
    import_.reset();
    diagnostics_.reset();
    systemProbe_.reset();
    history_.reset();
    exchange_.reset();
    discovery_.reset();
    view_.reset();
    store_.reset();
}

bool ImportActions::canStart() const {
    // Both this and isRunning are false while no import object exists, that is, before open and
    // after close.
    return import_ && !import_->isRunning();
}

void ImportActions::run() {
    // Counting starts before anything can throw, so both the error path and the normal path can
    // close the counts through endImport.
    store_->startCounting();
    try {
        // A link broken while the program was idle is opened anew before the import needs it.
        SqlRun::ensureConnected(data_.database()->connection());
        import_->run();
    } catch (const KxError &e) {
        // The error first, then what the import brought in before it.
        const std::optional<ImportSummary> summary = endImport(ImportSummary::Outcome::Failed);
        KxApplication::showError(e.message());
        if (summary)
            showImportSummary(*summary);
        return;
    }
    // A run that returns without throwing is passed on as ListUnusable. Whether a summary comes
    // back, and with which outcome, is decided by summary_.finish.
    if (const std::optional<ImportSummary> summary = endImport(ImportSummary::Outcome::ListUnusable))
        showImportSummary(*summary);
}

std::optional<ImportSummary> ImportActions::endImport(ImportSummary::Outcome outcome) {
    return summary_.finish(outcome, store_->finishCounting());
}

bool ImportActions::isRunning() const {
    return import_ && import_->isRunning();
}

void ImportActions::requestStop() {
    if (isRunning())
        import_->requestStop();
}

void ImportActions::showImportSummary(const ImportSummary &summary) {
    // A summary that cannot be kept (the database went away with the import) is still shown; the
    // user has already been told why the import ended.
    if (history_) {
        // A failure to store the summary is only logged, so the summary window still opens.
        try {
            history_->add(summary);
        } catch (const KxError &e) {
            qWarning("import summary not kept: %s", qPrintable(e.message()));
        }
    }
    // A program closing during the import keeps the summary without waiting for the user.
    if (import_ && import_->stopRequested())
        return;
    summaryForm_->setSummary(summary);
    summaryForm_->exec();
}

void ImportActions::showImportHistory() {
    if (!history_)
        return;
    // The list is read from the database again each time the window opens.
    historyForm_->setImports(history_->all());
    historyForm_->exec();
}

void ImportActions::setDeviceIdentified(bool identified) {
    // These ImportWindow overrides write straight into the data context; of them, only the kind
    // change also emits deviceKindShown.
    data_.FlagaJest = identified;
}

void ImportActions::setDeviceFirmware(const QByteArray &firmware) {
    data_.DevFirmWare = firmware;
}

void ImportActions::showDeviceKind(int kind) {
    data_.RodzajZwierzaka = kind;
    emit deviceKindShown();
}

void ImportActions::showImportedObjects(int kind) {
    data_.showKind(kind);
}

void ImportActions::showConnectionProblem(const ConnectionDiagnosis &diagnosis) {
    connectionForm_->setDiagnosis(diagnosis);
    connectionForm_->exec();
}

bool ImportActions::listsShowKind(int kind) const {
    // A kind counts as shown when the device table's ids include it.
    return data_.devices()->ids().contains(kind);
}
