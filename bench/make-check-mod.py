#!/usr/bin/env python3
"""Writes a large mod for timing `check` against the game of make-game-bench.py:
5,000 files, dated 2020, outside the game folder so that the game stays as it was.

  4,000 of data.pak's rule files, three in four changed (an href added that the
        game holds, one in a hundred broken), one in four with the game's bytes
    500 of texts.pak's texts, one in ten in a Windows code page
    500 files of the mod's own, each referring to the one before it

usage: make-check-mod.py GAME_FOLDER MOD_ARCHIVE
"""
import os
import random
import sys
import zipfile

DATE = (2020, 5, 1, 12, 0, 0)


def main():
    game, target = sys.argv[1], sys.argv[2]
    rng = random.Random(14)
    with zipfile.ZipFile(os.path.join(game, "data", "data.pak")) as data:
        rules = [i for i in data.infolist() if i.filename.endswith(".xdb")]
        chosen = rng.sample(rules, 4000)
        members = []
        for n, info in enumerate(chosen):
            body = data.read(info)
            if n % 4:
                target_ref = chosen[(n + 1) % len(chosen)].filename
                if n % 100 == 1:
                    target_ref = "GameMechanics/Gone/Missing%d.xdb" % n
                body = body.replace(b"</", b'\t<Extra href="/%s#xpointer(/X)"/>\n</' % target_ref.encode(), 1)
            members.append((info.filename, body))
    with zipfile.ZipFile(os.path.join(game, "data", "texts.pak")) as texts:
        for n, info in enumerate(rng.sample(texts.infolist(), 500)):
            body = texts.read(info)
            if n % 10 == 0:
                body = "Caf\u00e9 %d" % n
                body = body.encode("cp1250")
            members.append((info.filename, body))
    for n in range(500):
        refs = '\t<Previous href="Own%d.xdb#xpointer(/Own)"/>\n' % (n - 1) if n else ""
        members.append(("Mods/Check/Own%d.xdb" % n,
                        ('<?xml version="1.0" encoding="UTF-8"?>\n<Own>\n%s\t<Value>%d</Value>\n</Own>\n' % (refs, n)).encode()))
    with zipfile.ZipFile(target, "w") as archive:
        for name, body in members:
            info = zipfile.ZipInfo(name, date_time=DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, body)


if __name__ == "__main__":
    main()
