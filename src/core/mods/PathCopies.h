#pragma once

#include "core/mods/Differences.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct EditorKind;
class GameIndex;
struct GamePath;

// Every copy of one path that a game's archives hold, read and set side by side: for a file
// of an editor's kind, the fields and lists whose values differ between the copies.
struct PathCopies {
    struct Copy {
        // Nothing when it could not be read, or is larger than maxComparedBytes and so is
        // compared by its size and checksum alone.
        std::optional<QByteArray> bytes;
        bool binary = false;
        QList<EntryValues> entries; // its entries of the editors' kinds
    };
    // A field or list of an entry, with each copy's value: where the copies differ, or every
    // one when there is one copy.
    struct Row {
        const EditorKind* kind = nullptr;
        QString entry;
        QString key;
        bool list = false;
        // Per copy: a field's value, a list's entries joined with ", ", or nothing where the
        // copy lacks it.
        QList<std::optional<QString>> values;
    };

    QList<Copy> copies; // in the order of the path's members
    QList<Row> rows;
    bool holdsEntries = false; // some copy holds an entry of an editor's kind
    bool sameBytes = false;    // every copy was read and holds the same bytes
    bool binary = false;       // some copy is binary: its lines are not compared
    QStringList problems;      // what could not be read

    // Whether the copies are to be compared line by line: text files that differ, where no
    // field tells them apart.
    bool comparesLines() const;
};

namespace pathcopies {

PathCopies comparePath(const GameIndex& index, const GamePath& path);

} // namespace pathcopies
