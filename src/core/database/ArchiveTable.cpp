/*
 * Packs an archive's members into one block of bytes, sorted by lower-case name, and looks them up
 * there without unpacking the block. A Builder gathers names and keys in one arena; finish() sorts
 * the entries and writes header, records and names, while fromFile() takes such a block from a
 * file. Both run check(), which sets the views and counts that the accessors work from, so it has
 * to come before any lookup. A record's number is its place in key order, which the binary search
 * in lowerBound() depends on.
 */
#include "core/database/ArchiveTable.h"

#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// The layout: a header (the fields below, the archive's path and what indexing skipped), the
// records, then the names they point into. Numbers are little-endian.
constexpr char magic[8] = {'K', 'L', 'D', 'I', 'D', 'X', '\r', '\n'};
// Header offsets: version 8, header size 12, archive size 16, modified 24, tail checksum 32,
// member count 36, names size 40, notes size 44, path size 48, epoch count 52, checksum 56, four
// zero bytes at 60. finish() appends the fields in this order and check() reads them by number, so
// the two must change together, and formatVersion with them, as fromFile() tells layouts apart by
// it.
constexpr qsizetype fixedHeader = 64;
// The fields end at 52; four zero bytes fill the record up to a multiple of 8.
constexpr qsizetype recordSize = 56;
constexpr qint64 tailChecked = 64 * 1024;

// These values are stored in the records, so giving one a new meaning needs a new formatVersion.
enum Bits : quint16 { Epoch = 1, OwnKey = 2, RawName = 4, Placed = 8 };

template <typename T>
T get(const char* at)
{
    return qFromLittleEndian<T>(at);
}

template <typename T>
void put(QByteArray& out, qsizetype at, T value)
{
    qToLittleEndian<T>(value, out.data() + at);
}

template <typename T>
void append(QByteArray& out, T value)
{
    const qsizetype at = out.size();
    out.resize(at + qsizetype(sizeof(T)));
    put(out, at, value);
}

char folded(char c)
{
    // Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole and the length stays the
    // same.
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool asciiOnly(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

QByteArray asciiLower(QByteArrayView bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), out.begin(), folded);
    return out;
}

void appendShortText(QByteArray& out, const QString& text)
{
    // Cut to what the 16-bit length before it can express.
    const QByteArray bytes = text.toUtf8().left(0xFFFF);
    append<quint16>(out, quint16(bytes.size()));
    out += bytes;
}

QByteArray encodeSkipped(const SkippedMembers& skipped)
{
    QByteArray out;
    for (const auto& [count, names] : {std::pair{skipped.unsafe, &skipped.unsafeNames},
                                       std::pair{skipped.tooLong, &skipped.tooLongNames}}) {
        append<quint32>(out, quint32(count));
        // The count above stands apart from the list, since at most SkippedMembers::named names
        // are stored.
        const QStringList named = names->mid(0, SkippedMembers::named);
        append<quint16>(out, quint16(named.size()));
        for (const QString& name : named)
            appendShortText(out, name);
    }
    return out;
}

// Reads what encodeSkipped wrote; false when the bytes are not that.
bool decodeSkipped(QByteArrayView bytes, SkippedMembers& skipped)
{
    qsizetype at = 0;
    // Hands out the next length bytes and moves on, or gives null and stays when fewer are left.
    const auto take = [&](qsizetype length) -> const char* {
        if (length > bytes.size() - at)
            return nullptr;
        const char* out = bytes.data() + at;
        at += length;
        return out;
    };
    for (auto [count, names] : {std::pair{&skipped.unsafe, &skipped.unsafeNames},
                                std::pair{&skipped.tooLong, &skipped.tooLongNames}}) {
        const char* number = take(4);
        const char* named = take(2);
        if (!number || !named || get<quint16>(named) > SkippedMembers::named)
            return false;
        *count = int(std::min<quint32>(get<quint32>(number), std::numeric_limits<int>::max()));
        for (int i = get<quint16>(named); i > 0; --i) {
            const char* length = take(2);
            const char* text = length ? take(get<quint16>(length)) : nullptr;
            if (!text)
                return false;
            *names << QString::fromUtf8(text, get<quint16>(length));
        }
    }
    // Bytes left over mean a wrong size, so they fail as well.
    return at == bytes.size();
}

quint32 crcOf(QByteArrayView bytes, quint32 crc = 0)
{
    // The crc passed in is carried on, so crcOf(b, crcOf(a)) is the checksum of a followed by b;
    // headerCrc() uses this to step over bytes 56 to 59.
    return quint32(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// The header's checksum: every byte of it but the checksum's own.
quint32 headerCrc(QByteArrayView header)
{
    return crcOf(header.sliced(60), crcOf(header.first(56)));
}

qsizetype aligned(qsizetype size)
{
    // Rounds up to a multiple of 8, so that the records start at one: 106 + 7 = 113, and clearing
    // the low three bits gives 112.
    return (size + 7) & ~qsizetype(7);
}

} // namespace

ArchiveStamp ArchiveStamp::of(const QString& path)
{
    ArchiveStamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    const qint64 size = file.size();
    // A file of 200000 bytes is checked from 134464 on, a file of 10000 bytes as a whole. A ZIP
    // archive's directory lies at its end, so a rewritten directory tends to show here even when
    // size and date agree.
    const qint64 tail = std::min(size, tailChecked);
    if (!file.seek(size - tail))
        return stamp;
    const QByteArray bytes = file.read(tail);
    if (bytes.size() != tail)
        return stamp;
    // Filled in only after the tail was read whole: on any failure above, the caller gets the
    // stamp as it was constructed.
    stamp.size = size;
    stamp.modified = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    stamp.tailCrc = crcOf(bytes);
    return stamp;
}

int ArchiveTable::compareKeys(QByteArrayView a, QByteArrayView b)
{
    // memcmp compares bytes as unsigned, and compareKey() has to give the same order. Where the
    // common part is equal the shorter key comes first: "ab" before "abc".
    const int order = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    if (order != 0 || a.size() == b.size())
        return order;
    return a.size() < b.size() ? -1 : 1;
}

ArchiveTable::~ArchiveTable() = default;

void ArchiveTable::Builder::reserve(qsizetype members)
{
    pending_.reserve(size_t(members));
    // An estimate for names and keys together; the arena grows when they need more.
    bytes_.reserve(members * 96);
}

void ArchiveTable::Builder::add(QByteArrayView name, QByteArrayView raw, const TableMember& member)
{
    Pending entry;
    entry.member = member;
    // Positions are kept, not pointers, because the arena may move as it grows.
    entry.nameAt = bytes_.size();
    entry.nameLength = quint16(name.size());
    bytes_.append(name.data(), name.size());
    entry.keyAt = bytes_.size();
    if (asciiOnly(name)) {
        const qsizetype at = bytes_.size();
        bytes_.resize(at + name.size());
        std::transform(name.begin(), name.end(), bytes_.begin() + at, folded);
        // An ASCII name's key is as long as the name and can be folded again from it, so ownKey
        // stays unset and the arena's copy serves the sorting alone.
        entry.keyLength = entry.nameLength;
    } else {
        const QByteArray key = QString::fromUtf8(name).toLower().toUtf8();
        entry.keyLength = quint16(key.size());
        bytes_ += key;
        // A key is stored only when ASCII folding would not give it. "ŻABA" has the key "żaba" but
        // folds to "Żaba", so it needs its own; "żABA" folds to its key and does not.
        entry.ownKey = key != asciiLower(name);
    }
    if (raw != name) {
        // A rawAt of 0 or more marks a raw name that differs from the name.
        entry.rawAt = bytes_.size();
        entry.rawLength = quint16(raw.size());
        bytes_.append(raw.data(), raw.size());
    }
    pending_.push_back(entry);
}

std::shared_ptr<const ArchiveTable> ArchiveTable::Builder::finish(const QString& archivePath, const ArchiveStamp& stamp,
                                                                  const SkippedMembers& skipped)
{
    // Stays valid through finish(), which adds nothing to the arena.
    const char* arena = bytes_.constData();
    const auto keyOf = [arena](const Pending& entry) { return QByteArrayView(arena + entry.keyAt, entry.keyLength); };
    // What an entry takes among the names: its name, then its own key and its raw name, each
    // after its length.
    const auto storedLength = [](const Pending& entry) -> qsizetype {
        // A name of 10 bytes with an own key of 11 and a raw name of 9 takes 10 + 13 + 11 = 34.
        // The sum must match what the last loop appends, or later names would be looked up in the
        // wrong place.
        return entry.nameLength + (entry.ownKey ? 2 + entry.keyLength : 0) + (entry.rawAt >= 0 ? 2 + entry.rawLength : 0);
    };
    // The entries in key order, of one key in entry order.
    std::sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
        const int byKey = compareKeys(keyOf(a), keyOf(b));
        // std::sort may swap equal elements, so the entry number settles the order of members with
        // one key.
        return byKey != 0 ? byKey < 0 : a.member.entry < b.member.entry;
    });

    const QByteArray path = archivePath.toUtf8();
    const QByteArray notes = encodeSkipped(skipped);
    const qsizetype headerSize = aligned(fixedHeader + path.size() + notes.size());
    const qsizetype recordsSize = qsizetype(pending_.size()) * recordSize;
    qsizetype namesSize = 0;
    for (const Pending& entry : pending_)
        namesSize += storedLength(entry);
    // Names are placed by 32-bit offsets.
    if (namesSize > qsizetype(std::numeric_limits<quint32>::max()))
        return nullptr;

    auto table = std::shared_ptr<ArchiveTable>(new ArchiveTable);
    QByteArray& out = table->owned_;
    out.reserve(headerSize + recordsSize + namesSize);
    out.append(magic, sizeof magic);
    append<quint32>(out, formatVersion);
    append<quint32>(out, quint32(headerSize));
    append<qint64>(out, stamp.size);
    append<qint64>(out, stamp.modified);
    append<quint32>(out, stamp.tailCrc);
    append<quint32>(out, quint32(pending_.size()));
    append<quint32>(out, quint32(namesSize));
    append<quint32>(out, quint32(notes.size()));
    append<quint32>(out, quint32(path.size()));
    const qsizetype epochAt = out.size();
    append<quint32>(out, 0); // the epoch-dated members, counted below
    append<quint32>(out, 0); // the header's checksum, below
    append<quint32>(out, 0);
    out += path;
    out += notes;
    // Zeroes the header's padding and all records, so the bytes no field fills are defined; the
    // records are then written in place.
    out.resize(headerSize + recordsSize, '\0');
    quint32 epochs = 0;
    // Counted from the start of the names, not of the block; the limit tested above keeps it from
    // wrapping.
    quint32 nameAt = 0;
    for (size_t at = 0; at < pending_.size(); ++at) {
        const Pending& entry = pending_[at];
        const TableMember& member = entry.member;
        const qsizetype r = headerSize + qsizetype(at) * recordSize;
        put<quint64>(out, r, member.localOffset);
        put<quint64>(out, r + 8, member.compressedSize);
        put<quint64>(out, r + 16, member.size);
        put<qint64>(out, r + 24, member.time);
        put<quint32>(out, r + 32, member.crc);
        put<quint32>(out, r + 36, member.entry);
        put<quint32>(out, r + 40, nameAt);
        put<quint16>(out, r + 44, entry.nameLength);
        put<quint16>(out, r + 46, member.flags);
        put<quint16>(out, r + 48, member.method);
        put<quint16>(out, r + 50,
                     quint16((member.epoch ? Epoch : 0) | (entry.ownKey ? OwnKey : 0) | (entry.rawAt >= 0 ? RawName : 0)
                             | (member.placed ? Placed : 0)));
        nameAt += quint32(storedLength(entry));
        epochs += member.epoch;
    }
    // Same order as the records, so that each name lands at the offset its record holds.
    for (const Pending& entry : pending_) {
        out.append(arena + entry.nameAt, entry.nameLength);
        if (entry.ownKey) {
            append<quint16>(out, entry.keyLength);
            out.append(arena + entry.keyAt, entry.keyLength);
        }
        if (entry.rawAt >= 0) {
            append<quint16>(out, entry.rawLength);
            out.append(arena + entry.rawAt, entry.rawLength);
        }
    }
    put<quint32>(out, epochAt, epochs);
    // Comes after the epoch count is put in, because the checksum covers it.
    put<quint32>(out, 56, headerCrc(QByteArrayView(out).first(headerSize)));
    // A view into owned_, so it is taken after the last write: growing the array could move its
    // bytes.
    table->bytes_ = out;
    // Sets stamp_, count_, records_ and names_ from the bytes, just as for a table read from a
    // file.
    table->check();
    return table;
}

std::shared_ptr<const ArchiveTable> ArchiveTable::fromFile(std::unique_ptr<QFile> file, const QString& archivePath,
                                                           const ArchiveStamp& stamp)
{
    auto table = std::shared_ptr<ArchiveTable>(new ArchiveTable);
    const qint64 size = file->size();
    // With fewer than 64 bytes the fixed fields could not be read at all.
    if (size < fixedHeader || size > std::numeric_limits<qsizetype>::max())
        return nullptr;
    // Mapped, the table costs only the pages a run looks at. Windows neither removes nor
    // replaces a mapped file, so there a table found wrong could never be dropped, nor one of a
    // changed archive written again while this run holds it: it is read whole and closed.
#ifdef Q_OS_WIN
    const uchar* mapped = nullptr;
#else
    const uchar* mapped = file->map(0, size);
#endif
    if (mapped) {
        table->bytes_ = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
        // The mapping outlasts close() but not the QFile, so the table keeps the object in file_.
        file->close();
        table->file_ = std::move(file);
    } else {
        table->owned_ = file->readAll();
        table->bytes_ = table->owned_;
    }
    const char* header = table->bytes_.data();
    // Tested first, since the other offsets have a meaning only in this layout.
    if (std::memcmp(header, magic, sizeof magic) != 0 || get<quint32>(header + 8) != formatVersion)
        return nullptr;
    // check() fills in stamp_, so the comparison has to follow it. Another stamp means the table
    // describes another state of the archive.
    if (!table->check() || table->stamp_ != stamp)
        return nullptr;
    // check() has found the path to lie within the header; a table made for another path is
    // refused.
    const quint32 pathSize = get<quint32>(header + 48);
    if (QByteArrayView(header + fixedHeader, pathSize) != archivePath.toUtf8())
        return nullptr;
    return table;
}

// The header against the bytes: sizes that add up to the whole, its checksum, what it skipped.
bool ArchiveTable::check()
{
    // The 32-bit fields are widened to 64 bits, so the products and sums below cannot overflow.
    const qint64 total = bytes_.size();
    const char* header = bytes_.data();
    const qint64 headerSize = get<quint32>(header + 12);
    const qint64 count = get<quint32>(header + 36);
    const qint64 namesSize = get<quint32>(header + 40);
    const qint64 notesSize = get<quint32>(header + 44);
    const qint64 pathSize = get<quint32>(header + 48);
    // The parts must fill the block exactly: a header of 112, 3 records and 90 bytes of names make
    // 112 + 168 + 90 = 370.
    if (headerSize < fixedHeader || fixedHeader + pathSize + notesSize > headerSize || headerSize > total
        || headerSize + count * recordSize + namesSize != total)
        return false;
    // Follows the size test, because it slices headerSize bytes out of the block.
    if (get<quint32>(header + 56) != headerCrc(bytes_.first(headerSize)))
        return false;
    SkippedMembers skipped;
    if (!decodeSkipped(bytes_.sliced(fixedHeader + pathSize, notesSize), skipped))
        return false;
    // From here nothing fails, so a refused block leaves these fields untouched.
    skipped_ = skipped;
    stamp_.size = get<qint64>(header + 16);
    stamp_.modified = get<qint64>(header + 24);
    stamp_.tailCrc = get<quint32>(header + 32);
    count_ = count;
    epochCount_ = int(std::min<qint64>(get<quint32>(header + 52), count));
    records_ = header + headerSize;
    names_ = bytes_.sliced(headerSize + count * recordSize, namesSize);
    return true;
}

const char* ArchiveTable::record(qsizetype i) const
{
    // i counts from 0 in key order and must be below count_.
    return records_ + i * recordSize;
}

QByteArrayView ArchiveTable::namesAt(qint64 at, qint64 length) const
{
    // The header's checksum does not cover the records, so each offset is tested against the names
    // here, and a range outside them gives an empty view. Subtracting at first keeps the test from
    // overflowing.
    if (at < 0 || length < 0 || at > names_.size() || length > names_.size() - at)
        return {};
    return names_.sliced(at, length);
}

QByteArrayView ArchiveTable::prefixedAt(qint64 at) const
{
    // Reads a text stored behind its 16-bit length, as own keys and raw names are.
    const QByteArrayView length = namesAt(at, 2);
    return length.isEmpty() ? QByteArrayView() : namesAt(at + 2, get<quint16>(length.data()));
}

TableMember ArchiveTable::member(qsizetype i) const
{
    const char* r = record(i);
    TableMember out;
    out.localOffset = get<quint64>(r);
    out.compressedSize = get<quint64>(r + 8);
    out.size = get<quint64>(r + 16);
    out.time = get<qint64>(r + 24);
    out.crc = get<quint32>(r + 32);
    out.entry = get<quint32>(r + 36);
    out.flags = get<quint16>(r + 46);
    out.method = get<quint16>(r + 48);
    const quint16 bits = get<quint16>(r + 50);
    out.epoch = bits & Epoch;
    out.placed = bits & Placed;
    return out;
}

QByteArrayView ArchiveTable::name(qsizetype i) const
{
    const char* r = record(i);
    return namesAt(get<quint32>(r + 40), get<quint16>(r + 44));
}

QByteArrayView ArchiveTable::key(qsizetype i, QByteArray& scratch) const
{
    const char* r = record(i);
    // An own key follows the name directly: a name at 100 of 12 bytes puts it at 112. The sum is
    // made in 64 bits so that it cannot wrap.
    const qint64 at = get<quint32>(r + 40) + qint64(get<quint16>(r + 44));
    if (get<quint16>(r + 50) & OwnKey)
        return prefixedAt(at);
    const QByteArrayView plain = name(i);
    // The folded key lives in scratch, so the view returned lasts only while the caller leaves
    // scratch alone; an own key points into the table instead.
    scratch.resize(plain.size());
    std::transform(plain.begin(), plain.end(), scratch.begin(), folded);
    return scratch;
}

QByteArrayView ArchiveTable::rawName(qsizetype i) const
{
    const char* r = record(i);
    const quint16 bits = get<quint16>(r + 50);
    if (!(bits & RawName))
        return name(i);
    qint64 at = get<quint32>(r + 40) + qint64(get<quint16>(r + 44));
    if (bits & OwnKey) {
        const QByteArrayView length = namesAt(at, 2);
        if (length.isEmpty())
            return {};
        // Steps over the own key to reach the raw name: from 112, a key of 13 bytes leads to 112 +
        // 2 + 13 = 127.
        at += 2 + get<quint16>(length.data());
    }
    return prefixedAt(at);
}

int ArchiveTable::compareKey(qsizetype i, QByteArrayView key) const
{
    const char* r = record(i);
    if (get<quint16>(r + 50) & OwnKey) {
        // With an own key, key() returns before it touches the scratch array.
        QByteArray unused;
        return compareKeys(this->key(i, unused), key);
    }
    // A plain name is folded as it is compared: no copy.
    const QByteArrayView plain = name(i);
    const qsizetype common = std::min(plain.size(), key.size());
    for (qsizetype k = 0; k < common; ++k) {
        // Compared as unsigned, like memcmp in compareKeys(); signed bytes would put non-ASCII
        // letters before ASCII ones, against the order finish() sorted by.
        const uchar a = uchar(folded(plain[k]));
        const uchar b = uchar(key[k]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return plain.size() == key.size() ? 0 : plain.size() < key.size() ? -1 : 1;
}

qsizetype ArchiveTable::lowerBound(QByteArrayView key) const
{
    // Finds the first record whose key is not below the given one, or count_ when there is none.
    // For "c" among a, c, c, f the middles are 2, 1 and 0, and the result is 1: of members with
    // one key, the one with the lowest entry number.
    qsizetype low = 0;
    qsizetype high = count_;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compareKey(middle, key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
