#pragma once

#include <QtGlobal>

class QDateTime;
class QString;

// A zip entry's date as its archive stores it: the wall-clock fields (year, month, day, hour,
// minute, second) the archiver wrote, local time where it ran, with no time zone. The game
// compares these fields as they stand, so the editor holds them as the seconds from
// 1970-01-01 00:00 to them on that same clock: such numbers order as the fields do, whatever
// zone the editor runs in, and no daylight-saving change moves them.
namespace entrydate {

// The fields as such a number. Fields out of range carry over into the next larger one, as
// mktime has them do (month 0 is the December before, day 0 the last day of the month
// before), so that every stored date has a place in the order.
qint64 fromFields(int year, int month, int day, int hour, int minute, int second);
// An entry's DOS date and time fields, as a zip directory stores them.
qint64 fromDos(quint16 date, quint16 time);
// The local wall-clock fields of a moment (a file's modification time), as a packer stores
// them in the entry it writes for the file.
qint64 fromMoment(const QDateTime& moment);
// The fields again, in a date of UTC so that nothing converts them: for text::date and
// formats. Only for showing: the number is what is compared.
QDateTime shown(qint64 fields);
// "yyyy-MM-ddTHH:mm:ss", as data gives a date.
QString isoText(qint64 fields);

// The first moment after the zip epoch's day: an earlier date is the epoch (1980-01-01, or a
// DOS date of 0), which the game ignores.
qint64 afterEpochDay();

} // namespace entrydate
