/*
 * Builds zip archives in memory for tests, damaged ones included, and writes them to disk.
 * zipBytes appends a local header, name and data for each member while collecting the matching
 * central directory entries, then adds that directory and the end record. writeZip puts the result
 * in a file, and writeSampleGame uses it to pack the sample folder as a game's archive.
 */
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <stdexcept>

namespace {

quint32 crcOf(const QByteArray& bytes)
{
    // The inner call gives zlib's starting value, so empty data has CRC 0.
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Raw deflate, as a zip member holds it (no zlib header or trailer).
QByteArray deflated(const QByteArray& bytes)
{
    z_stream stream{};
    // Negative window bits ask zlib for raw deflate, here with a window of 2^15 bytes.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // Room for the worst case, so that one deflate call with Z_FINISH can take all the input; any
    // result but Z_STREAM_END is then an error.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    // Ends the stream before the result is checked, so the throw below does not leave zlib's
    // memory behind.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

// Low byte first, as zip and deflate headers want it: 0x1234 is written as 34 12.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Deflate data of one stored block: the bytes as they are, behind a five-byte header.
QByteArray storedBlock(const QByteArray& data)
{
    QByteArray out(1, '\x01'); // the final block, not compressed
    put16(out, quint32(data.size()));
    // The length is followed by its complement, which inflaters check: five bytes of data give 05
    // 00 FA FF. Both fields have 16 bits, so data may hold at most 65535 bytes.
    put16(out, ~quint32(data.size()) & 0xFFFF);
    return out + data;
}

} // namespace

QByteArray zipBytes(const QList<ZipMember>& members)
{
    QByteArray out;
    QByteArray central;
    for (const ZipMember& member : members) {
        // Year since 1980, month and day in 7, 4 and 5 bits: 2006-10-13 is 26 << 9 | 10 << 5 | 13
        // = 0x354D.
        const quint32 date = member.dosDateZero ? 0 : quint32(((member.year - 1980) << 9) | (member.month << 5) | member.day);
        const quint32 time = quint32((member.hour << 11) | (member.minute << 5));
        // Deflate's reserved block type 3: no inflater takes it.
        const QByteArray stored = member.broken            ? QByteArray("\x07\xff\xff\xff garbage", 12)
                                  : member.missingBytes > 0 ? storedBlock(member.data)
                                  : member.deflated         ? deflated(member.data)
                                                            : member.data;
        // 8 is deflate and 0 is stored. The conditions have to match those that chose the data
        // above, where broken goes before missingBytes and missingBytes before deflated.
        const quint32 method = member.broken || member.missingBytes > 0 || member.deflated ? 8 : 0;
        const quint32 crc = crcOf(member.data);
        // Ten bytes with missingBytes 3 are declared as 13, while the CRC stays that of the ten.
        const quint32 size = quint32(member.data.size() + member.missingBytes);
        // Taken before the local header is appended, since the central entry points at that
        // header's first byte.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, method);
        put16(out, time);
        put16(out, date);
        put32(out, crc);
        put32(out, quint32(stored.size()));
        put32(out, size);
        put16(out, quint32(member.name.size()));
        put16(out, 0);
        out += member.name;
        out += stored;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put16(central, time);
        put16(central, date);
        put32(central, crc);
        put32(central, quint32(stored.size()));
        put32(central, size);
        put16(central, quint32(member.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += member.name;
    }
    // Likewise taken before the directory is appended: the end record needs the place where it
    // starts.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(members.size()));
    put16(out, quint32(members.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

void writeZip(const QString& path, const QList<ZipMember>& members)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(zipBytes(members)) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString writeSampleGame(const QString& folder)
{
    const QString sample = QStringLiteral(KELDORIAN_SAMPLE);
    QList<ZipMember> members;
    QDirIterator files(sample, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path.toStdString());
        // Names are relative to the sample folder, with forward slashes as zip wants them. The
        // other fields keep their defaults, so the files are stored uncompressed.
        members << ZipMember{QDir(sample).relativeFilePath(path).toUtf8(), file.readAll()};
    }
    writeZip(folder + QStringLiteral("/data/data.pak"), members);
    QDir().mkpath(folder + QStringLiteral("/bin"));
    QFile exe(folder + QStringLiteral("/bin/H5_Game.exe"));
    if (!exe.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the game's placeholder");
    exe.write("placeholder");
    return folder;
}

ZipMember datedMember(const QByteArray& name, const QByteArray& data, int year, int month, int day)
{
    ZipMember out{name, data};
    out.year = year;
    out.month = month;
    out.day = day;
    return out;
}
