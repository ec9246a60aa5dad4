#pragma once

#include <QString>

// Keeps other runs of the program (the window, the command line) from writing into one work
// folder at the same time: a lock file in the work folder, held from the first check of what
// is on the disk to the last rename. A run may take it again while it holds it; the lock ends
// with the run that holds it, however it ends (a crash leaves at most a file that locks nothing).
// Taking it finishes or undoes a commit that a killed run left half done (see CommitJournal).
class WorkFolderLock {
public:
    // Creates the work folder when it is missing and waits for another run's lock for up to
    // waitMs. Throws KeldorianError saying why when the lock cannot be taken, or when what a
    // killed run left cannot be finished or undone.
    explicit WorkFolderLock(const QString& workFolder, int waitMs = defaultWaitMs);
    WorkFolderLock(const WorkFolderLock&) = delete;
    WorkFolderLock& operator=(const WorkFolderLock&) = delete;
    ~WorkFolderLock();

    // The lock file's name in the work folder; never listed or packed.
    static QString fileName();
    static constexpr int defaultWaitMs = 60000;

private:
    QString key_;
};
