#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Which files of a database refer to which path: every href of every .xdb the database holds
// (its winning copy, for a game), resolved as references::resolve does, compared as the game
// compares paths (case ignored, "\" as "/"). An element-only href ("#n:inline(...)") or an empty
// one names no file; a file's reference to itself is not counted. Built once, read by any thread.
class ReferenceIndex {
public:
    // The most paths one file may name; the rest of a file that names more is not taken, so a
    // hostile file costs bounded memory (its bytes are bounded by the database's reads).
    static constexpr qsizetype maxTargetsPerFile = 65536;

    explicit ReferenceIndex(const Database& database);

    // The files that refer to relative, each once, by path as the database names them, sorted
    // with case ignored; none when no file does.
    QStringList referring(const QString& relative) const;
    // The .xdb files it looked at, and why some of them could not be read (the database's
    // messages), whose references are not counted.
    qsizetype filesLookedAt() const { return files_.size(); }
    const QStringList& unreadable() const { return unreadable_; }

private:
    QStringList files_;                         // by number
    QHash<QString, QList<qsizetype>> byTarget_; // a target's key to the numbers of the files naming it
    QStringList unreadable_;
};
