#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class LineDocument;

// The work folder: where a game path's edited copy lies in it, writes into it, and whether a
// folder can be one.
namespace workfolder {

// Where the work folder keeps its copy of the game path relative ("GameMechanics/Artifact/X.xdb").
// The game compares paths without case, so one game path has one copy: a file the work folder
// holds under the same path in another case (any folder or the file name) is that copy, and a
// new copy goes into the folders it already has in another case.
struct WorkCopy {
    QString path; // workFolder joined with the path a save writes
    // When the work folder holds the game path in more than one case (made by an older
    // version or by hand): every one of them, path first. path is the first in name order,
    // whichever case a save names.
    QStringList copies;
    // What a save to path has to say about the other copies; empty when there are none.
    QString note() const;
};

// The names in the folders of one work folder, each folder read from the disk once. An edit
// session, which holds the work folder's lock, keeps them for its life and adds the folders and
// files its commit makes; nothing keeps them longer, as other programs change the folder
// between sessions.
class FolderNames {
public:
    explicit FolderNames(const QString& workFolder);
    // The work folder's copy of the game path relative (see workCopy).
    WorkCopy copyOf(const QString& relative);
    // Every folder of the path target (inside the work folder) is there now, and so is target
    // itself, as a file, when file is true.
    void made(const QString& target, bool file);

private:
    // The names in folder (relative to the work folder, empty for the work folder itself) that
    // equal name without regard to case, folders and files alike; none for a folder that is
    // not there.
    QStringList matching(const QString& folder, const QString& name);
    // Whether the entry at relative is a folder, links followed.
    bool isFolder(const QString& relative);
    // A folder's names by their case folded as the comparison without case folds them.
    using Names = QHash<QString, QStringList>;
    Names& read(const QString& folder);
    // The spellings the work folder holds of the first depth parts of a path.
    struct Reached {
        QStringList spellings{QString()};
        qsizetype depth = 0;
    };
    // Goes on from reached through the parts up to end, the last of them a file when
    // endsInFile, as far as the work folder holds them.
    Reached walk(const QStringList& parts, qsizetype end, bool endsInFile, Reached reached);

    QString workFolder_;
    QString prefix_; // what join puts before a path inside the work folder
    QHash<QString, Names> names_;
    QHash<QString, bool> folders_;
    QHash<QString, Reached> reachedFolders_; // by the folder part of a path, as named
};

// names, when given, reads the folders through it.
WorkCopy workCopy(const QString& workFolder, const QString& relative, FolderNames* names = nullptr);

// The path a save of relative writes in workFolder (workCopy's path); refuses an empty work
// folder with a message.
QString workPath(const QString& workFolder, const QString& relative, FolderNames* names = nullptr);
// What a save to target, a path workPath gave, has to say about other copies of its game path.
QString workCopyNote(const QString& workFolder, const QString& target, FolderNames* names = nullptr);
// Writes doc at path inside workFolder (a FileCommit of one file: under the work folder's lock,
// its folders made, no link out followed), replacing a file of that name. Throws
// KeldorianError and leaves an existing file as it was.
void writeDocument(const QString& workFolder, const QString& path, const LineDocument& doc);

// Why workFolder cannot take edited copies of programFolder's game files (it is the program
// folder or lies inside its GameMechanics or MapObjects), or empty when it can.
QString unsafeWorkFolder(const QString& workFolder, const QString& programFolder);

// Why folder cannot take edited copies because nothing can be written into it (it is missing,
// not a folder, or the system refuses a new file there), or empty when it can. Tried by making
// and removing a file, as a save would.
QString unwritableWorkFolder(const QString& folder);

} // namespace workfolder
