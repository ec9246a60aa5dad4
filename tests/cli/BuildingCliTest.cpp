/*
 * Checks list, show, set and batch for buildings, which are addressed by town, building folder and
 * file name. Paths on the command line are relative to the shared stats folder, and an edited copy
 * lands under that same folder in the work folder. Exit code 2 is expected for arguments that are
 * wrong in themselves, and 1 for a valid request that the files cannot meet.
 */
#include "cli/SampleCli.h"
#include "support/FileChecks.h"

namespace {

const QString buildings = QStringLiteral("GameMechanics/TownBuildingSharedStats/");

// Adds nothing to the base fixture: TEST_F takes the suite's name from the class, so this gives
// the building tests a name of their own.
class BuildingCli : public SampleCli {};

} // namespace

TEST_F(BuildingCli, ListsAPairsFolderWithTheTwoExceptionsAndNothingForAMissingOne)
{
    // Inferno's TownHall and Preserve's MagicGuild are written without the underscore that the
    // same buildings have for Haven and Academy. The last pair is valid but has no folder, which
    // gives an empty list and exit code 0, not an error.
    const struct {
        const char* town;
        const char* building;
        const char* entries;
    } cases[] = {
        {"Haven", "Town_Hall", "TownHall.xdb\n"},
        {"Inferno", "TownHall", "TownHall.xdb\n"},
        {"Preserve", "MagicGuild", "MagicGuild.xdb\n"},
        {"Academy", "Magic_Guild", "MagicGuild.xdb\n"},
        {"Academy", "Shipyard", ""},
    };
    for (const auto& c : cases) {
        const CliResult run = cli({"list", "building", "--town", c.town, "--building", c.building});
        EXPECT_EQ(run.exitCode, 0) << c.town << '/' << c.building << ": " << run.err.toStdString();
        EXPECT_EQ(run.out, c.entries);
    }
}

TEST_F(BuildingCli, ShowsEachKeyAsStored)
{
    CliResult run = cli({"show", "building", "Haven/Dwelling_1/PeasantHut.xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The description's markup is printed as it is stored, with no tag or value placeholder
    // resolved.
    EXPECT_EQ(run.out, "wood=5\nore=0\nmercury=0\ncrystals=0\nsulphur=0\ngems=0\ngold=300\nrequired-level=0\n"
                       "creature=CREATURE_PEASANT\n"
                       "name=Dwelling 1\ndescription=<color=yellow>Dwelling 1</color>: a made-up description.<br>Worth <value=cost> gold.\n");
    run = cli({"show", "building", "Dwarves/Special_2/Hearth.xdb"});
    // Matching across the line end also proves that creature is directly followed by name.
    EXPECT_TRUE(run.out.contains("creature=CREATURE_SNOW_APE\nname=Special 2\n")) << run.out.toStdString();
}

TEST_F(BuildingCli, SetAndBatchWriteWhereTheBuildingWasListed)
{
    const QString altar = buildings + "Haven/Dwelling_7/Altar.xdb";
    const QString hall = buildings + "Haven/Town_Hall/TownHall.xdb";
    CliResult run = cli({"set", "building", "Haven/Dwelling_7/Altar.xdb", "creature=CREATURE_ARCHANGEL", "ore=1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(altar));
    // Two pairs were set, so exactly two lines may differ from the sample.
    EXPECT_EQ(changedLines(sampleFile(altar), work.read(altar)), (QList<int>{8, 26}));

    run = batch("building Haven/Town_Hall/TownHall.xdb gold=3000 required-level=4 creature=CREATURE_UNKNOWN\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only the file of this run is printed. The altar saved by the run before is still in the work
    // folder but is not listed again.
    EXPECT_EQ(run.out, written(hall));
    // Three pairs but two changed lines: one of them leaves the stored text as it is.
    // CREATURE_UNKNOWN is accepted for a town hall, where the test below sees a real creature
    // refused.
    EXPECT_EQ(changedLines(sampleFile(hall), work.read(hall)).size(), 2);
}

TEST_F(BuildingCli, ABuildingThatRecruitsNothingRefusesACreature)
{
    // The gold is acceptable by itself. It is there to show that a refused creature keeps the
    // other pair from being written too.
    const CliResult run = cli({"set", "building", "Inferno/TownHall/TownHall.xdb", "creature=CREATURE_IMP", "gold=1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("CREATURE_UNKNOWN")) << run.err.toStdString();
    EXPECT_TRUE(workIsEmpty());
}

TEST_F(BuildingCli, UsageErrorsWriteNothing)
{
    const QStringList cases[] = {
        {"list", "building", "--town", "Haven"},
        {"list", "building", "--town", "Haven", "--building", "TownHall"},
        {"list", "building", "--town", "Preserve", "--building", "Magic_Guild"},
        {"list", "building", "--town", "Necropolis", "--building", "Fort"},
        {"show", "building", "Haven/PeasantHut.xdb"},
        {"set", "building", "Haven/Dwelling_1/PeasantHut.xdb", "creature=CREATURE_GOBLIN"},
        {"set", "building", "Haven/Dwelling_1/PeasantHut.xdb", "level=1"},
    };
    for (const QStringList& arguments : cases) {
        const CliResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // The pair is a valid one, which the first test lists as empty, so the request is well formed
    // and only the file is absent: 1, not 2.
    EXPECT_EQ(cli({"show", "building", "Academy/Shipyard/Shipyard.xdb"}).exitCode, 1);
    EXPECT_TRUE(workIsEmpty());
}
