#!/usr/bin/env python3
"""Writes a large artifact file for the benchmark: the fields where an
artifact file has them (Type on line 5, CostOfGold 5000 on line 9, AIValue on
10, CanBeGeneratedToSell on 11), then a long list of effects, CR LF line ends.

usage: make-big-artifact.py TARGET [SIZE_IN_BYTES]   (default: 10 MiB)
"""
import sys

HEAD = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<ArtifactShared>',
    '\t<NameFileRef href="/Text/Game/Artifacts/Big/Name.txt"/>',
    '\t<DescriptionFileRef href="/Text/Game/Artifacts/Big/Description.txt"/>',
    '\t<Icon href="/Textures/Icons/Artifacts/Big.xdb#xpointer(/Texture)"/>',
    '\t<Type>ARTF_CLASS_MAJOR</Type>',
    '\t<Slot>MISC</Slot>',
    '\t<Model href="/Models/Artifacts/Big.xdb#xpointer(/Model)"/>',
    '\t<ArtifactSet/>',
    '\t<CostOfGold>5000</CostOfGold>',
    '\t<AIValue>4000</AIValue>',
    '\t<CanBeGeneratedToSell>true</CanBeGeneratedToSell>',
    '\t<HeroStatsModif>',
    '\t\t<Attack>1</Attack>',
    '\t\t<Defence>1</Defence>',
    '\t\t<Knowledge>0</Knowledge>',
    '\t\t<SpellPower>0</SpellPower>',
    '\t\t<Morale>0</Morale>',
    '\t\t<Luck>0</Luck>',
    '\t</HeroStatsModif>',
    '\t<Effects>',
]
TAIL = ['\t</Effects>', '</ArtifactShared>']


def main():
    target = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 10 * 1024 * 1024
    lines = list(HEAD)
    written = sum(len(line) + 2 for line in HEAD + TAIL)
    n = 0
    while written < size:
        item = [
            '\t\t<Item>',
            '\t\t\t<Effect href="/GameMechanics/Effects/Effect%06d.xdb#xpointer(/Effect)"/>' % n,
            '\t\t\t<Power>%d</Power>' % (n % 97),
            '\t\t</Item>',
        ]
        lines += item
        written += sum(len(line) + 2 for line in item)
        n += 1
    lines += TAIL
    with open(target, 'wb') as out:
        out.write(('\r\n'.join(lines) + '\r\n').encode('utf-8'))


if __name__ == '__main__':
    main()
