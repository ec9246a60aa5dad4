#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The journal a commit of several files into a work folder keeps on the disk while it puts them
// in place, so that a run killed half-way never leaves the folder half applied: the next run
// that takes the work folder's lock finishes the commit when every file was renamed, and
// otherwise puts every file back, before it reads or writes anything there.
//
// Each file of a commit goes through these states, and the names on the disk say which one it
// is in, so the journal is written once, before the first rename, and removed at the end:
//   waiting   the new version under its temporary name, the target as it was;
//   kept      the same, and a second name (the kept copy) for the target's old version;
//   renamed   the new version at the target, the old one under the kept name (if there was one).
// A temporary still there means that file was not renamed: then the commit was cut short and
// is undone. Putting back removes the temporaries last, and only when every file is back, so
// a second kill during it leaves them there and the run after undoes the rest.
namespace commitjournal {

// A file of a commit, by its absolute paths; the temporary and the kept copy lie beside the target.
struct File {
    QString target;
    QString temporary; // the new version until it is renamed to target
    QString kept;      // the target's old version while the commit runs; empty for a new file
};

// The journal's name in the work folder; never listed or packed.
QString fileName();

// Writes the journal of files into workFolder (its real path, every target inside it) and
// syncs it to the disk. Throws KeldorianError when it cannot be written: nothing is renamed yet.
void begin(const QString& workFolder, const QList<File>& files);
// Removes the journal once the commit is in place or undone.
void end(const QString& workFolder);

// Undoes a commit that did not finish, from what the disk holds: every renamed file gets its
// old version back (a new file goes), and kept copies and temporaries go. Returns a line for
// each file that could not be put back; the temporaries then stay, so that the next run tries again.
QStringList putBack(const QList<File>& files);

// Finishes or undoes what a commit that was cut short left in workFolder (its real path), if
// anything; call it holding the work folder's lock. Throws KeldorianError when the journal cannot
// be read or names a path outside the work folder (every file is then left as it is), and when
// a file cannot be put back (the journal then stays, for the next run to try again).
void recover(const QString& workFolder);

} // namespace commitjournal
