#!/usr/bin/env python3
"""Writes a synthetic installed game from the sample program folder's files.

The game folder it writes holds what the editor reads from an installed game:
  bin/H5_Game.exe            a placeholder (an installed game is the folder holding it)
  data/data.pak              every file of sample/, dated 2006-10-13
  data/texts.pak             the sample's texts (Text/...), and one artifact again with another
                             price, on the same date: a tie
  data/patch.pak             dated 2007-03-20: overrides an artifact, a creature and a rune,
                             with paths in another case and "\\" between folders; and one
                             artifact dated 1980-01-01 (the zip epoch), which the game ignores
  Maps/ActiveMod.h5m         an active mod, dated 2008-05-01: a creature, a new artifact and an
                             artifact with the base game's own bytes (no real conflict)
  Maps/OldMod.h5m.bak        a disabled mod: never read
  UserMODs/FutureMod.h5u     dated 2030-01-01, as published mods do so that they always win:
                             an artifact, and the creature of ActiveMod.h5m, which so
                             overrides the base game and is overridden at once

Every value is made up; none comes from the game.
usage: scripts/make-game.py TARGET_FOLDER
"""
import os
import sys
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample")
ERA = (2006, 10, 13, 12, 0, 0)
PATCH = (2007, 3, 20, 9, 30, 0)
EPOCH = (1980, 1, 1, 0, 0, 0)
MOD = (2008, 5, 1, 18, 0, 0)
FUTURE = (2030, 1, 1, 0, 0, 0)


def sample_files():
    for folder, _, names in os.walk(ROOT):
        for name in names:
            path = os.path.join(folder, name)
            yield os.path.relpath(path, ROOT).replace(os.sep, "/"), path


def read(relative):
    with open(os.path.join(ROOT, relative), "rb") as source:
        return source.read()


def changed(relative, old, new):
    data = read(relative)
    if old not in data:
        sys.exit("make-game.py: %s holds no %r" % (relative, old))
    return data.replace(old, new, 1)


def write_archive(path, members):
    """members: (name, date, bytes); deflated, as the game's archives are."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, date, data in members:
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    target = sys.argv[1]
    os.makedirs(os.path.join(target, "bin"), exist_ok=True)
    with open(os.path.join(target, "bin", "H5_Game.exe"), "wb") as exe:
        exe.write(b"MZ placeholder: not the game\r\n")

    base = [(relative, ERA, open(path, "rb").read())
            for relative, path in sorted(sample_files()) if relative.split("/")[0] in ("GameMechanics", "MapObjects")]
    write_archive(os.path.join(target, "data", "data.pak"), base)

    amulet = "GameMechanics/Artifact/AmuletOfTheFox.xdb"
    texts = [(relative, ERA, open(path, "rb").read())
             for relative, path in sorted(sample_files()) if relative.split("/")[0] == "Text"]
    write_archive(os.path.join(target, "data", "texts.pak"), texts + [
        (amulet, ERA, changed(amulet, b"<CostOfGold>1200<", b"<CostOfGold>1250<")),
    ])

    sword = "GameMechanics/Artifact/SwordOfRuin.xdb"
    peasant = "GameMechanics/Creature/Creatures/Haven/Peasant.xdb"
    crown = "GameMechanics/Artifact/CrownOfTheNorth.xdb"
    write_archive(os.path.join(target, "data", "patch.pak"), [
        ("gamemechanics\\artifact\\SwordOfRuin.xdb", PATCH, changed(sword, b"<CostOfGold>9500<", b"<CostOfGold>9900<")),
        ("GAMEMECHANICS/Creature/Creatures/Haven/Peasant.xdb", PATCH,
         changed(peasant, b"<AttackSkill>1<", b"<AttackSkill>2<")),
        (crown, EPOCH, changed(crown, b"<CostOfGold>9000<", b"<CostOfGold>1<")),
    ])

    bowman = "GameMechanics/Creature/Creatures/Haven/Bowman.xdb"
    write_archive(os.path.join(target, "Maps", "ActiveMod.h5m"), [
        (peasant, MOD, changed(peasant, b"<AttackSkill>1<", b"<AttackSkill>3<")),
        ("GameMechanics/Artifact/ModdedCharm.xdb", MOD,
         changed("GameMechanics/Artifact/WandOfSparks.xdb", b"<CostOfGold>", b"<CostOfGold>7")),
        ("GameMechanics/Artifact/WandOfSparks.xdb", MOD, read("GameMechanics/Artifact/WandOfSparks.xdb")),
    ])
    write_archive(os.path.join(target, "Maps", "OldMod.h5m.bak"), [
        (bowman, FUTURE, changed(bowman, b"<AttackSkill>4<", b"<AttackSkill>99<")),
    ])
    boots = "GameMechanics/Artifact/BootsOfTheRoad.xdb"
    write_archive(os.path.join(target, "UserMODs", "FutureMod.h5u"), [
        (boots, FUTURE, changed(boots, b"<CostOfGold>1500<", b"<CostOfGold>3000<")),
        (peasant, FUTURE, changed(peasant, b"<AttackSkill>1<", b"<AttackSkill>5<")),
    ])
    print(target)


if __name__ == "__main__":
    main()
