#pragma once

#include "ReportTemplate.h"

#include <QByteArray>
#include <QString>

// Reads report templates: XML with a <report> root holding <style>s, <dataset>s and one <page>
// with its bands (<reportTitle>, <pageHeader>, <dataBand> with nested <header>, <dataBand>,
// <footer>, and <pageFooter>), each band holding <text> and <picture> objects. Throws KxError
// naming the file and the fault when the file cannot be read or is not a valid template.
namespace TemplateReader {

ReportTemplate readFile(const QString &fileName);
ReportTemplate read(const QByteArray &xml, const QString &fileName);

} // namespace TemplateReader
