/*
 * Builds the main window and runs its life. The constructor makes the language engine, the
 * settings, the widgets, the timer and the commands, with the data commands disabled. The first
 * show queues openDatabase, which opens the database, the tables and the lists and then enables
 * the commands. openDataComponents and closeDataComponents bracket everything that reads the open
 * database, and RestoreActions calls them again around a restore. Long commands run inside a
 * WorkInProgress scope, which closeEvent checks. With a server database, a ServerConnectionWatch
 * makes the lists read-only while the connection is lost and editable again when it returns.
 */
#include "MainUniKX.h"

#include "ApplicationTranslators.h"
#include "ConfigTable.h"
#include "ContactDialog.h"
#include "Database.h"
#include "DateField.h"
#include "DisplayConventions.h"
#include "KxApplication.h"
#include "KxError.h"
#include "KxGrid.h"
#include "LangFlagsCombo.h"
#include "LanguageEngine.h"
#include "LanguageIndex.h"
#include "ListCollation.h"
#include "ProgramInfo.h"
#include "ScreenPlacement.h"
#include "ServerConnectionWatch.h"
#include "StoreTexts.h"
#include "TerminationSignals.h"
#include "TopBand.h"
#include "WindowTexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's starting and minimum width, also passed to ListsArea for its splitter sizes.
constexpr int designedWidth = 1400;
constexpr int designedHeight = 662;
// Frame width above which the wide picture is shown: a 1400-pixel window gets the normal picture,
// an 1800-pixel one the wide picture.
constexpr int wideWindowThreshold = 1700;

// The places arrive by value, so the defaults are filled in on a copy before the data context is
// made from it.
MainWindowPlaces withDefaults(MainWindowPlaces places) {
    places.completeWithDefaults();
    return places;
}

} // namespace

TMainUniKXForm::TMainUniKXForm(MainWindowPlaces places, QWidget *parent)
    : QMainWindow(parent)
    , data_(std::make_unique<DataContext>(withDefaults(std::move(places)))) {
    setObjectName("MainUniKXForm");
    setWindowTitle(QStringLiteral("KORVAT S. A.   v." KX_VERSION));
    WindowTexts::keepTitle(this);
    setWindowIcon(QIcon(":/images/icons/app.png"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    languageEngine_ = new LanguageEngine(data_->places().programPath, this);
    // The translator holds the engine through a QPointer, so once the engine is gone it returns
    // the English text unchanged.
    StoreTexts::setTranslator(
        [engine = QPointer<LanguageEngine>(languageEngine_)](const QString &key, const QString &english) {
            return engine ? engine->text("Database", key, english) : english;
        });
    // The object is parented to the engine and lives as long as the engine does.
    new ApplicationTranslators(*languageEngine_, QString(), languageEngine_);
    settings_ = std::make_unique<SettingsActions>(this, *languageEngine_, *data_);
    // Settings come before the widgets, and applyLayout below needs the top band and the lists
    // area that buildWidgets makes.
    buildWidgets();

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    // Every 3000 ms Timer1Timer blanks the device labels, unless data_->FlagaJest is set.
    timer1_->setInterval(3000);
    connect(timer1_, &QTimer::timeout, this, &TMainUniKXForm::Timer1Timer);
    timer1_->start();

    // The data commands stay disabled until openDatabase succeeds.
    setDataCommandsEnabled(false);
    // Only the window, the splitter and the dates can apply now; column widths and order apply
    // again in openDataComponents once the grids have models.
    applyLayout(settings_->storedLayout());
    languageEngine_->registerWindow(this, "TMainUniKXForm");
    // The three slots run in connection order when the language changes: titles, then conventions,
    // then the top band's layout.
    connect(languageEngine_, &LanguageEngine::languageChanged, this, &TMainUniKXForm::translateListTitles);
    connect(languageEngine_, &LanguageEngine::languageChanged, this,
            &TMainUniKXForm::applyLanguageConventions);
    connect(languageEngine_, &LanguageEngine::languageChanged, this,
            [this] { topBand_->layoutForLanguage(width()); });
    applyLanguageConventions();
    topBand_->layoutForLanguage(width());
    // The commands come after the widgets because the import takes the top band's device labels;
    // their triggers are connected last.
    createCommands();
    connectActions();
}

// FormClose runs only once thanks to closed_, so this is harmless after a closeEvent has already
// run it.
TMainUniKXForm::~TMainUniKXForm() {
    FormClose();
}

// The top band over the lists; the window is as wide as designed, or wider.
void TMainUniKXForm::buildWidgets() {
    // The actions must exist before ListsArea, whose Actions struct is filled from them.
    actions_ = std::make_unique<WindowActions>(this);
    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBand_ = new TopBand(*languageEngine_, this);
    column->addWidget(topBand_);
    listsArea_ = new ListsArea({actions_->deleteObject(), actions_->editDescription(), actions_->chart(),
                                actions_->deleteResults(), actions_->editComment(), actions_->database()},
                               designedWidth, this);
    column->addWidget(listsArea_, 1);
    setCentralWidget(client);
    // Sets the minimum width that follows.
    connectTopBand();
    // Narrower, the top band's controls placed from the right edge would run into the others.
    setMinimumWidth(designedWidth);
    // Then places the window at the screen's top-left corner.
    resize(designedWidth, designedHeight);
    move(0, 0);
}

// The classes that carry out the commands, each with the secondary windows it uses.
void TMainUniKXForm::createCommands() {
    // The lambda reads the language combo on every call, so the commands use the current language
    // rather than the one in force when they were made.
    const auto languageIndex = [this] { return GetActLangNbr(); };
    editing_ = std::make_unique<EditingActions>(this, *languageEngine_, *data_);
    chart_ = std::make_unique<ChartActions>(this, *languageEngine_, *data_, languageIndex);
    imports_ = std::make_unique<ImportActions>(
        this, *languageEngine_, *data_,
        ImportActions::DeviceLabels{topBand_->deviceName(), topBand_->serialNumber(), topBand_->firmware()});
    // The import calls this once the device's serial is known; a restore point is made only when
    // restore_ exists, that is after openDatabase.
    imports_->setBeforeStoring(
        [this](const QByteArray &deviceSerial) { restorePointBeforeImport(deviceSerial); });
    connect(imports_.get(), &ImportActions::deviceKindShown, this, &TMainUniKXForm::ShowKindBanner);
    reports_ = std::make_unique<ReportActions>(this, *languageEngine_, *data_, languageIndex);
    contactForm_ = new ContactDialog(languageIndex, this);
    contactForm_->setObjectName("FormKontakt");
}

void TMainUniKXForm::connectActions() {
    connect(actions_->deleteObject(), &QAction::triggered, this, &TMainUniKXForm::actDelObjectExecute);
    connect(actions_->chart(), &QAction::triggered, this, &TMainUniKXForm::actChartExecute);
    connect(actions_->editDescription(), &QAction::triggered, this, &TMainUniKXForm::actMynameExecute);
    connect(actions_->deleteResults(), &QAction::triggered, this, &TMainUniKXForm::actDelRekordExecute);
    connect(actions_->editComment(), &QAction::triggered, this, &TMainUniKXForm::ActResuCommentExecute);
    connect(actions_->makeRestorePoint(), &QAction::triggered, this, &TMainUniKXForm::actRestorePointExecute);
    connect(actions_->restore(), &QAction::triggered, this, &TMainUniKXForm::actRestoreExecute);
    connect(actions_->database(), &QAction::triggered, this, &TMainUniKXForm::btnDatabaseClick);
}

void TMainUniKXForm::connectTopBand() {
    // Each button passes its own number as the kind code to selectKind.
    connect(topBand_->kindButton(5), &QToolButton::clicked, this, &TMainUniKXForm::JvBitB_CTClick);
    connect(topBand_->kindButton(6), &QToolButton::clicked, this, &TMainUniKXForm::JvBitB_STClick);
    connect(topBand_->kindButton(7), &QToolButton::clicked, this, &TMainUniKXForm::JvBitB_PTClick);
    connect(topBand_->connectButton(), &QPushButton::clicked, this, &TMainUniKXForm::ButtonConnectClick);
    connect(topBand_->importsButton(), &QPushButton::clicked, this, &TMainUniKXForm::btnImportsClick);
    connect(topBand_->reportButton(), &QPushButton::clicked, this, &TMainUniKXForm::btnRaportClick);
    connect(topBand_->pdfButton(), &QPushButton::clicked, this, &TMainUniKXForm::btnExportPDFClick);
    connect(topBand_->exportDataButton(), &QPushButton::clicked, this, &TMainUniKXForm::btnExportDataClick);
    // The chart button triggers the same action as the context menu, so both go through
    // actChartExecute.
    connect(topBand_->chartButton(), &QPushButton::clicked, actions_->chart(), &QAction::trigger);
    connect(topBand_->selectDateButton(), &QPushButton::clicked, this, &TMainUniKXForm::btnSelectDateClick);
    connect(topBand_->languageCombo(), &LangFlagsCombo::ChangeLanguage, this,
            &TMainUniKXForm::LangFlagsCombo1ChangeLanguage);
    connect(topBand_->contactButton(), &QPushButton::clicked, this, &TMainUniKXForm::BitBtn1Click);
    // The menu is a child of the button, which opens it.
    auto *restoreMenu = new QMenu(topBand_->restorePointsButton());
    restoreMenu->addAction(actions_->makeRestorePoint());
    restoreMenu->addAction(actions_->restore());
    topBand_->restorePointsButton()->setMenu(restoreMenu);
}

// The top band's buttons and the window's actions are switched together.
void TMainUniKXForm::setDataCommandsEnabled(bool enabled) {
    topBand_->setCommandsEnabled(enabled);
    actions_->setDataCommandsEnabled(enabled);
}

void TMainUniKXForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Start-up runs once the window is on screen, so an error box has the window behind it.
    QTimer::singleShot(0, this, [this] {
        try {
            openDatabase();
        } catch (const KxError &e) {
            // The banner is drawn before the error box, so the box opens over a finished window.
            // Termination signals are set to quit the application whether start-up fails or not.
            showBannerAfterFailedStartup();
            TerminationSignals::quitApplicationOnSignal();
            KxApplication::showError(e.message());
        }
        TerminationSignals::quitApplicationOnSignal();
    });
}

void TMainUniKXForm::openDatabase() {
    // The last language from the settings is set before opening; the language stored in the
    // database replaces it further down.
    languageEngine_->setCurrentLanguage(settings_->lastLanguage());
    data_->openDatabase(settings_->askPassword());
    // RestoreActions gets four callbacks: the current layout, closing the data components,
    // reopening them with a layout, and whether an import runs. The reopen repeats the start-up
    // steps below.
    restore_ = std::make_unique<RestoreActions>(
        this, *languageEngine_, *data_,
        RestoreActions::WindowSide{[this] { return currentLayout(); }, [this] { closeDataComponents(); },
                                   [this](const StoredLayout &layout) {
                                       openDataComponents();
                                       // as at start-up: the language's order and formats
                                       applyLanguageConventions();
                                       reports_->makeCommands();
                                       applyLayout(layout);
                                       ShowKindBanner();
                                   },
                                   [this] { return importRunning(); }});
    // A restore point or restore that was cut short leaves nothing behind.
    restore_->recover();
    openDataComponents();
    // The stored language (a position in the selector's list); setting it is not a user's pick,
    // so nothing is written back.
    languageEngine_->setCurrentLanguage(data_->config()->language());
    applyLanguageConventions();
    ShowKindBanner();
    reports_->findSpreadsheets(data_->places().spreadsheets);
    reports_->makeCommands();
    // Set only after every step succeeded; until then databaseChosen may run openDatabase again,
    // as long as no database is open.
    startupComplete_ = true;
    setDataCommandsEnabled(true);
}

// Tables first, then the grids get their models, then the column layout and titles, then the
// commands, and finally the objects are read.
void TMainUniKXForm::openDataComponents() {
    data_->openTables();
    listsArea_->showLists(*data_->lists());
    applyLayout(settings_->storedLayout()); // column layout needs the models
    translateListTitles();
    editing_->open();
    imports_->open();
    reports_->open();
    ReloadObjects(QString());
    // A local database has no watch.
    if (data_->database()->isServer())
        watchServerConnection();
}

void TMainUniKXForm::watchServerConnection() {
    // The watch is given a test for running work; closeDataComponents resets it, so each reopen
    // makes a new one.
    connectionWatch_ = std::make_unique<ServerConnectionWatch>(data_->database()->connection(),
                                                               [this] { return work_.running(); });
    connect(connectionWatch_.get(), &ServerConnectionWatch::lost, this,
            &TMainUniKXForm::serverConnectionLost);
    connect(connectionWatch_.get(), &ServerConnectionWatch::restored, this,
            &TMainUniKXForm::serverConnectionRestored);
    connectionWatch_->start();
}

// The lists keep what they show, read-only, while the program connects again by itself; the
// status bar says so instead of a message box for every click.
void TMainUniKXForm::serverConnectionLost() {
    setDataCommandsEnabled(false);
    listsArea_->setReadOnly(true);
    // The status label is made once and reused for every later loss and return.
    if (!connectionState_) {
        connectionState_ = new QLabel(this);
        connectionState_->setObjectName("LabelConnectionState");
        statusBar()->addWidget(connectionState_, 1);
        statusBar()->show();
        connectionState_->show();
    }
    connectionState_->setText(languageEngine_->text(
        "Database", "connectionLostReadOnly",
        "Read-only: the connection to the database server was lost. The lists show what was read "
        "before; the program connects again by itself."));
    connectionState_->setStyleSheet("color: #b00000; font-weight: bold");
}

void TMainUniKXForm::serverConnectionRestored() {
    listsArea_->setReadOnly(false);
    setDataCommandsEnabled(true);
    // If reading fails, only a warning is logged, so the lists stay editable and the commands
    // enabled.
    try {
        ReloadObjects(QString());
    } catch (const KxError &e) {
        qWarning("lists not read again: %s", qPrintable(e.message()));
    }
    if (connectionState_) {
        connectionState_->setStyleSheet(QString());
        connectionState_->setText(
            languageEngine_->text("Database", "connectionRestored",
                                  "Connected to the database server again; the lists were read anew."));
    }
}

void TMainUniKXForm::closeDataComponents() {
    // The watch goes first, so no lost or restored signal comes while the tables close; the
    // commands close before the grids let go of the models.
    connectionWatch_.reset();
    editing_->close();
    reports_->close();
    imports_->close();
    // The grids keep pointers to the models until they get new ones.
    if (data_->lists())
        listsArea_->dropLists();
    data_->closeTables();
}

// The window stays open after a failed start-up step with its commands disabled; its banner shows
// the first kind in the stored language when the database could still be read, else in English.
void TMainUniKXForm::showBannerAfterFailedStartup() {
    if (const std::optional<int> language = data_->storedLanguage())
        languageEngine_->setCurrentLanguage(*language);
    data_->RodzajZwierzaka = 5;
    ShowKindBanner();
}

void TMainUniKXForm::closeEvent(QCloseEvent *event) {
    // A close during an import or a command that handles events (close button, Alt+F4, a
    // termination signal) comes from inside that work: an import is asked to stop at its next
    // safe point, and the window closes once the work has ended, an import with everything it
    // received stored.
    if (work_.running()) {
        imports_->requestStop();
        work_.closeWhenDone();
        event->ignore();
        return;
    }
    // The layout is saved only on a close that is accepted, never on one that is deferred.
    settings_->saveLayout(currentLayout());
    FormClose();
    event->accept();
}

// Stops the timer, drops the restore commands, closes the data components, then closes the
// database.
void TMainUniKXForm::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    timer1_->stop();
    restore_.reset();
    closeDataComponents();
    data_->close();
}

void TMainUniKXForm::Timer1Timer() {
    // While FlagaJest is set the labels keep their text; otherwise each is set to a single space.
    if (data_->FlagaJest)
        return;
    topBand_->firmware()->setText(" ");
    topBand_->serialNumber()->setText(" ");
    topBand_->deviceName()->setText(" ");
}

void TMainUniKXForm::ButtonConnectClick() {
    // START is ignored while an import runs: the import keeps the window responsive, and a
    // second one would interleave its commands with the first on the same bridge.
    if (!imports_->canStart())
        return;
    // The scope marks work as running for the whole import, which closeEvent checks.
    const WorkInProgress::Scope importing(work_);
    imports_->run();
}

void TMainUniKXForm::actChartExecute() {
    // Without lists there is nothing to chart.
    if (!data_->lists())
        return;
    const WorkInProgress::Scope charting(work_);
    chart_->showChart();
}

void TMainUniKXForm::btnSelectDateClick() {
    if (!editing_->isOpen())
        return;
    // Both dates are checked before anything is marked; a bad one throws a KxError with the
    // field's own message, which ends up in the application's error box.
    for (const DateField *field : {topBand_->dateFrom(), topBand_->dateTo()})
        if (!field->hasValidDate())
            throw KxError(field->problem());
    const WorkInProgress::Scope marking(work_);
    editing_->markByDates(topBand_->dateFrom()->date(), topBand_->dateTo()->date(),
                          topBand_->selectDateButton()->text());
}

void TMainUniKXForm::databaseChosen() {
    // Runs again only for a start-up that never completed and has no open database.
    if (!startupComplete_ && !data_->databaseIsOpen())
        openDatabase();
}

void TMainUniKXForm::translateListTitles() {
    listsArea_->translateTitles(*languageEngine_);
}

void TMainUniKXForm::applyLanguageConventions() {
    // The combo's current language picks the conventions: the locale feeds the calendar, the
    // format the date display, and the collation name the list order.
    const int language = GetActLangNbr();
    const DisplayConventions conventions = DisplayConventions::forLanguage(language);
    for (DateField *field : {topBand_->dateFrom(), topBand_->dateTo()}) {
        field->setLocale(conventions.locale()); // month and day names in the calendar
        field->setDisplayFormat(conventions.dateFormat());
    }
    listsArea_->setConventions(conventions, ListCollation::name(language));
}

int TMainUniKXForm::GetActLangNbr() const {
    return ::GetActLangNbr(*topBand_->languageCombo());
}

void TMainUniKXForm::LangFlagsCombo1ChangeLanguage(int itemIndex) {
    // When storeLanguagePick returns false nothing else happens; otherwise the banner is redrawn
    // and focus moves back to START.
    if (!settings_->storeLanguagePick(itemIndex))
        return;
    ShowKindBanner();
    topBand_->connectButton()->setFocus();
}

void TMainUniKXForm::BitBtn1Click() {
    contactForm_->exec();
}

void TMainUniKXForm::ShowKindBanner() {
    // The banner is redrawn first, then FormResize chooses between the wide and the normal
    // picture.
    topBand_->showKind(data_->RodzajZwierzaka, GetActLangNbr());
    FormResize();
    // The wide picture reaches under the controls placed from the right edge and under a command
    // column widened for its language; they stay on top of it.
    topBand_->raiseControls();
}

void TMainUniKXForm::FormResize() {
    topBand_->showWidePicture(frameGeometry().width() > wideWindowThreshold, data_->RodzajZwierzaka);
}

void TMainUniKXForm::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // topBand_ is null until buildWidgets, and resizes can arrive before that.
    if (!topBand_)
        return;
    topBand_->placeRightAnchored(width());
    FormResize();
}

void TMainUniKXForm::selectKind(int kind) {
    // The code is set first, so the banner below shows the new kind.
    data_->RodzajZwierzaka = kind;
    ShowKindBanner();
    data_->showKind(kind);
}

StoredLayout TMainUniKXForm::currentLayout() const {
    StoredLayout layout;
    layout.maximized = isMaximized();
    // When maximized, the normal geometry is stored, so the window reopens un-maximized at its
    // earlier size.
    layout.geometry = isMaximized() ? normalGeometry() : geometry();
    layout.dateFrom = topBand_->dateFrom()->date();
    layout.dateTo = topBand_->dateTo()->date();
    listsArea_->saveLayout(layout);
    return layout;
}

void TMainUniKXForm::applyLayout(const StoredLayout &layout) {
    // A null geometry means none was stored; a stored one is fitted onto an available screen.
    // Invalid dates leave the date fields as they are.
    if (!layout.geometry.isNull())
        setGeometry(ScreenPlacement::onAvailableScreen(layout.geometry));
    if (layout.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (layout.dateFrom.isValid())
        topBand_->dateFrom()->setDate(layout.dateFrom);
    if (layout.dateTo.isValid())
        topBand_->dateTo()->setDate(layout.dateTo);
    listsArea_->applyLayout(layout, designedWidth);
}
