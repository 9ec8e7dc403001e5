#pragma once

#include "SimData.h"

#include <QByteArray>

// The device's reply layouts, written the way the device writes them.
namespace SimReplies {

// "PP KX" + six serial characters + " " + four firmware characters + the kind character + CR.
QByteArray identification(const QByteArray &serialDigits, const QByteArray &firmware, char kindCharacter);
QByteArray objectRecord(const SimObject &object);
QByteArray resultRecord(const SimResult &result);
uint16_t packedDate(const QDate &date);
uint16_t packedTime(const QTime &time);

} // namespace SimReplies
