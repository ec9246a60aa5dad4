#pragma once

#include "core/document/WorkFolder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

class EditedFile;
class FileCommit;
class LineDocument;
class WorkFolderLock;

// One write into the work folder, from the first look at what it holds to the last rename:
// every save goes through one (a page's, a central table's, the command line's set and batch).
// It holds the work folder's lock for its whole life, so that no other run writes between the
// check that no earlier run's copy is lost and the write; it finds where each file goes, checks
// what is there, stages the files and puts them in place in one commit.
//
// The folders it reads are read once and kept for its life, with what its commit makes added:
// a batch of many files in one folder reads that folder once.
class EditSession {
public:
    // Takes the work folder's lock, waiting for another run's (see WorkFolderLock). Throws
    // KeldorianError when no work folder is chosen or the lock cannot be taken.
    explicit EditSession(const QString& workFolder);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;
    ~EditSession();

    const QString& workFolder() const { return workFolder_; }
    // Where the work folder keeps its copy of the game path relative (workfolder::workCopy).
    workfolder::WorkCopy workCopy(const QString& relative);
    // Where a save of file writes, checked: throws NothingWritten saying why nothing would be
    // written, and EditedCopyAtStake when writing would lose an earlier run's edits there, unless
    // replace (or the file's own allowReplacing) lets it replace them.
    QString target(const EditedFile& file, bool replace = false);
    // Writes doc to a temporary beside target, a path target() or workCopy() gave. Throws
    // KeldorianError with the reason when it cannot; the session can still commit the others.
    void add(const QString& target, const LineDocument& doc);
    // The same for bytes written as they are (a game text).
    void add(const QString& target, const QByteArray& bytes);
    // Puts every file added in place, all or nothing, and returns their targets in the order
    // added. A session commits once.
    QStringList commit();
    // What a save to target has to say about other copies of its game path, or empty.
    QString note(const QString& target);

private:
    void stage(const QString& target, const std::function<void()>& write);

    QString workFolder_;
    std::unique_ptr<WorkFolderLock> lock_;
    std::unique_ptr<FileCommit> commit_;
    workfolder::FolderNames names_;
    QHash<QString, QString> notes_; // by the paths workCopy gave
};
