#include "cli/SampleCli.h"
#include "support/GameTexts.h"

#include <gtest/gtest.h>

namespace {

class NamesCli : public SampleCli {};

} // namespace

// list --names: the in-game name beside each entry, empty where the text is not there.
TEST_F(NamesCli, ListNamesEveryEntryItCan)
{
    CliResult run = cli({"list", "creature", "--town", "Haven", "--names"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Bowman.xdb\t\nPeasant.xdb\tPeasant\n");
    run = cli({"list", "artifact", "--names"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("AmuletOfTheFox.xdb\tAmulet of the Fox\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nSwordOfRuin.xdb\tSword of Ruin\nWandOfSparks.xdb\t\n")) << run.out.toStdString();
    run = cli({"list", "hero-class", "--names"});
    EXPECT_TRUE(run.out.contains("\nHERO_CLASS_BARBARIAN\tBarbarian\n")) << run.out.toStdString();
}

// set name= and description= write the texts alone (the object's file only when a field
// changes too), in their own encoding, and show reads them back in editor mode.
TEST_F(NamesCli, SetWritesTheTextsAndShowReadsThemBack)
{
    CliResult run = cli({"set", "artifact", "SwordOfRuin.xdb", "name=Miecz Ruiny", "description=Raz\\nDwa <br>trzy"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written("Text/Game/Artifacts/SwordOfRuin/Name.txt")
                           + written("Text/Game/Artifacts/SwordOfRuin/Description.txt"));
    EXPECT_EQ(work.read("Text/Game/Artifacts/SwordOfRuin/Name.txt"), "Miecz Ruiny"); // kept in UTF-8
    EXPECT_EQ(work.read("Text/Game/Artifacts/SwordOfRuin/Description.txt"), gameText("Raz\r\nDwa <br>trzy"));
    EXPECT_FALSE(work.exists("GameMechanics/Artifact/SwordOfRuin.xdb"));

    run = cli({"set", "creature", "Haven/Peasant.xdb", "name=Chłop", "gold=16"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written("GameMechanics/Creature/Creatures/Haven/Peasant.xdb")
                           + written("Text/Game/Creatures/Haven/Peasant.txt"));
    run = cli({"--editor-mode", "show", "creature", "Haven/Peasant.xdb"});
    EXPECT_TRUE(run.out.contains("\ngold=16\nname=Chłop\ndescription=<color=yellow>Peasant</color>")) << run.out.toStdString();

    // A text no source holds is made new, as the game reads them.
    run = batch("artifact WandOfSparks.xdb \"name=Różdżka iskier\" price=1401\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(work.read("Text/Game/Artifacts/WandOfSparks/Name.txt"), gameText("Różdżka iskier"));
    run = cli({"--editor-mode", "show", "artifact", "WandOfSparks.xdb", "--json"});
    EXPECT_TRUE(run.out.contains("\"name\":\"Różdżka iskier\"")) << run.out.toStdString();
    run = cli({"--editor-mode", "list", "artifact", "--names"});
    EXPECT_EQ(run.out, "WandOfSparks.xdb\tRóżdżka iskier\n");

    // Creator mode does not replace the copy an earlier run edited; --replace does.
    run = cli({"set", "artifact", "SwordOfRuin.xdb", "name=Inny"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(work.read("Text/Game/Artifacts/SwordOfRuin/Name.txt"), "Miecz Ruiny");
    EXPECT_EQ(cli({"set", "artifact", "SwordOfRuin.xdb", "name=Inny", "--replace"}).exitCode, 0);
    EXPECT_EQ(work.read("Text/Game/Artifacts/SwordOfRuin/Name.txt"), "Inny");
}

// A kind's text keys are its own; an object that names no text file has no name to set.
TEST_F(NamesCli, ATextThatCannotBeWrittenWritesNothing)
{
    EXPECT_EQ(cli({"set", "hero-class", "HERO_CLASS_BARBARIAN", "description=x"}).exitCode, 2);
    const CliResult run = cli({"set", "hero-class", "HERO_CLASS_KNIGHT", "name=Rycerz", "leadership=5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("names no text file")) << run.err.toStdString();
    EXPECT_TRUE(workIsEmpty());
}
