#!/usr/bin/env python3
"""Writes a synthetic installed game for the benchmark: about 60,000 members in
data/*.pak archives of realistic sizes, dated in the game's era, and the same
artifact files extracted into a program folder for the comparison.

  data/data.pak      40,000 rule and object files (1 to 8 KiB of XML, deflated),
                     among them 150 artifacts in GameMechanics/Artifact
  data/texts.pak     15,000 short texts (deflated)
  data/textures.pak   5,000 textures of 16 to 64 KiB (stored: they do not pack)
  data/patch.pak        500 newer copies of data.pak's files

usage: make-game-bench.py GAME_FOLDER EXTRACTED_FOLDER
"""
import os
import random
import sys
import zipfile

ERA = (2006, 10, 13, 12, 0, 0)
PATCH = (2007, 3, 20, 9, 30, 0)
ARTIFACTS = 150


def artifact(index):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>', "<ArtifactShared>",
        '\t<NameFileRef href="/Text/Game/Artifacts/A%d/Name.txt"/>' % index,
        '\t<DescriptionFileRef href="/Text/Game/Artifacts/A%d/Description.txt"/>' % index,
        '\t<Icon href="/Textures/Icons/Artifacts/A%d.xdb#xpointer(/Texture)"/>' % index,
        "\t<Type>ARTF_CLASS_MINOR</Type>", "\t<Slot>FINGER</Slot>",
        '\t<Model href="/Models/Artifacts/A%d.xdb#xpointer(/Model)"/>' % index, "\t<ArtifactSet/>",
        "\t<CostOfGold>%d</CostOfGold>" % (1000 + index), "\t<AIValue>%d</AIValue>" % (800 + index),
        "\t<CanBeGeneratedToSell>true</CanBeGeneratedToSell>", "</ArtifactShared>", "",
    ]
    return "\r\n".join(lines).encode()


def xml(rng, index):
    size = rng.randint(1024, 8192)
    words = ["Attack", "Defence", "Speed", "Model", "Texture", "Effect", "Sound", "Anim", "Item"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<Object%d>" % index]
    while sum(len(line) + 2 for line in out) < size:
        word = rng.choice(words)
        out.append("\t<%s>%d</%s>" % (word, rng.randint(0, 99999), word))
    out.append("</Object%d>" % index)
    return "\r\n".join(out).encode()


def write(path, members, method):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as archive:
        for name, date, data in members:
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = method
            archive.writestr(info, data)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, extracted = sys.argv[1], sys.argv[2]
    rng = random.Random(17)
    os.makedirs(os.path.join(game, "bin"), exist_ok=True)
    with open(os.path.join(game, "bin", "H5_Game.exe"), "wb") as exe:
        exe.write(b"MZ placeholder")

    data = []
    for index in range(ARTIFACTS):
        data.append(("GameMechanics/Artifact/Artifact%03d.xdb" % index, ERA, artifact(index)))
    folders = ["GameMechanics/Creature/Creatures/F%02d" % k for k in range(40)] + \
              ["MapObjects/Objects/F%03d" % k for k in range(200)] + \
              ["Effects/F%03d" % k for k in range(160)]
    while len(data) < 40000:
        index = len(data)
        data.append(("%s/Object%05d.xdb" % (folders[index % len(folders)], index), ERA, xml(rng, index)))
    write(os.path.join(game, "data", "data.pak"), data, zipfile.ZIP_DEFLATED)

    texts = [("Text/Game/T%03d/Text%05d.txt" % (k % 300, k), ERA,
              ("Text %d: " % k + "lorem ipsum " * rng.randint(2, 40)).encode("utf-16")) for k in range(15000)]
    write(os.path.join(game, "data", "texts.pak"), texts, zipfile.ZIP_DEFLATED)

    textures = [("Textures/T%02d/Texture%04d.dds" % (k % 50, k), ERA, rng.randbytes(rng.randint(16, 64) * 1024))
                for k in range(5000)]
    write(os.path.join(game, "data", "textures.pak"), textures, zipfile.ZIP_STORED)

    patch = [(name, PATCH, body + b"\r\n") for name, _, body in data[ARTIFACTS:ARTIFACTS + 500]]
    write(os.path.join(game, "data", "patch.pak"), patch, zipfile.ZIP_DEFLATED)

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
