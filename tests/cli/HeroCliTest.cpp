#include "cli/CliRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class HeroCli : public ::testing::Test {
protected:
    // The sample program folder is only read; every write goes to work.
    CliResult cli(const QStringList& arguments, const QString& program = QStringLiteral(KELDORIAN_SAMPLE)) const
    {
        // The folder options go before the command, so a test passes just the command and its
        // arguments, or another global option such as --editor-mode in front of them.
        return runCli(QStringList{"--program-folder", program, "--work-folder", work.path()} + arguments);
    }
    // Folders count as well as files, so a refused save that had already made its directories
    // would be noticed.
    bool workIsEmpty() const { return QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }

    TempFolder work;
};

const QString duncan = QStringLiteral("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb");
const QString isabel = QStringLiteral("MapObjects/Haven/Isabel.(AdvMapHeroShared).xdb");

} // namespace

TEST_F(HeroCli, ListsOneHeroTownFolder)
{
    CliResult run = cli({"list", "hero", "--town", "Haven"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole output is compared, which fixes the order of the names and rules out extra lines.
    EXPECT_EQ(run.out, "Duncan.(AdvMapHeroShared).xdb\nIsabel.(AdvMapHeroShared).xdb\n"
                       "Vittorio.(AdvMapHeroShared).xdb\n");
    run = cli({"list", "hero", "--town", "Dwarves"});
    EXPECT_EQ(run.out, "Ingvar.(AdvMapHeroShared).xdb\nWulfstan.(AdvMapHeroShared).xdb\n");
}

TEST_F(HeroCli, ShowsFieldsThenLookThenNameAndLists)
{
    CliResult run = cli({"show", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "class=HERO_CLASS_KNIGHT\nspecialization=HERO_SPEC_WAR_MACHINES\n"
                       "racial-skill=HERO_SKILL_TRAINING\nracial-skill-level=MASTERY_BASIC\ntown=TOWN_HEAVEN\n"
                       "attack=2\ndefence=2\nspell-power=1\nknowledge=1\nballista=True\nfirst-aid-tent=false\n"
                       "ammo-cart=true\nlook=Duncan\nstand=Knight\ntrail=Haven\nname=Duncan\n"
                       "skills=HERO_SKILL_WAR_MACHINES:MASTERY_ADVANCED,HERO_SKILL_LEADERSHIP:MASTERY_BASIC\n"
                       "perks=HERO_SKILL_BALLISTA,HERO_SKILL_RECRUITMENT\nspells=\n"
                       "description=Duncan grew up far from the towns.<br>Nobody knows the rest.\n");

    run = cli({"show", "hero", "Dungeon/Yrbeth.(AdvMapHeroShared).xdb", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json.size(), 20);
    EXPECT_EQ(json.value("specialization").toString(), "HERO_SPEC_BLOOD_PRIESTESS");
    EXPECT_EQ(json.value("look").toString(), "");
    EXPECT_EQ(json.value("stand").toString(), "");
    EXPECT_EQ(json.value("perks").toString(),
              "HERO_SKILL_MASTER_OF_MIND,HERO_SKILL_ARCANE_TRAINING,HERO_SKILL_EMPOWERED_SPELLS");
}

TEST_F(HeroCli, SetAppliesListEditsInOrderThenTheKeys)
{
    // An empty value, as in "specialization=", clears the field and is not an error. SPELL_SLOW is
    // added and SPELL_BLESS removed in one run, which must leave SPELL_HASTE,SPELL_SLOW.
    const CliResult run = cli({"set", "hero", "Haven/Isabel.(AdvMapHeroShared).xdb", "attack=7",
                               "add-skill=HERO_SKILL_LUCK:MASTERY_EXPERT", "add-perk=HERO_SKILL_FORTUNATE_ADVENTURER",
                               "add-spell=SPELL_SLOW", "remove-spell=SPELL_BLESS", "specialization=",
                               "look=Freyda", "stand=None", "trail=Academy", "ballista=true"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QDir::toNativeSeparators(work.file(isabel)));

    // Editor mode makes show read the copy just saved in the work folder, where a plain show would
    // start from the program folder.
    const CliResult shown = cli({"--editor-mode", "show", "hero", "Haven/Isabel.(AdvMapHeroShared).xdb"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // Each expected line is wrapped in newlines so that it matches a full line: "\nattack=7\n" is
    // not satisfied by "attack=70".
    for (const char* line : {"\nspecialization=\n", "\nattack=7\n", "\nballista=true\n", "\nlook=Freyda\n",
                             "\nstand=None\n", "\ntrail=Academy\n", "\nskills=HERO_SKILL_LUCK:MASTERY_EXPERT\n",
                             "\nperks=HERO_SKILL_FORTUNATE_ADVENTURER\n", "\nspells=SPELL_HASTE,SPELL_SLOW\n"})
        EXPECT_TRUE(shown.out.contains(line)) << line << shown.out.toStdString();
    // The raw bytes show what show cannot: indentation, CRLF line ends and the self-closed form of
    // an empty element.
    const QByteArray saved = work.read(isabel);
    EXPECT_TRUE(saved.contains("\t\t<perkIDs>\r\n\t\t\t<Item>HERO_SKILL_FORTUNATE_ADVENTURER</Item>\r\n\t\t</perkIDs>\r\n"));
    EXPECT_TRUE(saved.contains("\r\n\t<Selection/>\r\n"));
}

TEST_F(HeroCli, AddThenRemoveGivesBackTheFile)
{
    // The edits cancel out but the file is still saved. It must equal the sample byte for byte, so
    // a list that gained and lost an item has to return to its first layout.
    const CliResult run = cli({"set", "hero", "Dungeon/Yrbeth.(AdvMapHeroShared).xdb",
                               "add-perk=HERO_SKILL_PRAYER", "remove-perk=HERO_SKILL_PRAYER",
                               "add-skill=HERO_SKILL_LUCK:MASTERY_BASIC", "remove-skill=HERO_SKILL_LUCK"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(work.read("MapObjects/Dungeon/Yrbeth.(AdvMapHeroShared).xdb"),
              sampleFile("MapObjects/Dungeon/Yrbeth.(AdvMapHeroShared).xdb"));
}

TEST_F(HeroCli, RefusalsWriteNothing)
{
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{"list", "hero", "--town", "Castle"}, 2},
        {{"show", "hero", "Duncan.(AdvMapHeroShared).xdb"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "class=HERO_CLASS_ELEMENTALIST"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "ballista=True"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "attack=1", "add-skill=HERO_SKILL_LUCK:MASTERY_EXTRA_EXPERT"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "add-skill=HERO_SKILL_LUCK"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "add-spell=SPELL_NOTHING"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "look=Sandro"}, 2},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "attack=1", "remove-spell=SPELL_HASTE"}, 1},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "remove-perk=HERO_SKILL_BALLISTA",
          "remove-perk=HERO_SKILL_BALLISTA"}, 1},
        {{"set", "hero", "Haven/Nobody.(AdvMapHeroShared).xdb", "attack=1"}, 1},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_TRUE(workIsEmpty());
}

TEST_F(HeroCli, AMisspeltRacialSkillLineIsRefusedNotTakenFromTheSkillList)
{
    // As a published hero has it: the racial line's tag misspelt, one common skill below.
    const QString vittorio = QStringLiteral("MapObjects/Haven/Vittorio.(AdvMapHeroShared).xdb");
    QByteArray misspelt = sampleFile(vittorio);
    misspelt.replace("\t\t<SkillID>HERO_SKILL_TRAINING</SkillID>", "\t\t<SkilID>HERO_SKILL_TRAINING</SkilID>");
    ASSERT_TRUE(misspelt.contains("<SkilID>") && misspelt.contains("\t\t\t\t<SkillID>HERO_SKILL_OFFENCE</SkillID>"));
    TempFolder program;
    program.write(vittorio, misspelt);

    for (const QStringList& arguments :
         {QStringList{"show", "hero", "Haven/Vittorio.(AdvMapHeroShared).xdb"},
          QStringList{"set", "hero", "Haven/Vittorio.(AdvMapHeroShared).xdb", "racial-skill=HERO_SKILL_GATING"},
          QStringList{"set", "hero", "Haven/Vittorio.(AdvMapHeroShared).xdb", "attack=5"}}) {
        const CliResult run = cli(arguments, program.path());
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("HERO_SKILL_OFFENCE")) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("<SkilID>HERO_SKILL_TRAINING</SkilID>")) << run.err.toStdString();
    }
    EXPECT_TRUE(workIsEmpty());
    EXPECT_EQ(program.read(vittorio), misspelt);
}

TEST_F(HeroCli, BatchEditsOfOneHeroAddUp)
{
    TempFolder scripts;
    // The second line must start from the result of the first. If it started from the sample file
    // again, SPELL_HASTE would be lost when SPELL_BLESS is saved.
    scripts.write("edits.txt", "hero Haven/Duncan.(AdvMapHeroShared).xdb add-spell=SPELL_HASTE\n"
                               "hero Haven/Duncan.(AdvMapHeroShared).xdb add-spell=SPELL_BLESS knowledge=5\n");
    const CliResult run = cli({"batch", scripts.file("edits.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray saved = work.read(duncan);
    EXPECT_TRUE(saved.contains("\t\t<spellIDs>\r\n\t\t\t<Item>SPELL_HASTE</Item>\r\n\t\t\t<Item>SPELL_BLESS</Item>\r\n"
                               "\t\t</spellIDs>\r\n"));
    EXPECT_TRUE(saved.contains("\t\t<Knowledge>5</Knowledge>\r\n"));
}
