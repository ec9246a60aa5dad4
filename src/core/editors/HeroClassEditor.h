#pragma once

#include "core/editors/CentralTable.h"

// One hero class's record in GameMechanics/RefTables/HeroClass.xdb: the chances (in percent)
// of its thirteen skills and four attributes. Each group may add up to 100 at most.
class HeroClassEditor : public CentralTable {
public:
    struct HeroClass {
        QString entry;   // HERO_CLASS_KNIGHT
        QString caption; // as the class list shows it
        QString racialPolish;
        QString racialEnglish;
    };
    // The seven classes in record order; the record at position p starts at line 17 + 66 p.
    static const QList<HeroClass>& classes();
    static QStringList entries();
    static const FieldTable& table();
    static QString relativePath() { return QStringLiteral("GameMechanics/RefTables/HeroClass.xdb"); }
    // The keys of each group, in table order: the racial skill and the twelve common skills;
    // the four attributes.
    static const QStringList& skillKeys();
    static const QStringList& attributeKeys();
    // A chance as a group's sum counts it: the whole number it is, or 0.
    static int chance(QByteArrayView value);
    // The sum of the values of keys in values.
    static int sum(const FieldValues& values, const QStringList& keys);

    HeroClassEditor();
    // skill-sum and attribute-sum of the record loaded last.
    FieldValues readOnlyValues() const override;

protected:
    // Anchor 2: the racial skill's chance, at base + 14 where that line follows a skill that
    // is none of the common twelve, else after the record's only such skill.
    QList<int> kindAnchors(const LineDocument& doc, const TableRecord& record, const QString& entry) const override;
    // Refuses a record whose skill or attribute chances add up to more than 100.
    void checkRecord(const QString& entry, const FieldValues& values) const override;
};
