#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LineDocument;

// Writes several files as one. add() writes each document to a hidden
// temporary file beside its target and makes sure every byte reached the disk;
// only commit() renames the temporaries over their targets. A failure while
// adding leaves every target as it was, and temporaries that were never
// committed are removed when the commit goes away.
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
    // Puts every added file in place, in the order added, and returns their
    // paths as given. Throws KeldorianError naming the files already replaced
    // when a rename fails.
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
