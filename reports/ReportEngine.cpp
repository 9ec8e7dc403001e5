#include "ReportEngine.h"

#include "KxError.h"
#include "ReportPreparation.h"
#include "TemplateReader.h"

void ReportEngine::loadFromFile(const QString &fileName) {
    clear();
    template_ = TemplateReader::readFile(fileName);
    loaded_ = true;
}

void ReportEngine::clear() {
    template_ = ReportTemplate();
    loaded_ = false;
}

void ReportEngine::setDataset(ReportDataset *dataset) {
    datasets_.insert(dataset->name(), dataset);
}

PreparedReport ReportEngine::prepare() {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    ReportPreparation::Inputs inputs{template_,
                                     datasets_,
                                     recordMoved_,
                                     beforePrintPicture_,
                                     printTime_.isValid() ? printTime_ : QDateTime::currentDateTime(),
                                     &conventions_};
    return ReportPreparation(inputs).run();
}

void ReportEngine::preparePages(const std::function<void(const PreparedPage &page)> &page,
                                const std::function<void(int pages)> &pagesCounted) {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    const QDateTime printTime = printTime_.isValid() ? printTime_ : QDateTime::currentDateTime();
    ReportPreparation::Inputs inputs{template_,           datasets_, recordMoved_,
                                     beforePrintPicture_, printTime, &conventions_};
    const int total = ReportPreparation(inputs).countPages();
    if (pagesCounted)
        pagesCounted(total);
    ReportPreparation(inputs).stream(total, page);
}

ExportGrid ReportEngine::dataBandGrid() {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    ReportPreparation::Inputs inputs{template_,
                                     datasets_,
                                     recordMoved_,
                                     beforePrintPicture_,
                                     printTime_.isValid() ? printTime_ : QDateTime::currentDateTime(),
                                     nullptr};
    return ReportPreparation(inputs).dataBandGrid();
}
