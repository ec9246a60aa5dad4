#include "core/database/ZipDirectory.h"

#include <QByteArray>
#include <QFile>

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
    const auto* p = reinterpret_cast<const uchar*>(at);
    return quint16(p[0] | (p[1] << 8));
}

quint32 get32(const char* at)
{
    return get16(at) | (quint32(get16(at + 2)) << 16);
}

quint64 get64(const char* at)
{
    return get32(at) | (quint64(get32(at + 4)) << 32);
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

std::optional<std::vector<ZipStamp>> readZipStamps(const QString& archivePath, qint64 entries)
{
    QFile file(archivePath);
    if (entries < 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Directory> directory = findDirectory(file);
    // Every record takes at least its fixed part: a count beyond that is no count of these.
    if (!directory || entries > directory->size / recordSize)
        return std::nullopt;
    std::vector<ZipStamp> stamps;
    stamps.reserve(size_t(entries));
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
        if (get32(record) != recordSignature || qint64(stamps.size()) == entries)
            return std::nullopt;
        stamps.push_back(ZipStamp{get16(record + 14), get16(record + 12), get32(record + 16)});
        at += recordSize + get16(record + 28) + get16(record + 30) + get16(record + 32);
    }
    if (qint64(stamps.size()) != entries)
        return std::nullopt;
    return stamps;
}
