#!/usr/bin/env python3
"""Writes the synthetic texts of sample/: the names and descriptions its objects refer to.

Run after the other make-*.py scripts: it reads the references of sample/'s files
(NameFileRef, DescriptionFileRef, LongDescriptionFileRef, BiographyFileRef; a creature's
Visual, whose file it writes with CreatureNameFileRef and DescriptionFileRef) and writes
each text under Text/..., UTF-16 little-endian with the mark FF FE as the game reads them;
one name stays in UTF-8, as mods keep some in their repositories. A few references lead
nowhere on purpose: the sample then shows a file name alone. Every text here is made up.
Run from anywhere: scripts/make-texts.py
"""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sample")
DECL = '<?xml version="1.0" encoding="UTF-8"?>'
TEXT_TAGS = ("NameFileRef", "DescriptionFileRef", "LongDescriptionFileRef", "BiographyFileRef")
REFERENCE = re.compile(r'^\s*<(%s) href="([^"#]*)' % "|".join(TEXT_TAGS))
VISUAL = re.compile(r'^\s*<Visual href="(/GameMechanics/CreatureVisual/[^"#]*)')
# Kept in UTF-8; and texts no source holds, so the sample lists a file name alone.
UTF8 = {"Text/Game/Artifacts/SwordOfRuin/Name.txt"}
MISSING = {"Text/Game/Artifacts/WandOfSparks/Name.txt", "Text/Game/Creatures/Haven/Bowman.txt"}
SMALL_WORDS = {"Of", "The", "And"}


def words(name):
    """'CloakOfEmbers' -> 'Cloak of Embers'; 'Black_Knight' -> 'Black Knight'."""
    if name.isupper():
        name = name.title()
    parts = re.findall(r"[A-Z]+[a-z]*|[a-z]+|\d+", name.replace("_", " "))
    return " ".join(p.lower() if i and p in SMALL_WORDS else p for i, p in enumerate(parts))


def resolve(referrer, href):
    if href.startswith("/"):
        return href.lstrip("/")
    return os.path.normpath(os.path.join(os.path.dirname(referrer), href)).replace(os.sep, "/")


def text_of(path, tag, owner):
    name = words(owner)
    if tag == "NameFileRef" or path.endswith("/Name.txt") or tag == "CreatureNameFileRef":
        return name
    if tag == "BiographyFileRef":
        return f"{name} grew up far from the towns.<br>Nobody knows the rest."
    return f"<color=yellow>{name}</color>: a made-up description.<br>Worth <value=cost> gold."


def write_text(path, text):
    if path in MISSING:
        return
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    data = text.encode("utf-8") if path in UTF8 else b"\xff\xfe" + text.encode("utf-16-le")
    with open(full, "wb") as out:
        out.write(data)


def owner_of(relative):
    base = os.path.basename(relative).split(".")[0]
    # Heroes in a folder of their own (Hero4/Hero4.xdb) and records are named by their file.
    return base


def main():
    texts = {}
    visuals = {}
    for folder, _, names in os.walk(ROOT):
        for file in sorted(names):
            if not file.endswith(".xdb"):
                continue
            relative = os.path.relpath(os.path.join(folder, file), ROOT).replace(os.sep, "/")
            if relative.startswith("GameMechanics/CreatureVisual/"):
                continue
            owner = owner_of(relative)
            with open(os.path.join(folder, file), encoding="utf-8-sig") as xdb:
                for line in xdb:
                    if relative.endswith("RefTables/Artifacts.xdb") or relative.endswith("RefTables/HeroClass.xdb"):
                        match = re.match(r"^\s*<ID>(.*)</ID>", line)
                        if match:
                            owner = match.group(1).replace("HERO_CLASS_", "").title().replace("_", "")
                    match = REFERENCE.match(line)
                    if match and match.group(2):
                        path = resolve(relative, match.group(2))
                        texts.setdefault(path, text_of(path, match.group(1), path.split("/")[-2]
                                                       if path.endswith(("/Name.txt", "/Description.txt", "/Bio.txt"))
                                                       else owner))
                    match = VISUAL.match(line)
                    if match:
                        visuals[match.group(1).lstrip("/")] = owner
    for visual, owner in sorted(visuals.items()):
        folder = visual.split("/")[-2]
        name_path = f"Text/Game/Creatures/{folder}/{owner}.txt"
        lines = [DECL, "<CreatureVisual>",
                 f'\t<CreatureNameFileRef href="/{name_path}"/>',
                 f'\t<DescriptionFileRef href="/Text/Game/Creatures/{folder}/{owner}_Description.txt"/>',
                 f'\t<Icon128 href="/Textures/Icons/Creatures/{folder}/{owner}.xdb#xpointer(/Texture)"/>',
                 "</CreatureVisual>"]
        full = os.path.join(ROOT, visual)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("utf-8"))
        texts[name_path] = words(owner)
        texts[f"Text/Game/Creatures/{folder}/{owner}_Description.txt"] = text_of("", "DescriptionFileRef", owner)
    for path, text in sorted(texts.items()):
        write_text(path, text)


main()
