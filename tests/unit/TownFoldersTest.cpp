#include "core/base/Error.h"
#include "core/database/GameDatabase.h"
#include "core/database/Workspace.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/HeroEditor.h"
#include "core/editors/Kinds.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString creatureFolder = QStringLiteral("GameMechanics/Creature/Creatures/");
const QString sampleMage = QStringLiteral("GameMechanics/Creature/Creatures/Academy/3rd/CombatMage.xdb");
const QString sampleHero4 = QStringLiteral("MapObjects/Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb");

// A program folder of a few creature and hero files in the folders of their towns and under them.
class TownFolders : public testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray creature = sampleFile(sampleMage);
        for (const char* relative : {"Academy/Mage.xdb", "Academy/3rd/CombatMage.xdb", "Academy/3rd/b/Deep.xdb",
                                     "Academy/alt/Arcanist.xdb", "Academy/3rd/notes.txt", "Haven/Peasant.xdb",
                                     "Haven/Renegates/Champion.xdb", "Haven/Renegates/3rd/Zealot.xdb",
                                     "Haven/3rd/Priest.xdb"})
            program.write(creatureFolder + relative, creature);
        program.write(sampleHero4, sampleFile(sampleHero4));
        program.write("MapObjects/Dungeon/Ranleth.xdb", sampleFile("MapObjects/Dungeon/Ranleth.xdb"));
        state.programFolder = program.path();
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }

    QStringList creaturesOf(const char* town) const
    {
        return editorKind("creature").list(state, {{"town", town}});
    }

    TempFolder program;
    TempFolder work;
    Workspace state;
};

} // namespace

// A town's own files first, then those of the folders under it by path; the folders of other
// rows inside it are theirs.
TEST_F(TownFolders, ATownListsItsFilesAndThoseOfEveryFolderUnderIt)
{
    // A temporary of an interrupted save, and a link back up, are no files to list.
    program.write(creatureFolder + "Academy/3rd/.CombatMage.xdb.AbCd1234.keldorian-tmp", "half");
    ASSERT_TRUE(QFile::link(program.file(creatureFolder + "Academy"), program.file(creatureFolder + "Academy/3rd/up")));

    EXPECT_EQ(creaturesOf("Academy"),
              (QStringList{"Mage.xdb", "3rd/CombatMage.xdb", "3rd/b/Deep.xdb", "alt/Arcanist.xdb"}));
    EXPECT_EQ(creaturesOf("Haven"), (QStringList{"Peasant.xdb", "3rd/Priest.xdb"}));
    EXPECT_EQ(creaturesOf("Haven/Renegates"), (QStringList{"Champion.xdb", "3rd/Zealot.xdb"}));
    EXPECT_EQ(editorKind("hero").list(state, {{"town", "Stronghold"}}),
              QStringList{"Hero4/Hero4.(AdvMapHeroShared).xdb"});
    EXPECT_EQ(editorKind("hero").list(state, {{"town", "Dungeon"}}), QStringList{"Ranleth.xdb"});

    // The Stronghold's folder is the second expansion's: a game without it lists nothing there.
    EXPECT_EQ(creaturesOf("Orcs"), QStringList());
    EXPECT_THROW(creaturesOf("Preserve"), KeldorianError);
    // In editor mode a town the work folder lacks lists nothing.
    state.workMode = WorkMode::Editor;
    EXPECT_EQ(creaturesOf("Academy"), QStringList());
}

// An installed game's archives list the same, with the names below the town as the winning
// archive spells them.
TEST_F(TownFolders, AGameListsTheFoldersUnderATownFromItsArchives)
{
    TempFolder game;
    writeSampleGame(game.path());
    writeZip(game.file("data/patch.pak"),
             {datedMember("gamemechanics/creature/creatures/ACADEMY/Alt/Arcanist.xdb", "a", 2007),
              datedMember("GameMechanics/Creature/Creatures/Academy3rd/Stray.xdb", "b", 2007),
              datedMember("GameMechanics/Creature/Creatures/Academy/3rd/readme.txt", "c", 2007)});
    state.database = std::make_shared<GameDatabase>(game.path(), GameView::Base);
    EXPECT_EQ(creaturesOf("Academy"),
              (QStringList{"Gremlin.xdb", "Mage.xdb", "3rd/CombatMage.xdb", "Alt/Arcanist.xdb"}));
    EXPECT_EQ(creaturesOf("Orcs"), (QStringList{"Centaur.xdb", "Cyclop.xdb", "Goblin.xdb"}));
    EXPECT_EQ(editorKind("hero").list(state, {{"town", "Stronghold"}}),
              (QStringList{"Gorshak.(AdvMapHeroShared).xdb", "Hero4/Hero4.(AdvMapHeroShared).xdb"}));
}

// An entry is its town's longest folder, then a path of plain folder and file names.
TEST(TownEntries, AnEntryNamesItsTownAndItsPathThere)
{
    const EditorKind& creature = editorKind("creature");
    const struct {
        const char* entry;
        int row;
        const char* path;
    } named[] = {
        {"Haven/Renegates/Champion.xdb", 8, "Champion.xdb"},
        {"Haven/Peasant.xdb", 0, "Peasant.xdb"},
        {"Haven/3rd/Priest.xdb", 0, "3rd/Priest.xdb"},
        {"Haven/Renegates/3rd/Zealot.xdb", 8, "3rd/Zealot.xdb"},
        {"Academy/3rd/b/Deep.xdb", 5, "3rd/b/Deep.xdb"},
        {"Orcs/Goblin.xdb", 9, "Goblin.xdb"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.entry);
        const entries::InTown at = entries::inTown(n.entry, creature, towns::Kind::Creatures);
        EXPECT_EQ(at.row, n.row);
        EXPECT_EQ(at.path, n.path);
    }
    for (const char* wrong : {"Academy/../Haven/Peasant.xdb", "Academy/./Mage.xdb", "Academy//Mage.xdb",
                              "Academy/3rd\\Mage.xdb", "Academy/", "Academy", "Mage.xdb", "Castle/Mage.xdb",
                              "academy/Mage.xdb"}) {
        EXPECT_THROW(entries::inTown(wrong, creature, towns::Kind::Creatures), UsageError) << wrong;
    }
    EXPECT_EQ(entries::inTown("Stronghold/Hero4/Hero4.xdb", editorKind("hero"), towns::Kind::Heroes).row, 7);
}

// A file listed under a town is saved under the same path in the work folder; one loaded
// alone from a folder of no town's name still writes nothing.
TEST_F(TownFolders, AFileUnderATownIsSavedWhereItLies)
{
    const struct {
        const char* kind;
        const char* entry;
        QString saved;
    } cases[] = {
        {"creature", "Academy/3rd/CombatMage.xdb", creatureFolder + "Academy/3rd/CombatMage.xdb"},
        {"creature", "Haven/Renegates/3rd/Zealot.xdb", creatureFolder + "Haven/Renegates/3rd/Zealot.xdb"},
        {"creature", "Haven/3rd/Priest.xdb", creatureFolder + "Haven/3rd/Priest.xdb"},
        {"hero", "Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb", sampleHero4},
        {"hero", "Dungeon/Ranleth.xdb", "MapObjects/Dungeon/Ranleth.xdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::unique_ptr<EditedFile> file = editorKind(c.kind).open(state, c.entry);
        EXPECT_EQ(file->save({}, state.workFolder), work.file(c.saved));
        EXPECT_TRUE(work.exists(c.saved));
    }

    CreatureEditor alone;
    alone.load(program.file(creatureFolder + "Academy/3rd/CombatMage.xdb"), 5);
    EXPECT_THROW(alone.save({}, state.workFolder), NothingWritten);
    HeroEditor ranleth;
    ranleth.load(program.file("MapObjects/Dungeon/Ranleth.xdb"), 4);
    EXPECT_EQ(ranleth.name(), "Ranleth");
}
