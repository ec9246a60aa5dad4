"""What the synthetic games of the benchmarks share: the dates, the artifact files and the
archive writer. The files are our own; none comes from the game."""
import os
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


def write(path, members, method):
    """Writes (name, date, data) members into a zip archive at path, Zip64 records where needed."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", allowZip64=True) as archive:
        for name, date, data in members:
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = method
            archive.writestr(info, data)
