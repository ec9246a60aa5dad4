#pragma once

#include "core/editors/EditedFile.h"

#include <optional>

struct Workspace;

// One spell file, among the adventure-map spells or among the combat spells of one magic
// school. Its five fields are found by the first line that begins with their tag.
class SpellEditor : public EditedFile {
public:
    // The kinds of magic a combat spell may belong to; an adventure-map spell has none of them.
    static const ValueTable& schools();
    static constexpr const char* adventureSchool = "MAGIC_SCHOOL_ADVENTURE";
    // The magic school folders under Combat_Spells, in the order of schools().
    static const QStringList& schoolFolders();
    static QString adventureListName() { return QStringLiteral("Adventure_Spells"); }
    // "Adventure_Spells" and the four school folders: the names of the lists a spell is in.
    static QStringList listNames();
    // The folder under the program or work folder a list name stands for; nothing when the
    // name is none of listNames().
    static std::optional<QString> relativeFolder(const QString& listName);
    static QString adventureFolder() { return QStringLiteral("GameMechanics/Spell/Adventure_Spells"); }
    static QString combatFolder() { return QStringLiteral("GameMechanics/Spell/Combat_Spells"); }
    // The folder the list of listName shows; throws UsageError listing the names for any
    // other name.
    static QString listFolder(const QString& listName);

    static const FieldTable& table();

    SpellEditor() : EditedFile(table()) {}

    // An adventure-map spell belongs to no school: its school stays as stored.
    bool isAdventureSpell() const { return value(QStringLiteral("school")) == adventureSchool; }
    // Refuses a new school for an adventure-map spell, then edits as every kind does.
    void edit(const FieldValues& values) override;
    // The folder the spell was loaded from, under its own name.
    QString gamePath() const override;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind spell;
}
