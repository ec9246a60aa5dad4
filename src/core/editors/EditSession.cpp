#include "core/editors/EditSession.h"

#include "core/document/FileCommit.h"
#include "core/document/WorkFolder.h"
#include "core/document/WorkFolderLock.h"
#include "core/editors/EditedFile.h"

EditSession::EditSession(const QString& workFolder)
    : workFolder_(workFolder),
      // Refuses an empty work folder before anything is locked.
      lock_(std::make_unique<WorkFolderLock>(workfolder::workPath(workFolder, QString()))),
      commit_(std::make_unique<FileCommit>(workFolder)), names_(workFolder)
{
}

EditSession::~EditSession() = default;

workfolder::WorkCopy EditSession::workCopy(const QString& relative)
{
    workfolder::WorkCopy copy = workfolder::workCopy(workFolder_, relative, &names_);
    // Writing a path leaves its other spellings as they are: what they have to say holds after
    // the commit too.
    notes_.insert(copy.path, copy.note());
    return copy;
}

QString EditSession::target(const EditedFile& file, bool replace)
{
    file.requireLoaded();
    const QString target = workCopy(file.gamePath()).path;
    file.checkTarget(target, replace);
    return target;
}

void EditSession::add(const QString& target, const LineDocument& doc)
{
    stage(target, [&] { commit_->add(target, doc); });
}

void EditSession::add(const QString& target, const QByteArray& bytes)
{
    stage(target, [&] { commit_->add(target, bytes); });
}

void EditSession::stage(const QString& target, const std::function<void()>& write)
{
    try {
        write();
    } catch (...) {
        // It may have made some of the folders: what was read is read again when asked for.
        names_ = workfolder::FolderNames(workFolder_);
        throw;
    }
    // Its folders are there now, made for it if they were not.
    names_.made(target, false);
}

QStringList EditSession::commit()
{
    const QStringList written = commit_->commit();
    for (const QString& path : written)
        names_.made(path, true);
    return written;
}

QString EditSession::note(const QString& target)
{
    const auto known = notes_.constFind(target);
    if (known != notes_.constEnd())
        return *known;
    return workfolder::workCopyNote(workFolder_, target, &names_);
}
