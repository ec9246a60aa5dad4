#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/editors/EditedFile.h"
#include "core/editors/EditSession.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "support/GameTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct SampleState {
    SampleState()
    {
        program.copySample();
        state.programFolder = program.path();
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }
    QString nameOf(const QString& kind, const QString& entry) const
    {
        return objecttexts::namesOf(state, editorKind(kind), {entry}).first().name;
    }
    QString whyNot(const QString& kind, const QString& entry) const
    {
        return objecttexts::namesOf(state, editorKind(kind), {entry}).first().why;
    }
    TempFolder program;
    TempFolder work;
    Workspace state;
};

} // namespace

// Names through every kind of reference: absolute, relative to a table's folder, inside a
// hero's <Editable>, and a creature's two steps through its visual file.
TEST(ObjectTexts, EveryKindFindsItsNameWhereItsFilesReferToIt)
{
    const SampleState sample;
    struct Case {
        const char* kind;
        const char* entry;
        const char* name;
    };
    const Case cases[] = {
        {"artifact", "AmuletOfTheFox.xdb", "Amulet of the Fox"},
        {"artifact", "SwordOfRuin.xdb", "Sword of Ruin"}, // kept in UTF-8
        {"artifact-record", "RING_OF_MAGI", "Ring of Magi"},
        {"creature", "Haven/Peasant.xdb", "Peasant"},
        {"creature", "Haven/Renegates/Champion.xdb", "Champion"},
        {"spell", "DestructiveMagic/Fireball.xdb", "Fireball"},
        {"hero-class", "HERO_CLASS_BARBARIAN", "Barbarian"},
        {"hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "Duncan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sample.nameOf(c.kind, c.entry), QString::fromUtf8(c.name)) << c.kind << " " << c.entry;

    // The description, markup kept as text.
    const EditorKind& spell = editorKind("spell");
    const auto fireball = spell.open(sample.state, "DestructiveMagic/Fireball.xdb");
    const objecttexts::Found description
        = objecttexts::find(objecttexts::Sources(sample.state), spell, *fireball, objecttexts::Part::Description);
    ASSERT_TRUE(description.text);
    EXPECT_EQ(description.text->text(), "<color=yellow>Fireball</color>: a made-up description.<br>Worth <value=cost> gold.");
}

// Whatever a reference leads to, the list goes on: the entry has no name and says why.
TEST(ObjectTexts, AReferenceThatLeadsNowhereLeavesTheNameEmptyAndSaysWhy)
{
    SampleState sample;
    // No text where the reference leads; no visual file; an empty href; no reference at all.
    sample.program.write("GameMechanics/Artifact/Blank.xdb",
                         QByteArray(sample.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb"))
                             .replace("/Text/Game/Artifacts/AmuletOfTheFox/Name.txt", ""));
    QFile::remove(sample.program.file("GameMechanics/CreatureVisual/Creatures/Haven/Peasant.xdb"));
    sample.program.write("Text/Game/Artifacts/CloakOfEmbers/Name.txt", "\xFF\xFE\x41"); // no text
    // A name that would be a game file, never read or written as a text.
    sample.program.write("GameMechanics/Artifact/Odd.xdb",
                         QByteArray(sample.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb"))
                             .replace("/Text/Game/Artifacts/AmuletOfTheFox/Name.txt", "Odd.xdb"));

    const QList<objecttexts::EntryName> names = objecttexts::namesOf(
        sample.state, editorKind("artifact"),
        {"WandOfSparks.xdb", "Blank.xdb", "CloakOfEmbers.xdb", "NoSuchFile.xdb", "AmuletOfTheFox.xdb"});
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(names[0].name, "");
    EXPECT_TRUE(names[0].why.contains("Text/Game/Artifacts/WandOfSparks/Name.txt")) << names[0].why.toStdString();
    EXPECT_EQ(names[1].name, "");
    EXPECT_FALSE(names[1].why.isEmpty());
    EXPECT_EQ(names[2].name, "");
    EXPECT_TRUE(names[2].why.contains("CloakOfEmbers")) << names[2].why.toStdString();
    EXPECT_EQ(names[3].name, "");
    EXPECT_FALSE(names[3].why.isEmpty());
    EXPECT_EQ(names[4].name, "Amulet of the Fox");
    const EditorKind& artifact = editorKind("artifact");
    const auto odd = artifact.open(sample.state, "Odd.xdb");
    const objecttexts::Found oddName
        = objecttexts::find(objecttexts::Sources(sample.state), artifact, *odd, objecttexts::Part::Name);
    EXPECT_FALSE(oddName.text);
    EXPECT_TRUE(oddName.why.contains("Odd.xdb\"") && oddName.why.contains("(.txt)")) << oddName.why.toStdString();
    EditSession session(sample.state.workFolder);
    EXPECT_THROW(objecttexts::stage(session, oddName, "x", true), KeldorianError);

    EXPECT_EQ(sample.nameOf("creature", "Haven/Peasant.xdb"), "");
    EXPECT_TRUE(sample.whyNot("creature", "Haven/Peasant.xdb").contains("CreatureVisual/Creatures/Haven/Peasant.xdb"));
    // A class of the game's own layout names no text.
    EXPECT_EQ(sample.nameOf("hero-class", "HERO_CLASS_KNIGHT"), "");
    EXPECT_FALSE(sample.whyNot("hero-class", "HERO_CLASS_KNIGHT").isEmpty());
}

// In editor mode the work folder's text wins over the game's; a text it lacks is the game's.
TEST(ObjectTexts, TheWorkFoldersTextWinsInEditorMode)
{
    SampleState sample;
    for (const QString path : {"GameMechanics/Artifact/AmuletOfTheFox.xdb", "GameMechanics/Artifact/BootsOfTheRoad.xdb",
                               "GameMechanics/Creature/Creatures/Haven/Peasant.xdb"})
        sample.work.write(path, sample.program.read(path));
    sample.work.write("Text/Game/Artifacts/AmuletOfTheFox/Name.txt", gameText("Lisi amulet"));
    sample.work.write("Text/Game/Creatures/Haven/Peasant.txt", gameText("Chłop"));
    EXPECT_EQ(sample.nameOf("artifact", "AmuletOfTheFox.xdb"), "Amulet of the Fox") << "creator mode reads the game";
    sample.state.workMode = WorkMode::Editor;
    EXPECT_EQ(sample.nameOf("artifact", "AmuletOfTheFox.xdb"), "Lisi amulet");
    EXPECT_EQ(sample.nameOf("artifact", "BootsOfTheRoad.xdb"), "Boots of the Road");
    // The visual file is the game's, its text the work folder's.
    EXPECT_EQ(sample.nameOf("creature", "Haven/Peasant.xdb"), "Chłop");
}

// A staged text goes under its own game path, in the encoding it was read in; a copy an
// earlier run edited is not replaced silently.
TEST(ObjectTexts, AStagedTextKeepsItsEncodingAndAnEarlierCopy)
{
    SampleState sample;
    const EditorKind& artifact = editorKind("artifact");
    const objecttexts::Sources sources(sample.state);
    const auto sword = artifact.open(sample.state, "SwordOfRuin.xdb");
    const auto amulet = artifact.open(sample.state, "AmuletOfTheFox.xdb");
    const auto wand = artifact.open(sample.state, "WandOfSparks.xdb");
    {
        EditSession session(sample.state.workFolder);
        objecttexts::stage(session, objecttexts::find(sources, artifact, *sword, objecttexts::Part::Name), "Miecz Ruiny", false);
        objecttexts::stage(session, objecttexts::find(sources, artifact, *amulet, objecttexts::Part::Name), "Lisi <br>amulet", false);
        // No source holds it: a new text, as the game reads them.
        objecttexts::stage(session, objecttexts::find(sources, artifact, *wand, objecttexts::Part::Name), "Różdżka", false);
        session.commit();
    }
    EXPECT_EQ(sample.work.read("Text/Game/Artifacts/SwordOfRuin/Name.txt"), QString("Miecz Ruiny").toUtf8());
    EXPECT_EQ(sample.work.read("Text/Game/Artifacts/AmuletOfTheFox/Name.txt"), gameText("Lisi <br>amulet"));
    EXPECT_EQ(sample.work.read("Text/Game/Artifacts/WandOfSparks/Name.txt"), gameText("Różdżka"));

    EditSession again(sample.state.workFolder);
    const objecttexts::Found found = objecttexts::find(sources, artifact, *amulet, objecttexts::Part::Name);
    EXPECT_THROW(objecttexts::stage(again, found, "Inny", false), EditedCopyAtStake);
    objecttexts::stage(again, found, "Inny", true);
    again.commit();
    EXPECT_EQ(sample.work.read("Text/Game/Artifacts/AmuletOfTheFox/Name.txt"), gameText("Inny"));
}

// The objects that share a text: of any kind with texts, the asking object left out, at most as
// many as asked for, and in editor mode the work folder's objects with the game's.
TEST(ObjectTexts, SharingNamesTheOtherObjectsThatReferToTheText)
{
    SampleState sample;
    const QString name = "Text/Game/Artifacts/AmuletOfTheFox/Name.txt";
    const QByteArray amulet = sample.program.read("GameMechanics/Artifact/AmuletOfTheFox.xdb");
    const EditorKind& artifact = editorKind("artifact");

    EXPECT_EQ(objecttexts::sharing(sample.state, name, artifact, "AmuletOfTheFox.xdb", 4).objects, QStringList());

    sample.program.write("GameMechanics/Artifact/FoxTwin.xdb", amulet);
    // Its description, and a path written in another case, are the same text to the game.
    sample.program.write("GameMechanics/Artifact/FoxMirror.xdb",
                         QByteArray(amulet)
                             .replace("/Text/Game/Artifacts/AmuletOfTheFox/Name.txt", "")
                             .replace("AmuletOfTheFox/Description.txt", "amuletofthefox/NAME.txt"));
    // The creature's name, two steps away.
    sample.program.write("GameMechanics/CreatureVisual/Creatures/Haven/Peasant.xdb",
                         QByteArray(sample.program.read("GameMechanics/CreatureVisual/Creatures/Haven/Peasant.xdb"))
                             .replace("/Text/Game/Creatures/Haven/Peasant.txt", "/" + name.toUtf8()));
    const objecttexts::Sharers all = objecttexts::sharing(sample.state, name, artifact, "AmuletOfTheFox.xdb", 4);
    EXPECT_EQ(all.objects, (QStringList{"artifact FoxMirror.xdb", "artifact FoxTwin.xdb", "creature Haven/Peasant.xdb"}));
    EXPECT_FALSE(all.more);
    // Asked from the creature, the amulet is among them.
    EXPECT_TRUE(objecttexts::sharing(sample.state, name, editorKind("creature"), "Haven/Peasant.xdb", 4)
                    .objects.contains("artifact AmuletOfTheFox.xdb"));

    const objecttexts::Sharers one = objecttexts::sharing(sample.state, name, artifact, "AmuletOfTheFox.xdb", 1);
    EXPECT_EQ(one.objects, QStringList{"artifact FoxMirror.xdb"});
    EXPECT_TRUE(one.more);

    // Editor mode: an edited copy that no longer names the text does not share it; the game's
    // objects still do.
    sample.work.write("GameMechanics/Artifact/FoxTwin.xdb",
                      QByteArray(amulet).replace("/Text/Game/Artifacts/AmuletOfTheFox/Name.txt", "/Text/Own.txt"));
    sample.state.workMode = WorkMode::Editor;
    EXPECT_EQ(objecttexts::sharing(sample.state, name, artifact, "AmuletOfTheFox.xdb", 4).objects,
              (QStringList{"artifact FoxMirror.xdb", "creature Haven/Peasant.xdb"}));
}
