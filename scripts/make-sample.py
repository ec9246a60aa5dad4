#!/usr/bin/env python3
"""Writes the synthetic artifact files and artifact table of sample/.

Every value here is made up for the sample; none comes from the game.
Run from the repository root: scripts/make-sample.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample")
DECL = '<?xml version="1.0" encoding="UTF-8"?>'


def write(relative, lines, newline="\r\n", bom=False, final_break=True):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = newline.join(lines) + (newline if final_break else "")
    data = text.encode("utf-8")
    if bom:
        data = b"\xef\xbb\xbf" + data
    with open(path, "wb") as out:
        out.write(data)


# name, class, slot, price, AI value, merchant, (attack, defence, knowledge, power, morale, luck)
ARTIFACTS = [
    ("AmuletOfTheFox", "ARTF_CLASS_MINOR", "NECK", 1200, 900, "true", (0, 0, 1, 0, 0, 1)),
    ("BootsOfTheRoad", "ARTF_CLASS_MINOR", "FEET", 1500, 1100, "true", (0, 0, 0, 0, 0, 0)),
    ("CloakOfEmbers", "ARTF_CLASS_MAJOR", "SHOULDERS", 4200, 3300, "false", (0, 2, 0, 1, 0, 0)),
    ("CrownOfTheNorth", "ARTF_CLASS_RELIC", "HEAD", 9000, 8000, "false", (1, 1, 2, 2, 1, 0)),
    ("GauntletOfStone", "ARTF_CLASS_MINOR", "INVENTORY", 800, 500, "true", (1, 0, 0, 0, 0, 0)),
    ("HeartOfAsha", "ARTF_CLASS_GRAIL", "MISCSLOT1", 0, 50000, "false", (0, 0, 0, 0, 3, 3)),
    ("LanternOfDusk", "ARTF_CLASS_MAJOR", "INVENTORY", 3800, 2900, "true", (0, 0, 2, 0, -1, 0)),
    ("MailOfTheTide", "ARTF_CLASS_MAJOR", "CHEST", 5600, 4100, "true", (0, 4, 0, 0, 0, 0)),
    ("RingOfQuietWinds", "ARTF_CLASS_MINOR", "FINGER", 1000, 700, "false", (0, 0, 0, 1, 0, 0)),
    ("ShieldOfTheWarden", "ARTF_CLASS_RELIC", "SECONDARY", 8500, 7600, "true", (0, 5, 0, 0, 1, 0)),
    ("SwordOfRuin", "ARTF_CLASS_RELIC", "PRIMARY", 9500, 9000, "false", (6, -2, 0, 0, 0, 0)),
    ("WandOfSparks", "ARTF_CLASS_MINOR", "PRIMARY", 1400, 1000, "true", (0, 0, 0, 2, 0, 0)),
]


def artifact_file(name, cls, slot, price, ai, merchant, bonus):
    stats = ["Attack", "Defence", "Knowledge", "SpellPower", "Morale", "Luck"]
    return [
        DECL,
        "<ArtifactShared>",
        f'\t<NameFileRef href="/Text/Game/Artifacts/{name}/Name.txt"/>',
        f'\t<DescriptionFileRef href="/Text/Game/Artifacts/{name}/Description.txt"/>',
        f'\t<Icon href="/Textures/Icons/Artifacts/{name}.xdb#xpointer(/Texture)"/>',
        f"\t<Type>{cls}</Type>",
        f"\t<Slot>{slot}</Slot>",
        f'\t<Model href="/Models/Artifacts/{name}.xdb#xpointer(/Model)"/>',
        "\t<ArtifactSet/>",
        f"\t<CostOfGold>{price}</CostOfGold>",
        f"\t<AIValue>{ai}</AIValue>",
        f"\t<CanBeGeneratedToSell>{merchant}</CanBeGeneratedToSell>",
        "\t<HeroStatsModif>",
        *[f"\t\t<{s}>{v}</{s}>" for s, v in zip(stats, bonus)],
        "\t</HeroStatsModif>",
        "</ArtifactShared>",
    ]


for i, artifact in enumerate(ARTIFACTS):
    # Files made by other tools differ: one has LF line ends, one a byte-order mark.
    write(f"GameMechanics/Artifact/{artifact[0]}.xdb", artifact_file(*artifact),
          newline="\n" if artifact[0] == "LanternOfDusk" else "\r\n",
          bom=artifact[0] == "CrownOfTheNorth")

TABLE_IDS = """SWORD_OF_RUINS GREAT_AXE_OF_GIANT_SLAYING WAND_OF_X UNICORN_HORN_BOW TITANS_TRIDENT
STAFF_OF_VEXINGS SHACKLES_OF_WAR FOUR_LEAF_CLOVER ICEBERG_SHIELD GOLDEN_SEXTANT CROWN_OF_COURAGE
CROWN_OF_MANY_EYES PLATE_MAIL_OF_STABILITY BREASTPLATE_OF_PETRIFIED_WOOD PEDANT_OF_MASTERY
NECKLACE_OF_BRAVERY WEREWOLF_CLAW_NECKLACE EVERCOLD_ICICLE NECKLACE_OF_POWER RING_OF_LIGHTING_PROTECTION
RING_OF_LIFE RING_OF_HASTE NIGHTMARISH_RING BOOTS_OF_SPEED GOLDEN_HORSESHOE WAYFARER_BOOTS
BOOTS_OF_INTERFERENCE ENDLESS_SACK_OF_GOLD ENDLESS_BAG_OF_GOLD ANGEL_WINGS LION_HIDE_CAPE
PHOENIX_FEATHER_CAPE CLOAK_OF_MOURNING HELM_OF_ENLIGHTMENT CHAIN_MAIL_OF_ENLIGHTMENT DRAGON_SCALE_ARMOR
DRAGON_SCALE_SHIELD DRAGON_BONE_GRAVES DRAGON_WING_MANTLE DRAGON_TEETH_NECKLACE DRAGON_TALON_CROWN
DRAGON_EYE_RING DRAGON_FLAME_TONGUE ROBE_OF_MAGI STAFF_OF_MAGI CROWN_OF_MAGI RING_OF_MAGI
DWARVEN_MITHRAL_CUIRASS DWARVEN_MITHRAL_GREAVES DWARVEN_MITHRAL_HELMET DWARVEN_MITHRAL_SHIELD
SCROLL_OF_SPELL_X GRAAL BOOTS_OF_LEVITATION SKULL_HELMET VALORIOUS_ARMOR BOOTS_OF_SWIFTNESS MOONBLADE
RING_OF_CELERITY BAND_OF_CONJURER EARTHSLIDERS RIGID_MANTLE JINXING_BAND BONESTUDDED_LEATHER
WISPERING_RING HELM_OF_CHAOS TWISTING_NEITHER SANDALS_OF_THE_SAINT SHAWL_OF_GREAT_LICH RING_OF_DEATH
NECROMANCER_PENDANT FREIDA RING_OF_THE_SHADOWBRAND OGRE_CLUB OGRE_SHIELD TOME_OF_DESTRUCTION
TOME_OF_LIGHT_MAGIC TOME_OF_DARK_MAGIC TOME_OF_SUMMONING_MAGIC BEGINNER_MAGIC_STICK RUNIC_WAR_AXE
RUNIC_WAR_HARNESS SKULL_OF_MARKAL BEARHIDE_WRAPS DWARVEN_SMITHY_HUMMER RUNE_OF_FLAME TAROT_DECK""".split()
assert len(TABLE_IDS) == 87

CLASSES = ["ARTF_CLASS_MINOR", "ARTF_CLASS_MAJOR", "ARTF_CLASS_RELIC"]
SLOTS = ["PRIMARY", "SECONDARY", "HEAD", "CHEST", "SHOULDERS", "FINGER", "FEET", "NECK", "MISCSLOT1", "INVENTORY"]


# Bonuses the table editor must keep as they are: -2, 0, 3 and an empty (self-closing) one.
BONUS_OVERRIDES = {
    "SWORD_OF_RUINS": (3, -2, 0, 0, 0, 0),
    "FOUR_LEAF_CLOVER": (0, 0, 0, 0, 0, None),
    "TAROT_DECK": (0, 0, 1, 1, -2, 3),
}


def bonus_line(stat, value):
    if value is None:
        return f"\t\t\t\t\t<{stat}/>"
    return f"\t\t\t\t\t<{stat}>{value}</{stat}>"


def record(i, ident):
    cls = "ARTF_CLASS_GRAIL" if ident == "GRAAL" else CLASSES[i % 3]
    price = 0 if ident == "GRAAL" else 1000 + 250 * (i % 23)
    bonus = BONUS_OVERRIDES.get(ident, [(i + k) % 4 - (1 if (i + k) % 7 == 0 else 0) for k in range(6)])
    stats = ["Attack", "Defence", "Knowledge", "SpellPower", "Morale", "Luck"]
    # The table names a record by the artifact's identifier without a prefix.
    lines = [
        "\t\t<Item>",
        f"\t\t\t<ID>{ident}</ID>",
        "\t\t\t<obj>",
        f'\t\t\t\t<NameFileRef href="/Text/Game/Artifacts/{ident}/Name.txt"/>',
        f'\t\t\t\t<DescriptionFileRef href="/Text/Game/Artifacts/{ident}/Description.txt"/>',
        f"\t\t\t\t<Type>{cls}</Type>",
        f"\t\t\t\t<Slot>{SLOTS[i % len(SLOTS)]}</Slot>",
        f'\t\t\t\t<Icon href="/Textures/Icons/Artifacts/{ident}.xdb#xpointer(/Texture)"/>',
        f"\t\t\t\t<CostOfGold>{price}</CostOfGold>",
        f"\t\t\t\t<AIValue>{price + 500}</AIValue>",
        f"\t\t\t\t<CanBeGeneratedToSell>{'true' if i % 2 == 0 else 'false'}</CanBeGeneratedToSell>",
        "\t\t\t\t<HeroStatsModif>",
        *[bonus_line(s, v) for s, v in zip(stats, bonus)],
        "\t\t\t\t</HeroStatsModif>",
        f'\t\t\t\t<Model href="/Models/Artifacts/{ident}.xdb#xpointer(/Model)"/>',
        f'\t\t\t\t<ArtifactShared href="/GameMechanics/Artifact/{ident}.xdb#xpointer(/ArtifactShared)"/>',
        "\t\t\t</obj>",
        "\t\t</Item>",
    ]
    assert len(lines) == 23
    return lines


header = [
    DECL,
    "<Table_DBArtifact_ArtifactEffect>",
    "\t<ArtifactSets>",
]
sets = ["SET_DRAGON", "SET_MAGI", "SET_DWARVEN", "SET_OGRE", "SET_RUNIC"]
for s in sets:
    header += ["\t\t<Item>", f"\t\t\t<ID>{s}</ID>", "\t\t\t<Bonus/>", "\t\t</Item>"]
header += ["\t</ArtifactSets>", "\t<objects>"]
header[2:2] = ["\t<Version>5</Version>", "\t<Comment>Artifacts of the sample program folder</Comment>"]
assert len(header) == 27, len(header)
table = list(header)
for i, ident in enumerate(TABLE_IDS):
    table += record(i, ident)
table += ["\t</objects>", "</Table_DBArtifact_ArtifactEffect>"]
write("GameMechanics/RefTables/Artifacts.xdb", table)
