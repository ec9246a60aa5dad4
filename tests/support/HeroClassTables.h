#pragma once

#include <QByteArray>
#include <QList>

// Hero class tables shaped as the second expansion's mods ship theirs: a HERO_CLASS_NONE record
// first, then a record per class, each found by its <ID> line. Every value is made up.

// The classes of such a table: the seven in another order than the editor lists them, the
// barbarian and sixteen classes of mods, 24 in all.
inline QList<QByteArray> twentyFourClasses()
{
    QList<QByteArray> ids{"HERO_CLASS_KNIGHT",      "HERO_CLASS_NECROMANCER", "HERO_CLASS_RANGER",
                          "HERO_CLASS_WIZARD",      "HERO_CLASS_DEMON_LORD",  "HERO_CLASS_RUNEMAGE",
                          "HERO_CLASS_WARLOCK",     "HERO_CLASS_BARBARIAN"};
    for (int mod = 1; mod <= 16; ++mod)
        ids << "HERO_CLASS_MOD_" + QByteArray::number(mod);
    return ids;
}

// One record: the twelve common skills at 7 each and the skill own (16 for the sums to be 100),
// then the four attributes at 25.
inline QByteArray heroClassRecord(const QByteArray& id, const QByteArray& own)
{
    QByteArray skills;
    const QList<QByteArray> common{"LEADERSHIP", "DEFENCE",     "WAR_MACHINES", "OFFENCE",
                                   "LOGISTICS",  "LIGHT_MAGIC", "LUCK",         "DARK_MAGIC",
                                   "SORCERY",    "DESTRUCTIVE_MAGIC", "SUMMONING_MAGIC", "LEARNING"};
    for (const QByteArray& skill : common) {
        skills += "\t\t\t\t\t<Item>\r\n\t\t\t\t\t\t<SkillID>HERO_SKILL_" + skill + "</SkillID>\r\n\t\t\t\t\t\t<Prob>7</Prob>\r\n"
                  "\t\t\t\t\t</Item>\r\n";
    }
    if (!own.isEmpty()) {
        skills += "\t\t\t\t\t<Item>\r\n\t\t\t\t\t\t<SkillID>" + own + "</SkillID>\r\n\t\t\t\t\t\t<Prob>16</Prob>\r\n"
                  "\t\t\t\t\t</Item>\r\n";
    }
    return "\t\t<Item>\r\n\t\t\t<ID>" + id + "</ID>\r\n\t\t\t<obj>\r\n\t\t\t\t<NameFileRef href=\"HeroClass/Name.txt\"/>\r\n"
           "\t\t\t\t<SkillsProbs>\r\n" + skills + "\t\t\t\t</SkillsProbs>\r\n\t\t\t\t<AttributeProbs>\r\n"
           "\t\t\t\t\t<OffenceProb>25</OffenceProb>\r\n\t\t\t\t\t<DefenceProb>25</DefenceProb>\r\n"
           "\t\t\t\t\t<SpellpowerProb>25</SpellpowerProb>\r\n\t\t\t\t\t<KnowledgeProb>25</KnowledgeProb>\r\n"
           "\t\t\t\t</AttributeProbs>\r\n\t\t\t\t<PreferredSpellsFromSpellShop/>\r\n\t\t\t</obj>\r\n\t\t</Item>\r\n";
}

// The table of ids; each class's own skill is the barbarian's for the barbarian and the mods,
// the knight's for the seven (any skill a record holds is kept as it is).
inline QByteArray heroClassTableOf(const QList<QByteArray>& ids)
{
    QByteArray table = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Table_HeroClassDesc_HeroClass>\r\n\t<objects>\r\n";
    table += heroClassRecord("HERO_CLASS_NONE", {});
    for (const QByteArray& id : ids)
        table += heroClassRecord(id, id.startsWith("HERO_CLASS_MOD_") || id == "HERO_CLASS_BARBARIAN"
                                         ? QByteArray("HERO_SKILL_DEMONIC_RAGE")
                                         : QByteArray("HERO_SKILL_TRAINING"));
    return table + "\t</objects>\r\n</Table_HeroClassDesc_HeroClass>\r\n";
}
