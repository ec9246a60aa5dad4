#pragma once

#include "core/editors/EditedFile.h"

#include <optional>

struct Workspace;

// One creature file under GameMechanics/Creature/Creatures/<town>. The combat
// values sit at fixed lines; mana, the elements, growth and costs sit at fixed
// distances after the spell-points line, which moves with every known spell.
class CreatureEditor : public EditedFile {
public:
    // Rows of the creatures' town selector (see towns::rows).
    static constexpr int havenRow = 0;
    static constexpr int renegatesRow = 8;

    // The same five elements; only the wind caption differs between the two selectors.
    static const ValueTable& firstElements();
    static const ValueTable& secondElements();

    static QString relativeFolder() { return QStringLiteral("GameMechanics/Creature/Creatures"); }
    // The folder the creature list shows for a town row.
    static QString listFolder(int townRow);
    // The town folder a creature listed from listFolder is saved under, or
    // nothing when the folder's name belongs to no creature town. The town row
    // vetoes the two Haven cases.
    static std::optional<QString> destinationTown(const QString& listFolder, int townRow);

    // The creature's fields: combat values at fixed lines, the rest at fixed distances after
    // the spell-points line, which moves with every known spell.
    static const FieldTable& table();

    CreatureEditor() : EditedFile(table()) {}

    // Reads the file once and finds its spell-points line; a file that lacks it, or a
    // field's line, is refused and the editor keeps what it had. townRow is the town
    // selector's row, which the save's destination honours; inTown is the file's path inside
    // the town's folder ("3rd/CombatMage.xdb"), its name alone when empty.
    void load(const QString& path, int townRow, const QString& inTown = {})
    {
        load(LineDocument::load(path), townRow, inTown);
    }
    // The same for a document read from a database: its origin names it.
    void load(LineDocument doc, int townRow, const QString& inTown = {});

    int spellPointsLine() const { return lineOf(QStringLiteral("mana")); }
    int knownSpellCount() const { return knownSpells_; }

    struct KnownSpell {
        QByteArray spell;
        QByteArray mastery;
    };
    // The spells the creature knows in memory, in file order.
    QList<KnownSpell> knownSpells() const;
    FieldLists lists() const override;

    // Teaches the creature a spell in memory: the first one creates the known-spells block,
    // later ones go first in it. A spell it knows already is refused (KeldorianError).
    void addSpell(const QByteArray& spell, const QByteArray& mastery);
    void addSpell(int spellRow, int masteryRow);
    // Deletes the lines of known spell i; the last one brings back the file's own empty
    // element (or "<KnownSpells/>" when the file had spells when loaded).
    void removeSpell(int index);
    QStringList actions() const override { return {QStringLiteral("add-spell"), QStringLiteral("remove-spell")}; }
    // "add-spell" with "SPELL:MASTERY", "remove-spell" with "SPELL".
    void act(const QString& action, const QString& value) override;
    // Throws UsageError for an action's value that no creature takes: an add-spell not of a
    // spell and a mastery of the tables.
    static void checkAction(const QString& action, const QString& value);

    // The folder of the town the creature was listed from, with the folder it lies in there;
    // NothingWritten when that folder names no creature town.
    QString gamePath() const override;

private:
    int knownSpells_ = 0;
    std::optional<QByteArray> emptyForm_; // the known-spells line of a file loaded without spells
    int townRow_ = havenRow;
    QString inTown_;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind creature;
}
