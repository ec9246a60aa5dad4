#pragma once

#include <QString>

#include <optional>
#include <vector>

// What a record of a zip archive's central directory stores about its entry's date, as it
// stands: libzip hands the date over only through mktime, which moves a time inside a
// daylight-saving gap by an hour and so cannot be undone there.
struct ZipStamp {
    quint16 date = 0; // DOS date: day, month, years since 1980
    quint16 time = 0; // DOS time: two-second steps, minute, hour
    quint32 crc = 0;  // to check that the record is the entry it is taken for
};

// The stamps of every record of the archive's central directory, in the directory's order,
// which is the order of libzip's entry indices. Nothing when the directory cannot be found
// and read whole within the file, or when it does not hold `entries` records. The directory
// is read in pieces, so memory stays bounded however large it says it is.
std::optional<std::vector<ZipStamp>> readZipStamps(const QString& archivePath, qint64 entries);
