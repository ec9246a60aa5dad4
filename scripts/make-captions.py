#!/usr/bin/env python3
"""Writes the English caption files of data/Lang/ENG.

The program reads one file per kind of control, one line per control or list
row, and refuses a file whose line count does not fit (src/ui/lang/
CaptionLoader.cpp knows which line feeds which control). The texts live here,
keyed by control number or by the Polish row they replace, so a file's lines
never shift: run this script and commit what it writes.

A list's rows are checked against the program's own table: every Polish row
named here must stand in that source file, in this order, after the table's
name. A row added to or moved in a table stops this script.

    scripts/make-captions.py           write the files
    scripts/make-captions.py --check   only say whether the files are current
"""
import os
import re
import sys

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(REPO, "data", "Lang", "ENG")

# --- Captions of single controls ---------------------------------------------

SAVE = "Save Changes"

# Buttons_1.ini: line k feeds Button(k+1) for k 1..21, line 22 feeds Button1; line 0 is unused.
BUTTONS = {
    2: "...",
    3: SAVE, 4: SAVE,
    5: "Add...",
    6: SAVE, 7: SAVE, 8: SAVE,
    9: "...",
    10: "Create MOD",
    11: SAVE, 12: SAVE,
    13: "Execute", 14: "Execute", 15: "Execute",
    16: SAVE,
    17: "< Enable MOD",
    18: "Disable MOD >",
    19: "...",
    20: "Run",
    21: "Install new MOD",
    22: "Refresh",
    1: "About",
}

MERCHANT = "May be offered by the Artifact Merchant"
CHECK_BOXES = [MERCHANT, MERCHANT, "Ballista", "First Aid Tent", "Ammo Cart"]

WOOD, ORE, MERCURY, CRYSTALS, SULPHUR, GEMS, GOLD = (
    "Wood:", "Ore:", "Mercury:", "Crystals:", "Sulphur:", "Gems:", "Gold:")

# Labels_1.ini: line k feeds Label(k+1). Numbers missing here are labels that show
# a loaded object's name or values (left alone by the loader), Label167 (the
# language page's own bilingual label) and numbers no control carries: empty lines.
LABELS = {
    # the strip under the pages
    1: "Database:",
    8: "Work folder:",
    168: "Work mode:",
    # Artifacts (Label3: the file name)
    44: "Artifact:",
    2: "File name:",
    4: "Artifact class:",
    6: "Purchase price (in gold):",
    7: "Value for the AI:",
    # Creatures (Label10: the creature's name)
    33: "Town:",
    9: "Name:",
    11: "Attack:",
    12: "Defence:",
    13: "Shots:",
    14: "Minimum damage:",
    15: "Maximum damage:",
    16: "Speed:",
    17: "Initiative:",
    18: "Hit points:",
    19: "Mana:",
    20: "Unique ability uses:",
    21: "Gate (Inferno only):",
    22: "Element 1:",
    23: "Element 2:",
    24: "Weekly growth:",
    25: "Recruitment cost:",
    26: WOOD, 27: ORE, 28: MERCURY, 29: CRYSTALS, 30: SULPHUR, 31: GEMS, 32: GOLD,
    34: "Spells:",
    # Spells (Label37: the spell's name)
    35: "Spell type:",
    38: "Magic school (combat spells only):",
    36: "Name:",
    39: "Spell level:",
    40: "School of magic:",
    41: "Required hero level:",
    42: "Casting cost (mana):",
    43: "Element:",
    # Runic magic (Label47: the rune's name)
    45: "Rune:",
    46: "Name:",
    48: "Rune level:",
    49: "Required hero level:",
    50: "Element:",
    51: "Casting cost:",
    52: WOOD, 53: ORE, 54: MERCURY, 55: CRYSTALS, 56: SULPHUR, 57: GEMS, 58: GOLD, 59: "Mana:",
    # Town buildings (Label63: the building's name)
    60: "Town:",
    61: "Building type:",
    62: "Name:",
    64: "Purchase cost:",
    65: WOOD, 66: ORE, 67: MERCURY, 68: CRYSTALS, 69: SULPHUR, 70: GEMS, 71: GOLD,
    72: "Required town level:",
    73: "The building lets you recruit:",
    # MODMaker
    74: "The MODMaker module makes a MOD out of the files you have modified.",
    75: "MOD file name:",
    76: "Target location",
    77: "For the MODMaker module to work on Windows Vista",
    78: "the program must be run with administrator rights.",
    # Artifacts 2
    5: "Artifact:",
    79: "Artifact class:",
    80: "Slot:",
    81: "Purchase price (in gold):",
    82: "Value for the AI:",
    83: "The artifact's bonus for its hero:",
    84: "Attack:",
    85: "Defence:",
    86: "Spell Power:",
    87: "Knowledge:",
    88: "Morale:",
    89: "Luck:",
    # Hero skills (Label130, Label132: the sums; Label116 takes the class's racial skill on load)
    90: "Hero class:",
    91: "Chance of receiving a skill:",
    92: "Leadership:",
    93: "Defence:",
    94: "War Machines:",
    95: "Offence:",
    96: "Logistics:",
    97: "Light Magic:",
    98: "Luck:",
    99: "Dark Magic:",
    100: "Sorcery:",
    101: "Destructive Magic:",
    102: "Summoning Magic:",
    103: "Learning:",
    **{n: "%" for n in range(104, 116)},
    116: "Racial skill:",
    117: "%",
    118: "Chance of receiving an attribute point:",
    119: "Attack:",
    120: "Defence:",
    121: "Spell Power:",
    122: "Knowledge:",
    **{n: "%" for n in range(123, 127)},
    127: "Sum of chances:",
    128: "Skills:",
    129: "Attributes:",
    131: "%",
    133: "%",
    # Heroes (Label136: the internal name, Label142: the hero's name)
    134: "Town:",
    135: "Internal name:",
    137: "Hero class:",
    138: "Town:",
    139: "Overall look:",
    140: "Hero's stand:",
    141: "Name:",
    143: "Movement trail:",
    144: "Skill:",
    145: "Level:",
    146: "Record:",
    147: "Perk:",
    148: "Record:",
    149: "Racial skill:",
    150: "Level:",
    151: "Specialisation:",
    152: "Attack:",
    153: "Defence:",
    154: "Spell Power:",
    155: "Knowledge:",
    156: "Spell:",
    157: "Record:",
    # MODManager (Label165, Label166: the chosen mods' sizes)
    158: "The MODManager module manages the installed extensions of Heroes of Might and Magic V.",
    159: "Game installation folder:",
    160: "Active extensions",
    161: "Disabled extensions",
    162: "Run:",
    163: "File size:",
    164: "File size:",
}
LABEL_COUNT = 168

DIALOG_LABELS = ["Add a spell", "Spell:", "Level:", "Known spells:"]

ACTIVE_MOD_MENU = ["Run", "Rename", "Delete"]
DISABLED_MOD_MENU = ["Rename", "Delete"]

PROPERTIES = "Properties"
GROUP_BOXES = [
    PROPERTIES,      # Artifacts
    PROPERTIES,      # Creatures
    PROPERTIES,      # Spells
    PROPERTIES,      # Runic magic
    PROPERTIES,      # Town buildings
    "Options",       # MODMaker
    PROPERTIES,      # Artifacts 2
    "General",       # hero: racial skill and specialisation
    "Skills",        # hero skill list
    "Perks",         # hero perk list
    "Attributes",    # hero attributes
    "Spells",        # hero spell list
    "War Machines",
    "General",       # hero: names, class, town
    "Appearance",
    "MODManager",
]

# TabSheets_1.ini: TabSheet1 to TabSheet14, then TabSheet16, by number.
TAB_SHEETS = [
    "Artifacts",           # 1
    "Creatures",           # 2
    "Spells",              # 3
    "Runic Magic",         # 4
    "Town Buildings",      # 5
    "MODMaker",            # 6
    "Artifacts 2",         # 7
    "Hero Skills",         # 8
    "Skills",              # 9, hero classes
    "Attributes",          # 10, hero classes
    "Heroes",              # 11
    "General Properties",  # 12, heroes
    "MODManager",          # 13
    "Skills",              # 14, heroes
    "Skills 2",            # 16, heroes
]

RADIO_BUTTONS = [
    "Work folder", "Own folder",
    "Add", "Add", "Remove", "Remove", "Add", "Remove",
    "Heroes of Might and Magic V",
    "Heroes of Might and Magic V: Hammers of Fate",
    "Map Editor",
    "Map Editor (Hammers of Fate)",
]

# Key column, value column; a one-column grid shows the first only.
GRID_TITLES = {
    "ValueListEditor1_1.ini": ["Perks", ""],
    "ValueListEditor2_1.ini": ["Skill", "Level"],
    "ValueListEditor3_1.ini": ["Spells", ""],
    "ValueListEditor1_2.ini": ["Spell", "Level"],
}

FORMS = ["Spells", "About"]

# --- List rows, in the order of the program's tables --------------------------


class Rows:
    """The rows of a list: the program's table they follow and their English texts."""

    def __init__(self, source, anchor, pairs, counted=True):
        self.source = source    # file that holds the table, from the repository's root
        self.anchor = anchor    # text the table starts after
        self.pairs = pairs      # (Polish row as the table has it, English); None: not checked
        self.counted = counted  # the table has a "{..." line per row up to its "};"

    def english(self):
        return [english for _, english in self.pairs]


ARTIFACT_CLASSES = Rows("src/core/editors/ArtifactEditor.cpp", "ArtifactEditor::classes()", [
    ("Artefakt Małej Mocy", "Minor Artifact"),
    ("Artefakt Dużej Mocy", "Major Artifact"),
    ("Relikt", "Relic"),
    ("Gral (Łzy Ashy)", "Grail (Tear of Asha)"),
])

# One table of towns for every kind: the creatures show all its rows, the others the first seven.
TOWN_TABLE = ("src/core/editors/Towns.cpp", "const Town table[]")
CREATURE_TOWNS = Rows(*TOWN_TABLE, [
    ("Przystań", "Haven"),
    ("Sylwan", "Sylvan"),
    ("Inferno ", "Inferno"),
    ("Necropolis", "Necropolis"),
    ("Loch", "Dungeon"),
    ("Akademia", "Academy"),
    ("Twierdza", "Fortress"),
    ("Stworzenia Neutralne", "Neutral Creatures"),
    ("Fanatyczne Jednostki Przystani", "Haven Renegades"),
])


def elements(source, anchor, air, water):
    return Rows(source, anchor, [
        ("Ziemia", "Earth"), ("Ogień", "Fire"), (air, "Air"), (water, "Water"), ("Brak", "None"),
    ])


FIRST_ELEMENTS = elements("src/core/editors/CreatureEditor.cpp", "firstElements()", "Wiatr ", "Woda")
SECOND_ELEMENTS = elements("src/core/editors/CreatureEditor.cpp", "secondElements()", "Wiatr", "Woda")
MAGIC_ELEMENTS = elements("src/core/editors/MagicTables.cpp", "magicElements()", "Powietrze", "Woda ")

MAGIC_LEVELS = Rows("src/core/editors/MagicTables.cpp", "magicLevels()",
                    [(str(level), str(level)) for level in range(1, 6)])

SPELL_TYPES = Rows("src/ui/editors/SpellPage.cpp", '"ComboBox5"', [
    ("Zaklęcia Mapy Przygody", "Adventure Map Spells"),
    ("Zaklęcia Bitewne", "Combat Spells"),
], counted=False)

SCHOOLS = Rows("src/core/editors/SpellEditor.cpp", "SpellEditor::schools()", [
    ("Magia Mroku", "Dark Magic"),
    ("Magia Zniszczenia", "Destructive Magic"),
    ("Magia Światła", "Light Magic"),
    ("Magia Przywoływania", "Summoning Magic"),
])

# Built by loops in the program ("Generator Istot %1 poziomu", "Budynek Specjalny %1"):
# those rows are not looked up.
BUILDINGS = Rows("src/core/editors/BuildingEditor.cpp", "BuildingEditor::buildings()",
                 [(None, "Level %d Creature Dwelling" % level) for level in range(1, 8)] + [
                     ("Kuźnia", "Blacksmith"),
                     ("Fortyfikacje", "Fort"),
                     ("Sanktuarium Łzy Ashy", "Tear of Asha Shrine"),
                     ("Gildia Magów", "Mage Guild"),
                     ("Targowisko", "Marketplace"),
                     ("Stocznia", "Shipyard"),
                 ] + [(None, "Special Building %d" % special) for special in range(1, 7)] + [
                     ("Karczma", "Tavern"),
                     ("Zarząd Miasta", "Town Hall"),
                 ], counted=False)

SEVEN_TOWNS = [
    ("Przystań", "Haven"),
    ("Sylwan", "Sylvan"),
    ("Inferno ", "Inferno"),
    ("Necropolis", "Necropolis"),
    ("Loch", "Dungeon"),
    ("Akademia", "Academy"),
    ("Twierdza", "Fortress"),
]
BUILDING_TOWNS = Rows(*TOWN_TABLE, SEVEN_TOWNS, counted=False)

# The program shows the caption beside each identifier, so rows 15/16 (Imp, Familiar) and
# 33/34 (Ghost, Spectre) follow the Polish captions, not the identifiers' names.
DWELLING_CREATURES = Rows("src/core/editors/DwellingCreatures.cpp", "dwellingCreatures()", [
    ("Brak", "None"),
    ("Chłop", "Peasant"),
    ("Szeregowy", "Conscript"),
    ("Łucznik", "Archer"),
    ("Strzelec Wyborowy", "Marksman"),
    ("Zbrojny", "Footman"),
    ("Krzyżowiec", "Squire"),
    ("Gryf", "Griffin"),
    ("Gryf Królewski", "Royal Griffin"),
    ("Kapłan", "Priest"),
    ("Inkwizytor", "Inquisitor"),
    ("Kawalerzysta", "Cavalier"),
    ("Paladyn", "Paladin"),
    ("Anioł", "Angel"),
    ("Archanioł", "Archangel"),
    ("Imp", "Imp"),
    ("Chowaniec", "Familiar"),
    ("Rogaty Demon", "Horned Demon"),
    ("Rogaty Nadzorca", "Horned Overseer"),
    ("Piekielny Ogar", "Hell Hound"),
    ("Cerber", "Cerberus"),
    ("Sukkubus", "Succubus"),
    ("Władczyni Sukkubusów", "Succubus Mistress"),
    ("Piekielny Rumak", "Hell Charger"),
    ("Zmora", "Nightmare"),
    ("Czart", "Pit Fiend"),
    ("Czarci Lord", "Pit Lord"),
    ("Diabeł", "Devil"),
    ("Arcydiabeł", "Arch Devil"),
    ("Szkielet", "Skeleton"),
    ("Szkielet Łucznik", "Skeleton Archer"),
    ("Ożywieniec", "Walking Dead"),
    ("Zombie", "Zombie"),
    ("Duch", "Ghost"),
    ("Widmo", "Spectre"),
    ("Wampir", "Vampire"),
    ("Wampirzy Lord", "Vampire Lord"),
    ("Lisz", "Lich"),
    ("Arcylisz", "Archlich"),
    ("Upiór", "Wight"),
    ("Kostucha", "Wraith"),
    ("Kościany Smok", "Bone Dragon"),
    ("Widmowy Smok", "Spectral Dragon"),
    ("Nimfa", "Pixie"),
    ("Rusałka", "Sprite"),
    ("Tancerz Ostrzy", "Blade Dancer"),
    ("Tancerz Wojny", "War Dancer"),
    ("Myśliwy", "Hunter"),
    ("Wielki Łowczy", "Master Hunter"),
    ("Druid", "Druid"),
    ("Wielki Druid", "Druid Elder"),
    ("Jednorożec", "Unicorn"),
    ("Srebrny Jednorożec", "Silver Unicorn"),
    ("Drzewiec", "Treant"),
    ("Ent", "Ancient Treant"),
    ("Zielony Smok", "Green Dragon"),
    ("Szmaragdowy Smok", "Emerald Dragon"),
    ("Gremlin", "Gremlin"),
    ("Gremlin Dowódca", "Master Gremlin"),
    ("Kamienny Gargulec", "Stone Gargoyle"),
    ("Obsydianowy Gargulec", "Obsidian Gargoyle"),
    ("Żelazny Golem", "Iron Golem"),
    ("Stalowy Golem", "Steel Golem"),
    ("Mag", "Mage"),
    ("Arcymag", "Archmage"),
    ("Dżin", "Djinn"),
    ("Dżin Królewski", "Djinn Sultan"),
    ("Rakszasa Rani", "Rakshasa Rani"),
    ("Rakszasa Raja", "Rakshasa Raja"),
    ("Kolos", "Colossus"),
    ("Tytan", "Titan"),
    ("Zwiadowca", "Scout"),
    ("Zabójca", "Assassin"),
    ("Krwawa Dziewica", "Blood Maiden"),
    ("Krwawa Furia", "Blood Fury"),
    ("Minotaur", "Minotaur"),
    ("Minotaur Strażnik", "Minotaur Guard"),
    ("Mroczny Jeździec", "Dark Raider"),
    ("Posępny Jeździec", "Grim Raider"),
    ("Hydra", "Hydra"),
    ("Hydra z Głębin", "Deep Hydra"),
    ("Wiedźma Cienia", "Shadow Witch"),
    ("Matrona Cienia", "Shadow Matriarch"),
    ("Smok Cienia", "Shadow Dragon"),
    ("Czarny Smok", "Black Dragon"),
    ("Obrońca", "Defender"),
    ("Strażnik", "Shieldguard"),
    ("Włócznik", "Spearwielder"),
    ("Harcownik", "Skirmisher"),
    ("Niedźwiedzi Jeździec", "Bear Rider"),
    ("Niedźwiedzi Rycerz", "Blackbear Rider"),
    ("Awanturnik", "Brawler"),
    ("Berserker", "Berserker"),
    ("Kapłan Runów", "Rune Priest"),
    ("Patriarcha Runów", "Rune Patriarch"),
    ("Władca Piorunów", "Thane"),
    ("Władca Burz", "Thunder Thane"),
    ("Ognisty Smok", "Fire Dragon"),
    ("Magmowy Smok", "Magma Dragon"),
    ("Egzekutor", "Enforcer"),
    ("Kusznik", "Crossbowman"),
    ("Fanatyk", "Fanatic"),
    ("Wściekły Gryf", "Furious Griffin"),
    ("Mroczny Kapłan", "Dark Priest"),
    ("Czempion Zła", "Champion of Evil"),
    ("Upadły Anioł", "Fallen Angel"),
    ("Żywiołak Ognia", "Fire Elemental"),
    ("Żywiołak Wody", "Water Elemental"),
    ("Żywiołak Ziemi", "Earth Elemental"),
    ("Żywiołak Powietrza", "Air Elemental"),
    ("Czarny Rycerz", "Black Knight"),
    ("Rycerz Śmierci", "Death Knight"),
    ("Feniks", "Phoenix"),
    ("Wilk", "Wolf"),
    ("Mantykora", "Manticore"),
    ("Mumia", "Mummy"),
])

SLOTS = Rows("src/core/editors/ArtifactTableEditor.cpp", "ArtifactTableEditor::slotRows()", [
    ("Miecz", "Weapon"),
    ("Tarcza", "Shield"),
    ("Głowa (Hełm)", "Head (Helmet)"),
    ("Tors (Zbroja)", "Torso (Armour)"),
    ("Szyja (Płaszcz)", "Shoulders (Cloak)"),
    ("Palec (Pierścień)", "Finger (Ring)"),
    ("Nogi (Buty)", "Feet (Boots)"),
    ("Naszyjnik", "Necklace"),
    ("Sakwa", "Pouch"),
    ("Ekwipunek", "Inventory"),
])

SIGNS = Rows("src/ui/editors/FieldBinder.h", "signRows()", [("+", "+"), ("-", "-")], counted=False)

HERO_CLASS_ROWS = [
    ("Rycerz", "Knight"),
    ("Łowca", "Ranger"),
    ("Czarodziej", "Wizard"),
    ("Lord Demonów", "Demon Lord"),
    ("Nekromanta", "Necromancer"),
    ("Czarnoksiężnik", "Warlock"),
    ("Kapłan Runów", "Runemage"),
]
SKILL_CHANCE_CLASSES = Rows("src/core/editors/HeroClassEditor.cpp", "HeroClassEditor::classes()", HERO_CLASS_ROWS)
HERO_CLASSES = Rows("src/core/editors/HeroTables.cpp", "heroClasses()", HERO_CLASS_ROWS)
HERO_TOWN_FOLDERS = Rows(*TOWN_TABLE, SEVEN_TOWNS, counted=False)
HERO_TOWNS = Rows("src/core/editors/HeroTables.cpp", "heroTownTypes()", [
    ("Przystań", "Haven"),
    ("Sylwan", "Sylvan"),
    ("Inferno", "Inferno"),
    ("Nekropolis", "Necropolis"),
    ("Loch", "Dungeon"),
    ("Akademia", "Academy"),
    ("Twierdza", "Fortress"),
])
RACIAL_SKILLS = Rows("src/core/editors/HeroTables.cpp", "racialSkills()", [
    ("Brama", "Gating"),
    ("Kontratak", "Counterstrike"),
    ("Nekromancja", "Necromancy"),
    ("Mściciel", "Avenger"),
    ("Znajomość Runów", "Runelore"),
    ("Zniewalająca Magia", "Irresistible Magic"),
    ("Rzemieślnik", "Artificer"),
])
MASTERIES = Rows("src/core/editors/SpellTables.cpp", "masteryLevels()", [
    ("Podstawowy", "Basic"),
    ("Zaawansowany", "Advanced"),
    ("Mistrzowski", "Expert"),
    ("Ekspercki", "Extra Expert"),
])
HERO_LOOKS = Rows("src/core/editors/HeroLooks.cpp", "looks{{", [
    ("Rycerz", "Knight"),
    ("Łowca", "Ranger"),
    ("Lord Demonów", "Demon Lord"),
    ("Nekromanta", "Necromancer"),
    ("Czarnoksiężnik", "Warlock"),
    ("Czarodziej", "Wizard"),
    ("Kapłan Runów", "Runemage"),
    ("Duncan (Rycerz)", "Duncan (Knight)"),
    ("Freyda (Rycerz)", "Freyda (Knight)"),
    ("Godric (Rycerz)", "Godric (Knight)"),
    ("Izabela (Rycerz)", "Isabel (Knight)"),
    ("Laszlo (Rycerz)", "Laszlo (Knight)"),
    ("Zehir (Czarodziej)", "Zehir (Wizard)"),
    ("Agrael (Lord Demonów)", "Agrael (Demon Lord)"),
    ("Biara (Lord Demonów)", "Biara (Demon Lord)"),
    ("Sovereign (Lord Demonów)", "Sovereign (Demon Lord)"),
    ("Veyer (Lord Demonów)", "Veyer (Demon Lord)"),
    ("Giovanni (Nekromanta)", "Giovanni (Necromancer)"),
    ("Nikolay (Nekromanta)", "Nikolay (Necromancer)"),
    ("Raelag (Czarnoksiężnik)", "Raelag (Warlock)"),
    ("Ilaya (Czarnoksiężnik)", "Ilaya (Warlock)"),
    ("Thralsai (Czarnoksiężnik)", "Thralsai (Warlock)"),
    ("Rolf (Kapłan Runów)", "Rolf (Runemage)"),
    ("Wulfstan (Kapłan Runów)", "Wulfstan (Runemage)"),
    ("Tolghar (Kapłan Runów)", "Tolghar (Runemage)"),
    ("Rycerz Renegat", "Renegade Knight"),
    ("Shadya (Czarnoksiężnik)", "Shadya (Warlock)"),
    ("Findan (Mściciel)", "Findan (Avenger)"),
    ("Markal (Nekromanta)", "Markal (Necromancer)"),
])
HERO_STANDS = Rows("src/core/editors/HeroLooks.cpp", "stands{{", [
    ("Rycerz", "Knight"),
    ("Łowca", "Ranger"),
    ("Lord Demonów", "Demon Lord"),
    ("Nekromanta", "Necromancer"),
    ("Czarnoksiężnik", "Warlock"),
    ("Czarodziej", "Wizard"),
    ("Kapłan Runów", "Runemage"),
    ("Podstawka z Edycji Kolekcjonerskiej", "Collector's Edition stand"),
    ("Bez Podstawki", "No stand"),
])
HERO_TRAILS = Rows("src/core/editors/HeroLooks.cpp", "trails{{", [
    ("Rycerz", "Knight"),
    ("Łowca", "Ranger"),
    ("Czarodziej", "Wizard"),
    ("Lord Demonów", "Demon Lord"),
    ("Nekromanta", "Necromancer"),
    ("Czarnoksiężnik", "Warlock"),
    ("Kapłan Runów", "Runemage"),
])
WORK_MODES = Rows("src/ui/app/MainWindow.cpp", '"ComboBox42"', [("Kreator", "Creator"), ("Edytor", "Editor")],
                  counted=False)

CREATURE_SPELLS = Rows("src/core/editors/SpellTables.cpp", "creatureSpells()", [
    ("Wskrześ Umarłych", "Animate Dead"),
    ("Odporność na Magię", "Anti-Magic"),
    ("Armagedon", "Armageddon"),
    ("Szał", "Berserk"),
    ("Boska Siła", "Divine Strength"),
    ("Oślepienie", "Blind"),
    ("Prawa Moc", "Righteous Might"),
    ("Tajemna Zbroja", "Arcane Armour"),
    ("Łańcuch Błyskawic", "Chain Lightning"),
    ("Stwórz Fenika", "Conjure Phoenix"),
    ("Osłabienie", "Weakness"),
    ("Odbicie Pocisku", "Deflect Missile"),
    ("Oczyszczenie", "Cleansing"),
    ("Wrażliwość", "Vulnerability"),
    ("Trzęsienie Ziemi", "Earthquake"),
    ("Wzmocniony Armageddon", "Empowered Armageddon"),
    ("Wzmocniony Łańcuch Błyskawic", "Empowered Chain Lightning"),
    ("Wzmocniona Kula Ognia", "Empowered Fireball"),
    ("Wzmocniony Krąg Zimy", "Empowered Circle of Winter"),
    ("Wzmocniony Lodowy Promień", "Empowered Ice Bolt"),
    ("Wzmocniona Implozja", "Empowered Implosion"),
    ("Wzmocniona Błyskawica", "Empowered Lightning Bolt"),
    ("Wzmocniona Starożytna Strzała", "Empowered Eldritch Arrow"),
    ("Wzmocniona Pięść Gniewu", "Empowered Fist of Wrath"),
    ("Wzmocniony Grad Meteorytów", "Empowered Meteor Shower"),
    ("Wzmocnione Kamienne Kolce", "Empowered Stone Spikes"),
    ("Kula Ognia", "Fireball"),
    ("Ściana Ognia", "Fire Wall"),
    ("Dezorientacja", "Confusion"),
    ("Krąg Zimy", "Circle of Winter"),
    ("Przyspieszenie", "Haste"),
    ("Słowo Światła", "Word of Light"),
    ("Hipnoza", "Hypnosis"),
    ("Lodowy Promień", "Ice Bolt"),
    ("Implozja", "Implosion"),
    ("Ognista Pułapka", "Fire Trap"),
    ("Błyskawica", "Lightning Bolt"),
    ("Starożytna Strzała", "Eldritch Arrow"),
    ("Pięść Gniewu", "Fist of Wrath"),
    ("Grupowa Boska Siła", "Mass Divine Strength"),
    ("Grupowa Prawa Moc", "Mass Righteous Might"),
    ("Grupowe Osłabienie", "Mass Weakness"),
    ("Grupowe Odbicie Pocisku", "Mass Deflect Missile"),
    ("Grupowe Oczyszczenie", "Mass Cleansing"),
    ("Grupowa Wrażliwość", "Mass Vulnerability"),
    ("Grupowa Dezorientacja", "Mass Confusion"),
    ("Grupowe Przyspieszenie", "Mass Haste"),
    ("Grupowy Rozkład", "Mass Decay"),
    ("Grupowe Spowolnienie", "Mass Slow"),
    ("Grupowa Wytrzymałość", "Mass Endurance"),
    ("Grupowe Cierpienie", "Mass Suffering"),
    ("Grad Meteorytów", "Meteor Shower"),
    ("Widmowe Zastępy", "Phantom Forces"),
    ("Rozkład", "Decay"),
    ("Wskrzeszenie", "Resurrect"),
    ("Spowolnienie", "Slow"),
    ("Wytrzymałość", "Endurance"),
    ("Kamienne Kolce", "Stone Spikes"),
    ("Przywołanie Żywiołów", "Summon Elementals"),
    ("Teleportacja", "Teleport"),
    ("Piekielny Łańcuch Błyskawic", "Infernal Chain Lightning"),
    ("Klątwa Piekieł", "Curse of the Netherworld"),
    ("Rój Os", "Wasp Swarm"),
    ("Cierpienie", "Suffering"),
])

# ComboBoxN_1.ini: the main window's translated lists. Lists of identifiers (10, 27, 34,
# 35, 38, 40), of record numbers (36, 37, 39) and the bilingual language list (41) have none.
MAIN_LISTS = {
    1: ARTIFACT_CLASSES,
    2: CREATURE_TOWNS,
    3: FIRST_ELEMENTS,
    4: SECOND_ELEMENTS,
    5: SPELL_TYPES,
    6: SCHOOLS,
    7: MAGIC_LEVELS,
    8: SCHOOLS,
    9: MAGIC_ELEMENTS,
    11: MAGIC_LEVELS,
    12: MAGIC_ELEMENTS,
    13: BUILDINGS,
    14: BUILDING_TOWNS,
    15: DWELLING_CREATURES,
    16: ARTIFACT_CLASSES,
    17: SLOTS,
    18: SIGNS, 19: SIGNS, 20: SIGNS, 21: SIGNS, 22: SIGNS, 23: SIGNS,
    24: SKILL_CHANCE_CLASSES,
    25: HERO_TOWN_FOLDERS,
    26: HERO_CLASSES,
    28: RACIAL_SKILLS,
    29: MASTERIES,
    30: HERO_TOWNS,
    31: HERO_LOOKS,
    32: HERO_STANDS,
    33: HERO_TRAILS,
    42: WORK_MODES,
}
DIALOG_LISTS = {1: CREATURE_SPELLS, 2: MASTERIES}

# --- Writing ------------------------------------------------------------------


def numbered(captions, count, first=1):
    """Lines for controls numbered first..first+count-1; an unnamed number gives an empty line."""
    return [captions.get(n, "") for n in range(first, first + count)]


def files():
    out = {
        "Buttons_1.ini": [""] + numbered(BUTTONS, 21, first=2) + [BUTTONS[1]],
        "Buttons_2.ini": ["Add", "Remove"],
        "CheckBoxs.ini": CHECK_BOXES,
        "Labels_1.ini": numbered(LABELS, LABEL_COUNT),
        "Labels_2.ini": DIALOG_LABELS,
        "PopupMenu1_1.ini": ACTIVE_MOD_MENU,
        "PopupMenu2_1.ini": DISABLED_MOD_MENU,
        "GroupBoxes_1.ini": GROUP_BOXES,
        "TabSheets_1.ini": TAB_SHEETS,
        "RadioButtons_1.ini": RADIO_BUTTONS,
        "Forms.ini": FORMS,
    }
    out.update(GRID_TITLES)
    for n, rows in MAIN_LISTS.items():
        out["ComboBox%d_1.ini" % n] = rows.english()
    for n, rows in DIALOG_LISTS.items():
        out["ComboBox%d_2.ini" % n] = rows.english()
    return out


def check_rows():
    """Every Polish row stands in its table's source, in order; a message per mismatch."""
    problems = []
    seen = set()
    for rows in list(MAIN_LISTS.values()) + list(DIALOG_LISTS.values()):
        if id(rows) in seen:
            continue
        seen.add(id(rows))
        with open(os.path.join(REPO, rows.source), encoding="utf-8") as source:
            text = source.read()
        at = text.find(rows.anchor)
        if at < 0:
            problems.append("%s: no %s" % (rows.source, rows.anchor))
            continue
        for polish, english in rows.pairs:
            if polish is None:
                continue
            found = text.find('"%s"' % polish, at)
            if found < 0:
                problems.append('%s: no row "%s" (%s) after %s in this order' % (rows.source, polish, english, rows.anchor))
            else:
                at = found + len(polish) + 2
        if rows.counted:
            start = text.find(rows.anchor)
            table = text[start:text.find("};", start)]
            count = len(re.findall(r'\{\s*(?:QStringLiteral\()?"', table))
            if count != len(rows.pairs):
                problems.append("%s: %s has %d rows, the captions %d" % (rows.source, rows.anchor, count, len(rows.pairs)))
    return problems


def check_texts(contents):
    problems = []
    if len(LABELS) != len(set(LABELS)) or max(LABELS) > LABEL_COUNT:
        problems.append("Labels_1.ini: label numbers out of range")
    for name, lines in contents.items():
        for n, line in enumerate(lines):
            if "\n" in line or "\r" in line:
                problems.append("%s line %d: holds a line break" % (name, n))
    return problems


def encoded(lines):
    return ("\n".join(lines) + "\n").encode("utf-8")


def main():
    check_only = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check_only:
        sys.exit("usage: scripts/make-captions.py [--check]")
    contents = files()
    problems = check_rows() + check_texts(contents)
    if problems:
        sys.exit("\n".join(problems))
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for name, lines in sorted(contents.items()):
        path = os.path.join(OUT, name)
        wanted = encoded(lines)
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == wanted:
            continue
        stale.append(name)
        if not check_only:
            with open(path + ".new", "wb") as out:
                out.write(wanted)
            os.replace(path + ".new", path)
    extra = sorted(set(os.listdir(OUT)) - set(contents))
    if check_only:
        if stale or extra:
            sys.exit("out of date: " + ", ".join(stale + extra))
        print("%d caption files are current" % len(contents))
    else:
        for name in extra:
            os.remove(os.path.join(OUT, name))
        print("wrote %d of %d caption files into %s" % (len(stale), len(contents), os.path.relpath(OUT)))


if __name__ == "__main__":
    main()
