/*
 * Runs list, show, set and batch on spells, which are named by school folder and file, as in
 * DarkMagic/Slow.xdb. Reads come from the sample folder and saves go to the fixture's temporary
 * work folder, where they are compared with the sample. Exit code 2 stands for a command that is
 * wrong in itself, and 1 for one that fails on the file it names.
 */
#include "cli/SampleCli.h"
#include "support/FileChecks.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString slow = QStringLiteral("GameMechanics/Spell/Combat_Spells/DarkMagic/Slow.xdb");
const QString portal = QStringLiteral("GameMechanics/Spell/Adventure_Spells/TownPortal.xdb");

class SpellCli : public SampleCli {};

} // namespace

TEST_F(SpellCli, ListsTheFolderOfEachSchool)
{
    const struct {
        const char* school;
        const char* entries;
    } cases[] = {
        {"Adventure_Spells", "DimensionDoor.xdb\nSummonBoat.xdb\nTownPortal.xdb\n"},
        {"DarkMagic", "Berserk.xdb\nSlow.xdb\n"},
        {"SummoningMagic", "ArcaneArmour.xdb\nConjurePhoenix.xdb\nWaspSwarm.xdb\n"},
    };
    for (const auto& c : cases) {
        const CliResult run = cli({"list", "spell", "--school", c.school});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.entries);
    }
}

TEST_F(SpellCli, ShowsEachKeyAsStoredInOrder)
{
    CliResult run = cli({"show", "spell", "SummoningMagic/ArcaneArmour.xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The file lies in the SummoningMagic folder but its school is MAGIC_SCHOOL_SPECIAL: show
    // prints what the file stores and does not derive it from the folder.
    EXPECT_EQ(run.out, "level=4\nschool=MAGIC_SCHOOL_SPECIAL\nrequired-hero-level=9\nmana=15\nelement=ELEMENT_WATER\n"
                       "name=Arcane Armour\ndescription=<color=yellow>Arcane Armour</color>: a made-up description.<br>Worth <value=cost> gold.\n");
    run = cli({"show", "spell", "SummoningMagic/ConjurePhoenix.xdb", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A stored level of 6 is shown, although set refuses level=6 in the usage errors below. The
    // value must be a JSON string, since toString() gives an empty string for a JSON number.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).object().value("level").toString(), "6");
}

TEST_F(SpellCli, SetWritesTheLoadedFolderAndOnlyTheGivenLines)
{
    const CliResult run = cli({"set", "spell", "DarkMagic/Slow.xdb", "school=MAGIC_SCHOOL_LIGHT", "mana=0", "level=5"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(slow));
    const QByteArray original = sampleFile(slow);
    const QByteArray saved = work.read(slow);
    // Three keys change three lines. The checks that follow include the leading tab and the CRLF,
    // so indentation and line ends must survive the save.
    EXPECT_EQ(changedLines(original, saved).size(), 3);
    EXPECT_TRUE(saved.contains("\t<MagicSchool>MAGIC_SCHOOL_LIGHT</MagicSchool>\r\n"));
    EXPECT_TRUE(saved.contains("\t<TrainedCost>0</TrainedCost>\r\n"));
    EXPECT_TRUE(saved.contains("\t<Level>5</Level>\r\n"));
    // Editor mode reads what was written.
    EXPECT_TRUE(cli({"--editor-mode", "show", "spell", "DarkMagic/Slow.xdb"}).out.startsWith("level=5\n"));
}

TEST_F(SpellCli, AnAdventureSpellRefusesASchoolAndTheBatchWritesNothing)
{
    // The value is a known school, but this spell's file cannot take it, so the exit code is 1 and
    // the message names the school it has.
    CliResult run = cli({"set", "spell", "Adventure_Spells/TownPortal.xdb", "school=MAGIC_SCHOOL_DARK"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("MAGIC_SCHOOL_ADVENTURE")) << run.err.toStdString();
    // The first line would succeed alone. It must not be saved either, because the second line
    // fails.
    run = batch("spell DarkMagic/Slow.xdb mana=1\nspell Adventure_Spells/TownPortal.xdb school=MAGIC_SCHOOL_LIGHT\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(workIsEmpty());
    // Its other keys are taken.
    run = batch("spell Adventure_Spells/TownPortal.xdb mana=20 level=3\nspell DarkMagic/Slow.xdb element=ELEMENT_NONE\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(portal) + written(slow));
    EXPECT_EQ(changedLines(sampleFile(portal), work.read(portal)).size(), 2);
}

TEST_F(SpellCli, UsageErrorsWriteNothing)
{
    const QStringList cases[] = {
        {"list", "spell"},
        {"list", "spell", "--school", "RunicMagic"},
        {"show", "spell", "Slow.xdb"},
        {"set", "spell", "DarkMagic/Slow.xdb", "level=6"},
        {"set", "spell", "DarkMagic/Slow.xdb", "school=MAGIC_SCHOOL_ADVENTURE"},
        {"set", "spell", "DarkMagic/Slow.xdb", "element=ELEMENT_LIGHT"},
        {"set", "spell", "DarkMagic/Slow.xdb", "mana=<1>"},
        {"set", "spell", "DarkMagic/Slow.xdb", "cost=1"},
    };
    for (const QStringList& arguments : cases) {
        const CliResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // The name is well formed, but the sample has no such spell, so this is a failed lookup with
    // exit code 1.
    EXPECT_EQ(cli({"show", "spell", "DarkMagic/Haste.xdb"}).exitCode, 1);
    EXPECT_TRUE(workIsEmpty());
}
