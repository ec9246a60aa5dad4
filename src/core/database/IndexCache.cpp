#include "core/database/IndexCache.h"

#include "core/base/ProgramName.h"
#include "core/document/SystemFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <atomic>

namespace indexcache {
namespace {

std::atomic<bool> cacheOn{true};
std::atomic<bool> pruned{false};

// Each archive ever indexed leaves a file: the first run that writes one leaves the newest this
// many, and what the run itself writes.
constexpr int mostFiles = 2000;
constexpr char tiesMagic[8] = {'K', 'L', 'D', 'T', 'I', 'E', '\r', '\n'};
constexpr quint32 tiesVersion = 1;
constexpr qint64 largestTies = 64 * 1024;

QString hashName(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(32));
}

void keepFolderBounded(const QString& folder)
{
    if (pruned.exchange(true))
        return;
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Time);
    for (qsizetype i = mostFiles; i < files.size(); ++i)
        QFile::remove(files[i].filePath());
}

// Written whole to a file of its own beside it, closed, then renamed over it at once, so that
// no run reads it half-written. A cache needs no more: unlike QSaveFile, this waits for no
// disk, which would cost a first run more than its indexing saves it. (A QTemporaryFile stays
// open until it is destroyed, and Windows renames no open file.)
bool write(const QString& path, QByteArrayView bytes)
{
    const QString where = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(where))
        return false;
    QString temporary;
    QFile file;
    for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
        temporary = QStringLiteral("%1.%2").arg(path).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file.setFileName(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            return false;
    }
    if (!file.isOpen())
        return false;
    bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    // The rename fails on Windows while another run reads the older file; this run then keeps it.
    if (!written || !systemfile::replace(temporary, path).isEmpty()) {
        systemfile::remove(temporary);
        return false;
    }
    keepFolderBounded(where);
    return true;
}

QString tiesFile(const QByteArray& setKey)
{
    return QDir(folder()).filePath(QStringLiteral("ties-") + hashName(setKey) + QStringLiteral(".bin"));
}

} // namespace

bool enabled()
{
    return cacheOn && !folder().isEmpty();
}

void setEnabled(bool on)
{
    cacheOn = on;
}

QString folder()
{
    // A program that names itself keeps its own cache folder; one that does not (a test) uses
    // the folder the editor's would be.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (QCoreApplication::applicationName().isEmpty()) {
        const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        base = generic.isEmpty() ? QString()
                                 : QStringLiteral("%1/%2/%3").arg(generic, QString::fromLatin1(programname::organisation),
                                                                  QString::fromLatin1(programname::application));
    }
    return base.isEmpty() ? QString() : base + QStringLiteral("/game-index");
}

QString fileOf(const QString& archivePath)
{
    return QDir(folder()).filePath(hashName(archivePath.toUtf8()) + QStringLiteral(".idx"));
}

std::shared_ptr<const ArchiveTable> load(const QString& archivePath, const ArchiveStamp& stamp)
{
    if (!enabled() || stamp.size < 0)
        return nullptr;
    auto file = std::make_unique<QFile>(fileOf(archivePath));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return ArchiveTable::fromFile(std::move(file), archivePath, stamp);
}

void store(const QString& archivePath, const ArchiveTable& table)
{
    if (enabled())
        write(fileOf(archivePath), table.bytes());
}

void forget(const QString& archivePath)
{
    if (enabled())
        QFile::remove(fileOf(archivePath));
}

std::optional<Ties> loadTies(const QByteArray& setKey)
{
    if (!enabled())
        return std::nullopt;
    QFile file(tiesFile(setKey));
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestTies)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // magic, version, the set's key's hash, the count, the names; then the CRC-32 of all that.
    const QByteArray hash = QCryptographicHash::hash(setKey, QCryptographicHash::Sha1);
    constexpr qsizetype head = 8 + 4 + 20 + 4 + 4;
    if (bytes.size() < head + 4 || !bytes.startsWith(QByteArrayView(tiesMagic, 8))
        || qFromLittleEndian<quint32>(bytes.constData() + 8) != tiesVersion || bytes.mid(12, 20) != hash)
        return std::nullopt;
    const QByteArrayView body = QByteArrayView(bytes).chopped(4);
    if (qFromLittleEndian<quint32>(bytes.constData() + body.size()) != qChecksum(body))
        return std::nullopt;
    Ties ties;
    ties.count = int(qFromLittleEndian<quint32>(bytes.constData() + 32) & 0x7FFFFFFF);
    const quint32 named = qFromLittleEndian<quint32>(bytes.constData() + 36);
    qsizetype at = head;
    for (quint32 i = 0; i < named; ++i) {
        if (body.size() - at < 2)
            return std::nullopt;
        const quint16 length = qFromLittleEndian<quint16>(body.data() + at);
        if (body.size() - at - 2 < length)
            return std::nullopt;
        ties.first << QString::fromUtf8(body.data() + at + 2, length);
        at += 2 + length;
    }
    if (at != body.size())
        return std::nullopt;
    return ties;
}

void storeTies(const QByteArray& setKey, const Ties& ties)
{
    if (!enabled())
        return;
    QByteArray bytes(tiesMagic, 8);
    const auto append32 = [&bytes](quint32 value) {
        char out[4];
        qToLittleEndian(value, out);
        bytes.append(out, 4);
    };
    append32(tiesVersion);
    bytes += QCryptographicHash::hash(setKey, QCryptographicHash::Sha1);
    append32(quint32(ties.count));
    append32(quint32(ties.first.size()));
    for (const QString& name : ties.first) {
        const QByteArray utf8 = name.toUtf8().left(1024);
        char length[2];
        qToLittleEndian(quint16(utf8.size()), length);
        bytes.append(length, 2);
        bytes += utf8;
    }
    append32(qChecksum(bytes));
    write(tiesFile(setKey), bytes);
}

} // namespace indexcache
