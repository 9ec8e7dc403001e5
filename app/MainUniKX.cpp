#include "MainUniKX.h"

#include "ApplicationTranslators.h"
#include "ChartWindow.h"
#include "Clock.h"
#include "CommandExchange.h"
#include "ConfigTable.h"
#include "ConnectionDiagnostics.h"
#include "ContactDialog.h"
#include "Database.h"
#include "DatabaseLoginDialog.h"
#include "DatabaseSettings.h"
#include "DatabaseSettingsDialog.h"
#include "DeleteConfirmationDialog.h"
#include "DeviceDiscovery.h"
#include "DeviceImport.h"
#include "DeviceTable.h"
#include "DisplayConventions.h"
#include "EditingCommands.h"
#include "FTDIchip.h"
#include "FileDialogFolders.h"
#include "ImportHistory.h"
#include "ImportProgressWindow.h"
#include "ImportStore.h"
#include "ImportWindowView.h"
#include "KxApplication.h"
#include "KxError.h"
#include "KxGrid.h"
#include "LangFlagsCombo.h"
#include "LanguageEngine.h"
#include "LanguageIndex.h"
#include "LinuxSystemProbe.h"
#include "ListCollation.h"
#include "ListsController.h"
#include "MeasurementReport.h"
#include "ProgramColours.h"
#include "ProgramDatabase.h"
#include "ProgramFont.h"
#include "ProgramInfo.h"
#include "ReportCommands.h"
#include "RestorePointCommands.h"
#include "ScreenPlacement.h"
#include "StoreTexts.h"
#include "TConnectionForm.h"
#include "TImportHistoryForm.h"
#include "TImportSummaryForm.h"
#include "TerminationSignals.h"
#include "TextEditDialog.h"
#include "UnInfo.h"
#include "WallClock.h"
#include "WindowTexts.h"
#include "XdgSpreadsheetProbe.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr int designedWidth = 1400;
constexpr int designedHeight = 662;
constexpr int topBandHeight = 273;
constexpr int leftPanelWidth = 496;
constexpr int wideWindowThreshold = 1700;

const char *const languageParts[] = {"EN", "PL", "DE", "FR", "ES", "RU"};

// The top band: white with a vertical gradient from light blue at the top.
class TopBand : public QWidget {
public:
    explicit TopBand(QWidget *parent)
        : QWidget(parent) {
        setObjectName("Panel1");
        setFixedHeight(topBandHeight);
        // Dark text on the light band, whatever the desktop theme.
        QPalette look = palette();
        look.setColor(QPalette::WindowText, ProgramColours::textOnLight);
        setPalette(look);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, ProgramColours::bandTop);
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};

QLabel *pictureLabel(QWidget *parent, const QString &name, const QString &resource, const QRect &place) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setPixmap(QPixmap(resource));
    label->setScaledContents(true);
    return label;
}

QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place, bool bold) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    if (bold)
        label->setFont(ProgramFont::bold(16));
    return label;
}

QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // The contact button's picture has a folder of its own: BitBtn1 is also the dialogs' OK button.
    const QString picture =
        name == "BitBtn1" ? ":/images/icons/main/BitBtn1.png" : ":/images/icons/" + name + ".png";
    const QIcon icon(picture);
    if (!icon.isNull())
        button->setIcon(icon);
    return button;
}

QString defaultProgramPath() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/");
}

} // namespace

TMainUniKXForm::TMainUniKXForm(MainWindowPlaces places, QWidget *parent)
    : QMainWindow(parent)
    , places_(std::move(places)) {
    if (places_.programPath.isEmpty())
        places_.programPath = defaultProgramPath();
    if (!places_.programPath.endsWith('/'))
        places_.programPath += '/';
    if (places_.settingsFile.isEmpty())
        places_.settingsFile = StoredLayout::defaultFile();
    if (places_.databaseFile.isEmpty())
        places_.databaseFile = places_.programPath + "KRVbase.fb";
    if (!places_.spreadsheets)
        places_.spreadsheets = std::make_shared<XdgSpreadsheetProbe>();

    setObjectName("MainUniKXForm");
    setWindowTitle(QStringLiteral("KORVAT S. A.   v." KX_VERSION));
    WindowTexts::keepTitle(this);
    setWindowIcon(QIcon(":/images/icons/app.png"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    languageEngine_ = new LanguageEngine(places_.programPath, this);
    StoreTexts::setTranslator(
        [engine = QPointer<LanguageEngine>(languageEngine_)](const QString &key, const QString &english) {
            return engine ? engine->text("Database", key, english) : english;
        });
    new ApplicationTranslators(*languageEngine_, QString(), languageEngine_);
    auto *fileDialogs = new FileDialogFolders(places_.settingsFile, this);
    QCoreApplication::instance()->installEventFilter(fileDialogs);
    buildActions();
    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBand());
    column->addWidget(buildLowerArea(), 1);
    setCentralWidget(client);
    // Narrower, the top band's controls placed from the right edge would run into the others.
    setMinimumWidth(designedWidth);
    resize(designedWidth, designedHeight);
    move(0, 0);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(3000);
    connect(timer1_, &QTimer::timeout, this, &TMainUniKXForm::Timer1Timer);
    timer1_->start();

    setDataCommandsEnabled(false);
    applyLayout(StoredLayout::load(places_.settingsFile));
    setDesignHints();
    languageEngine_->registerWindow(this, "TMainUniKXForm");
    connect(languageEngine_, &LanguageEngine::languageChanged, this, &TMainUniKXForm::translateListTitles);
    connect(languageEngine_, &LanguageEngine::languageChanged, this, [this] {
        DatabaseSettings::saveLastLanguage(places_.settingsFile, languageEngine_->currentLanguage());
    });
    connect(languageEngine_, &LanguageEngine::languageChanged, this,
            &TMainUniKXForm::applyLanguageConventions);
    connect(languageEngine_, &LanguageEngine::languageChanged, this, &TMainUniKXForm::layoutTopBand);
    applyLanguageConventions();
    layoutTopBand();
    createSecondaryWindows();
}

// The English tooltips; the picture buttons and the flag selector are also named by them for
// screen readers (WindowTexts).
void TMainUniKXForm::setDesignHints() {
    const std::pair<const char *, const char *> hints[] = {
        {"ButtonConnect", "Read the objects and results stored in the KX device"},
        {"btnRaport", "Show the report of the marked objects and results"},
        {"btnExportPDF", "Save the report of the marked objects and results as a PDF file"},
        {"btnChart", "Draw the marked results of the current object as a chart"},
        {"btnExportXLS", "Save the data of the report as a spreadsheet or a text file"},
        {"btnSelectDate", "Mark the results measured from the first date to the second"},
        {"dtpDataOd", "First day"},
        {"dtpDataDo", "Last day"},
        {"BitBtn1", "Contact details of the maker"},
        {"LangFlagsCombo1", "Language of the program"},
        {"JvBitB_C", "Cows and horses"},
        {"JvBitB_CT", "Cows and horses"},
        {"JvBitB_S", "Sheep and goats"},
        {"JvBitB_ST", "Sheep and goats"},
        {"JvBitB_P", "Pigs"},
        {"JvBitB_PT", "Pigs"},
    };
    for (const auto &[name, hint] : hints)
        findChild<QWidget *>(QString::fromLatin1(name))->setToolTip(QString::fromLatin1(hint));
    const std::pair<const char *, const char *> actionHints[] = {
        {"actMyname", "Edit the description of the current object"},
        {"ActResuComment", "Edit the comment of the current result"},
        {"actDelObject", "Delete the current object with all its results"},
        {"actDelRekord", "Delete the marked results of the current object"},
        {"actChart", "Draw the marked results of the current object as a chart"},
    };
    for (const auto &[name, hint] : actionHints)
        findChild<QAction *>(QString::fromLatin1(name))->setToolTip(QString::fromLatin1(hint));
}

void TMainUniKXForm::createSecondaryWindows() {
    FormEditName = new TextEditDialog(this);
    languageEngine_->registerWindow(FormEditName, "TFormEditName");
    WykresForm = new ChartWindow(this);
    languageEngine_->registerWindow(WykresForm, "TWykresForm");
    ProgresForm = new ImportProgressWindow(this);
    languageEngine_->registerWindow(ProgresForm, "TProgresForm");
    PytForm = new DeleteConfirmationDialog(this);
    languageEngine_->registerWindow(PytForm, "TPytForm");
    InfoForm = new TInfoForm(this);
    InfoForm->setObjectName("InfoForm");
    FormKontakt = new ContactDialog([this] { return GetActLangNbr(); }, this);
    FormKontakt->setObjectName("FormKontakt");
    ConnectionForm =
        new TConnectionForm(*languageEngine_, places_.programPath + DeviceDiscovery::installerFileName, this);
    languageEngine_->registerWindow(ConnectionForm, "TConnectionForm");
    ImportSummaryForm = new TImportSummaryForm(*languageEngine_, this);
    languageEngine_->registerWindow(ImportSummaryForm, "TImportSummaryForm");
    ImportHistoryForm = new TImportHistoryForm(*languageEngine_, this);
    languageEngine_->registerWindow(ImportHistoryForm, "TImportHistoryForm");
}

TMainUniKXForm::~TMainUniKXForm() {
    FormClose();
}

void TMainUniKXForm::buildActions() {
    auto action = [this](const QString &name, const QString &caption) {
        auto *a = new QAction(QIcon(":/images/icons/" + name + ".png"), caption, this);
        a->setObjectName(name);
        dataActions_ << a;
        return a;
    };
    actDelObject_ = action("actDelObject", "Delete object");
    actChart_ = action("actChart", "Chart");
    actMyname_ = action("actMyname", "Edit description");
    actDelRekord_ = action("actDelRekord", "Delete marked records");
    actResuComment_ = action("ActResuComment", "Edit result comment");
    connect(actDelObject_, &QAction::triggered, this, &TMainUniKXForm::actDelObjectExecute);
    connect(actChart_, &QAction::triggered, this, &TMainUniKXForm::actChartExecute);
    connect(actMyname_, &QAction::triggered, this, &TMainUniKXForm::actMynameExecute);
    connect(actDelRekord_, &QAction::triggered, this, &TMainUniKXForm::actDelRekordExecute);
    connect(actResuComment_, &QAction::triggered, this, &TMainUniKXForm::ActResuCommentExecute);
    connect(action("actRestorePoint", "Make a restore point now"), &QAction::triggered, this,
            &TMainUniKXForm::actRestorePointExecute);
    connect(action("actRestore", "Go back to a restore point..."), &QAction::triggered, this,
            &TMainUniKXForm::actRestoreExecute);

    // F2 edits the text of the list that has the focus: the description or the comment.
    for (QAction *edit : {actMyname_, actResuComment_}) {
        edit->setShortcut(Qt::Key_F2);
        edit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    actDelRekord_->setShortcut(QKeySequence::Delete);
}

QWidget *TMainUniKXForm::buildTopBand() {
    topBand_ = new TopBand(this);
    QWidget *band = topBand_;

    for (const char *kind : {"C", "S", "P"})
        for (const char *language : languageParts) {
            const QString name = QString("img%1_%2").arg(language, kind);
            pictureLabel(band, name, ":/images/banners/" + name + ".jpg", QRect(0, 0, 770, 270));
        }
    const struct {
        const char *active;
        const char *clickable;
        int top;
        void (TMainUniKXForm::*click)();
    } kinds[] = {{"JvBitB_C", "JvBitB_CT", 8, &TMainUniKXForm::JvBitB_CTClick},
                 {"JvBitB_S", "JvBitB_ST", 95, &TMainUniKXForm::JvBitB_STClick},
                 {"JvBitB_P", "JvBitB_PT", 184, &TMainUniKXForm::JvBitB_PTClick}};
    for (const auto &k : kinds) {
        for (const char *name : {k.active, k.clickable}) {
            auto *button = new QToolButton(band);
            button->setObjectName(name);
            button->setGeometry(263, k.top, 150, 70);
            button->setIcon(QIcon(QString(":/images/kinds/%1.png").arg(name)));
            button->setIconSize(QSize(150, 70));
            button->setAutoRaise(true);
            if (name == k.clickable)
                connect(button, &QToolButton::clicked, this, k.click);
        }
    }
    for (const char *name : {"ImgCC", "ImgSS", "ImgPP"}) {
        QLabel *wide =
            pictureLabel(band, name, QString(":/images/wide/%1.jpg").arg(name), QRect(1270, 0, 500, 270));
        wide->hide();
    }

    buttonConnect_ = commandButton(band, "ButtonConnect", "START", QRect(790, 12, 160, 58));
    buttonConnect_->setFont(ProgramFont::bold(22));
    auto *imports = commandButton(band, "btnImports", "Past imports", QRect(962, 24, 162, 34));
    connect(imports, &QPushButton::clicked, this, &TMainUniKXForm::btnImportsClick);

    shape3_ = new QFrame(band);
    shape3_->setObjectName("Shape3");
    shape3_->setFrameShape(QFrame::Box);
    shape3_->setGeometry(784, 80, 340, 98);
    auto *label1 = textLabel(band, "Label1", "Device:", QRect(794, 88, 70, 24), true);
    labNazwa_ = textLabel(band, "LabNazwa", " ", QRect(866, 88, 250, 24), false);
    auto *label3 = textLabel(band, "Label3", "SN:", QRect(794, 117, 70, 24), true);
    labSN_ = textLabel(band, "LabSN", " ", QRect(866, 117, 250, 24), false);
    auto *label4 = textLabel(band, "Label4", "FV:", QRect(794, 146, 70, 24), true);
    labFV_ = textLabel(band, "LabFV", " ", QRect(866, 146, 250, 24), false);

    auto *report = commandButton(band, "btnRaport", "Report", QRect(1134, 12, 124, 34));
    auto *pdf = commandButton(band, "btnExportPDF", "Export to PDF", QRect(1134, 50, 124, 34));
    auto *chart = commandButton(band, "btnChart", "Chart", QRect(1134, 88, 124, 34));
    auto *exportData = commandButton(band, "btnExportXLS", "Export data", QRect(1134, 126, 124, 34));
    connect(report, &QPushButton::clicked, this, &TMainUniKXForm::btnRaportClick);
    connect(pdf, &QPushButton::clicked, this, &TMainUniKXForm::btnExportPDFClick);
    connect(exportData, &QPushButton::clicked, this, &TMainUniKXForm::btnExportXLSClick);
    connect(buttonConnect_, &QPushButton::clicked, this, &TMainUniKXForm::ButtonConnectClick);
    connect(chart, &QPushButton::clicked, actChart_, &QAction::trigger);
    buttonConnect_->setShortcut(Qt::Key_F5);
    report->setShortcut(QKeySequence::Print);
    exportData->setShortcut(Qt::CTRL | Qt::Key_E);

    auto *group = new QGroupBox(band);
    group->setObjectName("GroupBox1");
    group->setGeometry(784, 186, 474, 78);
    auto *selectDate = commandButton(group, "btnSelectDate", "Mark results by date", QRect(10, 20, 190, 48));
    connect(selectDate, &QPushButton::clicked, this, &TMainUniKXForm::btnSelectDateClick);
    auto *label5 = textLabel(band, "Label5", "from:", QRect(994, 200, 44, 22), false);
    auto *label6 = textLabel(band, "Label6", "to:", QRect(994, 232, 44, 22), false);
    dtpDataOd_ = new QDateEdit(QDate::currentDate(), group);
    dtpDataOd_->setObjectName("dtpDataOd");
    dtpDataOd_->setCalendarPopup(true);
    dtpDataOd_->setGeometry(256, 12, 200, 28);
    dtpDataDo_ = new QDateEdit(QDate::currentDate(), group);
    dtpDataDo_->setObjectName("dtpDataDo");
    dtpDataDo_->setCalendarPopup(true);
    dtpDataDo_->setGeometry(256, 44, 200, 28);

    LangFlagsCombo1 = new LangFlagsCombo(*languageEngine_, band);
    LangFlagsCombo1->setGeometry(1264, 1, 131, 25);
    connect(LangFlagsCombo1, &LangFlagsCombo::ChangeLanguage, this,
            &TMainUniKXForm::LangFlagsCombo1ChangeLanguage);
    contactButton_ = commandButton(band, "BitBtn1", "Contact us", QRect(1270, 232, 125, 30));
    connect(contactButton_, &QPushButton::clicked, this, &TMainUniKXForm::BitBtn1Click);
    contactButton_->setShortcut(Qt::Key_F1);
    QFont small = contactButton_->font();
    small.setPointSize(11);
    contactButton_->setFont(small);
    restorePointsButton_ = commandButton(band, "btnRestorePoints", "Backups", QRect(1270, 196, 125, 30));
    restorePointsButton_->setFont(small);
    auto *restoreMenu = new QMenu(restorePointsButton_);
    restoreMenu->addAction(findChild<QAction *>("actRestorePoint"));
    restoreMenu->addAction(findChild<QAction *>("actRestore"));
    restorePointsButton_->setMenu(restoreMenu);

    deviceLabels_ = {shape3_, label1, label3, label4, label5, label6, labNazwa_, labSN_, labFV_};
    dataCommands_ = {buttonConnect_, imports,    report,     pdf,
                     chart,          exportData, selectDate, restorePointsButton_};
    return band;
}

QWidget *TMainUniKXForm::buildLowerArea() {
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("Splitter1");
    splitter_->setHandleWidth(7);
    splitter_->setChildrenCollapsible(false);

    auto panel = [this](const QString &name, const QList<QAction *> &actions, KxGrid *grid) {
        auto *box = new QWidget(splitter_);
        box->setObjectName(name);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *bar = new QToolBar(box);
        bar->setObjectName(name + "ToolBar");
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(24, 24));
        for (QAction *a : actions)
            bar->addAction(a);
        layout->addWidget(bar);
        grid->setParent(box);
        layout->addWidget(grid, 1);
        return box;
    };
    objectGrid_ = new KxGrid("JvDBUGTempObjects");
    objectGrid_->setAccessibleName("Objects");
    resultGrid_ = new KxGrid("JvDBUGTemp_details");
    resultGrid_->setAccessibleName("Results");
    panel3_ = panel("Panel3", {actDelObject_, actMyname_}, objectGrid_);
    panel("Panel4", {actDelRekord_, actResuComment_}, resultGrid_);
    // The database window stays at hand when the start-up found no database.
    auto *database = new QAction("Database", this);
    database->setObjectName("actDatabase");
    connect(database, &QAction::triggered, this, &TMainUniKXForm::btnDatabaseClick);
    findChild<QToolBar *>("Panel4ToolBar")->addAction(database);
    splitter_->setSizes({leftPanelWidth, designedWidth - leftPanelWidth - 7});

    objectGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    objectGrid_->addAction(actMyname_);
    objectGrid_->addAction(actChart_);
    resultGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    resultGrid_->addAction(actResuComment_);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    resultGrid_->addAction(separator);
    resultGrid_->addAction(actDelRekord_);
    return splitter_;
}

void TMainUniKXForm::setDataCommandsEnabled(bool enabled) {
    for (QWidget *w : dataCommands_)
        w->setEnabled(enabled);
    for (QAction *a : dataActions_)
        a->setEnabled(enabled);
    // The blue button of the current kind does nothing when clicked and stays enabled, so its
    // colour shows even while the commands are not available.
    for (const char *clickable : {"JvBitB_CT", "JvBitB_ST", "JvBitB_PT"})
        topBand_->findChild<QToolButton *>(clickable)->setEnabled(enabled);
}

void TMainUniKXForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Start-up runs once the window is on screen, so an error box has the window behind it.
    QTimer::singleShot(0, this, [this] {
        try {
            FormShow();
        } catch (const KxError &e) {
            showBannerAfterFailedStartup();
            TerminationSignals::quitApplicationOnSignal();
            KxApplication::showError(e.message());
        }
        TerminationSignals::quitApplicationOnSignal();
    });
}

void TMainUniKXForm::FormShow() {
    // 1. The program's folder.
    ProgramPath = places_.programPath;
    // 2. The database (beside the program unless placed elsewhere) in embedded mode, an installed
    // program making it in the user's data folder at the first start; or the server database the
    // command line or the settings name.
    database_ = std::make_unique<Database>();
    languageEngine_->setCurrentLanguage(DatabaseSettings::lastLanguage(places_.settingsFile));
    ProgramDatabase{places_.databaseFile, places_.databaseSchema, places_.settingsFile,
                    places_.commandLineDatabase, askPassword()}
        .open(*database_);
    // 3. The placeholder picture for objects without one.
    const QString placeholder = ProgramPath + "Puste.jpg";
    if (!JpegImagePuste.load(placeholder, "JPG"))
        throw KxError(tr("The picture \"%1\" could not be read. It belongs beside the program; "
                         "reinstall the program to restore it.")
                          .arg(placeholder));
    // 4. The bridge wrapper; no device is opened here.
    FtdiRS = new tftdichip();
    // 5.
    FlagaJest = false;
    // 6.-8. The configuration and device tables on kind 5, the lists and the commands on them.
    RodzajZwierzaka = 5;
    // Around a restore the window keeps its place, column layout and language: the user's
    // language choice is written into the restored configuration.
    auto layout = std::make_shared<StoredLayout>();
    restorePoints_ = std::make_unique<RestorePointCommands>(
        this, *languageEngine_, *database_,
        RestorePointCommands::DataHooks{[this, layout] {
                                            *layout = currentLayout();
                                            closeDataComponents();
                                        },
                                        [this, layout] {
                                            openDataComponents();
                                            makeReportCommands();
                                            applyLayout(*layout);
                                            if (config_->language() != languageEngine_->currentLanguage())
                                                config_->setLanguage(languageEngine_->currentLanguage());
                                            ShowKindBanner();
                                        },
                                        [this] { return importRunning(); }});
    // A restore point or restore that was cut short leaves nothing behind.
    restorePoints_->recover();
    openDataComponents();
    // 9. The stored language (a position in the selector's list); setting it is not a user's pick,
    // so nothing is written back.
    languageEngine_->setCurrentLanguage(config_->language());
    applyLanguageConventions();
    // 10. The banner of the current kind and language.
    ShowKindBanner();
    // 11. Which spreadsheet programs are installed, for the data export.
    IsOpenOffExport = places_.spreadsheets->isCalcPresent();
    IsExcelExport = places_.spreadsheets->isExcelPresent();
    makeReportCommands();
    startupComplete_ = true;
    setDataCommandsEnabled(true);
}

void TMainUniKXForm::openDataComponents() {
    config_ = std::make_unique<ConfigTable>(database_->connection());
    config_->open();
    devices_ = std::make_unique<DeviceTable>(database_->connection());
    devices_->open();
    devices_->locate(RodzajZwierzaka);
    lists_ = std::make_unique<ListsController>(database_->connection(), *devices_, LastSortString,
                                               FlSelect_OT, FlSelect_WT);
    connectLists();
    editing_ = std::make_unique<EditingCommands>(database_->connection(), this, *FormEditName, *PytForm);
    importStore_ = std::make_unique<ImportStore>(database_->connection());
    importStore_->setBeforeStoring(
        [this](const QByteArray &deviceSerial) { restorePointBeforeImport(deviceSerial); });
    ImportWindow &importWindow = *this;
    importView_ = std::make_unique<ImportWindowView>(
        importWindow, ImportWindowView::Widgets{this, ProgresForm, labNazwa_, labSN_, labFV_},
        *languageEngine_);
    discovery_ = std::make_unique<DeviceDiscovery>(*FtdiRS, deviceLink, *importView_, systemClock(),
                                                   ProgramPath + DeviceDiscovery::installerFileName);
    exchange_ = std::make_unique<CommandExchange>(*FtdiRS, systemClock());
    report_ = std::make_unique<MeasurementReport>(database_->connection(), ProgramPath);
    import_ = std::make_unique<DeviceImport>(*FtdiRS, deviceLink, *discovery_, *exchange_, *importStore_,
                                             *importView_, systemClock());
    systemProbe_ = std::make_unique<LinuxSystemProbe>();
    diagnostics_ = std::make_unique<ConnectionDiagnostics>(*systemProbe_);
    import_->setDiagnostics(diagnostics_.get());
    importHistory_ = std::make_unique<ImportHistory>(database_->connection());
    ReloadObjects(QString());
}

void TMainUniKXForm::makeReportCommands() {
    reportCommands_ = std::make_unique<ReportCommands>(
        this, *report_, InstalledSpreadsheets{IsExcelExport, IsOpenOffExport},
        [this](SpreadsheetProgram missing) {
            InfoForm->DlgShow(languageEngine_->lexicon(missing == SpreadsheetProgram::Excel ? 0 : 1));
        });
}

void TMainUniKXForm::closeDataComponents() {
    editing_.reset();
    reportCommands_.reset();
    report_.reset();
    import_.reset();
    diagnostics_.reset();
    systemProbe_.reset();
    importHistory_.reset();
    exchange_.reset();
    discovery_.reset();
    importView_.reset();
    importStore_.reset();
    if (lists_) {
        // The grids keep pointers to the models until they get new ones.
        objectGrid_->setListModel(nullptr);
        resultGrid_->setListModel(nullptr);
    }
    lists_.reset();
    devices_.reset();
    config_.reset();
}

// The window stays open after a failed start-up step with its commands disabled; its banner shows
// the first kind in the stored language when the database could still be read, else in English.
void TMainUniKXForm::showBannerAfterFailedStartup() {
    if (database_ && database_->isOpen()) {
        try {
            ConfigTable stored(database_->connection());
            stored.open();
            languageEngine_->setCurrentLanguage(stored.language());
        } catch (const KxError &) {
            // the reason the start-up failed is shown by the caller
        }
    }
    RodzajZwierzaka = 5;
    ShowKindBanner();
}

void TMainUniKXForm::connectLists() {
    objectGrid_->setListModel(lists_->objects());
    resultGrid_->setListModel(lists_->results());
    applyLayout(StoredLayout::load(places_.settingsFile)); // column layout needs the models
    connect(lists_.get(), &ListsController::currentObjectChanged, objectGrid_, &KxGrid::selectRow);
    connect(lists_.get(), &ListsController::currentResultChanged, resultGrid_, &KxGrid::selectRow);
    connect(lists_.get(), &ListsController::objectsReloaded, this,
            [this] { objectGrid_->showOrder(lists_->objectOrder()); });
    connect(lists_.get(), &ListsController::resultsReloaded, this,
            [this] { resultGrid_->showOrder(lists_->resultOrder()); });
    connect(objectGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    lists_->setCurrentObjectRow(current.row()); // FDQObiektyAfterScroll
            });
    connect(resultGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    lists_->setCurrentResultRow(current.row());
            });
    translateListTitles();
    // The grids' own signals are connected once, however often the lists are made again.
    connect(objectGrid_, &KxGrid::cellClicked, this, &TMainUniKXForm::jvdbGrHobjectsCellClick,
            Qt::UniqueConnection);
    connect(resultGrid_, &KxGrid::cellClicked, this, &TMainUniKXForm::jvdbGrHresultsCellClick,
            Qt::UniqueConnection);
    connect(objectGrid_, &KxGrid::titleClicked, this, &TMainUniKXForm::JvDBUGTempObjectsTitleBtnClick,
            Qt::UniqueConnection);
    connect(resultGrid_, &KxGrid::titleClicked, this, &TMainUniKXForm::JvDBUGTemp_detailsTitleBtnClick,
            Qt::UniqueConnection);
}

void TMainUniKXForm::closeEvent(QCloseEvent *event) {
    // A close during an import or a command that handles events (close button, Alt+F4, a
    // termination signal) comes from inside that work: an import is asked to stop at its next
    // safe point, and the window closes once the work has ended, an import with everything it
    // received stored.
    if (workInProgress_ > 0) {
        if (importRunning())
            import_->requestStop();
        closeWhenDone_ = true;
        event->ignore();
        return;
    }
    const StoredLayout layout = currentLayout();
    layout.save(places_.settingsFile);
    FormClose();
    event->accept();
}

void TMainUniKXForm::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    timer1_->stop();
    restorePoints_.reset();
    closeDataComponents();
    if (database_)
        database_->close();
    // Freeing the wrapper does not close a bridge left open by an import; the system releases it
    // with the process.
    delete FtdiRS;
    FtdiRS = nullptr;
}

void TMainUniKXForm::Timer1Timer() {
    if (FlagaJest)
        return;
    labFV_->setText(" ");
    labSN_->setText(" ");
    labNazwa_->setText(" ");
}

void TMainUniKXForm::ReloadObjects(const QString &order) {
    if (lists_)
        lists_->reloadObjects(order);
}

void TMainUniKXForm::ReloadResults(const QString &order) {
    if (lists_)
        lists_->reloadResults(order);
}

void TMainUniKXForm::jvdbGrHobjectsCellClick(int row, int position) {
    if (!lists_)
        return;
    const auto action = lists_->objectCellClicked(row, position);
    if (action == ListsController::CellAction::EditDescription)
        actMyname_->trigger();
}

void TMainUniKXForm::jvdbGrHresultsCellClick(int row, int position) {
    if (!lists_)
        return;
    const auto action = lists_->resultCellClicked(row, position);
    if (action == ListsController::CellAction::EditComment)
        actResuComment_->trigger();
}

void TMainUniKXForm::JvDBUGTempObjectsTitleBtnClick(int position) {
    if (!lists_)
        return;
    lists_->objectTitleClicked(position);
    objectGrid_->showOrder(lists_->objectOrder());
}

void TMainUniKXForm::JvDBUGTemp_detailsTitleBtnClick(int position) {
    if (!lists_)
        return;
    lists_->resultTitleClicked(position);
    resultGrid_->showOrder(lists_->resultOrder());
}

int TMainUniKXForm::GetActLangNbr() const {
    return ::GetActLangNbr(*LangFlagsCombo1);
}

void TMainUniKXForm::LangFlagsCombo1ChangeLanguage(int itemIndex) {
    if (!config_)
        return;
    config_->setLanguage(itemIndex);
    ShowKindBanner();
    buttonConnect_->setFocus();
}

void TMainUniKXForm::BitBtn1Click() {
    FormKontakt->exec();
}

void TMainUniKXForm::translateListTitles() {
    if (!lists_)
        return;
    const QString section = "TMainUniKXForm";
    SqlListModel *objects = lists_->objects();
    objects->setTitle(1, languageEngine_->text(section, "colNazwaDev", "Name entered in KX"));
    objects->setTitle(2, languageEngine_->text(section, "colOpis", "Description"));
    SqlListModel *results = lists_->results();
    results->setTitle(1, languageEngine_->text(section, "colDataCzas", "Measurement date"));
    results->setTitle(2, languageEngine_->text(section, "colDane2", "Result"));
    results->setTitle(3, languageEngine_->text(section, "colRezc", "Result comment"));
    objectGrid_->widenColumnsForTitles();
    resultGrid_->widenColumnsForTitles();
}

void TMainUniKXForm::applyLanguageConventions() {
    const int language = GetActLangNbr();
    const DisplayConventions conventions = DisplayConventions::forLanguage(language);
    for (QDateEdit *field : {dtpDataOd_, dtpDataDo_}) {
        field->setLocale(conventions.locale()); // month and day names in the calendar
        field->setDisplayFormat(conventions.dateFormat());
    }
    if (!lists_)
        return;
    lists_->objects()->setConventions(conventions);
    lists_->results()->setConventions(conventions);
    lists_->setTextCollation(ListCollation::name(language));
}

void TMainUniKXForm::ShowKindBanner() {
    static const QHash<int, QString> letters = {{5, "C"}, {6, "S"}, {7, "P"}};
    const auto letter = letters.constFind(RodzajZwierzaka);
    if (letter != letters.constEnd()) {
        const QString banner = QString("img%1_%2").arg(languageParts[GetActLangNbr()], *letter);
        if (auto *picture = topBand_->findChild<QWidget *>(banner))
            picture->raise();
        const QStringList front =
            RodzajZwierzaka == 5   ? QStringList{"JvBitB_C", "JvBitB_ST", "JvBitB_PT", "ImgCC"}
            : RodzajZwierzaka == 6 ? QStringList{"JvBitB_CT", "JvBitB_S", "JvBitB_PT", "ImgSS"}
                                   : QStringList{"JvBitB_CT", "JvBitB_ST", "JvBitB_P", "ImgPP"};
        for (const QString &name : front)
            if (auto *w = topBand_->findChild<QWidget *>(name))
                w->raise();
    }
    FormResize();
    // The wide picture reaches under the controls placed from the right edge and under a command
    // column widened for its language; they stay on top of it.
    for (QWidget *command : dataCommands_)
        command->raise();
    LangFlagsCombo1->raise();
    contactButton_->raise();
    for (QWidget *w : deviceLabels_)
        w->raise();
}

void TMainUniKXForm::FormResize() {
    const int outerWidth = frameGeometry().width();
    const bool wide = outerWidth > wideWindowThreshold;
    const std::pair<const char *, int> pictures[] = {{"ImgCC", 5}, {"ImgSS", 6}, {"ImgPP", 7}};
    for (const auto &[name, kind] : pictures)
        if (auto *w = topBand_->findChild<QWidget *>(name))
            w->setVisible(wide && RodzajZwierzaka == kind);
}

void TMainUniKXForm::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    placeRightAnchored();
    FormResize();
}

void TMainUniKXForm::placeRightAnchored() {
    if (!topBand_)
        return;
    const int right = width();
    LangFlagsCombo1->move(right - 5 - LangFlagsCombo1->width(), 1);
    contactButton_->move(right - 5 - contactButton_->width(), contactButton_->y());
    restorePointsButton_->move(right - 5 - restorePointsButton_->width(), restorePointsButton_->y());
}

namespace {

int textRoom(const QWidget *widget, const QString &text) {
    int widest = 0;
    for (const QString &line : text.split('\n'))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Width a button needs for its caption and picture, drawn side by side inside its frame.
int buttonRoom(const QPushButton *button) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return textRoom(button, button->text()) + picture + 2 * frame + 4;
}

// The caption broken into two lines at the blank nearest its middle.
QString twoLines(const QString &text) {
    const int middle = int(text.size()) / 2;
    int best = -1;
    for (int i = 0; i < int(text.size()); ++i)
        if (text.at(i) == ' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    return best < 0 ? text : text.left(best) + '\n' + text.mid(best + 1);
}

} // namespace

// Lays out the band's texts for the current language: the designed places where the captions fit
// (English), wider places where they need more room. The command column then moves below the
// language selector, and the marking by date takes two lines for its caption when one does not fit.
void TMainUniKXForm::layoutTopBand() {
    // The device captions and their values inside the frame (784..1124).
    int captionWidth = 70;
    for (const char *name : {"Label1", "Label3", "Label4"}) {
        auto *caption = topBand_->findChild<QLabel *>(name);
        captionWidth = std::max(captionWidth, textRoom(caption, caption->text()) + 2);
    }
    const std::pair<const char *, QLabel *> rows[] = {
        {"Label1", labNazwa_}, {"Label3", labSN_}, {"Label4", labFV_}};
    for (const auto &[name, value] : rows) {
        auto *caption = topBand_->findChild<QLabel *>(name);
        caption->setGeometry(794, caption->y(), captionWidth, 24);
        value->setGeometry(794 + captionWidth + 2, value->y(), 1116 - (794 + captionWidth + 2), 24);
    }

    // The command column, under the language selector when it is wider than designed.
    const QStringList commands = {"btnRaport", "btnExportPDF", "btnChart", "btnExportXLS"};
    int commandWidth = 124;
    for (const QString &name : commands)
        commandWidth = std::max(commandWidth, buttonRoom(topBand_->findChild<QPushButton *>(name)));
    const int top = commandWidth > 124 ? 30 : 12;
    for (int i = 0; i < int(commands.size()); ++i)
        topBand_->findChild<QPushButton *>(commands[i])->setGeometry(1134, top + 38 * i, commandWidth, 34);

    // "Contact us" at the right edge, and the marking by date to the left of it: its button, the
    // captions "from:" and "to:" and the two date fields inside the group (from 784).
    contactButton_->resize(std::max({125, buttonRoom(contactButton_), buttonRoom(restorePointsButton_) + 16}),
                           30);
    restorePointsButton_->resize(contactButton_->width(), 30);
    const int groupRoom = designedWidth - 5 - contactButton_->width() - 6 - 784;
    auto *group = topBand_->findChild<QGroupBox *>("GroupBox1");
    auto *selectDate = group->findChild<QPushButton *>("btnSelectDate");
    auto *from = topBand_->findChild<QLabel *>("Label5");
    auto *to = topBand_->findChild<QLabel *>("Label6");
    const int captions = std::max({44, textRoom(from, from->text()) + 2, textRoom(to, to->text()) + 2});
    constexpr int dateWidth = 150;
    const int roomForButton = groupRoom - (10 + 10 + captions + 2 + dateWidth + 18);
    const QString caption = selectDate->text().replace('\n', ' ');
    selectDate->setText(caption);
    if (buttonRoom(selectDate) > std::max(190, roomForButton))
        selectDate->setText(twoLines(caption));
    const int buttonWidth = std::max(190, std::min(roomForButton, buttonRoom(selectDate)));
    selectDate->setGeometry(10, 20, buttonWidth, 48);
    const int captionLeft = 10 + buttonWidth + 10;
    from->setGeometry(784 + captionLeft, 200, captions, 22);
    to->setGeometry(784 + captionLeft, 232, captions, 22);
    const int fieldLeft = captionLeft + captions + 2;
    const int fieldWidth = std::clamp(groupRoom - 18 - fieldLeft, dateWidth, 200);
    dtpDataOd_->setGeometry(fieldLeft, 12, fieldWidth, 28);
    dtpDataDo_->setGeometry(fieldLeft, 44, fieldWidth, 28);
    group->setGeometry(784, 186, fieldLeft + fieldWidth + 18, 78);

    LangFlagsCombo1->resize(std::max(131, LangFlagsCombo1->sizeHint().width()), 25);
    placeRightAnchored();
}

void TMainUniKXForm::selectKind(int kind) {
    RodzajZwierzaka = kind;
    ShowKindBanner();
    if (devices_)
        devices_->locate(kind);
    ReloadObjects(QString());
}

void TMainUniKXForm::setDeviceIdentified(bool identified) {
    FlagaJest = identified;
}

void TMainUniKXForm::setDeviceFirmware(const QByteArray &firmware) {
    DevFirmWare = firmware;
}

void TMainUniKXForm::showDeviceKind(int kind) {
    RodzajZwierzaka = kind;
    ShowKindBanner();
}

void TMainUniKXForm::showImportedObjects(int kind) {
    devices_->locate(kind);
    ReloadObjects(QString());
}

bool TMainUniKXForm::listsShowKind(int kind) const {
    return devices_->ids().contains(kind);
}

void TMainUniKXForm::JvBitB_CTClick() {
    selectKind(5);
}

void TMainUniKXForm::JvBitB_STClick() {
    selectKind(6);
}

void TMainUniKXForm::JvBitB_PTClick() {
    selectKind(7);
}

StoredLayout TMainUniKXForm::currentLayout() const {
    StoredLayout layout;
    layout.maximized = isMaximized();
    layout.geometry = isMaximized() ? normalGeometry() : geometry();
    layout.dateFrom = dtpDataOd_->date();
    layout.dateTo = dtpDataDo_->date();
    layout.leftPanelWidth = panel3_->width();
    for (KxGrid *grid : {objectGrid_, resultGrid_}) {
        QList<StoredLayout::Column> &columns =
            grid == objectGrid_ ? layout.objectColumns : layout.resultColumns;
        const int count = grid->model() ? grid->model()->columnCount() : 0;
        for (int i = 0; i < count; ++i)
            columns << StoredLayout::Column{grid->horizontalHeader()->visualIndex(i), grid->columnWidth(i)};
    }
    return layout;
}

void TMainUniKXForm::applyLayout(const StoredLayout &layout) {
    if (!layout.geometry.isNull())
        setGeometry(ScreenPlacement::onAvailableScreen(layout.geometry));
    if (layout.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (layout.dateFrom.isValid())
        dtpDataOd_->setDate(layout.dateFrom);
    if (layout.dateTo.isValid())
        dtpDataDo_->setDate(layout.dateTo);
    if (layout.leftPanelWidth > 0) {
        const int total = splitter_->width() > 100 ? splitter_->width() : designedWidth;
        splitter_->setSizes({layout.leftPanelWidth, std::max(100, total - layout.leftPanelWidth - 7)});
    }
    for (KxGrid *grid : {objectGrid_, resultGrid_}) {
        const QList<StoredLayout::Column> &columns =
            grid == objectGrid_ ? layout.objectColumns : layout.resultColumns;
        if (!grid->model() || columns.size() != grid->model()->columnCount())
            continue;
        QHeaderView *header = grid->horizontalHeader();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].width > 0)
                grid->setColumnWidth(i, columns[i].width);
        for (int visual = 0; visual < columns.size(); ++visual)
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].position == visual && header->visualIndex(i) != visual)
                    header->moveSection(header->visualIndex(i), visual);
    }
}

void TMainUniKXForm::actMynameExecute() {
    if (!editing_)
        return;
    const int row = lists_->currentObjectRow();
    const int idob = lists_->currentObjectId();
    if (!editing_->editDescription(idob, lists_->objects()->value(row, "OPIS").toString()))
        return;
    ReloadObjects(QString());
    lists_->setCurrentObjectRow(lists_->objects()->rowOfKey(idob));
}

void TMainUniKXForm::ActResuCommentExecute() {
    if (!editing_)
        return;
    const int row = lists_->currentResultRow();
    const int idwyn = lists_->currentResultId();
    if (!editing_->editComment(idwyn, lists_->results()->value(row, "REZC").toString()))
        return;
    ReloadResults(QString());
    lists_->setCurrentResultRow(lists_->results()->rowOfKey(idwyn));
}

void TMainUniKXForm::actDelObjectExecute() {
    if (!editing_)
        return;
    const int row = lists_->currentObjectRow();
    if (!editing_->deleteObject(lists_->currentObjectId()))
        return;
    ReloadObjects(QString());
    // The neighbouring object becomes current.
    lists_->setCurrentObjectRow(std::min(row, lists_->objects()->rowCount() - 1));
}

void TMainUniKXForm::actDelRekordExecute() {
    if (!editing_)
        return;
    if (!editing_->deleteMarkedResults(lists_->currentObjectId()))
        return;
    ReloadResults(QString());
    lists_->setCurrentResultRow(lists_->results()->rowCount() - 1);
}

void TMainUniKXForm::btnSelectDateClick() {
    if (!editing_)
        return;
    const WorkInProgress marking(*this);
    const auto *button = findChild<QPushButton *>(QStringLiteral("btnSelectDate"));
    if (!editing_->markByDates(dtpDataOd_->date(), dtpDataDo_->date(), button ? button->text() : QString()))
        return;
    if (lists_)
        lists_->refreshRows();
}

void TMainUniKXForm::actRestorePointExecute() {
    if (restorePoints_)
        restorePoints_->makeByHand();
}

void TMainUniKXForm::actRestoreExecute() {
    if (restorePoints_)
        restorePoints_->showWindow();
}

void TMainUniKXForm::restorePointBeforeImport(const QByteArray &deviceSerial) {
    if (restorePoints_)
        restorePoints_->beforeImport(deviceSerial);
}

void TMainUniKXForm::ButtonConnectClick() {
    // START is ignored while an import runs: the import keeps the window responsive, and a
    // second one would interleave its commands with the first on the same bridge.
    if (!import_ || import_->isRunning())
        return;
    const WorkInProgress importing(*this);
    importStore_->startCounting();
    try {
        import_->run();
    } catch (const KxError &e) {
        // The error first, then what the import brought in before it.
        const std::optional<ImportSummary> summary = endImport(ImportSummary::Outcome::Failed);
        KxApplication::showError(e.message());
        if (summary)
            showImportSummary(*summary);
        return;
    }
    if (const std::optional<ImportSummary> summary = endImport(ImportSummary::Outcome::ListUnusable))
        showImportSummary(*summary);
}

std::optional<ImportSummary> TMainUniKXForm::endImport(ImportSummary::Outcome outcome) {
    return importView_->endImport(outcome, importStore_->finishCounting());
}

bool TMainUniKXForm::importRunning() const {
    return import_ && import_->isRunning();
}

void TMainUniKXForm::showConnectionProblem(const ConnectionDiagnosis &diagnosis) {
    ConnectionForm->setDiagnosis(diagnosis);
    ConnectionForm->exec();
}

void TMainUniKXForm::showImportSummary(const ImportSummary &summary) {
    // A summary that cannot be kept (the database went away with the import) is still shown; the
    // user has already been told why the import ended.
    if (importHistory_) {
        try {
            importHistory_->add(summary);
        } catch (const KxError &e) {
            qWarning("import summary not kept: %s", qPrintable(e.message()));
        }
    }
    // A program closing during the import keeps the summary without waiting for the user.
    if (import_ && import_->stopRequested())
        return;
    ImportSummaryForm->setSummary(summary);
    ImportSummaryForm->exec();
}

void TMainUniKXForm::btnImportsClick() {
    if (!importHistory_)
        return;
    ImportHistoryForm->setImports(importHistory_->all());
    ImportHistoryForm->exec();
}

ReportSubject TMainUniKXForm::reportSubject() const {
    const auto caption = [this](const char *key, const char *english) {
        return languageEngine_->text(QStringLiteral("ExportTable"), QString::fromLatin1(key),
                                     QString::fromLatin1(english));
    };
    return ReportSubject{devices_->currentIdDev(), GetActLangNbr(),
                         FlatCaptions{caption("colAnimal", "Animal"),
                                      caption("colDescription", "Description"),
                                      caption("colMeasured", "Date and time"), caption("colResult", "Result"),
                                      caption("colComment", "Comment")}};
}

TMainUniKXForm::WorkInProgress::WorkInProgress(TMainUniKXForm &window)
    : window_(window) {
    ++window_.workInProgress_;
}

TMainUniKXForm::WorkInProgress::~WorkInProgress() {
    if (--window_.workInProgress_ == 0 && window_.closeWhenDone_)
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
}

void TMainUniKXForm::btnRaportClick() {
    const WorkInProgress previewing(*this);
    if (reportCommands_)
        reportCommands_->showReport(reportSubject());
}

void TMainUniKXForm::btnExportPDFClick() {
    const WorkInProgress exporting(*this);
    if (reportCommands_)
        reportCommands_->exportPdf(reportSubject());
}

void TMainUniKXForm::btnExportXLSClick() {
    const WorkInProgress exporting(*this);
    if (reportCommands_)
        reportCommands_->exportData(reportSubject());
}

void TMainUniKXForm::actChartExecute() {
    if (!lists_)
        return;
    const WorkInProgress charting(*this);
    const int row = lists_->currentObjectRow();
    ChartRequest request;
    request.database = database_->connection();
    request.programPath = ProgramPath;
    request.deviceKind = devices_->currentIdDev();
    request.objectId = lists_->currentObjectId();
    request.objectName = lists_->objects()->value(row, "NAZWA_DEV").toString();
    request.objectDescription = lists_->objects()->value(row, "OPIS").toString();
    request.conventions = DisplayConventions::forLanguage(GetActLangNbr());
    request.showResult = [this](const QDateTime &measured) {
        SqlListModel *results = lists_->results();
        for (int r = 0; r < results->rowCount(); ++r)
            if (WallClock::fields(results->value(r, "DATACZAS").toDateTime()) ==
                WallClock::fields(measured)) {
                lists_->setCurrentResultRow(r);
                return;
            }
    };
    WykresForm->openChart(request);
}

ServerLogin::AskPassword TMainUniKXForm::askPassword() {
    if (places_.askPassword)
        return places_.askPassword;
    return [this](const DatabaseTarget &target, const QString &problem,
                  bool &remember) -> std::optional<QString> {
        DatabaseLoginDialog dialog(*languageEngine_, this);
        dialog.setQuestion(target, problem, remember);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        remember = dialog.remember();
        return dialog.password();
    };
}

void TMainUniKXForm::btnDatabaseClick() {
    DatabaseSettingsDialog dialog(*languageEngine_, places_.settingsFile, this);
    if (dialog.exec() == QDialog::Accepted)
        databaseChosen();
}

void TMainUniKXForm::databaseChosen() {
    if (!startupComplete_ && !(database_ && database_->isOpen()))
        FormShow();
}
