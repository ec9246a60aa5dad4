#include "core/document/WorkFolderLock.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/CommitJournal.h"
#include "core/document/SystemFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The system's own lock on the lock file: it ends with the run that holds it, however that
// run ends, so no lock is ever stale, and taking it asks nothing of the disk.
class SystemLock {
public:
    enum class Outcome { Taken, Busy, Failed };

    explicit SystemLock(QString path) : path_(std::move(path)) {}
    SystemLock(const SystemLock&) = delete;
    SystemLock& operator=(const SystemLock&) = delete;
    ~SystemLock()
    {
#ifdef Q_OS_WIN
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_); // the file goes with it
#else
        if (fd_ >= 0) {
            // Removed while still held: a run that opened it meanwhile finds it gone and
            // opens the next one.
            systemfile::remove(path_);
            ::close(fd_);
        }
#endif
    }

    Outcome tryTake()
    {
#ifdef Q_OS_WIN
        // Opened with no sharing: no other run can open it until it is closed.
        handle_ = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path_).utf16()),
                                GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE)
            return Outcome::Taken;
        const DWORD error = ::GetLastError();
        unwritable_ = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        reason_ = qt_error_string(int(error));
        return error == ERROR_SHARING_VIOLATION ? Outcome::Busy : Outcome::Failed;
#else
        const QByteArray name = QFile::encodeName(path_);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            unwritable_ = errno == EACCES || errno == EPERM || errno == EROFS;
            reason_ = qt_error_string(errno);
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Outcome::Busy : Outcome::Failed;
        }
        // The run that held it may have removed it between the opening and the locking.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_ino != named.st_ino
            || opened.st_dev != named.st_dev) {
            ::close(fd);
            return Outcome::Busy;
        }
        fd_ = fd;
        return Outcome::Taken;
#endif
    }

    // After a failure: whether the system refused to write into the folder, and its words.
    bool unwritable() const { return unwritable_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    bool unwritable_ = false;
    QString reason_;
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

struct Held {
    std::unique_ptr<SystemLock> file;
    int count = 0;
    QStringList names; // the work folder as callers named it, looked up without the disk
};

std::mutex heldMutex;
std::map<QString, Held>& heldLocks()
{
    static std::map<QString, Held> held;
    return held;
}

} // namespace

QString WorkFolderLock::fileName()
{
    return QStringLiteral(".keldorian.lock");
}

WorkFolderLock::WorkFolderLock(const QString& workFolder, int waitMs)
{
    // A held lock is taken again once per file of a batch: by the name it was taken by, that
    // costs no look-up of the folder on the disk.
    {
        const std::lock_guard guard(heldMutex);
        for (auto& [folder, held] : heldLocks()) {
            if (held.count > 0 && held.names.contains(workFolder)) {
                ++held.count;
                key_ = folder;
                return;
            }
        }
    }
    if (!QDir().mkpath(workFolder)) {
        throw KeldorianError(text::pick(QStringLiteral("Nie można utworzyć folderu \"%1\"."),
                                        QStringLiteral("Cannot create folder \"%1\"."))
                                 .arg(QDir::toNativeSeparators(workFolder)));
    }
    const QString folder = QFileInfo(workFolder).canonicalFilePath();
    const std::lock_guard guard(heldMutex);
    Held& held = heldLocks()[folder];
    if (held.count > 0) {
        ++held.count;
        held.names << workFolder;
        key_ = folder;
        return;
    }
    const QString path = QDir(folder).filePath(fileName());
    auto file = std::make_unique<SystemLock>(path);
    const QDeadlineTimer deadline(waitMs);
    SystemLock::Outcome outcome = file->tryTake();
    for (int pause = 5; outcome == SystemLock::Outcome::Busy && !deadline.hasExpired(); pause = qMin(pause * 2, 100)) {
        QThread::msleep(qMin<qint64>(pause, deadline.remainingTime()));
        outcome = file->tryTake();
    }
    if (outcome != SystemLock::Outcome::Taken) {
        heldLocks().erase(folder);
        if (outcome == SystemLock::Outcome::Busy) {
            throw KeldorianError(
                text::pick(QStringLiteral("Folder roboczy \"%1\" jest zajęty przez inne uruchomienie programu (plik "
                                          "%2); nic nie zapisano. Spróbuj ponownie, gdy skończy."),
                           QStringLiteral("The work folder \"%1\" is in use by another run of the program (lock file "
                                          "%2); nothing was written. Try again when it has finished."))
                    .arg(QDir::toNativeSeparators(workFolder), QDir::toNativeSeparators(path)));
        }
        if (file->unwritable()) {
            throw KeldorianError(
                text::pick(QStringLiteral("W folderze roboczym \"%1\" nie można zapisywać (%2); nic nie zapisano. "
                                          "Wskaż inny folder roboczy."),
                           QStringLiteral("The work folder \"%1\" cannot be written (%2); nothing was written. "
                                          "Choose another work folder."))
                    .arg(QDir::toNativeSeparators(workFolder), file->reason()));
        }
        throw KeldorianError(text::pick(QStringLiteral("Nie można utworzyć pliku blokady \"%1\" (%2); nic nie zapisano."),
                                        QStringLiteral("Cannot create the lock file \"%1\" (%2); nothing was written."))
                                 .arg(QDir::toNativeSeparators(path), file->reason()));
    }
    held.file = std::move(file);
    held.count = 1;
    held.names = {workFolder};
    // Whatever the run takes the folder for, it finds no commit half done there.
    try {
        commitjournal::recover(folder);
    } catch (...) {
        heldLocks().erase(folder);
        throw;
    }
    key_ = folder;
}

WorkFolderLock::~WorkFolderLock()
{
    const std::lock_guard guard(heldMutex);
    const auto it = heldLocks().find(key_);
    if (it != heldLocks().end() && --it->second.count == 0)
        heldLocks().erase(it); // unlocks and removes the lock file
}
