#pragma once

#include "TextEditDialog.h"

#include <QString>

class QWidget;

// The question put when a description or comment was changed on another computer while it was
// edited here: it shows both texts and lets the user keep either.
namespace EditConflictQuestion {

constexpr const char *objectName = "EditConflictQuestion";

// True keeps `mine`, false keeps `theirs`.
bool ask(QWidget *parent, TextEditDialog::Subject subject, const QString &theirs, const QString &mine);

} // namespace EditConflictQuestion
