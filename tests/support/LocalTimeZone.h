#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Runs a test in another local time zone, and puts the process's own back after it.
class LocalTimeZone {
public:
    // Central Europe's rule (Warsaw's), written out so that no time-zone database is needed:
    // clocks go from 02:00 to 03:00 on the last Sunday of March, and from 03:00 back to 02:00
    // on the last Sunday of October.
    static constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

    explicit LocalTimeZone(const QByteArray& zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};
