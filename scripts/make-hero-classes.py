#!/usr/bin/env python3
"""Writes the hero class table of sample/: GameMechanics/RefTables/HeroClass.xdb.

Seven records of 66 lines from line 17, in the editor's class order. A record holds its
skill items (the racial skill third, so that its chance is at base + 14), its four
attribute chances and its preferred spells. After them, as the second expansion and its
mods hold them: the barbarian, with its own skill, classes of mods (one holds the
barbarian's skill among its others) and the HERO_CLASS_NONE record, which is no class to
edit. Every value is made up for the sample; none comes from the game.
Run from the repository root: scripts/make-hero-classes.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample")
PATH = os.path.join(ROOT, "GameMechanics", "RefTables", "HeroClass.xdb")

COMMON = ["LEADERSHIP", "DEFENCE", "WAR_MACHINES", "OFFENCE", "LOGISTICS", "LIGHT_MAGIC", "LUCK",
          "DARK_MAGIC", "SORCERY", "DESTRUCTIVE_MAGIC", "SUMMONING_MAGIC", "LEARNING"]

# class, racial skill, racial chance, common chances (None: the record has no such item),
# attribute chances (attack, defence, spell power, knowledge). The sums differ on purpose:
# exactly 100, 99 and above 100, with chances of 0 and 100.
CLASSES = [
    ("HERO_CLASS_KNIGHT", "TRAINING", 10, [12, 10, 8, 10, 8, 10, 8, 0, 6, 4, 6, 8], [35, 45, 10, 10]),
    ("HERO_CLASS_RANGER", "AVENGER", 10, [6, 8, 8, 12, 10, 10, 12, 0, 7, 6, 2, 8], [40, 30, 15, 15]),
    ("HERO_CLASS_WIZARD", "ARTIFICIER", 10, [4, 5, 4, 4, 8, 10, 6, 8, 14, 10, 10, 8], [10, 10, 40, 40]),
    ("HERO_CLASS_DEMON_LORD", "GATING", 10, [8, 8, 10, 12, 8, 0, 10, 8, 6, 12, 4, 4], [100, 0, 0, 0]),
    ("HERO_CLASS_NECROMANCER", "NECROMANCY", 14, [6, 8, 6, 6, 8, 0, 6, 14, 8, 6, 12, 6], [15, 15, 35, 35]),
    ("HERO_CLASS_WARLOCK", "INVOCATION", 12, [6, 6, 6, 8, 10, None, 8, 12, 10, 14, 0, 8], [15, 15, 40, 30]),
    ("HERO_CLASS_RUNEMAGE", "RUNELORE", 12, [8, 12, 8, 10, 8, 8, 8, 0, 8, 6, 4, 8], [30, 30, 20, 20]),
]

# Classes the editor lists after the seven, found by their <ID>: the same columns, the
# racial skill being any skill the record holds third (None: no skill there).
MORE_CLASSES = [
    ("HERO_CLASS_BARBARIAN", "DEMONIC_RAGE", 12, [10, 10, 8, 15, 15, None, 8, None, None, None, None, 22],
     [50, 30, 10, 10]),
    ("HERO_CLASS_SHAMAN", "DEMONIC_RAGE", 8, [10, 10, 4, 8, 12, 6, 10, 4, 8, 6, 6, 8], [20, 20, 30, 30]),
    ("HERO_CLASS_WARDEN", "AVENGER", 10, [8, 8, 8, 10, 10, 8, 10, 4, 8, 8, 0, 8], [35, 35, 15, 15]),
    ("HERO_CLASS_RANGERA", "AVENGER", 6, [6, 8, 12, 12, 10, 8, 12, 0, 6, 6, 6, 8], [45, 25, 15, 15]),
    ("HERO_CLASS_NONE", None, 0, [None] * 12, [25, 25, 25, 25]),
]

PREFERRED = ["SPELL_MAGIC_ARROW", "SPELL_STONESKIN", "SPELL_HASTE", "SPELL_BLESS"]


def item(skill, chance):
    return ["\t\t\t\t\t<Item>", f"\t\t\t\t\t\t<SkillID>HERO_SKILL_{skill}</SkillID>",
            f"\t\t\t\t\t\t<Prob>{chance}</Prob>", "\t\t\t\t\t</Item>"]


def record(ident, racial, racial_chance, commons, attributes, expected=True):
    items = [(skill, chance) for skill, chance in zip(COMMON, commons) if chance is not None]
    if racial:
        items.insert(2, (racial, racial_chance))
    lines = ["\t\t<Item>", f"\t\t\t<ID>{ident}</ID>", "\t\t\t<obj>", "\t\t\t\t<SkillsProbs>"]
    # The classes mods add name their texts, relative to the table's folder.
    if not expected:
        lines.insert(3, f'\t\t\t\t<NameFileRef href="HeroClass/{ident.title().replace("_", "")}.txt"/>')
    for skill, chance in items:
        lines += item(skill, chance)
    lines += ["\t\t\t\t</SkillsProbs>", "\t\t\t\t<AttributeProbs>"]
    for tag, chance in zip(["OffenceProb", "DefenceProb", "SpellpowerProb", "KnowledgeProb"], attributes):
        lines.append(f"\t\t\t\t\t<{tag}>{chance}</{tag}>")
    lines.append("\t\t\t\t</AttributeProbs>")
    # A class without one common skill lists the spells it prefers, so its record keeps 66 lines.
    missing = len(COMMON) + 1 - len(items)
    if missing and expected:
        lines.append("\t\t\t\t<PreferredSpellsFromSpellShop>")
        lines += [f"\t\t\t\t\t<Item>{spell}</Item>" for spell in PREFERRED[: 4 * missing - 1]]
        lines.append("\t\t\t\t</PreferredSpellsFromSpellShop>")
    else:
        lines.append("\t\t\t\t<PreferredSpellsFromSpellShop/>")
    lines += ["\t\t\t</obj>", "\t\t</Item>"]
    assert len(lines) == 66 or not expected, (ident, len(lines))
    return lines


table = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    "<Table_HeroClassDesc_HeroClass>",
    "\t<Version>3</Version>",
    "\t<Comment>Hero classes of the sample program folder</Comment>",
    "\t<Defaults>",
    "\t\t<StartLevel>1</StartLevel>",
    "\t\t<SkillSlots>6</SkillSlots>",
    "\t\t<PerksPerSkill>3</PerksPerSkill>",
    "\t\t<AttributesPerLevel>1</AttributesPerLevel>",
    "\t\t<ManaPerKnowledge>10</ManaPerKnowledge>",
    "\t\t<StartMovement>1500</StartMovement>",
    "\t\t<MaxMovement>2500</MaxMovement>",
    "\t\t<ArmySlots>7</ArmySlots>",
    "\t\t<Description/>",
    "\t</Defaults>",
    "\t<Icons/>",
    "\t<objects>",
]
assert len(table) == 17
for heroClass in CLASSES:
    table += record(*heroClass)
for heroClass in MORE_CLASSES:
    table += record(*heroClass, expected=False)
table += ["\t</objects>", "</Table_HeroClassDesc_HeroClass>"]
assert table[17 + 66 * 6 + 14] == "\t\t\t\t\t\t<Prob>12</Prob>"  # the rune priest's racial chance, line 427

os.makedirs(os.path.dirname(PATH), exist_ok=True)
with open(PATH, "wb") as out:
    out.write(("\r\n".join(table) + "\r\n").encode("utf-8"))
