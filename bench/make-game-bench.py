#!/usr/bin/env python3
"""Writes a synthetic installed game for the benchmark: about 60,000 members in
data/*.pak archives of realistic sizes, dated in the game's era, and the same
artifact files extracted into a program folder for the comparison.

  data/data.pak      40,000 rule and object files (1 to 8 KiB of XML, deflated),
                     among them 150 artifacts in GameMechanics/Artifact and 40
                     creatures in GameMechanics/Creature/Creatures/Haven, each with
                     its visual file in GameMechanics/CreatureVisual
  data/texts.pak     15,000 short texts (deflated), among them the creatures' names
  data/textures.pak   5,000 textures of 16 to 64 KiB (stored: they do not pack)
  data/patch.pak        500 newer copies of data.pak's files
  Maps/Mod01..10.h5m    ten active mods of 300 files each, dated 2008 to 2017: most
                        override data.pak's files (several mods the same ones), some
                        with data.pak's own bytes, some add files of their own

usage: make-game-bench.py GAME_FOLDER EXTRACTED_FOLDER
       make-game-bench.py --mods GAME_FOLDER   (adds only the mods to a game written before)
"""
import os
import random
import sys
import zipfile

from synthetic_game import ARTIFACTS, ERA, PATCH, artifact, write

CREATURES = 40
SAMPLE_CREATURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample", "GameMechanics",
                               "Creature", "Creatures", "Haven", "Peasant.xdb")


def xml(rng, index):
    size = rng.randint(1024, 8192)
    words = ["Attack", "Defence", "Speed", "Model", "Texture", "Effect", "Sound", "Anim", "Item"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<Object%d>" % index]
    while sum(len(line) + 2 for line in out) < size:
        word = rng.choice(words)
        out.append("\t<%s>%d</%s>" % (word, rng.randint(0, 99999), word))
    out.append("</Object%d>" % index)
    return "\r\n".join(out).encode()


def creature_members():
    """A town's creatures, shaped as the sample's, each naming its visual file, which names its text."""
    with open(SAMPLE_CREATURE, "rb") as sample:
        body = sample.read()
    members = []
    for index in range(CREATURES):
        visual = "GameMechanics/CreatureVisual/Creatures/Haven/Creature%02d.xdb" % index
        members.append(("GameMechanics/Creature/Creatures/Haven/Creature%02d.xdb" % index, ERA,
                        body.replace(b"/Haven/Peasant.xdb", b"/Haven/Creature%02d.xdb" % index)))
        members.append((visual, ERA, "\r\n".join([
            '<?xml version="1.0" encoding="UTF-8"?>', "<CreatureVisual>",
            '\t<CreatureNameFileRef href="/Text/Game/Creatures/Haven/Creature%02d.txt"/>' % index,
            '\t<DescriptionFileRef href="/Text/Game/Creatures/Haven/Creature%02d_Description.txt"/>' % index,
            "</CreatureVisual>", ""]).encode()))
    return members


def creature_texts():
    return [("Text/Game/Creatures/Haven/Creature%02d.txt" % index, ERA, ("Creature %d" % index).encode("utf-16"))
            for index in range(CREATURES)]


def data_members():
    """data.pak's members, the same on every call."""
    rng = random.Random(17)
    data = []
    for index in range(ARTIFACTS):
        data.append(("GameMechanics/Artifact/Artifact%03d.xdb" % index, ERA, artifact(index)))
    folders = ["GameMechanics/Creature/Creatures/F%02d" % k for k in range(40)] + \
              ["MapObjects/Objects/F%03d" % k for k in range(200)] + \
              ["Effects/F%03d" % k for k in range(160)]
    creatures = creature_members()
    while len(data) < 40000 - len(creatures):
        index = len(data)
        data.append(("%s/Object%05d.xdb" % (folders[index % len(folders)], index), ERA, xml(rng, index)))
    return data + creatures, rng


def write_mods(game, data):
    rng = random.Random(23)
    # The mods draw from one pool of popular files, so that they contest each other too.
    pool = [member for member in data[ARTIFACTS:ARTIFACTS + 3000]]
    for number in range(1, 11):
        date = (2007 + number, 5, 1, 12, 0, 0)
        members = []
        for name, _, body in rng.sample(pool, 250):
            same = rng.random() < 0.1
            members.append((name, date, body if same else body + b"\r\n<!-- mod %d -->" % number))
        for k in range(50):
            members.append(("GameMechanics/Mod%02d/Own%03d.xdb" % (number, k), date, xml(rng, k)))
        write(os.path.join(game, "Maps", "Mod%02d.h5m" % number), members, zipfile.ZIP_DEFLATED)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--mods":
        write_mods(sys.argv[2], data_members()[0])
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, extracted = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(game, "bin"), exist_ok=True)
    with open(os.path.join(game, "bin", "H5_Game.exe"), "wb") as exe:
        exe.write(b"MZ placeholder")

    data, rng = data_members()
    write(os.path.join(game, "data", "data.pak"), data, zipfile.ZIP_DEFLATED)

    texts = [("Text/Game/T%03d/Text%05d.txt" % (k % 300, k), ERA,
              ("Text %d: " % k + "lorem ipsum " * rng.randint(2, 40)).encode("utf-16"))
             for k in range(15000 - CREATURES)] + creature_texts()
    write(os.path.join(game, "data", "texts.pak"), texts, zipfile.ZIP_DEFLATED)

    textures = [("Textures/T%02d/Texture%04d.dds" % (k % 50, k), ERA, rng.randbytes(rng.randint(16, 64) * 1024))
                for k in range(5000)]
    write(os.path.join(game, "data", "textures.pak"), textures, zipfile.ZIP_STORED)

    patch = [(name, PATCH, body + b"\r\n") for name, _, body in data[ARTIFACTS:ARTIFACTS + 500]]
    write(os.path.join(game, "data", "patch.pak"), patch, zipfile.ZIP_DEFLATED)
    write_mods(game, data)

    for name, _, body in data[:ARTIFACTS]:
        path = os.path.join(extracted, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(body)
    with open(os.path.join(extracted, "batch.txt"), "w") as batch:
        for index in range(100):
            batch.write("artifact Artifact%03d.xdb price=%d\n" % (index, 5000 + index))


if __name__ == "__main__":
    main()
