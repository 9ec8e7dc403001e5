/*
 * Owns the report and the report commands for the main window and builds a subject for each
 * command from the current device kind, language and captions. open makes the report on the open
 * database, and makeCommands needs open first because it takes the report by reference. close
 * drops the commands before the report they refer to, and the three command methods do nothing
 * while no commands exist.
 */
#include "ReportActions.h"

#include "DataContext.h"
#include "Database.h"
#include "DeviceTable.h"
#include "LanguageEngine.h"
#include "ListsController.h"
#include "MeasurementReport.h"
#include "SpreadsheetProbe.h"
#include "UnInfo.h"

ReportActions::ReportActions(QWidget *window, LanguageEngine &language, DataContext &data,
                             std::function<int()> languageIndex)
    : window_(window)
    , language_(language)
    , data_(data)
    , languageIndex_(std::move(languageIndex))
    , info_(new TInfoForm(window)) {
    info_->setObjectName("InfoForm");
}

ReportActions::~ReportActions() = default;

void ReportActions::findSpreadsheets(const std::shared_ptr<SpreadsheetProbe> &probe) {
    spreadsheets_.calc = probe->isCalcPresent();
    spreadsheets_.excel = probe->isExcelPresent();
    // The lambda's copy of the shared pointer keeps the probe alive, so other file types can still
    // be asked about later.
    spreadsheets_.otherTypes = [probe](const QString &type) { return probe->hasApplicationFor(type); };
}

void ReportActions::open() {
    report_ = std::make_unique<MeasurementReport>(data_.database()->connection(), data_.ProgramPath);
}

void ReportActions::makeCommands() {
    commands_ = std::make_unique<ReportCommands>(window_, *report_, spreadsheets_);
}

void ReportActions::close() {
    commands_.reset();
    report_.reset();
}

void ReportActions::showReport() {
    if (commands_)
        commands_->showReport(subject());
}

void ReportActions::exportPdf() {
    if (commands_)
        commands_->exportPdf(subject());
}

void ReportActions::exportData() {
    if (commands_)
        commands_->exportData(subject());
}

ReportSubject ReportActions::subject() const {
    const auto caption = [this](const char *key, const char *english) {
        return language_.text(QStringLiteral("ExportTable"), QString::fromLatin1(key),
                              QString::fromLatin1(english));
    };
    const int kind = data_.devices()->currentIdDev();
    // The kind's name is the hint of its button in the top band, in the program's language.
    const char *const kindButton = kind == 6 ? "JvBitB_ST" : kind == 7 ? "JvBitB_PT" : "JvBitB_CT";
    const QWidget *button = window_->findChild<QWidget *>(QString::fromLatin1(kindButton));
    ReportSubject subject{kind, languageIndex_(),
                          FlatCaptions{caption("colAnimal", "Animal"),
                                       caption("colDescription", "Description"),
                                       caption("colMeasured", "Date and time"),
                                       caption("colResult", "Result"), caption("colComment", "Comment")}};
    // A missing button leaves the kind name as the subject was constructed.
    if (button)
        subject.kindName = button->toolTip();
    // Without lists, the tie order stays at its default.
    if (data_.lists())
        subject.tieOrder = data_.lists()->objectListOrder();
    return subject;
}
