#!/usr/bin/env python3
"""Writes the synthetic creature files of sample/, two in each town folder.

Every value here is made up for the sample; none comes from the game. Among
them: creatures that know 0, 1, 2 and 3 spells, every element identifier,
"0" shots and "0" gate; the Stronghold's creatures in Orcs, and an alternative
upgrade in a "3rd" folder under a town, as mods of the second expansion keep them.
Run from anywhere: scripts/make-creatures.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample",
                    "GameMechanics", "Creature", "Creatures")
DECL = '<?xml version="1.0" encoding="UTF-8"?>'

TOWNS = {
    "Haven": "TOWN_HEAVEN",
    "Haven/Renegates": "TOWN_HEAVEN",
    "Preserve": "TOWN_PRESERVE",
    "Inferno": "TOWN_INFERNO",
    "Necropolis": "TOWN_NECROMANCY",
    "Dungeon": "TOWN_DUNGEON",
    "Academy": "TOWN_ACADEMY",
    "Dwarf": "TOWN_FORTRESS",
    "Neutrals": "TOWN_NO_TYPE",
    "Orcs": "TOWN_STRONGHOLD",
    "Academy/3rd": "TOWN_ACADEMY",
}

# town, name, tier, (attack, defence, shots, min, max, speed, initiative, health),
# (mana, ability uses, gate), (first, second element), growth,
# (wood, ore, mercury, crystal, sulfur, gem, gold), known spells
CREATURES = [
    ("Haven", "Peasant", 1, (1, 1, 0, 1, 1, 4, 8, 3), (0, 0, 0), ("NONE", "NONE"), 22,
     (0, 0, 0, 0, 0, 0, 15), []),
    ("Haven", "Bowman", 2, (4, 3, 10, 2, 8, 4, 8, 7), (0, 0, 0), ("AIR", "NONE"), 12,
     (0, 0, 0, 0, 0, 0, 50), []),
    ("Haven/Renegates", "Champion", 6, (20, 20, 0, 20, 30, 8, 12, 100), (0, 0, 0), ("FIRE", "EARTH"), 2,
     (0, 0, 0, 1, 0, 0, 1250), []),
    ("Haven/Renegates", "Zealot", 5, (12, 12, 7, 9, 12, 5, 10, 80), (10, 0, 0), ("WATER", "AIR"), 3,
     (0, 0, 0, 0, 0, 0, 650), [("SPELL_CURSE", "MASTERY_ADVANCED"), ("SPELL_BLESS", "MASTERY_EXPERT")]),
    ("Preserve", "Sprite", 2, (3, 2, 0, 1, 3, 6, 15, 6), (12, 2, 0), ("AIR", "WATER"), 9,
     (0, 0, 0, 0, 0, 0, 70),
     [("SPELL_HASTE", "MASTERY_BASIC"), ("SPELL_SLOW", "MASTERY_ADVANCED"),
      ("SPELL_DISPEL", "MASTERY_EXTRA_EXPERT")]),
    ("Preserve", "Treant", 6, (19, 27, 0, 7, 17, 5, 7, 180), (0, 3, 0), ("EARTH", "NONE"), 2,
     (0, 0, 0, 0, 0, 1, 1100), []),
    ("Inferno", "Imp", 1, (2, 1, 0, 1, 2, 5, 13, 4), (0, 0, 0), ("FIRE", "NONE"), 16,
     (0, 0, 0, 0, 0, 0, 25), []),
    ("Inferno", "Hellhound", 3, (6, 3, 0, 3, 5, 7, 13, 15), (0, 0, 2), ("FIRE", "FIRE"), 8,
     (0, 0, 0, 0, 0, 0, 110), []),
    ("Necropolis", "Skeleton", 1, (1, 2, 0, 1, 1, 4, 10, 5), (0, 0, 0), ("NONE", "NONE"), 20,
     (0, 0, 0, 0, 0, 0, 19), []),
    ("Necropolis", "Lich", 5, (15, 15, 5, 17, 20, 3, 10, 50), (20, 0, 0), ("EARTH", "FIRE"), 3,
     (0, 0, 0, 0, 0, 0, 600), [("SPELL_PLAGUE", "MASTERY_EXPERT")]),
    ("Dungeon", "Scout", 1, (3, 3, 0, 2, 4, 5, 10, 6), (0, 0, 0), ("NONE", "EARTH"), 7,
     (0, 0, 0, 0, 0, 0, 60), []),
    ("Dungeon", "Shadowwitch", 4, (18, 18, 0, 10, 16, 4, 10, 90), (16, 0, 0), ("WATER", "EARTH"), 3,
     (0, 0, 0, 0, 0, 0, 500),
     [("SPELL_BERSERK", "MASTERY_BASIC"), ("SPELL_CHAIN_LIGHTNING", "MASTERY_ADVANCED")]),
    ("Academy", "Gremlin", 1, (2, 2, 5, 1, 2, 3, 7, 5), (0, 0, 0), ("EARTH", "WATER"), 20,
     (0, 0, 0, 0, 0, 0, 22), []),
    ("Academy", "Mage", 4, (10, 10, 3, 7, 7, 4, 10, 18), (25, 0, 0), ("AIR", "FIRE"), 4,
     (0, 0, 0, 0, 0, 0, 290),
     [("SPELL_MAGIC_FIST", "MASTERY_BASIC"), ("SPELL_ICE_BOLT", "MASTERY_BASIC"),
      ("SPELL_STONESKIN", "MASTERY_ADVANCED")]),
    ("Dwarf", "Defender", 1, (1, 4, 0, 1, 1, 4, 8, 7), (0, 0, 0), ("EARTH", "NONE"), 18,
     (0, 0, 0, 0, 0, 0, 24), []),
    ("Dwarf", "Runepriest", 5, (10, 9, 8, 6, 10, 4, 10, 60), (8, 1, 0), ("FIRE", "WATER"), 4,
     (0, 0, 0, 0, 0, 0, 600), [("SPELL_FIREBALL", "MASTERY_ADVANCED")]),
    ("Neutrals", "WaterElemental", 4, (8, 10, 0, 6, 10, 6, 10, 43), (10, 0, 0), ("WATER", "WATER"), 3,
     (0, 0, 1, 0, 0, 0, 500), [("SPELL_ICE_BOLT", "MASTERY_BASIC")]),
    ("Neutrals", "Wolf", 3, (6, 2, 0, 3, 5, 7, 12, 25), (0, 0, 0), ("NONE", "NONE"), 6,
     (0, 0, 0, 0, 0, 0, 130), []),
    ("Orcs", "Goblin", 1, (1, 1, 0, 1, 1, 5, 12, 3), (0, 0, 0), ("NONE", "NONE"), 25,
     (0, 0, 0, 0, 0, 0, 10), []),
    ("Orcs", "Centaur", 3, (6, 3, 6, 3, 5, 6, 10, 9), (0, 0, 0), ("EARTH", "NONE"), 10,
     (0, 0, 0, 0, 0, 0, 100), []),
    ("Orcs", "Cyclop", 7, (29, 27, 0, 35, 45, 6, 10, 220), (0, 0, 0), ("FIRE", "EARTH"), 1,
     (0, 0, 0, 1, 0, 0, 3500), []),
    ("Academy/3rd", "CombatMage", 4, (11, 9, 4, 6, 8, 4, 11, 20), (20, 0, 0), ("FIRE", "AIR"), 4,
     (0, 0, 0, 0, 0, 0, 310), [("SPELL_FIREBALL", "MASTERY_BASIC")]),
]


def creature_lines(record_id, town, name, tier, combat, magic, elements, growth, cost, spells):
    attack, defence, shots, low, high, speed, initiative, health = combat
    mana, uses, gate = magic
    lines = [
        DECL,
        f'<Creature ObjectRecordID="{record_id}">',
        f"\t<AttackSkill>{attack}</AttackSkill>",
        f"\t<DefenceSkill>{defence}</DefenceSkill>",
        f"\t<Shots>{shots}</Shots>",
        f"\t<MinDamage>{low}</MinDamage>",
        f"\t<MaxDamage>{high}</MaxDamage>",
        f"\t<Speed>{speed}</Speed>",
        f"\t<Initiative>{initiative}</Initiative>",
        f"\t<Flying>{'true' if name in ('Sprite', 'Hellhound') else 'false'}</Flying>",
        f"\t<Health>{health}</Health>",
    ]
    if spells:
        lines.append("\t<KnownSpells>")
        for spell, mastery in spells:
            lines += ["\t\t<Item>", f"\t\t\t<Spell>{spell}</Spell>", f"\t\t\t<Mastery>{mastery}</Mastery>",
                      "\t\t</Item>"]
        lines.append("\t</KnownSpells>")
    else:
        lines.append("\t<KnownSpells/>")
    # An alternative upgrade looks as its town's creatures do.
    folder = town.split("/")[0] if town.endswith("/3rd") else town.split("/")[-1]
    lines += [
        f"\t<SpellPoints>{mana}</SpellPoints>",
        f"\t<SpellPoints1>{uses}</SpellPoints1>",
        f"\t<SpellPoints2>{gate}</SpellPoints2>",
        f"\t<Exp>{health * 2}</Exp>",
        f"\t<Power>{attack * 10 + defence * 7 + health}</Power>",
        "\t<TimeToCommand>0</TimeToCommand>",
        f"\t<CreatureTier>{tier}</CreatureTier>",
        "\t<Upgrade>false</Upgrade>",
        f"\t<PairCreature>CREATURE_{name.upper()}_PAIR</PairCreature>",
        f"\t<CreatureTown>{TOWNS[town]}</CreatureTown>",
        "\t<MagicElement>",
        f"\t\t<First>ELEMENT_{elements[0]}</First>",
        f"\t\t<Second>ELEMENT_{elements[1]}</Second>",
        "\t</MagicElement>",
        f"\t<WeeklyGrowth>{growth}</WeeklyGrowth>",
        "\t<Cost>",
        *[f"\t\t<{tag}>{value}</{tag}>"
          for tag, value in zip(["Wood", "Ore", "Mercury", "Crystal", "Sulfur", "Gem", "Gold"], cost)],
        "\t</Cost>",
        f'\t<Visual href="/GameMechanics/CreatureVisual/Creatures/{folder}/{name}.xdb#xpointer(/CreatureVisual)"/>',
        "\t<Abilities>",
        f"\t\t<Item>ABILITY_{name.upper()}_TRAIT</Item>",
        "\t</Abilities>",
        "\t<Range>0</Range>",
        "</Creature>",
    ]
    return lines


for record_id, creature in enumerate(CREATURES, start=1):
    town, name = creature[0], creature[1]
    path = os.path.join(ROOT, town, f"{name}.xdb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # One file with LF line ends, as other tools write them.
    newline = "\n" if name == "Wolf" else "\r\n"
    with open(path, "wb") as out:
        out.write((newline.join(creature_lines(record_id, *creature)) + newline).encode("utf-8"))
