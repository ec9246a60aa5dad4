#pragma once

#include "core/document/CommitJournal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

class LineDocument;
class QFile;
class WorkFolderLock;

// Writes several files as one. add() writes each document to a hidden
// temporary file beside its target, checking that every write took all its
// bytes; commit() syncs every temporary to the disk and only then
// renames them over their targets, keeping each replaced file under a second
// name until the last rename is done. A failure at any point leaves every
// target as it was, and temporaries that were never committed are removed when
// the commit goes away.
//
// A commit into a work folder (the root) holds the work folder's lock, writes
// nowhere else (no link on the way may lead out of it), makes the folders its
// files need and clears the temporaries a crashed run left in them. Its files
// are listed in a journal in the work folder before the first rename (see
// CommitJournal), so that a run killed among its renames is finished or undone
// by the next.
class FileCommit {
public:
    // Files anywhere; a symbolic link is written through to its file.
    FileCommit();
    // Files inside root only. Throws KeldorianError when the lock cannot be taken.
    explicit FileCommit(const QString& root);
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;
    ~FileCommit();

    // Writes doc beside path, keeping the temporary open for its sync; with 256
    // open, syncs them. Throws KeldorianError with the system's reason when a
    // file cannot be written in full or synced, or naming the path when it lies
    // outside the root; throws std::logic_error for a path added before.
    void add(const QString& path, const LineDocument& doc);
    // The same for a file written as bytes, not as lines (a game text in UTF-16).
    void add(const QString& path, const QByteArray& bytes);
    // Syncs every added file to the disk, then puts each in place, in the order
    // added, and returns their paths as given. Throws KeldorianError when a
    // file cannot be synced or renamed; every target is then as it was.
    QStringList commit();

    // Whether a file name is one of the temporaries a commit writes: never a
    // game file, so lists and packing leave it out.
    static bool isTemporary(const QString& fileName);
    // The name filter that matches every temporary.
    static QString temporaryPattern();

    // For tests: the nth write to a temporary file from now on (1 = the next)
    // fails with the system error errorCode; 0 turns this off.
    static void failWriteForTesting(int nth, int errorCode);
    // For tests: the nth sync of a temporary from now on fails with errorCode; 0 turns this off.
    static void failSyncForTesting(int nth, int errorCode);
    // For tests: the nth rename of a commit from now on fails; 0 turns this off.
    static void failRenameForTesting(int nth);

private:
    void stage(const QString& path, const std::function<void(QFile& file)>& write);
    struct Staged {
        QString path;      // as given
        QString target;    // the file the rename replaces
        QString temporary;
        QString kept;      // the replaced file's second name while the commit runs
        bool existed = false;
        std::shared_ptr<QFile> file; // the temporary, open until synced
    };
    // The file a rename must replace, and what it is now (status, not followed through links).
    QString checkedTarget(const QString& path, std::filesystem::file_status& status);
    void makeFolders(const QString& folder);
    void clearStaleTemporaries(const QString& folder);
    void syncOpenTemporaries();
    void chooseKeptNames();
    QList<commitjournal::File> journalFiles() const;
    QString putBack(QString failure);

    std::unique_ptr<WorkFolderLock> lock_; // held by a commit into a root
    QString rootNamed_; // the root as given, cleaned
    QString root_;      // the root's real path
    QList<Staged> staged_;
    qsizetype synced_ = 0; // staged_'s first files, synced and closed
    QStringList created_; // folders made for this commit, in the order made
    QStringList cleared_; // folders already cleared of stale temporaries
    QSet<QString> checked_; // folders of the root already found to be folders, not links
    QSet<QString> stagedTargets_; // staged_'s targets, case-folded where paths ignore case
    bool journaled_ = false; // the work folder holds this commit's journal
};
