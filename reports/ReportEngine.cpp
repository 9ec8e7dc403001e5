/*
 * Front end for laying out reports: it keeps the loaded template, the datasets by name and the
 * handlers. Each call that produces output builds a fresh ReportPreparation from them and runs it.
 * prepare() and preparePages() pass the display conventions. The data export calls go through
 * walkDataBands, which passes none, so the templates' formats stay as written.
 */
#include "ReportEngine.h"

#include "KxError.h"
#include "ReportPreparation.h"
#include "TemplateReader.h"

void ReportEngine::loadFromFile(const QString &fileName) {
    // Emptying first, and setting loaded_ only after readFile returns, means a read that throws
    // leaves the engine empty rather than holding the previous template.
    clear();
    template_ = TemplateReader::readFile(fileName);
    loaded_ = true;
}

void ReportEngine::clear() {
    template_ = ReportTemplate();
    loaded_ = false;
}

void ReportEngine::setDataset(ReportDataset *dataset) {
    // A dataset whose name was given before replaces the earlier one.
    datasets_.insert(dataset->name(), dataset);
}

QDateTime ReportEngine::printTimeOrNow() const {
    // An unset (invalid) print time falls back to the current moment, taken anew at each
    // preparation.
    return printTime_.isValid() ? printTime_ : QDateTime::currentDateTime();
}

PreparedReport ReportEngine::prepare() {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    const ReportPreparation::Inputs inputs{template_,           datasets_,        recordMoved_,
                                           beforePrintPicture_, printTimeOrNow(), &conventions_};
    return ReportPreparation(inputs).run();
}

void ReportEngine::preparePages(const std::function<void(const PreparedPage &page)> &page,
                                const std::function<void(int pages)> &pagesCounted) {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    const ReportPreparation::Inputs inputs{template_,           datasets_,        recordMoved_,
                                           beforePrintPicture_, printTimeOrNow(), &conventions_};
    ReportPreparation(inputs).stream(page, pagesCounted);
}

void ReportEngine::walkDataBands(const std::function<void(ReportPreparation &)> &walk) {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    // The rows go into files for other programs: the templates' formats as written.
    const ReportPreparation::Inputs inputs{template_,           datasets_,        recordMoved_,
                                           beforePrintPicture_, printTimeOrNow(), nullptr};
    ReportPreparation preparation(inputs);
    walk(preparation);
}

ExportGrid ReportEngine::dataBandGrid() {
    ExportGrid grid;
    // The lambda runs once, inside walkDataBands, so grid is filled before it is returned.
    walkDataBands([&](ReportPreparation &preparation) { grid = preparation.dataBandGrid(); });
    return grid;
}

void ReportEngine::dataBandRows(const DataBandGrid::RowSink &emitRow) {
    walkDataBands([&](ReportPreparation &preparation) { preparation.dataBandRows(emitRow); });
}

ExportGrid ReportEngine::dataBandColumns() const {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    // The columns come from the template's page alone, so no dataset is read.
    return DataBandGrid::columns(template_.page);
}
