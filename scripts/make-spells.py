#!/usr/bin/env python3
"""Writes the synthetic spell, rune and town building files of sample/.

Every value here is made up for the sample; none comes from the game. Among
them: adventure-map spells and spells of all four schools with every level and
every element, one spell of a school no selector row stands for and one of
level 6; runes in the three layouts the rune editor meets (level line 11, 12
after a longer header, and 8 in the expansion's shorter header); buildings in
all seven town folders, with a recruited creature, CREATURE_UNKNOWN and a
creature outside the dwelling table, and their searched lines at differing
indices. Run from anywhere: scripts/make-spells.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample", "GameMechanics")
DECL = '<?xml version="1.0" encoding="UTF-8"?>'
COSTS = ["Wood", "Ore", "Mercury", "Crystal", "Sulfur", "Gem", "Gold"]


def write(relative, lines, newline="\r\n"):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write((newline.join(lines) + newline).encode("utf-8"))


def block(tag, items, indent="\t"):
    """A list element: <tag/> when empty, else its items between <tag> and </tag>."""
    if not items:
        return [f"{indent}<{tag}/>"]
    return [f"{indent}<{tag}>", *items, f"{indent}</{tag}>"]


def power_block(tag, values):
    """The four mastery items of a damage or duration block, 18 lines."""
    items = []
    for base, per_power in values:
        items += ["\t\t<Item>", f"\t\t\t<Base>{base}</Base>", f"\t\t\t<PerPower>{per_power}</PerPower>", "\t\t</Item>"]
    return block(tag, items)


def log_texts(name, count):
    return [f'\t\t<Item href="/Text/Game/Spells/CombatLog/{name}_{i}.txt"/>' for i in range(1, count + 1)]


def header(name, folder):
    return [
        DECL,
        "<Spell>",
        f'\t<NameFileRef href="/Text/Game/Spells/{folder}/{name}/Name.txt"/>',
        f'\t<LongDescriptionFileRef href="/Text/Game/Spells/{folder}/{name}/Description.txt"/>',
        f'\t<Texture href="/Textures/Icons/Spells/{name}.xdb#xpointer(/Texture)"/>',
        "\t<EffectTexture/>",
        "\t<SpellBookPredictions/>",
    ]


def spell_body(level, school, hero_level, aimed, mana, damage, duration, cost, area, target, element):
    """Level to Element: 54 lines, the level line first and the element line last."""
    return [
        f"\t<Level>{level}</Level>",
        f"\t<MagicSchool>{school}</MagicSchool>",
        f"\t<RequiredHeroLevel>{hero_level}</RequiredHeroLevel>",
        f"\t<IsAimed>{aimed}</IsAimed>",
        f"\t<TrainedCost>{mana}</TrainedCost>",
        *power_block("damage", damage),
        *power_block("duration", duration),
        "\t<sSpellCost>",
        *[f"\t\t<{tag}>{value}</{tag}>" for tag, value in zip(COSTS, cost)],
        "\t</sSpellCost>",
        f"\t<IsAreaAttack>{area}</IsAreaAttack>",
        "\t<CanSelectDead>false</CanSelectDead>",
        f"\t<Target>{target}</Target>",
        f"\t<Element>{element}</Element>",
    ]


NO_POWER = [(0, 0)] * 4
NO_COST = [0] * 7

# folder, name, log texts, level, school, hero level, mana, element, target, damage, duration, LF line ends
SPELLS = [
    ("Adventure_Spells", "TownPortal", 0, "4", "MAGIC_SCHOOL_ADVENTURE", 10, 16, "ELEMENT_NONE",
     "SPELL_TARGET_NONE", NO_POWER, NO_POWER, False),
    ("Adventure_Spells", "SummonBoat", 1, "2", "MAGIC_SCHOOL_ADVENTURE", 3, 8, "ELEMENT_WATER",
     "SPELL_TARGET_NONE", NO_POWER, NO_POWER, True),
    ("Adventure_Spells", "DimensionDoor", 2, "5", "MAGIC_SCHOOL_ADVENTURE", 15, 25, "ELEMENT_AIR",
     "SPELL_TARGET_NONE", NO_POWER, NO_POWER, False),
    ("Combat_Spells/DarkMagic", "Slow", 2, "1", "MAGIC_SCHOOL_DARK", 1, 4, "ELEMENT_EARTH",
     "SPELL_TARGET_ENEMY_CREATURE", NO_POWER, [(1, 1), (2, 1), (3, 1), (4, 1)], False),
    ("Combat_Spells/DarkMagic", "Berserk", 0, "4", "MAGIC_SCHOOL_DARK", 12, 18, "ELEMENT_FIRE",
     "SPELL_TARGET_ENEMY_CREATURE", NO_POWER, [(1, 0), (1, 0), (2, 0), (2, 0)], False),
    ("Combat_Spells/DestructiveMagic", "LightningBolt", 3, "2", "MAGIC_SCHOOL_DESTRUCTIVE", 4, 8, "ELEMENT_AIR",
     "SPELL_TARGET_ENEMY_CREATURE", [(20, 15), (30, 15), (40, 15), (50, 15)], NO_POWER, False),
    ("Combat_Spells/DestructiveMagic", "Fireball", 1, "3", "MAGIC_SCHOOL_DESTRUCTIVE", 7, 10, "ELEMENT_FIRE",
     "SPELL_TARGET_GROUND", [(15, 10), (25, 10), (35, 10), (45, 10)], NO_POWER, False),
    ("Combat_Spells/DestructiveMagic", "Implosion", 2, "5", "MAGIC_SCHOOL_DESTRUCTIVE", 16, 30, "ELEMENT_EARTH",
     "SPELL_TARGET_ENEMY_CREATURE", [(100, 70), (150, 70), (200, 70), (250, 70)], NO_POWER, False),
    ("Combat_Spells/LightMagic", "Haste", 1, "1", "MAGIC_SCHOOL_LIGHT", 1, 4, "ELEMENT_AIR",
     "SPELL_TARGET_ALLY_CREATURE", NO_POWER, [(1, 1), (2, 1), (3, 1), (4, 1)], False),
    ("Combat_Spells/LightMagic", "Cleansing", 0, "3", "MAGIC_SCHOOL_LIGHT", 6, 12, "ELEMENT_WATER",
     "SPELL_TARGET_ALLY_CREATURE", NO_POWER, NO_POWER, False),
    ("Combat_Spells/LightMagic", "Resurrect", 3, "5", "MAGIC_SCHOOL_LIGHT", 18, 25, "ELEMENT_NONE",
     "SPELL_TARGET_ALLY_CREATURE", [(40, 20), (60, 20), (80, 20), (100, 20)], NO_POWER, False),
    ("Combat_Spells/SummoningMagic", "WaspSwarm", 2, "2", "MAGIC_SCHOOL_SUMMONING", 3, 6, "ELEMENT_EARTH",
     "SPELL_TARGET_ENEMY_CREATURE", [(5, 3), (10, 3), (15, 3), (20, 3)], NO_POWER, False),
    ("Combat_Spells/SummoningMagic", "ArcaneArmour", 1, "4", "MAGIC_SCHOOL_SPECIAL", 9, 15, "ELEMENT_WATER",
     "SPELL_TARGET_ALLY_CREATURE", NO_POWER, [(2, 1), (2, 1), (3, 1), (3, 1)], False),
    ("Combat_Spells/SummoningMagic", "ConjurePhoenix", 0, "6", "MAGIC_SCHOOL_SUMMONING", 20, 35, "ELEMENT_FIRE",
     "SPELL_TARGET_GROUND", NO_POWER, NO_POWER, False),
]

for folder, name, texts, level, school, hero_level, mana, element, target, damage, duration, lf in SPELLS:
    lines = header(name, folder.split("/")[-1])
    lines += block("CombatLogTexts", log_texts(name, texts))
    lines += spell_body(level, school, hero_level, "false" if "ADVENTURE" in school else "true", mana,
                        damage, duration, NO_COST, "true" if target == "SPELL_TARGET_GROUND" else "false",
                        target, element)
    lines += [f'\t<Visual href="/Effects/Spells/{name}.xdb#xpointer(/Effect)"/>', "</Spell>"]
    write(f"Spell/{folder}/{name}.xdb", lines, "\n" if lf else "\r\n")

# name, log texts (3: level line 12, 2: level line 11, None: the expansion's <CombatLogTexts />),
# level, hero level, mana, costs, element
RUNES = [
    ("RuneOfCharge", 3, "1", 1, 0, [1, 0, 0, 0, 0, 0, 0], "ELEMENT_AIR"),
    ("RuneOfBerserking", 2, "2", 4, 0, [0, 1, 0, 0, 0, 0, 0], "ELEMENT_FIRE"),
    ("RuneOfMagicControl", 3, "3", 8, 0, [0, 0, 0, 1, 0, 0, 0], "ELEMENT_WATER"),
    ("RuneOfEtherealness", 2, "4", 12, 0, [0, 0, 1, 0, 0, 1, 0], "ELEMENT_EARTH"),
    ("RuneOfDragonform", None, "5", 16, 0, [0, 0, 0, 0, 2, 2, 0], "ELEMENT_NONE"),
]

for name, texts, level, hero_level, mana, cost, element in RUNES:
    lines = header(name, "RunicMagic")
    if texts is None:
        lines.append("\t<CombatLogTexts />")
    else:
        lines += block("CombatLogTexts", log_texts(name, texts))
    lines += spell_body(level, "MAGIC_SCHOOL_RUNIC", hero_level, "false", mana, NO_POWER,
                        [(1, 0), (1, 0), (1, 0), (1, 0)], cost, "false", "SPELL_TARGET_ALLY_CREATURE", element)
    lines += [f'\t<Visual href="/Effects/Spells/Runes/{name}.xdb#xpointer(/Effect)"/>', "</Spell>"]
    write(f"Spell/Combat_Spells/RunicMagic/{name}.(Spell).xdb", lines)

# town folder, building folder, file name, type, costs, requirements, level, creature, creature line first
BUILDINGS = [
    ("Haven", "Dwelling_1", "PeasantHut", "TB_DWELLING_1", [5, 0, 0, 0, 0, 0, 300], [], 0,
     "CREATURE_PEASANT", False),
    ("Haven", "Dwelling_7", "Altar", "TB_DWELLING_7", [10, 10, 0, 10, 0, 10, 5000],
     [("TB_DWELLING_5", 0), ("TB_MAGIC_GUILD", 1)], 12, "CREATURE_ANGEL", False),
    ("Haven", "Town_Hall", "TownHall", "TB_TOWN_HALL", [5, 0, 0, 0, 0, 0, 2500], [("TB_TAVERN", 0)], 3,
     "CREATURE_UNKNOWN", False),
    ("Haven", "Shipyard", "Shipyard", "TB_SHIPYARD", [20, 0, 0, 0, 0, 0, 2000], [], 4, "CREATURE_UNKNOWN", True),
    ("Preserve", "MagicGuild", "MagicGuild", "TB_MAGIC_GUILD", [5, 5, 0, 0, 0, 0, 2000], [], 3,
     "CREATURE_UNKNOWN", False),
    ("Preserve", "Dwelling_2", "HallOfBlades", "TB_DWELLING_2", [10, 0, 0, 0, 0, 0, 800], [("TB_DWELLING_1", 0)], 2,
     "CREATURE_BLADE_JUGGLER", True),
    ("Inferno", "TownHall", "TownHall", "TB_TOWN_HALL", [5, 0, 0, 0, 0, 0, 2500], [], 3, "CREATURE_UNKNOWN", False),
    ("Inferno", "Dwelling_1", "ImpCrucible", "TB_DWELLING_1", [0, 5, 0, 0, 0, 0, 300], [], 0,
     "CREATURE_FAMILIAR", False),
    ("Necromancy", "Dwelling_2", "Graveyard", "TB_DWELLING_2", [0, 10, 0, 0, 0, 0, 700], [("TB_DWELLING_1", 0)], 1,
     "CREATURE_WALKING_DEAD", False),
    ("Necromancy", "Dwelling_3", "Ruins", "TB_DWELLING_3", [0, 0, 4, 0, 0, 0, 1000],
     [("TB_DWELLING_2", 0), ("TB_TAVERN", 0), ("TB_FORT", 0)], 5, "CREATURE_MANES", False),
    ("Dungeon", "Dwelling_1", "Burrow", "TB_DWELLING_1", [0, 5, 0, 0, 0, 0, 400], [], 0, "CREATURE_SCOUT", True),
    ("Dungeon", "Shipyard", "Shipyard", "TB_SHIPYARD", [20, 0, 0, 0, 0, 0, 2000], [], 4, "CREATURE_UNKNOWN", False),
    ("Academy", "Magic_Guild", "MagicGuild", "TB_MAGIC_GUILD", [5, 5, 0, 0, 0, 0, 2000], [("TB_FORT", 0)], 3,
     "CREATURE_UNKNOWN", False),
    ("Academy", "Dwelling_1", "Workshop", "TB_DWELLING_1", [0, 0, 0, 0, 0, 0, 400], [], 0,
     "CREATURE_GREMLIN", False),
    ("Dwarves", "Dwelling_1", "GuardPost", "TB_DWELLING_1", [5, 5, 0, 0, 0, 0, 350], [], 0,
     "CREATURE_DEFENDER", False),
    ("Dwarves", "Special_2", "Hearth", "TB_SPECIAL_2", [0, 10, 0, 0, 0, 0, 1500], [("TB_DWELLING_3", 0)], 6,
     "CREATURE_SNOW_APE", False),
]

for town, folder, name, kind, cost, requirements, level, creature, creature_first in BUILDINGS:
    items = []
    for needed, needed_level in requirements:
        items += ["\t\t<Item>", f"\t\t\t<Type>{needed}</Type>", f"\t\t\t<Level>{needed_level}</Level>", "\t\t</Item>"]
    searched = [f"\t<DevLevelNeeded>{level}</DevLevelNeeded>", f"\t<Creature>{creature}</Creature>"]
    if creature_first:
        searched.reverse()
    lines = [
        DECL,
        "<TownBuildingSharedStats>",
        f'\t<NameFileRef href="/Text/Game/TownBuildings/{town}/{folder}/Name.txt"/>',
        f'\t<DescriptionFileRef href="/Text/Game/TownBuildings/{town}/{folder}/Description.txt"/>',
        f'\t<Icon href="/Textures/Icons/Buildings/{town}/{name}.xdb#xpointer(/Texture)"/>',
        f"\t<Type>{kind}</Type>",
        "\t<Cost>",
        *[f"\t\t<{tag}>{value}</{tag}>" for tag, value in zip(COSTS, cost)],
        "\t</Cost>",
        *block("Requirements", items),
        *searched,
        "\t<HideIfNotBuildable>false</HideIfNotBuildable>",
        "</TownBuildingSharedStats>",
    ]
    write(f"TownBuildingSharedStats/{town}/{folder}/{name}.xdb", lines)
