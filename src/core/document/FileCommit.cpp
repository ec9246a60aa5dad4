#include "core/document/FileCommit.h"

#include "core/Error.h"
#include "core/app/Text.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Small pieces (a rewritten line, a line break) are joined into writes of this size.
constexpr qsizetype chunkSize = 64 * 1024;

int writesBeforeFailure = 0;
int injectedError = 0;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

KeldorianError cannotWrite(const QString& path, const QString& reason)
{
    return KeldorianError(text::pick(QStringLiteral("Nie można zapisać pliku \"%1\": %2"),
                                     QStringLiteral("Cannot create file \"%1\": %2"))
                              .arg(shown(path), reason));
}

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

struct Target {
    QString path;
    std::filesystem::file_status status;
};

// The file a rename must replace: a symbolic link is followed to its file, as
// saving into a linked file means saving that file.
Target finalTarget(const QString& path)
{
    Target target{QDir::cleanPath(QFileInfo(path).absoluteFilePath()), {}};
    std::error_code ignored;
    target.status = std::filesystem::symlink_status(nativePath(target.path), ignored);
    for (int depth = 0; depth < 32 && std::filesystem::is_symlink(target.status); ++depth) {
        const QString linked = QFileInfo(target.path).symLinkTarget();
        if (linked.isEmpty())
            break;
        target.path = QDir::cleanPath(linked);
        target.status = std::filesystem::symlink_status(nativePath(target.path), ignored);
    }
    return target;
}

// Opens a new hidden file with a name nobody else uses beside target; returns its path.
QString openTemporary(QFile& file, const QString& path, const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0;; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3.tmp")
                                 .arg(info.absolutePath(), info.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return name;
        if (attempt == 16 || !QFileInfo::exists(name))
            throw cannotWrite(path, file.errorString());
    }
}

// Writes the whole piece, or throws with the system's reason.
void writeAll(QFile& file, const QString& path, QByteArrayView bytes)
{
    if (writesBeforeFailure > 0 && --writesBeforeFailure == 0)
        throw cannotWrite(path, qt_error_string(injectedError));
    while (!bytes.isEmpty()) {
        // A write cut short reports no error; the next one says why.
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            throw cannotWrite(path, file.error() != QFileDevice::NoError
                                        ? file.errorString()
                                        : text::pick("dysk przyjął tylko część danych",
                                                     "the disk took only part of the data"));
        }
        bytes = bytes.sliced(written);
    }
}

// Closes a written file, asking the system to start putting its bytes on the
// disk now; commit() waits for them before anything is renamed.
void finishWriting(QFile& file, const QString& path)
{
    if (!file.flush())
        throw cannotWrite(path, file.errorString());
#ifdef Q_OS_LINUX
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw cannotWrite(path, file.errorString());
}

// Waits until the written file's bytes are on the disk, not only in the system's cache.
void syncToDisk(const QString& temporary, const QString& path)
{
    QFile file(temporary);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw cannotWrite(path, file.errorString());
#if defined(Q_OS_WIN)
    const bool synced = ::_commit(file.handle()) == 0;
#elif defined(Q_OS_LINUX)
    const bool synced = ::fdatasync(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (!synced)
        throw cannotWrite(path, qt_error_string(errno));
}

void writeDocument(QFile& file, const QString& path, const LineDocument& doc)
{
    QByteArray pending;
    pending.reserve(chunkSize);
    const auto flushPending = [&] {
        writeAll(file, path, pending);
        pending.resize(0);
    };
    doc.writeTo([&](QByteArrayView piece) {
        if (pending.size() + piece.size() > chunkSize)
            flushPending();
        if (piece.size() >= chunkSize)
            writeAll(file, path, piece);
        else
            pending.append(piece);
    });
    flushPending();
    finishWriting(file, path);
}

// Replaces target by temporary in one step; on failure returns why.
QString replaceFile(const QString& temporary, const QString& target)
{
#ifdef Q_OS_WIN
    const QString from = QDir::toNativeSeparators(temporary);
    const QString to = QDir::toNativeSeparators(target);
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return qt_error_string(int(::GetLastError()));
#else
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
        return {};
    return qt_error_string(errno);
#endif
}

// Makes finished renames last through a power cut.
void syncFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

FileCommit::~FileCommit()
{
    for (const Staged& file : std::as_const(staged_)) {
        if (!file.temporary.isEmpty())
            QFile::remove(file.temporary);
    }
}

void FileCommit::failWriteForTesting(int nth, int errorCode)
{
    writesBeforeFailure = nth;
    injectedError = errorCode;
}

void FileCommit::add(const QString& path, const LineDocument& doc)
{
    using std::filesystem::perms;
    const auto [target, status] = finalTarget(path);
    for (const Staged& file : std::as_const(staged_)) {
        if (file.target.compare(target, pathCase()) == 0)
            throw std::logic_error("FileCommit: " + path.toStdString() + " was added twice");
    }
    const bool exists = std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status))
        throw cannotWrite(path, text::pick("to nie jest zwykły plik", "it is not a regular file"));
    if (exists && (status.permissions() & perms::owner_write) == perms::none)
        throw cannotWrite(path, text::pick("plik jest tylko do odczytu", "the file is read-only"));

    QFile file;
    const QString temporary = openTemporary(file, path, target);
    try {
        // A replaced file keeps who may read and write it.
        std::error_code ignored;
        if (exists)
            std::filesystem::permissions(nativePath(temporary), status.permissions(), ignored);
        writeDocument(file, path, doc);
    } catch (...) {
        file.close();
        QFile::remove(temporary);
        throw;
    }
    staged_.append({path, target, temporary});
}

QStringList FileCommit::commit()
{
    // Every file is on the disk before the first takes its place.
    for (const Staged& file : std::as_const(staged_))
        syncToDisk(file.temporary, file.path);
    QStringList written;
    QSet<QString> folders;
    for (Staged& file : staged_) {
        const QString reason = replaceFile(file.temporary, file.target);
        if (!reason.isEmpty()) {
            QString message = cannotWrite(file.path, reason).message();
            if (!written.isEmpty()) {
                QStringList names;
                for (const QString& done : std::as_const(written))
                    names << shown(done);
                message += ' ' + text::pick(QStringLiteral("Zapisano już: %1."), QStringLiteral("Already written: %1."))
                                     .arg(names.join(QStringLiteral(", ")));
            }
            throw KeldorianError(message);
        }
        file.temporary.clear();
        written << file.path;
        folders.insert(QFileInfo(file.target).absolutePath());
    }
    for (const QString& folder : std::as_const(folders))
        syncFolder(folder);
    staged_.clear();
    return written;
}
