#pragma once

#include <QString>

class QObject;

// Accepts every modal dialog of the given object name as soon as it is the active one, for tests
// whose work ends in a dialog that nobody is there to close. Runs as long as `owner` lives.
void acceptDialogsAsTheyOpen(QObject *owner, const QString &objectName);
