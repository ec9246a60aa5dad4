/*
 * Runs the command line on the sample's expansion and mod files and checks listing, showing,
 * editing and diffing. Where a test expects a saved file, it takes the source bytes, replaces only
 * the edited values and compares the whole result with the copy in the work folder, so an
 * unintended change elsewhere fails as well. One test brings its own program folder and another
 * its own game, while the rest use the sample through the fixture.
 */
#include "cli/SampleCli.h"
#include "support/HeroClassTables.h"
#include "support/ZipWriter.h"

namespace {

const QString combatMage = QStringLiteral("GameMechanics/Creature/Creatures/Academy/3rd/CombatMage.xdb");
const QString goblin = QStringLiteral("GameMechanics/Creature/Creatures/Orcs/Goblin.xdb");
const QString gorshak = QStringLiteral("MapObjects/Stronghold/Gorshak.(AdvMapHeroShared).xdb");
const QString heroInFolder = QStringLiteral("MapObjects/Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb");
const QString ranleth = QStringLiteral("MapObjects/Dungeon/Ranleth.xdb");

// Gives every line a CRLF end. Existing CRLFs are folded to LF first, since otherwise they would
// become "\r\r\n": "a\r\nb\n" turns into "a\r\nb\r\n".
QByteArray crLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n").replace("\n", "\r\n");
}

// The sample program folder's files of the second expansion and its mods, on the command line.
class ExpansionCli : public SampleCli {};

} // namespace

TEST_F(ExpansionCli, TheStrongholdsCreaturesAndAThirdFolderAreListedShownAndSavedWhereTheyLie)
{
    CliResult run = cli({"list", "creature", "--town", "Orcs"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Centaur.xdb\nCyclop.xdb\nGoblin.xdb\n");
    run = cli({"list", "creature", "--town", "Academy"});
    // The town's own files come before those of its subfolder, so CombatMage.xdb is last although
    // "3rd" would sort before "Gremlin". Its name keeps the path below the town, which is the form
    // show and set take.
    EXPECT_EQ(run.out, "Gremlin.xdb\nMage.xdb\n3rd/CombatMage.xdb\n");

    run = cli({"show", "creature", "Academy/3rd/CombatMage.xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("attack=11\ndefence=9\n")) << run.out.toStdString();
    run = cli({"set", "creature", "Academy/3rd/CombatMage.xdb", "attack=12", "remove-spell=SPELL_FIREBALL"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(combatMage));
    QByteArray expected = crLf(sampleFile(combatMage)).replace("<AttackSkill>11<", "<AttackSkill>12<");
    // With SPELL_FIREBALL removed the list is empty, and the element is expected to shrink from an
    // opening and a closing line to a single empty tag.
    const qsizetype spell = expected.indexOf("\t<KnownSpells>");
    // 17 is the length of the closing line: one tab, 14 characters of tag and the CRLF. The
    // replaced range thus runs from the tab of the opening line through the end of the closing
    // one. The search text holds "\r\n", so it matches only because crLf has already run.
    expected.replace(spell, expected.indexOf("\t</KnownSpells>\r\n") + 17 - spell, "\t<KnownSpells/>\r\n");
    EXPECT_EQ(work.read(combatMage), expected);

    // Unchanged values go back byte for byte.
    run = cli({"set", "creature", "Orcs/Goblin.xdb", "gold=10"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(work.read(goblin), crLf(sampleFile(goblin)));
    // The path would resolve to Academy/Mage.xdb, which is listed above, but a name that climbs
    // with ".." is expected to be a usage error.
    EXPECT_EQ(cli({"show", "creature", "Academy/3rd/../Mage.xdb"}).exitCode, 2);
}

TEST_F(ExpansionCli, StrongholdHeroesAndHeroesOfAnyNameAreListedShownAndSaved)
{
    CliResult run = cli({"list", "hero", "--town", "Stronghold"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Gorshak.(AdvMapHeroShared).xdb\nHero4/Hero4.(AdvMapHeroShared).xdb\n");
    // The line breaks on both sides make this match a whole line. The name has no
    // "(AdvMapHeroShared)" part, and the hero must be listed all the same.
    EXPECT_TRUE(cli({"list", "hero", "--town", "Dungeon"}).out.contains("\nRanleth.xdb\n"));

    run = cli({"show", "hero", "Stronghold/Gorshak.(AdvMapHeroShared).xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("class=HERO_CLASS_BARBARIAN\nspecialization=\nracial-skill=HERO_SKILL_DEMONIC_RAGE\n"
                                   "racial-skill-level=MASTERY_BASIC\ntown=TOWN_STRONGHOLD\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nname=Gorshak\nskills=HERO_SKILL_DEMONIC_RAGE:MASTERY_BASIC,")) << run.out.toStdString();

    // A class of the table, the Stronghold and its racial skill are values a hero takes.
    run = cli({"set", "hero", "Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb", "class=HERO_CLASS_WARDEN",
               "racial-skill=HERO_SKILL_DEMONIC_RAGE", "town=TOWN_STRONGHOLD"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(heroInFolder));
    // Only the class differs from the sample, so the racial skill and the town given above must be
    // accepted and leave the file's text for them unchanged.
    EXPECT_EQ(work.read(heroInFolder), crLf(sampleFile(heroInFolder)).replace("HERO_CLASS_SHAMAN", "HERO_CLASS_WARDEN"));

    run = cli({"set", "hero", "Dungeon/Ranleth.xdb", "knowledge=2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, written(ranleth));
    // There is no crLf here: the copy must equal the sample as it stands, line ends included, so
    // knowledge=2 may change nothing.
    EXPECT_EQ(work.read(ranleth), sampleFile(ranleth));
    // Creatures lie under a folder named Orcs, but the town value a hero takes is TOWN_STRONGHOLD.
    // TOWN_ORCS is a usage error, and the refused edit must leave no copy behind.
    EXPECT_EQ(cli({"set", "hero", "Stronghold/Gorshak.(AdvMapHeroShared).xdb", "town=TOWN_ORCS"}).exitCode, 2);
    EXPECT_FALSE(work.exists(gorshak));
}

// A value no table of the editor holds is shown as the file holds it and written back as it is.
TEST_F(ExpansionCli, AnIdentifierNoTableHoldsIsShownAndKept)
{
    const QString nathir = QStringLiteral("MapObjects/Academy/Nathir.(AdvMapHeroShared).xdb");
    CliResult run = cli({"show", "hero", "Academy/Nathir.(AdvMapHeroShared).xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("class=HERO_CLASS_ELEMENTALIST\n")) << run.out.toStdString();
    // The class repeats what the file already holds, so it is accepted even without a table entry.
    // The attack edit in the same command shows that saving still works; it lands in the Offence
    // element.
    run = cli({"set", "hero", "Academy/Nathir.(AdvMapHeroShared).xdb", "class=HERO_CLASS_ELEMENTALIST", "attack=2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(work.read(nathir), crLf(sampleFile(nathir)).replace("<Offence>1<", "<Offence>2<"));
}

TEST_F(ExpansionCli, ATableOfTwentyFourClassesListsEachAndEditsAModsClass)
{
    TempFolder program;
    const QString table = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");
    // The class table is the only file the test puts into this folder, so the hero-class commands
    // have to manage without the rest of a program folder.
    program.write(table, heroClassTableOf(twentyFourClasses()));
    CliResult run = cli({"list", "hero-class"}, program.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList listed = run.out.split('\n', Qt::SkipEmptyParts);
    // Eight named classes come first and 16 more follow, ending with HERO_CLASS_MOD_16: 8 + 16 =
    // 24.
    EXPECT_EQ(listed.size(), 24);
    EXPECT_EQ(listed.mid(0, 8), (QStringList{"HERO_CLASS_KNIGHT", "HERO_CLASS_RANGER", "HERO_CLASS_WIZARD",
                                             "HERO_CLASS_DEMON_LORD", "HERO_CLASS_NECROMANCER", "HERO_CLASS_WARLOCK",
                                             "HERO_CLASS_RUNEMAGE", "HERO_CLASS_BARBARIAN"}));
    EXPECT_EQ(listed.last(), "HERO_CLASS_MOD_16");

    run = cli({"show", "hero-class", "HERO_CLASS_MOD_5"}, program.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("leadership=7\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nlearning=7\ndemonic-rage=16\nattack=25\n")) << run.out.toStdString();
    run = cli({"set", "hero-class", "HERO_CLASS_MOD_5", "demonic-rage=10", "sorcery=13"}, program.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QByteArray expected = heroClassTableOf(twentyFourClasses());
    // The skill texts can occur in other classes' records too, so both searches below start at
    // this class's ID. The offset stays valid after the first replacement, which adds one byte (7
    // becomes 13) behind it, and the second search finds its own position afresh.
    const qsizetype record = expected.indexOf("<ID>HERO_CLASS_MOD_5</ID>");
    const QByteArray sorcery = "SORCERY</SkillID>\r\n\t\t\t\t\t\t<Prob>7<";
    expected.replace(expected.indexOf(sorcery, record), sorcery.size(), "SORCERY</SkillID>\r\n\t\t\t\t\t\t<Prob>13<");
    const QByteArray rage = "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>16<";
    expected.replace(expected.indexOf(rage, record), rage.size(), "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>10<");
    EXPECT_EQ(work.read(table), expected);
    EXPECT_EQ(cli({"show", "hero-class", "HERO_CLASS_NONE"}, program.path()).exitCode, 2);
}

// diff names a file under a town's folder as show and set take it.
TEST_F(ExpansionCli, DiffNamesTheFilesUnderATownsFolder)
{
    TempFolder game;
    writeSampleGame(game.path());
    const auto withGame = [&game](const QStringList& arguments) {
        return runCli(QStringList{"--game", game.path()} + arguments);
    };
    // The mod's values differ from the game's in one field per file, 14 against 11 and 3 against
    // 1. diff prints the game's value on the left and the mod's on the right.
    const QByteArray mage = crLf(sampleFile(combatMage)).replace("<AttackSkill>11<", "<AttackSkill>14<");
    const QByteArray hero = crLf(sampleFile(heroInFolder)).replace("<Knowledge>1<", "<Knowledge>3<");
    writeZip(game.file("Maps/Mod.h5m"), {datedMember(combatMage.toUtf8(), mage, 2008),
                                         datedMember(heroInFolder.toUtf8(), hero, 2008)});
    // The archive is named relative to the game folder, not by its full path.
    const CliResult run = withGame({"diff", "Maps/Mod.h5m"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("creature Academy/3rd/CombatMage.xdb attack: 11 -> 14\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("hero Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb knowledge: 1 -> 3\n"))
        << run.out.toStdString();
}
