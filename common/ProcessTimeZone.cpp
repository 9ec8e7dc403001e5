/*
 * Points TZ at the system zone file only when TZ is unset; an empty TZ counts as set.
 */
#include "ProcessTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

namespace ProcessTimeZone {

void readZoneFileOnce() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace ProcessTimeZone
