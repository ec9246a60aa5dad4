#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One member of a zip archive a test writes, with the date its entry stores.
struct ZipMember {
    QByteArray name;
    QByteArray data;
    int year = 2006, month = 10, day = 13, hour = 12, minute = 0;
    // DOS date 0, which no calendar date gives: older tools write it for "no date".
    bool dosDateZero = false;
    // Written as deflated data that cannot be inflated.
    bool broken = false;
    // Stored deflated, as the game's archives are: a large member of few distinct bytes takes
    // little room.
    bool deflated = false;
    // Written deflated, with sizes that say this many bytes more than the data inflates to.
    int missingBytes = 0;
};

// A member dated on a day of year at the default hour.
ZipMember datedMember(const QByteArray& name, const QByteArray& data, int year, int month = 6, int day = 1);

// A zip archive of members, stored uncompressed unless broken, deflated or missing bytes, with a
// central directory.
QByteArray zipBytes(const QList<ZipMember>& members);
// Writes the archive at path, making its folder.
void writeZip(const QString& path, const QList<ZipMember>& members);

// An installed game in folder: bin/H5_Game.exe and data/data.pak holding every file of the
// sample program folder, dated 2006-10-13. Returns the folder.
QString writeSampleGame(const QString& folder);
