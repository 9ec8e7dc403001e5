#pragma once

#include "ConnectionDiagnosis.h"

#include <QString>

class LanguageEngine;

// The diagnosis told to the user in the chosen language: what is wrong and what to do, as text
// that can be read, copied and pasted into a terminal.
namespace ConnectionAdvice {

constexpr const char *section = "TConnectionForm";

QString text(const ConnectionDiagnosis &diagnosis, const LanguageEngine &language);
// Whether the driver set-up is a remedy for this problem.
bool offersDriverSetup(const ConnectionDiagnosis &diagnosis);

} // namespace ConnectionAdvice
