#include "core/database/ZipDirectory.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace {

constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 end64Signature = 0x06064b50;
constexpr quint32 locatorSignature = 0x07064b50;
constexpr quint32 recordSignature = 0x02014b50;
constexpr qint64 endSize = 22;
constexpr qint64 locatorSize = 20;
constexpr qint64 end64Size = 56;
constexpr qint64 recordSize = 46;
constexpr qint64 longestComment = 0xFFFF;
// The directory is read this much at a time.
constexpr qint64 windowSize = 1 << 20;

quint16 get16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 get32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

quint64 get64(const char* at)
{
    return qFromLittleEndian<quint64>(at);
}

// Exactly size bytes of the file from offset, or nothing.
QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    if (offset < 0 || size < 0 || size > file.size() - offset || !file.seek(offset))
        return {};
    QByteArray bytes = file.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

struct Directory {
    qint64 offset = 0;
    qint64 size = 0;
};

// Where the Zip64 end record puts the directory; it lies before that record.
std::optional<Directory> zip64Directory(QFile& file, qint64 endAt)
{
    const QByteArray locator = readAt(file, endAt - locatorSize, locatorSize);
    if (locator.isEmpty() || get32(locator.constData()) != locatorSignature)
        return std::nullopt;
    const quint64 recordAt = get64(locator.constData() + 8);
    if (recordAt > quint64(endAt))
        return std::nullopt;
    const QByteArray record = readAt(file, qint64(recordAt), end64Size);
    if (record.isEmpty() || get32(record.constData()) != end64Signature)
        return std::nullopt;
    const quint64 size = get64(record.constData() + 40);
    const quint64 offset = get64(record.constData() + 48);
    if (offset > recordAt || size > recordAt - offset)
        return std::nullopt;
    return Directory{qint64(offset), qint64(size)};
}

// The directory the last end record names, checked to lie within the file.
std::optional<Directory> findDirectory(QFile& file)
{
    const qint64 fileSize = file.size();
    const qint64 tailSize = qMin(fileSize, endSize + longestComment);
    const qint64 tailAt = fileSize - tailSize;
    const QByteArray tail = readAt(file, tailAt, tailSize);
    for (qint64 at = tail.size() - endSize; at >= 0; --at) {
        const char* end = tail.constData() + at;
        if (get32(end) != endSignature || at + endSize + get16(end + 20) > tail.size())
            continue;
        const qint64 endAt = tailAt + at;
        const qint64 size = get32(end + 12);
        const qint64 offset = get32(end + 16);
        // A field at its largest value may stand for one the Zip64 end record holds.
        if (get16(end + 10) == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
            const std::optional<Directory> wide = zip64Directory(file, endAt);
            if (wide || size == 0xFFFFFFFF || offset == 0xFFFFFFFF)
                return wide;
        }
        if (offset > endAt || size > endAt - offset)
            return std::nullopt;
        return Directory{offset, size};
    }
    return std::nullopt;
}

} // namespace

std::optional<ZipRecords> readZipRecords(const QString& archivePath, qint64 entries)
{
    QFile file(archivePath);
    if (entries < 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> directory = findDirectory(file);
    // Every record takes at least its fixed part: a count beyond that is no count of these.
    if (!directory || entries > directory->size / recordSize)
        return std::nullopt;
    ZipRecords out;
    out.records.reserve(size_t(entries));
    QByteArray window;
    qint64 windowAt = directory->offset;
    const qint64 end = directory->offset + directory->size;
    // Fewer bytes left than a record holds end the directory, as libzip reads it: an end
    // record's count may be wrapped at 65,536, so the records are counted, not the count.
    for (qint64 at = directory->offset; end - at >= recordSize;) {
        if (at + recordSize > windowAt + window.size()) {
            windowAt = at;
            window = readAt(file, at, qMin(windowSize, end - at));
            if (window.isEmpty())
                return std::nullopt;
        }
        const char* record = window.constData() + (at - windowAt);
        if (get32(record) != recordSignature || qint64(out.records.size()) == entries)
            return std::nullopt;
        const quint16 nameLength = get16(record + 28);
        const quint16 extraLength = get16(record + 30);
        const qint64 whole = recordSize + nameLength + extraLength + get16(record + 32);
        // A record's name and extra field are read from the window too: at most 192 KiB, well
        // within one window.
        if (at + whole > windowAt + window.size()) {
            if (at + whole > end)
                return std::nullopt;
            windowAt = at;
            window = readAt(file, at, qMin(windowSize, end - at));
            if (window.size() < whole)
                return std::nullopt;
            record = window.constData();
        }
        ZipRecord entry;
        entry.flags = get16(record + 8);
        entry.method = get16(record + 10);
        entry.time = get16(record + 12);
        entry.date = get16(record + 14);
        entry.crc = get32(record + 16);
        entry.compressedSize = get32(record + 20);
        entry.size = get32(record + 24);
        entry.localOffset = get32(record + 42);
        // Fields at their largest value are given again, in this order, by the Zip64 extra field.
        const char* extra = record + recordSize + nameLength;
        for (qint64 field = 0; field + 4 <= extraLength;) {
            const quint16 id = get16(extra + field);
            const quint16 length = get16(extra + field + 2);
            if (field + 4 + length > extraLength)
                break;
            if (id == 0x0001) {
                const char* value = extra + field + 4;
                const char* valuesEnd = value + length;
                for (quint64* wide : {&entry.size, &entry.compressedSize, &entry.localOffset}) {
                    if (*wide != 0xFFFFFFFF)
                        continue;
                    if (valuesEnd - value < 8)
                        return std::nullopt;
                    *wide = get64(value);
                    value += 8;
                }
                break;
            }
            field += 4 + length;
        }
        entry.nameAt = out.names.size();
        entry.nameLength = nameLength;
        out.names.append(record + recordSize, nameLength);
        out.records.push_back(entry);
        at += whole;
    }
    if (qint64(out.records.size()) != entries)
        return std::nullopt;
    return out;
}
