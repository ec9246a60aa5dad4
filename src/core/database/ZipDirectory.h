#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// What a record of a zip archive's central directory stores about its entry, as it stands:
// the date as written (libzip hands it over only through mktime, which moves a time inside a
// daylight-saving gap by an hour and so cannot be undone there), and where the entry's local
// header lies, so that the entry can be read again without the rest of the directory.
struct ZipRecord {
    quint16 date = 0;  // DOS date: day, month, years since 1980
    quint16 time = 0;  // DOS time: two-second steps, minute, hour
    quint16 flags = 0; // the general purpose bits
    quint16 method = 0;
    quint32 crc = 0;   // also checks that the record is the entry it is taken for
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 localOffset = 0; // of the entry's local header
    qsizetype nameAt = 0;    // the name's bytes as stored, in ZipRecords::names
    quint16 nameLength = 0;
};

struct ZipRecords {
    std::vector<ZipRecord> records;
    QByteArray names;

    QByteArrayView name(const ZipRecord& record) const { return QByteArrayView(names).sliced(record.nameAt, record.nameLength); }
};

// Every record of the archive's central directory, in the directory's order, which is the
// order of libzip's entry indices; sizes and offsets held in a Zip64 extra field are taken
// from it. Nothing when the directory cannot be found and read whole within the file, or when
// it does not hold `entries` records. The directory is read in pieces, so memory stays
// bounded however large it says it is.
std::optional<ZipRecords> readZipRecords(const QString& archivePath, qint64 entries);
