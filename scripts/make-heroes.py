#!/usr/bin/env python3
"""Writes the synthetic hero files of sample/, one to three in each hero town folder.

Every value here is made up for the sample; none comes from the game. Among them:
every class (and one of the expansion, HERO_CLASS_ELEMENTALIST), every town and
racial skill, an empty and an unknown specialization, both forms of face texture
name ("Duncan", "Face_Isabel_128x128"), a hero named "Nikolay", a war machine
stored as "True", the empty form and the open form of each list, perks past line
200, known and unknown looks, stands and trails, the stand without a key, and one
hero in the expansion's layout (with LF line ends); and as the second expansion and
its mods keep them, Stronghold heroes (a barbarian with its racial skill, and one of a
mod's class in a folder of its own) and a hero named without ".(AdvMapHeroShared)".
Run from anywhere: scripts/make-heroes.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample", "MapObjects")
DECL = '<?xml version="1.0" encoding="UTF-8"?>'


def ref(tag, path, root, indent="\t"):
    return f'{indent}<{tag} href="{path}#xpointer(/{root})"/>'


# The looks the sample uses, as the editor writes them: (character, combat visual,
# model, animation set); the class looks are written without a leading tab.
LOOKS = {
    "Knight": ("Knight", "Knight", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
               "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb"),
    "DemonLord": ("DemonLord", "Demon_Lord", "/_(Model)/Heroes/DemonLord_LOD.(Model).xdb",
                  "/_(AnimSet)/Heroes/DemonLord-adv.(AnimSet).xdb"),
    "RuneMage": ("RuneMage", "Runemage", "/Characters/Heroes/RuneMage_LOD.xdb",
                 "/Characters/Heroes/RuneMage_LOD-adv.xdb"),
}
CLASS_LOOKS = set(LOOKS)
for character, visual in [("Duncan", "Knight"), ("Isabel", "Knight"), ("Zehir", "Wizard"),
                          ("Agrael_mounted", "Agrael"), ("NikolayVampire", "Necromancer"),
                          ("Raelag", "Warlock"), ("Wolfstan", "Wulfstan")]:
    LOOKS[character] = (character, visual, f"/Characters/Heroes/{character}_LOD.xdb",
                        f"/Characters/Heroes/{character}_LOD-adv.xdb")
LOOKS["Findan"] = ("Findan", "Ranger", "/Characters/Heroes/Ranger_LOD.xdb", "/Characters/Heroes/Ranger_LOD-adv.xdb")
LOOKS["Markal(Berein)"] = ("Markal(Berein)", "Necromancer", "/_(Model)/Heroes/Knight_LOD.(Model).xdb",
                           "/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb")
# Looks of no row of the editor's table.
for character in ["Talanar", "Yrbeth", "Nathir", "Gorshak", "Hero4", "Ranleth"]:
    visual = "Barbarian" if character in ("Gorshak", "Hero4") else "Wizard"
    LOOKS[character] = (character, visual, f"/Characters/Heroes/{character}_LOD.xdb",
                        f"/Characters/Heroes/{character}_LOD-adv.xdb")


def look_lines(look):
    character, visual, model, anim_set = LOOKS[look]
    indent = "" if look in CLASS_LOOKS else "\t"
    return [
        ref("Model", model, "Model", indent),
        ref("AnimSet", anim_set, "AnimSet", indent),
        ref("HeroCharacterArena", f"/Characters/Heroes/{character}.(Character).xdb", "Character", indent),
        ref("HeroCharacterAdventure", f"/Characters/Heroes/{character}_LOD.(Character).xdb", "Character", indent),
        ref("CombatVisual", f"/GameMechanics/CreatureVisual/Heroes/{visual}.xdb", "CreatureVisual", indent),
    ]


STANDS = {
    "Knight": "/_(Model)/Heroes/Knight_Path/Symbol.(Model).xdb",
    "Ranger": "/_(Model)/Heroes/Ranger_Path/Symbol.xdb",
    "DemonLord": "/_(Model)/Heroes/DemonLord_Path/Symbol.(Model).xdb",
    "Necromancer": "/_(Model)/Heroes/Necromancer_Path/Symbol.xdb",
    "Warlock": "/_(Model)/Heroes/Warlock_Path/Symbol.xdb",
    "Wizard": "/_(Model)/Heroes/Wizard_Path/Symbol.xdb",
    "RuneMage": "/_(Model)/Heroes/RuneMage_Path/Symbol.xdb",
    "Collector": "/_(Model)/Heroes/Collector_Edition_Path/Collectors_Edition_Symbol.xdb",
    "Stronghold": "/_(Model)/Heroes/Stronghold_Path/Symbol.xdb",  # no row of the table
}


def stand_line(stand):
    return "\t<Selection/>" if stand is None else ref("Selection", STANDS[stand], "Model")


def trail_line(trail):
    name = "Fortress.(AdvMapHeroTraceSet)" if trail == "Fortress" else trail
    return ref("Trace", f"/MapObjects/_(AdvMapHeroTraceSet)/{name}.xdb", "AdvMapHeroTraceSet")


def list_block(tag, entries, empty):
    """A list inside <Editable>: entries, or the empty line given when there are none."""
    if not entries:
        return [empty] if empty else [f"\t\t<{tag}>", f"\t\t</{tag}>"]
    lines = [f"\t\t<{tag}>"]
    for entry in entries:
        if tag == "skills":
            skill, mastery = entry
            lines += ["\t\t\t<Item>", f"\t\t\t\t<Mastery>{mastery}</Mastery>", f"\t\t\t\t<SkillID>{skill}</SkillID>",
                      "\t\t\t</Item>"]
        else:
            lines.append(f"\t\t\t<Item>{entry}</Item>")
    return lines + [f"\t\t</{tag}>"]


class Hero:
    def __init__(self, town, name, hero_class, specialization, racial, town_type, face, attributes, skills=(), perks=(),
                 spells=(), machines=("true", "false", "false"), look=None, stand=None, trail=None,
                 empty=None, army=0, expansion=False, file=None):
        vars(self).update({key: value for key, value in locals().items() if key != "self"})
        self.empty = empty or {}
        # The file's path inside its town's folder.
        self.file = file or f"{name}.(AdvMapHeroShared).xdb"

    def specialization_line(self):
        if self.specialization is None:
            return "\t<Specialization />"
        return f"\t<Specialization>{self.specialization}</Specialization>"

    def army_lines(self):
        lines = ["\t\t<armySlots>"] if self.army else ["\t\t<armySlots/>"]
        for slot in range(self.army):
            lines += ["\t\t\t<Item>", f"\t\t\t\t<Creature>CREATURE_SAMPLE_{slot % 7 + 1}</Creature>",
                      f"\t\t\t\t<Count>{(slot + 1) * 3}</Count>", "\t\t\t</Item>"]
        return lines + (["\t\t</armySlots>"] if self.army else [])

    def editable(self):
        offence, defence, power, knowledge = self.attributes
        folder = self.town
        return [
            "\t<Editable>",
            f'\t\t<NameFileRef href="/Text/Game/Heroes/Persons/{folder}/{self.name}/Name.txt"/>',
            f'\t\t<BiographyFileRef href="/Text/Game/Heroes/Persons/{folder}/{self.name}/Bio.txt"/>',
            *self.army_lines(),
            f"\t\t<Offence>{offence}</Offence>",
            f"\t\t<Defence>{defence}</Defence>",
            f"\t\t<Spellpower>{power}</Spellpower>",
            f"\t\t<Knowledge>{knowledge}</Knowledge>",
            *list_block("skills", self.skills, self.empty.get("skills")),
            *list_block("perkIDs", self.perks, self.empty.get("perkIDs")),
            *list_block("spellIDs", self.spells, self.empty.get("spellIDs")),
            f"\t\t<Ballista>{self.machines[0]}</Ballista>",
            f"\t\t<FirstAidTent>{self.machines[1]}</FirstAidTent>",
            f"\t\t<AmmoCart>{self.machines[2]}</AmmoCart>",
            "\t\t<FavoriteEnemies/>",
            "\t\t<TalismanLevel>0</TalismanLevel>",
            "\t</Editable>",
        ]

    def hero_lines(self):
        mastery, skill = self.racial
        return [
            f"\t<Class>{self.hero_class}</Class>",
            self.specialization_line(),
            "\t<PrimarySkill>",
            f"\t\t<Mastery>{mastery}</Mastery>",
            f"\t\t<SkillID>{skill}</SkillID>",
            "\t</PrimarySkill>",
            ref("FaceTexture", f"/Textures/Icons/Heroes/{self.town}/{self.face}.(Texture).xdb", "Texture"),
            f"\t<TownType>{self.town_type}</TownType>",
        ]

    def lines(self, record_id):
        head = [DECL, f'<AdvMapHeroShared ObjectRecordID="{record_id}">']
        look = look_lines(self.look)
        if self.expansion:
            # The expansion's order: the hero's own values, then how it looks, with the stand and
            # the trail apart.
            return head + self.hero_lines() + [
                "\t<ScenarioHero>false</ScenarioHero>",
                "\t<Gender>HERO_GENDER_MALE</Gender>",
                *self.editable(),
                *look,
                stand_line(self.stand),
                "\t<SelectionScale>1.2</SelectionScale>",
                trail_line(self.trail),
                f'\t<Icon128 href="/Textures/Icons/Heroes/{self.town}/{self.name}_128.(Texture).xdb#xpointer(/Texture)"/>',
                "</AdvMapHeroShared>",
            ]
        return head + look[:2] + [
            "\t<blockedTiles>",
            "\t\t<Item>",
            "\t\t\t<x>0</x>",
            "\t\t\t<y>0</y>",
            "\t\t</Item>",
            "\t</blockedTiles>",
            "\t<activeTiles/>",
            *look[2:],
            stand_line(self.stand),
            trail_line(self.trail),
            '\t<MessagesFileRef href=""/>',
            *self.hero_lines(),
            *self.editable(),
            "</AdvMapHeroShared>",
        ]


B, A, E, X = "MASTERY_BASIC", "MASTERY_ADVANCED", "MASTERY_EXPERT", "MASTERY_EXTRA_EXPERT"

HEROES = [
    Hero("Haven", "Duncan", "HERO_CLASS_KNIGHT", "HERO_SPEC_WAR_MACHINES", (B, "HERO_SKILL_TRAINING"), "TOWN_HEAVEN",
         "Duncan", (2, 2, 1, 1), [("HERO_SKILL_WAR_MACHINES", A), ("HERO_SKILL_LEADERSHIP", B)],
         ["HERO_SKILL_BALLISTA", "HERO_SKILL_RECRUITMENT"], [], ("True", "false", "true"),
         "Duncan", "Knight", "Haven", empty={"spellIDs": "\t\t<spellIDs/>"}),
    Hero("Haven", "Isabel", "HERO_CLASS_KNIGHT", "HERO_SPEC_GRIFFINS", (A, "HERO_SKILL_TRAINING"), "TOWN_HEAVEN",
         "Face_Isabel_128x128", (1, 3, 1, 1), [], [], ["SPELL_BLESS", "SPELL_HASTE"], ("false", "true", "false"),
         "Isabel", "Knight", "Haven", empty={"skills": "\t\t<skills/>", "perkIDs": "\t\t<perkIDs />"}),
    Hero("Haven", "Vittorio", "HERO_CLASS_KNIGHT", "HERO_SPEC_ARCHERS", (B, "HERO_SKILL_TRAINING"), "TOWN_HEAVEN",
         "Vittorio", (2, 1, 1, 1), [("HERO_SKILL_OFFENCE", B)], ["HERO_SKILL_ARCHERY"], ["SPELL_MAGIC_ARROW"],
         look="Knight", stand="Knight", trail="Haven"),
    Hero("Preserve", "Findan", "HERO_CLASS_RANGER", "HERO_SPEC_ELVEN_VOLLEY", (B, "HERO_SKILL_AVENGER"),
         "TOWN_PRESERVE", "Findan", (1, 1, 2, 1), [("HERO_SKILL_LUCK", B), ("HERO_SKILL_DEFENCE", E)],
         ["HERO_SKILL_RESISTANCE"], ["SPELL_STONESKIN"], ("false", "false", "true"), "Findan", "Ranger", "Rampart"),
    Hero("Preserve", "Talanar", "HERO_CLASS_RANGER", "", (A, "HERO_SKILL_AVENGER"), "TOWN_PRESERVE", "Talanar",
         (2, 2, 1, 1), [], ["HERO_SKILL_TACTICS"], [], look="Talanar", stand=None, trail="Rampart",
         empty={"skills": "\t\t<skills />"}),
    Hero("Inferno", "Agrael", "HERO_CLASS_DEMON_LORD", "HERO_SPEC_HOUNDS", (B, "HERO_SKILL_GATING"), "TOWN_INFERNO",
         "Agrael", (3, 1, 1, 1), [("HERO_SKILL_OFFENCE", A)],
         ["HERO_SKILL_FRENZY", "HERO_SKILL_DEMONIC_FIRE"], [], look="Agrael_mounted", stand="DemonLord",
         trail="Inferno"),
    Hero("Inferno", "Grawl", "HERO_CLASS_DEMON_LORD", "HERO_SPEC_SUCCUBUSES", (E, "HERO_SKILL_GATING"),
         "TOWN_INFERNO", "Grawl", (2, 1, 2, 1), [("HERO_SKILL_GATING", X)], [], ["SPELL_FIREBALL"],
         look="DemonLord", stand="DemonLord", trail="Inferno", empty={"perkIDs": "\t\t<perkIDs/>"}),
    Hero("Necropolis", "Nikolay", "HERO_CLASS_NECROMANCER", "HERO_SPEC_VAMPIRES", (B, "HERO_SKILL_NECROMANCY"),
         "TOWN_NECROMANCY", "Face_Vampire_128x128", (1, 1, 2, 2), [("HERO_SKILL_DARK_MAGIC", B)],
         ["HERO_SKILL_MASTER_OF_CURSES"], ["SPELL_CURSE", "SPELL_ANIMATE_DEAD"], ("false", "true", "false"),
         "NikolayVampire", "Necromancer", "Necropolis"),
    Hero("Necropolis", "Markal", "HERO_CLASS_NECROMANCER", "HERO_SPEC_REANIMATOR", (A, "HERO_SKILL_NECROMANCY"),
         "TOWN_NECROMANCY", "Markal", (1, 2, 2, 1), [("HERO_SKILL_SUMMONING_MAGIC", B)], ["HERO_SKILL_DEATH_TREAD"],
         ["SPELL_PLAGUE"], look="Markal(Berein)", stand="Necromancer", trail="Necropolis"),
    Hero("Dungeon", "Raelag", "HERO_CLASS_WARLOCK", "HERO_SPEC_MATRON_SALVO", (B, "HERO_SKILL_INVOCATION"),
         "TOWN_DUNGEON", "Raelag", (1, 1, 3, 1), [("HERO_SKILL_DESTRUCTIVE_MAGIC", A)],
         ["HERO_SKILL_MASTER_OF_FIRE"], ["SPELL_LIGHTNING_BOLT"], ("false", "false", "false"), "Raelag", "Warlock",
         "Dungeon"),
    # A long hero: a large army before the lists puts its perks past line 200.
    Hero("Dungeon", "Yrbeth", "HERO_CLASS_WARLOCK", "HERO_SPEC_BLOOD_PRIESTESS", (X, "HERO_SKILL_INVOCATION"),
         "TOWN_DUNGEON", "Yrbeth", (1, 1, 2, 2),
         [("HERO_SKILL_DARK_MAGIC", A), ("HERO_SKILL_SORCERY", B), ("HERO_SKILL_INVOCATION", X)],
         ["HERO_SKILL_MASTER_OF_MIND", "HERO_SKILL_ARCANE_TRAINING", "HERO_SKILL_EMPOWERED_SPELLS"],
         ["SPELL_SLOW", "SPELL_BLIND"], look="Yrbeth", stand="Stronghold", trail="Stronghold", army=42),
    Hero("Academy", "Zehir", "HERO_CLASS_WIZARD", "HERO_SPEC_GOLEMS", (B, "HERO_SKILL_ARTIFICIER"), "TOWN_ACADEMY",
         "Zehir", (0, 1, 2, 2), [("HERO_SKILL_LIGHT_MAGIC", B)], ["HERO_SKILL_MASTER_OF_BLESSING"],
         ["SPELL_MAGIC_ARROW", "SPELL_DISPEL"], ("false", "false", "true"), "Zehir", "Wizard", "Academy"),
    Hero("Academy", "Nathir", "HERO_CLASS_ELEMENTALIST", None, (A, "HERO_SKILL_ARTIFICIER"), "TOWN_ACADEMY",
         "Nathir", (1, 1, 3, 3), [("HERO_SKILL_SORCERY", E)], ["HERO_SKILL_WISDOM"], ["SPELL_ICE_BOLT"],
         look="Nathir", stand="Wizard", trail="Academy", expansion=True),
    Hero("Dwarves", "Wulfstan", "HERO_CLASS_RUNEMAGE", "HERO_SPEC_DEFENDER", (B, "HERO_SKILL_RUNELORE"),
         "TOWN_FORTRESS", "Wulfstan", (1, 3, 1, 1), [("HERO_SKILL_DEFENCE", A)], ["HERO_SKILL_PROTECTION"],
         ["SPELL_RUNE_OF_CHARGE"], ("true", "false", "false"), "Wolfstan", "RuneMage", "Fortress"),
    Hero("Dwarves", "Ingvar", "HERO_CLASS_RUNEMAGE", "HERO_SPEC_AXE_MASTER", (E, "HERO_SKILL_RUNELORE"),
         "TOWN_FORTRESS", "Ingvar", (2, 2, 1, 1), [("HERO_SKILL_RUNELORE", X)], ["HERO_SKILL_REFRESH_RUNE"], [],
         look="RuneMage", stand="Collector", trail="Fortress"),
    Hero("Stronghold", "Gorshak", "HERO_CLASS_BARBARIAN", None, (B, "HERO_SKILL_DEMONIC_RAGE"), "TOWN_STRONGHOLD",
         "Gorshak", (3, 1, 0, 1), [("HERO_SKILL_DEMONIC_RAGE", B), ("HERO_SKILL_OFFENCE", A)],
         ["HERO_SKILL_FRENZY"], [], ("true", "true", "false"), look="Gorshak", stand="Stronghold",
         trail="Stronghold", expansion=True),
    Hero("Stronghold", "Hero4", "HERO_CLASS_SHAMAN", None, (A, "HERO_SKILL_DEMONIC_RAGE"), "TOWN_STRONGHOLD",
         "Hero4", (1, 2, 1, 1), [("HERO_SKILL_LEADERSHIP", B)], [], [], look="Hero4", stand="Stronghold",
         trail="Stronghold", empty={"perkIDs": "\t\t<perkIDs/>", "spellIDs": "\t\t<spellIDs/>"}, expansion=True,
         file="Hero4/Hero4.(AdvMapHeroShared).xdb"),
    Hero("Dungeon", "Ranleth", "HERO_CLASS_WARLOCK", "HERO_SPEC_POISONER", (B, "HERO_SKILL_INVOCATION"),
         "TOWN_DUNGEON", "Ranleth", (1, 1, 2, 2), [("HERO_SKILL_DARK_MAGIC", B)], ["HERO_SKILL_MASTER_OF_MIND"],
         ["SPELL_SLOW"], look="Ranleth", stand="Warlock", trail="Dungeon", file="Ranleth.xdb"),
]

for record_id, hero in enumerate(HEROES, start=1):
    path = os.path.join(ROOT, hero.town, *hero.file.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    newline = "\n" if hero.expansion else "\r\n"
    with open(path, "wb") as out:
        out.write((newline.join(hero.lines(record_id)) + newline).encode("utf-8"))
