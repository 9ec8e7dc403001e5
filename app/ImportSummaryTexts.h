#pragma once

#include "ImportSummary.h"

#include <QString>

class LanguageEngine;

// How an import's summary reads in the chosen language, shared by the summary window and the
// list of past imports.
namespace ImportSummaryTexts {

constexpr const char *section = "TImportSummaryForm";

QString outcome(ImportSummary::Outcome outcome, const LanguageEngine &language);
// "1 min 05 s", "42 s", "1 h 02 min"
QString duration(qint64 milliseconds, const LanguageEngine &language);
QString device(const ImportSummary &summary, const LanguageEngine &language);
// "12 (3 new, 9 already known)"
QString objects(const ImportSummary &summary, const LanguageEngine &language);
// "240 (40 new, 199 already stored)"
QString results(const ImportSummary &summary, const LanguageEngine &language);

} // namespace ImportSummaryTexts
