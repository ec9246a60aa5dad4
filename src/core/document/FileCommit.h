#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LineDocument;

// Writes several files as one. add() writes each document to a hidden
// temporary file beside its target, checking that every write took all its
// bytes; commit() waits until every temporary is on the disk and only then
// renames them over their targets. A failure before the first rename leaves
// every target as it was, and temporaries that were never committed are
// removed when the commit goes away.
class FileCommit {
public:
    FileCommit() = default;
    FileCommit(const FileCommit&) = delete;
    FileCommit& operator=(const FileCommit&) = delete;
    ~FileCommit();

    // Writes doc beside path (a symbolic link is written through to its file).
    // Throws KeldorianError with the system's reason when the file cannot be
    // written in full; throws std::logic_error for a path added before.
    void add(const QString& path, const LineDocument& doc);
    // Syncs every added file to the disk, then puts each in place, in the order
    // added, and returns their paths as given. Throws KeldorianError when a
    // file cannot be synced (nothing replaced) or renamed (the message names
    // the files already replaced).
    QStringList commit();

    // For tests: the nth write to a temporary file from now on (1 = the next)
    // fails with the system error errorCode; 0 turns this off.
    static void failWriteForTesting(int nth, int errorCode);

private:
    struct Staged {
        QString path;      // as given
        QString target;    // the file the rename replaces
        QString temporary;
    };
    QList<Staged> staged_;
};
