#pragma once

#include "core/document/BlockList.h"
#include "core/editors/EditedFile.h"
#include "core/editors/HeroFile.h"
#include "core/editors/HeroLooks.h"

#include <array>
#include <optional>

struct Workspace;

// One hero file under MapObjects/<town>: its class, specialization, racial skill, town,
// attributes and war machines as fields; its skill, perk and spell lists, edited in memory
// entry by entry; and its look, stand and trail, each a row of a table of whole lines.
class HeroEditor : public EditedFile {
public:
    using List = herofile::List;
    using Entry = herofile::Entry;
    using Group = herolooks::Group;

    // How the game names a hero file: the hero's internal name, then this.
    static constexpr const char* fileSuffix = ".(AdvMapHeroShared).xdb";

    static const FieldTable& table();
    // The folder the hero list shows for a town row.
    static QString listFolder(int townRow);

    HeroEditor() : EditedFile(table()) {}

    // Reads the file once and finds every line the editor uses; a file without one is
    // refused and the editor keeps what it had. townRow is the row of the town the file was
    // listed under and inTown its path inside the town's folder ("Hero4/Hero4.xdb", its name
    // alone when empty): the save writes it there.
    void load(const QString& path, int townRow, const QString& inTown = {})
    {
        load(LineDocument::load(path), townRow, inTown);
    }
    // The same for a document read from a database: its origin names it.
    void load(LineDocument doc, int townRow, const QString& inTown = {});
    // The classes of the hero class table the hero is read beside (see
    // HeroClassEditor::classesFor): besides the class rows, the class may be any of them.
    void offerClasses(const QStringList& classes);
    QList<QByteArray> moreRows(const QString& key) const override;

    // The internal name: the file name less its suffix.
    QString name() const override;
    // The name the face texture gives, or the internal name when it gives none.
    const QString& heroName() const { return heroName_; }

    // The entries of a list as the document holds them now, in file order.
    QList<Entry> entries(List list) const;
    // Appends an entry at the end of its list (a perk or spell has no mastery). Throws
    // UsageError for an identifier of no row, or a mastery the level limit forbids.
    void add(List list, const Entry& entry);
    // Deletes entry index of a list, and no other line.
    void remove(List list, int index);
    // A skill entry typed anew by hand: the identifiers are checked, the level is not limited.
    void setSkill(int index, const Entry& entry);

    // The row the group's line stands for now, or nothing when it is none of the table's.
    std::optional<int> appearance(Group group) const;
    // Replaces the group's lines whole with those of row.
    void setAppearance(Group group, int row);

    // look, stand, trail, then the list edits: add-skill=SKILL:MASTERY, remove-skill=SKILL,
    // add-perk, remove-perk, add-spell, remove-spell.
    QStringList actions() const override { return actionNames(); }
    static QStringList actionNames();
    void act(const QString& action, const QString& value) override;
    // Throws UsageError for an action's value that no hero takes: a look, stand or trail of no
    // row, an added entry of no row or at a mastery the level limit forbids.
    static void checkAction(const QString& action, const QString& value);
    // look, stand, trail (empty when not recognised), the hero name, and the three lists.
    FieldValues readOnlyValues() const override;
    FieldLists lists() const override;

    // The town folder the file was listed under, and its own path there.
    QString gamePath() const override;

private:
    // Takes doc after a change that moved the lines from `from` on by delta.
    void changeDocument(LineDocument doc, int from, int delta);
    // The list's block in the document, found once and kept up to date by add(), so that many
    // adds cost no more than each one's own lines.
    BlockList& blockOf(List list);

    int townRow_ = 0;
    QString inTown_;
    QList<QByteArray> tableClasses_; // the classes of the class table that no class row stands for
    QString heroName_;
    // The line of each list that the load found in its empty form ("<perkIDs />"): removing
    // the last entry brings it back; a list loaded open stays open.
    std::array<std::optional<QByteArray>, 3> emptyForms_;
    std::array<std::optional<BlockList>, 3> blocks_;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind hero;
}
