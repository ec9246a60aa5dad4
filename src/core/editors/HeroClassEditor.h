#pragma once

#include "core/editors/CentralTable.h"

// One hero class's record in GameMechanics/RefTables/HeroClass.xdb: the chances (in percent)
// of whatever skills it holds and of its four attributes. Each group may add up to 100 at most.
class HeroClassEditor : public CentralTable {
public:
    struct HeroClass {
        QString entry;   // HERO_CLASS_KNIGHT
        QString caption; // as the class list shows it
        QString racialPolish;
        QString racialEnglish;
        QByteArray racialSkill; // the class's own skill, which the key "racial" stands for
    };
    // A skill that is none of the twelve common ones: its key, identifier and captions.
    struct OwnSkill {
        QString key; // "gating"
        QByteArray skill;
        QString polish;
        QString english;
    };
    // The seven classes in record order; the record at position p starts at line 17 + 66 p.
    static const QList<HeroClass>& classes();
    static QStringList entries();
    // The seven and the classes of the expansion the editor knows (the barbarian): their own
    // skills and the captions of those.
    static const QList<HeroClass>& knownClasses();
    // The known class entry names, or null.
    static const HeroClass* known(const QString& entry);
    // Every class a table holds, as the list shows them: the seven, then the table's other
    // records in file order, found by their <ID> (HERO_CLASS_NONE aside).
    static QStringList recordsIn(const LineDocument& table);
    // The classes of the table the state's work mode reads (as a pick reads it), or only the
    // seven when it cannot be read: picking a class then says what is wrong.
    static QStringList recordsFor(const Workspace& state);
    // The classes of the table the game reads beside the state's files: the work folder's in
    // editor mode while it has one, else the game's. Only the seven when no table can be read.
    static QStringList classesFor(const Workspace& state);
    QStringList recordsOf(const LineDocument& table) const override { return recordsIn(table); }
    bool recordsInShape() const override { return false; }
    static const FieldTable& table();
    static QString relativePath() { return QStringLiteral("GameMechanics/RefTables/HeroClass.xdb"); }
    // The skills that are some known class's own, in the order of knownClasses().
    static const QList<OwnSkill>& ownSkills();
    // The keys of each group, in table order: the racial skill, the twelve common skills and
    // the skills of ownSkills(); the four attributes.
    static const QStringList& skillKeys();
    static const QStringList& attributeKeys();
    // A chance as a group's sum counts it: the number its digits stand for (at most a trillion,
    // so sums never overflow), or 0 for any other text.
    static qint64 chance(QByteArrayView value);
    // The sum of the values of keys in values.
    static qint64 sum(const FieldValues& values, const QStringList& keys);
    // What is wrong with entry when its skill (or attribute) chances add up to total, past 100.
    static QString overHundred(const QString& entry, bool skills, qint64 total);
    // Why entry cannot be saved with these sums of its skill and attribute chances, one line for
    // each past 100 and the advice after them; empty when both can be saved.
    static QString whySumsBlockSaving(const QString& entry, qint64 skills, qint64 attributes);

    // The skills of the record loaded last that no key stands for, by identifier, with their
    // chances: shown and counted in the skill sum, never written.
    FieldValues unlistedSkills() const { return unlistedSkillsOf(entry()); }

    HeroClassEditor();
    // The unlisted skills, then skill-sum and attribute-sum of the record loaded last.
    FieldValues readOnlyValues() const override;

protected:
    // Anchor 2: the chance of the class's own skill, or none when the record lacks it.
    QList<int> kindAnchors(const LineDocument& doc, const TableRecord& record, const QString& entry) const override;
    // Refuses a record whose skill or attribute chances add up to more than 100.
    void checkRecord(const QString& entry, const FieldValues& values) const override;

private:
    FieldValues unlistedSkillsOf(const QString& entry) const;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind heroClass;
}
