/*
 * Turns dates into plain seconds on one wall clock and back; fromDos() and afterEpochDay() both go
 * through fromFields(), so their numbers compare.
 */
#include "core/database/EntryDate.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace entrydate {

qint64 fromFields(int year, int month, int day, int hour, int minute, int second)
{
    static const qint64 firstDay = QDate(1970, 1, 1).toJulianDay();
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return (date.toJulianDay() - firstDay) * 86400 + qint64(hour) * 3600 + minute * 60 + second;
}

qint64 fromDos(quint16 date, quint16 time)
{
    // A date of 0 means month 0 and day 0 of 1980, which carry back to 1979-11-30, before
    // afterEpochDay().
    return fromFields(1980 + (date >> 9), (date >> 5) & 0xF, date & 0x1F, time >> 11, (time >> 5) & 0x3F,
                      (time & 0x1F) * 2);
}

qint64 fromMoment(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    // The local fields are relabelled as UTC, not converted, so no zone offset stays in the
    // number.
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

QDateTime shown(qint64 fields)
{
    return QDateTime::fromSecsSinceEpoch(fields, Qt::UTC);
}

QString isoText(qint64 fields)
{
    return shown(fields).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

qint64 afterEpochDay()
{
    return fromFields(1980, 1, 2, 0, 0, 0);
}

} // namespace entrydate
