#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The identity of an archive's file that a table was read from: a file of another size, date
// or end is another archive.
struct ArchiveStamp {
    qint64 size = -1;
    qint64 modified = 0;  // milliseconds since 1970 (UTC)
    quint32 tailCrc = 0;  // CRC-32 of the file's last 64 KiB, where its directory ends

    // Of the file at path now; size -1 when it cannot be read.
    static ArchiveStamp of(const QString& path);
    bool operator==(const ArchiveStamp&) const = default;
    QDateTime modifiedTime() const { return QDateTime::fromMSecsSinceEpoch(modified, Qt::UTC); }
    // A file of this size and date is the one stamped (its end unchecked).
    bool sameFile(qint64 fileSize, const QDateTime& fileModified) const
    {
        return size == fileSize && modified == fileModified.toMSecsSinceEpoch();
    }
};

// One member as an archive's table gives it.
struct TableMember {
    quint64 localOffset = 0; // of its local header
    quint64 compressedSize = 0;
    quint64 size = 0;
    qint64 time = 0; // as entrydate holds it
    quint32 crc = 0;
    quint32 entry = 0; // libzip's index of it
    quint16 flags = 0; // general purpose bits
    quint16 method = 0;
    bool epoch = false;
    bool placed = false; // its local header's offset is known: it is read on its own
};

// What indexing an archive skipped: the first few members named, the rest counted.
struct SkippedMembers {
    // How many members of one reason are named at most.
    static constexpr int named = 3;
    int unsafe = 0;
    QStringList unsafeNames;
    int tooLong = 0;
    QStringList tooLongNames;
};

// The members of one archive, sorted by key (the path as GameIndex::key compares it) and, of
// one key, by entry: one block of bytes laid out as its cache file is, so a table read from
// the cache is used where it lies, and nothing is rebuilt per member. Every offset and length
// a record gives is checked before it is used, so a damaged block costs wrong names at most,
// never a read outside it.
class ArchiveTable {
public:
    // The bytes' layout version; a cache file of another one is rebuilt.
    static constexpr quint32 formatVersion = 1;

    // Gathers an archive's members, in any order, into a table sorted here.
    class Builder {
    public:
        void reserve(qsizetype members);
        // name: UTF-8, "\" turned into "/"; raw: the name's bytes as the archive stores them.
        void add(QByteArrayView name, QByteArrayView raw, const TableMember& member);
        // Null when the names are more than a table's offsets reach.
        std::shared_ptr<const ArchiveTable> finish(const QString& archivePath, const ArchiveStamp& stamp,
                                                   const SkippedMembers& skipped);

    private:
        struct Pending {
            TableMember member;
            qsizetype nameAt = 0; // in bytes_, as are the key and the raw name
            qsizetype keyAt = 0;
            qsizetype rawAt = -1; // -1: the same as the name
            quint16 nameLength = 0;
            quint16 keyLength = 0;
            quint16 rawLength = 0;
            bool ownKey = false; // not the name in lower case
        };
        std::vector<Pending> pending_;
        QByteArray bytes_;
    };

    // The table whose bytes were kept in a file; null when they are not a table of the archive
    // at archivePath as stamp says it is (another version, another file, cut short, damaged).
    static std::shared_ptr<const ArchiveTable> fromFile(std::unique_ptr<QFile> file, const QString& archivePath,
                                                        const ArchiveStamp& stamp);

    ~ArchiveTable();
    ArchiveTable(const ArchiveTable&) = delete;
    ArchiveTable& operator=(const ArchiveTable&) = delete;

    // The bytes a cache file holds.
    QByteArrayView bytes() const { return bytes_; }
    const ArchiveStamp& stamp() const { return stamp_; }
    const SkippedMembers& skipped() const { return skipped_; }
    int epochCount() const { return epochCount_; }

    qsizetype count() const { return count_; }
    TableMember member(qsizetype i) const;
    QByteArrayView name(qsizetype i) const;
    QByteArrayView rawName(qsizetype i) const;
    // The record's key: its own one for a name beyond ASCII, else the name in lower case,
    // written into scratch.
    QByteArrayView key(qsizetype i, QByteArray& scratch) const;
    // Keys in their order: byte by byte, as memcmp orders them.
    static int compareKeys(QByteArrayView a, QByteArrayView b);
    // The record's key against key, as memcmp orders them.
    int compareKey(qsizetype i, QByteArrayView key) const;
    // The first record whose key is not below key.
    qsizetype lowerBound(QByteArrayView key) const;

private:
    ArchiveTable() = default;
    bool check();
    const char* record(qsizetype i) const;
    // The blob's bytes at [at, at + length), or empty when they lie outside it.
    QByteArrayView namesAt(qint64 at, qint64 length) const;
    // The bytes after the 16-bit length at at, or empty when either lies outside the blob.
    QByteArrayView prefixedAt(qint64 at) const;

    QByteArray owned_;           // a built table's bytes
    std::unique_ptr<QFile> file_; // a cache file's, mapped
    QByteArrayView bytes_;
    ArchiveStamp stamp_;
    SkippedMembers skipped_;
    qsizetype count_ = 0;
    const char* records_ = nullptr;
    QByteArrayView names_;
    int epochCount_ = 0;
};
