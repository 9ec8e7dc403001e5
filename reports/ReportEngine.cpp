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
    ReportPreparation::Inputs inputs{template_, datasets_, recordMoved_, beforePrintPicture_,
                                     printTime_.isValid() ? printTime_ : QDateTime::currentDateTime()};
    return ReportPreparation(inputs).run();
}

ExportGrid ReportEngine::dataBandGrid() {
    if (!loaded_)
        throw KxError(QStringLiteral("No report template is loaded"));
    ReportPreparation::Inputs inputs{template_, datasets_, recordMoved_, beforePrintPicture_,
                                     printTime_.isValid() ? printTime_ : QDateTime::currentDateTime()};
    return ReportPreparation(inputs).dataBandGrid();
}
