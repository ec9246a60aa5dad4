#include "core/document/WorkFolderLock.h"

#include "core/Error.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>

namespace {

struct Held {
    std::unique_ptr<QLockFile> file;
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
    auto file = std::make_unique<QLockFile>(path);
    // Only a lock whose run has ended is stale, however long a batch holds it.
    file->setStaleLockTime(0);
    if (!file->tryLock(waitMs)) {
        heldLocks().erase(folder);
        if (file->error() == QLockFile::LockFailedError) {
            throw KeldorianError(
                text::pick(QStringLiteral("Folder roboczy \"%1\" jest zajęty przez inne uruchomienie programu (plik "
                                          "%2); nic nie zapisano. Spróbuj ponownie, gdy skończy."),
                           QStringLiteral("The work folder \"%1\" is in use by another run of the program (lock file "
                                          "%2); nothing was written. Try again when it has finished."))
                    .arg(QDir::toNativeSeparators(workFolder), QDir::toNativeSeparators(path)));
        }
        throw KeldorianError(text::pick(QStringLiteral("Nie można utworzyć pliku blokady \"%1\"; nic nie zapisano."),
                                        QStringLiteral("Cannot create the lock file \"%1\"; nothing was written."))
                                 .arg(QDir::toNativeSeparators(path)));
    }
    held.file = std::move(file);
    held.count = 1;
    held.names = {workFolder};
    key_ = folder;
}

WorkFolderLock::~WorkFolderLock()
{
    const std::lock_guard guard(heldMutex);
    const auto it = heldLocks().find(key_);
    if (it != heldLocks().end() && --it->second.count == 0)
        heldLocks().erase(it); // unlocks and removes the lock file
}
