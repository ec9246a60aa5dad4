#!/usr/bin/env python3
"""Writes a synthetic installed game of a given number of members for bench/scale.sh,
and the same editable files extracted into a program folder:

  data/data.pak       two thirds of the members: rule and object files of a few hundred
                      bytes of XML (deflated), among them the sample program folder's
                      creatures and 150 artifacts
  data/texts.pak      a quarter: short texts (deflated)
  data/textures.pak   the rest: small stored textures
  data/patch.pak      500 newer copies of data.pak's files
  Maps/Mod01..50.h5m  fifty active mods of 300 files each (only the played view reads them),
                      most overriding data.pak's files, several mods the same ones
  Mod.h5m             one 300-file mod outside the game, for diff

A data.pak of more than 65,535 members is written with a Zip64 end record, as Python's
zipfile writes it. Small members keep the game small: what is measured is the count.
The files are our own; none comes from the game.

usage: make-scaled-game.py MEMBERS GAME_FOLDER EXTRACTED_FOLDER SAMPLE_PROGRAM_FOLDER
"""
import os
import random
import sys
import zipfile

from synthetic_game import ARTIFACTS, ERA, PATCH, artifact, write

MODS = 50


def xml(rng, index):
    words = ["Attack", "Defence", "Speed", "Model", "Texture", "Effect", "Sound", "Anim", "Item"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<Object%d>" % index]
    for _ in range(rng.randint(4, 20)):
        word = rng.choice(words)
        out.append("\t<%s>%d</%s>" % (word, rng.randint(0, 99999), word))
    out.append("</Object%d>" % index)
    return "\r\n".join(out).encode()


def sample_files(sample):
    """The sample program folder's creature files, as (relative path, bytes)."""
    out = []
    root = os.path.join(sample, "GameMechanics", "Creature")
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                out.append((os.path.relpath(path, sample).replace(os.sep, "/"), f.read()))
    return out


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    total, game, extracted, sample = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    rng = random.Random(17)
    os.makedirs(os.path.join(game, "bin"), exist_ok=True)
    with open(os.path.join(game, "bin", "H5_Game.exe"), "wb") as exe:
        exe.write(b"MZ placeholder")

    editable = [("GameMechanics/Artifact/Artifact%03d.xdb" % k, artifact(k)) for k in range(ARTIFACTS)]
    editable += sample_files(sample)
    data = [(name, ERA, body) for name, body in editable]
    folders = ["GameMechanics/Creature/Creatures/F%02d" % k for k in range(40)] + \
              ["MapObjects/Objects/F%03d" % k for k in range(200)] + \
              ["Effects/F%03d" % k for k in range(160)]
    while len(data) < total * 2 // 3:
        index = len(data)
        data.append(("%s/Object%06d.xdb" % (folders[index % len(folders)], index), ERA, xml(rng, index)))
    write(os.path.join(game, "data", "data.pak"), data, zipfile.ZIP_DEFLATED)

    texts = [("Text/Game/T%03d/Text%06d.txt" % (k % 300, k), ERA, ("Text %d: lorem ipsum" % k).encode("utf-16"))
             for k in range(total // 4)]
    write(os.path.join(game, "data", "texts.pak"), texts, zipfile.ZIP_DEFLATED)
    textures = [("Textures/T%02d/Texture%06d.dds" % (k % 50, k), ERA, rng.randbytes(256))
                for k in range(total - len(data) - len(texts))]
    write(os.path.join(game, "data", "textures.pak"), textures, zipfile.ZIP_STORED)

    first = len(editable)
    patch = [(name, PATCH, body + b"\r\n") for name, _, body in data[first:first + 500]]
    write(os.path.join(game, "data", "patch.pak"), patch, zipfile.ZIP_DEFLATED)

    # The mods draw from one pool of popular files, so that they contest each other too.
    pool = data[first:first + 3000]
    for number in range(MODS + 1):
        date = (2008 + number % 10, 5, 1 + number % 28, 12, 0, 0)
        members = []
        for name, _, body in rng.sample(pool, 250):
            same = rng.random() < 0.1
            members.append((name, date, body if same else body + b"\r\n<!-- mod %d -->" % number))
        for k in range(50):
            members.append(("GameMechanics/Mod%02d/Own%03d.xdb" % (number, k), date, xml(rng, k)))
        path = os.path.join(game, "Maps", "Mod%02d.h5m" % number) if number else os.path.join(game, "..", "Mod.h5m")
        write(path, members, zipfile.ZIP_DEFLATED)

    for name, body in editable:
        path = os.path.join(extracted, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(body)
    with open(os.path.join(extracted, "batch.txt"), "w") as batch:
        for index in range(100):
            batch.write("artifact Artifact%03d.xdb price=%d\n" % (index, 5000 + index))


if __name__ == "__main__":
    main()
