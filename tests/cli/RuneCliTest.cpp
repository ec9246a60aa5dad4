/*
 * Runs list, show, set and batch on runes through the SampleCli fixture, which reads the sample
 * folder and saves into a temporary work folder. A save is checked by the numbers of the lines
 * that differ from the sample file, so a change to any other line fails the test. Refused commands
 * must leave the work folder empty.
 */
#include "cli/SampleCli.h"
#include "support/FileChecks.h"

namespace {

const QString runic = QStringLiteral("GameMechanics/Spell/Combat_Spells/RunicMagic/");

class RuneCli : public SampleCli {};

} // namespace

TEST_F(RuneCli, ListsAndShowsRunesOfEveryLayout)
{
    CliResult run = cli({"list", "rune"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "RuneOfBerserking.(Spell).xdb\nRuneOfCharge.(Spell).xdb\nRuneOfDragonform.(Spell).xdb\n"
                       "RuneOfEtherealness.(Spell).xdb\nRuneOfMagicControl.(Spell).xdb\n");
    // Level line 12, 11 and the expansion's 8.
    run = cli({"show", "rune", "RuneOfCharge.(Spell).xdb"});
    EXPECT_EQ(run.out, "level=1\nrequired-hero-level=1\nmana=0\nwood=1\nore=0\nmercury=0\ncrystals=0\nsulphur=0\n"
                       "gems=0\ngold=0\nelement=ELEMENT_AIR\n"
                       "name=Rune of Charge\ndescription=<color=yellow>Rune of Charge</color>: a made-up description.<br>Worth <value=cost> gold.\n");
    EXPECT_TRUE(cli({"show", "rune", "RuneOfBerserking.(Spell).xdb"}).out.endsWith("ore=1\nmercury=0\ncrystals=0\n"
                                                                                   "sulphur=0\ngems=0\ngold=0\n"
                                                                                   "element=ELEMENT_FIRE\n"
                                                                                   "name=Rune of Berserking\ndescription=<color=yellow>Rune of Berserking</color>: a made-up description.<br>Worth <value=cost> gold.\n"));
    EXPECT_TRUE(cli({"show", "rune", "RuneOfDragonform.(Spell).xdb"}).out.startsWith("level=5\nrequired-hero-level=16\n"));
}

TEST_F(RuneCli, SetAndBatchWriteUnderTheListedName)
{
    CliResult run = cli({"set", "rune", "RuneOfDragonform.(Spell).xdb", "gold=250", "element=ELEMENT_EARTH"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString dragonform = runic + "RuneOfDragonform.(Spell).xdb";
    EXPECT_EQ(run.out, written(dragonform));
    // Two keys are given, so exactly two lines may differ; the rest of the file must come through
    // unchanged.
    EXPECT_EQ(changedLines(sampleFile(dragonform), work.read(dragonform)), (QList<int>{56, 61}));

    run = batch("rune RuneOfCharge.(Spell).xdb level=2\nrune \"RuneOfCharge.(Spell).xdb\" wood=3\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString charge = runic + "RuneOfCharge.(Spell).xdb";
    EXPECT_EQ(run.out, written(charge));
    EXPECT_EQ(changedLines(sampleFile(charge), work.read(charge)), (QList<int>{12, 54}));
}

TEST_F(RuneCli, RefusalsWriteNothing)
{
    // Runes take no --school and go by the bare file name that list prints, so a folder prefix is
    // a usage error too. So are a level of 0 and the school key, which spells have and runes do
    // not.
    EXPECT_EQ(cli({"list", "rune", "--school", "RunicMagic"}).exitCode, 2);
    EXPECT_EQ(cli({"show", "rune", "RunicMagic/RuneOfCharge.(Spell).xdb"}).exitCode, 2);
    EXPECT_EQ(cli({"set", "rune", "RuneOfCharge.(Spell).xdb", "level=0"}).exitCode, 2);
    EXPECT_EQ(cli({"set", "rune", "RuneOfCharge.(Spell).xdb", "school=MAGIC_SCHOOL_RUNIC"}).exitCode, 2);
    TempFolder program;
    program.write(runic + "Broken.(Spell).xdb", "<?xml version=\"1.0\"?>\r\n<Spell>\r\n\t<Level>1</Level>\r\n</Spell>\r\n");
    // This file has a level but no gold to change. The command itself is well formed, so the exit
    // code is 1, not 2. Only the program folder is swapped here; the work folder is still the
    // fixture's, so the last check covers every run of this test.
    const CliResult run = cli({"set", "rune", "Broken.(Spell).xdb", "gold=1"}, program.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Broken.(Spell).xdb")) << run.err.toStdString();
    EXPECT_TRUE(workIsEmpty());
}
