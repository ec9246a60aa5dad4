#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct DiffSource;
class GameIndex;

// What a check of a mod found in one of its files.
struct CheckFinding {
    enum class Severity { Error, Warning, Note };
    Severity severity = Severity::Error;
    QString path; // relative to the game, as the mod holds it
    int line = 0; // 1-based; 0 where the finding is about the whole file
    QString message;
    // A note of a copy byte for byte the game's own: removeIdenticalCopies may take it away.
    bool identicalCopy = false;
};

// What a removal of identical copies did: each path relative to the work folder.
struct CopyRemoval {
    QStringList removed;
    QStringList kept; // "path: why", each left as it was
};

namespace modcheck {

// A text file the game reads: UTF-16 LE after its mark FF FE, or UTF-8 (with or without its
// mark). Anything else the game shows as empty.
bool gameReadsText(const QByteArrayView bytes);

// Checks source (a mod archive, a folder or the work folder, as differences::open opens it)
// against the game as played (less source, when it is one of the game's archives). Errors
// first, then warnings, then notes, each by path and line:
// - errors: an href of an .xdb naming a file neither the game nor the mod holds; a .txt the
//   game reads as empty; a file of an editor's kind that its editor cannot read back; a file
//   that cannot be read at all; two objects of one root element and ObjectRecordID, one of
//   them the source's (the game stops at start), the game's looked for in the folder of two
//   levels that holds the source's ("GameMechanics/Creature");
// - warnings: a copy the game does not load because another archive's is newer, of the same
//   date (the game's pick is not reliable) or because it is dated at the zip epoch;
// - notes: a copy byte for byte the game's own beneath it, which the mod need not ship.
QList<CheckFinding> check(const std::shared_ptr<const GameIndex>& played, const DiffSource& source);

// The paths that findings note as byte for byte the game's own copies, in their order.
QStringList identicalCopies(const QList<CheckFinding>& findings);
// Removes from workFolder each of paths (relative to it) that is, under the work folder's lock
// and compared again byte for byte now, a regular file holding just the bytes of the copy the
// game as played has beneath it. Keeps, saying why, one that differs or that the game lacks, a
// link, and one outside the work folder or reached through a link. Throws KeldorianError when
// the lock cannot be taken within waitMs.
CopyRemoval removeIdenticalCopies(const GameIndex& played, const QString& workFolder, const QStringList& paths,
                                  int waitMs);

// "error", "warning", "note" (or their Polish words).
QString severityName(CheckFinding::Severity severity);
// How many of findings have severity.
qsizetype count(const QList<CheckFinding>& findings, CheckFinding::Severity severity);

} // namespace modcheck
