#pragma once

#include "core/database/Database.h"
#include "core/editors/FieldTable.h"
#include "core/editors/ObjectTexts.h"
#include "core/mods/LineChanges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct Workspace;
class EditedFile;
struct EditorKind;
class GameIndex;

namespace differences {
// A file larger than this is never read whole for a comparison: it is compared by its size and
// CRC-32 (the archive's own, or one computed from the file in pieces) and, when it differs,
// reported as replaced whole.
inline constexpr qint64 maxComparedBytes = 16 * 1024 * 1024;
} // namespace differences

// One side of a comparison: the base game, a mod archive (.h5m, .h5u, .pak) or a work folder.
struct DiffSource {
    QString name; // how reports name it: "base game", an archive's or folder's path
    QString path; // the archive's or folder's absolute path; empty for the base game
    std::shared_ptr<const Database> database;
    // The archives it is read from, whose index knows each member's size and CRC-32; null for
    // a folder.
    std::shared_ptr<const GameIndex> index;
    QStringList files; // every file it holds, relative to the game
    // The whole game: a file it holds and a mod lacks is one the mod leaves as it is.
    bool whole = false;
};

// One entry of an editor's kind as one file holds it (a central table holds many).
struct EntryValues {
    const EditorKind* kind = nullptr;
    QString entry; // as show and set name it
    FieldValues values; // its fields, then what the kind shows besides them
    // Its lists (a creature's spells, a hero's skills, perks and spells): each entry as the
    // list's add action takes it ("SPELL:MASTERY").
    FieldLists lists;
    // Its name and description as the texts read it, when they were asked for: each text key
    // of its kind ("name", "description") with the text, nothing where there is none.
    QList<std::pair<QString, std::optional<QString>>> texts = {};
    bool ownName = false; // the name is the first source's text (a mod's own), not the game's
};

struct FieldChange {
    QString key;
    std::optional<QByteArray> before; // nothing: that file lacks the field (the text is not there)
    std::optional<QByteArray> after;
    bool text = false; // the object's name or description: its text file's words
};

struct ListChange {
    QString list; // "spells"
    QByteArray entry; // as the list's add action takes it
    bool added = false;
};

struct FileDifference {
    // Replaced: a file larger than maxComparedBytes on either side, whose bytes differ.
    enum class Change { Fields, Lines, Binary, Replaced, Added, Missing };
    Change change = Change::Lines;
    QString path; // relative to the game
    // Fields: the entry whose values differ.
    const EditorKind* kind = nullptr;
    QString entry;
    // Fields and Added: the object's in-game name, one line, as the source reads it (its own
    // text where it has one, else the text of what it is compared against); empty when none.
    QString name;
    bool ownName = false; // the name is the source's own text
    // A changed text key ("name", "description") is a field change of its own, in the
    // texts' own words.
    QList<FieldChange> fields;
    QList<ListChange> lists;
    QList<LineChange> lines; // Lines
    qsizetype moreLines = 0;  // Lines: changed lines past those listed, counted only
    qint64 oldSize = -1;      // Replaced: the sizes of the file compared against and of the source's
    qint64 newSize = -1;
};

struct Differences {
    QString source;
    QString against;
    QList<FileDifference> files;
    QStringList notes; // what could not be compared, and why
};

namespace differences {

// The game as index reads it (the base game, or the game with its active mods), less the
// archive at except when it is one of them: a patch or a mod is compared with the game
// beneath it. The index is taken as it is when nothing is left out.
DiffSource gameBeneath(std::shared_ptr<const GameIndex> index, const QString& except = {});
// A mod archive (.h5m, .h5u, .pak) or a folder, named by a path of its own or one relative to
// the game folder. Throws KeldorianError when it is neither.
DiffSource open(const QString& gameFolder, const QString& argument);

// The entries of the editors' kinds that the file at path holds, read from bytes as the
// editors read them; empty for a file of no kind. A file of a kind that the kind cannot read
// adds a note. With texts, each entry's name and description are read through them.
QList<EntryValues> entriesOf(const QString& path, const QByteArray& bytes, QStringList* notes = nullptr,
                             const objecttexts::Sources* texts = nullptr);

// The texts read through database alone, or through own first (a mod's, a folder's) and then
// database.
objecttexts::Sources textsIn(std::shared_ptr<const Database> database, std::shared_ptr<const Database> own = {});

// The in-game name of the object the file at path holds in texts' sources (the first holding
// it), one line: the name its entries share (a table of many records has none). Empty for a
// file of no kind with names, one that cannot be read, or an object whose text is not there.
// Never throws. own, when given, is set to whether the name is the text of texts' own source.
QString objectName(const objecttexts::Sources& texts, const QString& path, bool* own = nullptr);

// One entry as an open file of its kind holds it now: its fields, what the kind shows besides
// them, and its lists.
EntryValues entryOf(const EditorKind& kind, const QString& entry, const EditedFile& file);
// The entry (named as show and set name it) as the game's own file holds it: the database's
// file of the path a save writes it under, read as creator mode reads it. loaded is the entry
// as a page just loaded it in state's work mode: in creator mode a file of one entry is the
// game's own file, and is not read again. Nothing when the database lacks the file (one new in
// the mod) or the kind cannot read the entry there: then nothing differs from the game.
std::optional<EntryValues> entryInGame(const Workspace& state, const EditorKind& kind, const QString& entry,
                                       const EditedFile& loaded);

// The field keys of two readings of one entry whose values differ, and the list entries
// added or removed.
FileDifference compareEntry(const EntryValues& before, const EntryValues& after);


// What source changes against against: per field for the editors' kinds, per line for other
// text files, by size and checksum for a file larger than maxComparedBytes; the files it adds,
// and those it lacks unless against is the whole game. Each object it changes or adds is
// named, and a name or description it changes (in the object's file or in the text file the
// object refers to) is a field change "name" or "description".
Differences compare(const DiffSource& against, const DiffSource& source);

} // namespace differences
