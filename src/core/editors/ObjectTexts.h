#pragma once

#include "core/database/References.h"
#include "core/document/GameText.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct Workspace;
struct EditorKind;
class Database;
class EditedFile;
class EditSession;

// The in-game name and description of the objects the editors open: text files the object's
// file names by reference (see TextTags), read from the game's files, or in editor mode from
// the work folder first.
namespace objecttexts {

enum class Part { Name, Description };
// "name", "description": the keys the command line sets and shows them by.
QString keyOf(Part part);
std::optional<Part> partNamed(const QString& key);
// The text keys kind takes: name, and description where its files have one.
QStringList keysOf(const EditorKind& kind);

// Where names are read from in state's work mode; keeps the databases it lists.
struct Sources {
    explicit Sources(const Workspace& state);
    std::shared_ptr<const Database> work; // editor mode only
    std::shared_ptr<const Database> game;
    references::Sources list() const;
    bool editorMode = false;
};

// One text of one object as found.
struct Found {
    QString path;                 // the text file's game path; empty when the object names none
    std::optional<GameText> text; // read, when a source holds the file
    bool held = false;            // a source holds the file at path
    // What the text read comes from: the work folder's copy (editor mode) or the game's.
    bool fromWork = false;
    QString why; // when there is no text: why, for the user
};

// The text part of the entry loaded in file, as kind's tags find it. Never throws for a
// reference that leads nowhere, a file no source holds or one that is no text: why says so.
Found find(const Sources& sources, const EditorKind& kind, const EditedFile& file, Part part);

// Whether a text can be staged for found: the object names a text file, and what a source
// holds there, if any, is a text.
bool writable(const Found& found);

// The other objects whose name or description is the text at path (a game path), of every
// kind with texts, from the work folder (editor mode) and the game: at most most of them,
// each as "KIND ENTRY", and whether there are more. The object ownEntry of ownKind is left out.
struct Sharers {
    QStringList objects;
    bool more = false;
};
Sharers sharing(const Workspace& state, const QString& path, const EditorKind& ownKind, const QString& ownEntry,
                int most);

// The names of the objects a table of the game lists by identifier, each <ID> line followed by
// a line that refers to the object's file (the creatures of GameMechanics/RefTables/Creatures.xdb,
// the spells of UndividedSpells.xdb), found through kind's text tags: by identifier, one line
// each, for the objects that have one. A table no source holds, or cannot be read, names none.
QHash<QByteArray, QString> namesByIdentifier(const Workspace& state, const EditorKind& kind, const QString& tablePath);
// The game's tables of creatures and spells by identifier.
inline constexpr char creatureTable[] = "GameMechanics/RefTables/Creatures.xdb";
inline constexpr char spellTable[] = "GameMechanics/RefTables/UndividedSpells.xdb";

// An entry's name, one line; empty when there is none (why then says why).
struct EntryName {
    QString name;
    QString why;
};
// The names of entries of kind as its list shows them, in their order. An entry that cannot be
// opened, or names no text that is there, gets an empty name and the reason.
QList<EntryName> namesOf(const Workspace& state, const EditorKind& kind, const QStringList& entries);

// Stages found's text with value in session, under the text's own game path in the work
// folder (a new text when no source holds it). Throws KeldorianError when found is not
// writable (nothing can be written then), and EditedCopyAtStake in creator mode when the work
// folder holds a copy an earlier run edited, unless replace. Returns the target.
QString stage(EditSession& session, const Found& found, const QString& value, bool replace);

} // namespace objecttexts
