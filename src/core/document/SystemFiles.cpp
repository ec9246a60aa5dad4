#include "core/document/SystemFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace systemfile {

QString errorText(int errnoValue)
{
#ifdef Q_OS_WIN
    // The texts qt_error_string gives these on Unix, then the C library's own.
    switch (errnoValue) {
    case 0:
        return {};
    case EACCES:
        return QStringLiteral("Permission denied");
    case EMFILE:
        return QStringLiteral("Too many open files");
    case ENOENT:
        return QStringLiteral("No such file or directory");
    case ENOSPC:
        return QStringLiteral("No space left on device");
    }
    wchar_t text[256] = {};
    if (::_wcserror_s(text, 256, errnoValue) != 0)
        return QStringLiteral("Unknown error %1").arg(errnoValue);
    return QString::fromWCharArray(text);
#else
    return qt_error_string(errnoValue);
#endif
}

#ifdef Q_OS_WIN

namespace {

// The pointer borrows the string's own buffer; a temporary in a call's argument list lasts until
// that call is done.
const wchar_t* wide(const QString& nativePath)
{
    return reinterpret_cast<const wchar_t*>(nativePath.utf16());
}

// The path as Windows' own calls take it: with backslashes, and past MAX_PATH marked \\?\,
// without which they refuse a path that long (a deep work folder, a long file name).
QString systemPath(const QString& path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.size() < MAX_PATH - 12 || native.startsWith(QLatin1String("\\\\?\\")))
        return native;
    // A marked path is taken as it stands, without "." and ".." resolved.
    native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.startsWith(QLatin1String("\\\\")))
        return QLatin1String("\\\\?\\UNC\\") + native.mid(2);
    return QLatin1String("\\\\?\\") + native;
}

} // namespace

bool syncData(int fd) { return ::_commit(fd) == 0; }
bool remove(const QString& path) { return ::DeleteFileW(wide(systemPath(path))); }

QString replace(const QString& from, const QString& to)
{
    if (::MoveFileExW(wide(systemPath(from)), wide(systemPath(to)),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return qt_error_string(int(::GetLastError()));
}

bool link(const QString& existing, const QString& newName)
{
    return ::CreateHardLinkW(wide(systemPath(newName)), wide(systemPath(existing)), nullptr);
}

// A rename written through (MOVEFILE_WRITE_THROUGH) is on the disk once it returns.
void syncFolder(const QString&) {}

#else

bool syncData(int fd)
{
#ifdef Q_OS_LINUX
    // Also writes the metadata needed to read the data back, such as a new size, but not the
    // timestamps.
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

bool remove(const QString& path) { return ::unlink(QFile::encodeName(path).constData()) == 0; }

QString replace(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return qt_error_string(errno);
}

bool link(const QString& existing, const QString& newName)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(newName).constData()) == 0;
}

void syncFolder(const QString& folder)
{
    // A rename changes the folder's entries, so the folder itself is synced; a failure here goes
    // unreported.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

Entry entryAt(const QString& path)
{
#ifdef Q_OS_WIN
    const std::filesystem::path name(path.toStdWString());
#else
    const std::filesystem::path name(QFile::encodeName(path).toStdString());
#endif
    std::error_code ignored;
    switch (std::filesystem::symlink_status(name, ignored).type()) {
    case std::filesystem::file_type::not_found:
        return Entry::None;
    case std::filesystem::file_type::regular:
        return Entry::File;
    case std::filesystem::file_type::directory:
        return Entry::Folder;
    case std::filesystem::file_type::symlink:
        return Entry::Link;
    default: // what cannot be looked at counts as something there
        return Entry::Other;
    }
}

} // namespace systemfile
