#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Puts the process in a time zone for one test and the previous one back afterwards. Local
// dates and times follow TZ at once (the C library reads it again on tzset).
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char *zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ"))
        , savedZone_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone() {
        if (hadZone_)
            qputenv("TZ", savedZone_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone &) = delete;
    LocalTimeZone &operator=(const LocalTimeZone &) = delete;

private:
    bool hadZone_;
    QByteArray savedZone_;
};
