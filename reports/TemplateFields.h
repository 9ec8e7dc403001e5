#pragma once

#include "ReportTemplate.h"

#include <QStringList>

// The fields a template reads of one dataset (in its texts and pictures), as the template
// writes their names.
QStringList fieldsRead(const ReportTemplate &reportTemplate, const QString &dataset);
