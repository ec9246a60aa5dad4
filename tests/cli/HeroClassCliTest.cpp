#include "cli/CliRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString heroClassTable = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");

class HeroClassCli : public testing::Test {
protected:
    // The program folder holds nothing but this table, written anew for each test, so a test can
    // change it without touching the sample.
    void SetUp() override { program.write(heroClassTable, sampleFile(heroClassTable)); }

    CliResult run(const QStringList& args)
    {
        return runCli(QStringList{"--program-folder", program.path(), "--work-folder", work.path()} + args);
    }
    QByteArray saved() const { return work.read(heroClassTable); }

    TempFolder program;
    TempFolder work;
    TempFolder scripts;
};

TEST_F(HeroClassCli, ListsTheClassesAndShowsChancesWithTheirSums)
{
    const CliResult list = run({"list", "hero-class"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, "HERO_CLASS_KNIGHT\nHERO_CLASS_RANGER\nHERO_CLASS_WIZARD\nHERO_CLASS_DEMON_LORD\n"
                        "HERO_CLASS_NECROMANCER\nHERO_CLASS_WARLOCK\nHERO_CLASS_RUNEMAGE\nHERO_CLASS_BARBARIAN\n"
                        "HERO_CLASS_SHAMAN\nHERO_CLASS_WARDEN\nHERO_CLASS_RANGERA\n");

    const CliResult warlock = run({"show", "hero-class", "HERO_CLASS_WARLOCK"});
    ASSERT_EQ(warlock.exitCode, 0) << warlock.err.toStdString();
    EXPECT_EQ(warlock.out, "racial=12\nleadership=6\ndefence=6\nwar-machines=6\noffence=8\nlogistics=10\n"
                           "luck=8\ndark-magic=12\nsorcery=10\ndestructive-magic=14\n"
                           "summoning-magic=0\nlearning=8\nattack=15\ndefence-points=15\nspell-power=40\n"
                           "knowledge=30\nskill-sum=100\nattribute-sum=100\nname=\n");
    const CliResult wizard = run({"show", "hero-class", "HERO_CLASS_WIZARD", "--json"});
    ASSERT_EQ(wizard.exitCode, 0);
    EXPECT_TRUE(wizard.out.endsWith("\"skill-sum\":\"101\",\"attribute-sum\":\"100\",\"name\":\"\"}\n")) << wizard.out.toStdString();
}

TEST_F(HeroClassCli, EditorModeWithoutAWorkTableListsNothingAndSaysWhy)
{
    // Both kinds live in a shared table, so with no table in the work folder there are no entries
    // to list. That is no error: the exit code is 0 and the reason goes to the error stream.
    for (const char* kind : {"hero-class", "artifact-record"}) {
        const CliResult list = run({"--editor-mode", "list", kind});
        EXPECT_EQ(list.exitCode, 0) << kind;
        EXPECT_EQ(list.out, "") << kind;
        EXPECT_TRUE(list.err.contains("The work folder has no")) << list.err.toStdString();
        EXPECT_TRUE(list.err.contains("creator mode first")) << list.err.toStdString();
    }
    // A set without --editor-mode puts the whole table into work, and from then on the editor-mode
    // listing finds the classes and has nothing to explain.
    ASSERT_EQ(run({"set", "hero-class", "HERO_CLASS_KNIGHT", "luck=7"}).exitCode, 0);
    const CliResult list = run({"--editor-mode", "list", "hero-class"});
    EXPECT_TRUE(list.out.startsWith("HERO_CLASS_KNIGHT\n")) << list.out.toStdString();
    EXPECT_EQ(list.err, "");
}

TEST_F(HeroClassCli, ARecordWithSkillsOfOtherClassesShowsAndSetsThem)
{
    QByteArray table = sampleFile(heroClassTable);
    // The wizard holds training and gating besides its own skill, as a published mod's wizard does.
    const QByteArray luck = "\t\t\t\t\t\t<SkillID>HERO_SKILL_LUCK</SkillID>";
    // The search for each skill starts at the wizard's id, so the records of earlier classes,
    // which may hold the same skill, are left alone.
    const qsizetype wizard = table.indexOf("HERO_CLASS_WIZARD");
    const qsizetype at = table.indexOf(luck, wizard);
    // indexOf returns -1 when nothing is found, which this catches before the replacement.
    ASSERT_GT(at, wizard);
    table.replace(at, luck.size(), "\t\t\t\t\t\t<SkillID>HERO_SKILL_TRAINING</SkillID>");
    const QByteArray sorcery = "\t\t\t\t\t\t<SkillID>HERO_SKILL_SORCERY</SkillID>";
    const qsizetype at2 = table.indexOf(sorcery, wizard);
    table.replace(at2, sorcery.size(), "\t\t\t\t\t\t<SkillID>HERO_SKILL_GATING</SkillID>");
    program.write(heroClassTable, table);

    const CliResult shown = run({"show", "hero-class", "HERO_CLASS_WIZARD"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith("racial=")) << shown.out.toStdString();
    // A chance is shown when the record itself holds the skill: luck was overwritten, so its line
    // is gone, and training and gating appear in addition to the class's own racial skill.
    EXPECT_FALSE(shown.out.contains("luck=")) << shown.out.toStdString();
    EXPECT_FALSE(shown.out.contains("artificier=")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("training=")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("gating=")) << shown.out.toStdString();

    // The record no longer holds luck, so there is nothing to set and the run is refused.
    EXPECT_EQ(run({"set", "hero-class", "HERO_CLASS_WIZARD", "luck=1"}).exitCode, 1);
    // Only skill ids were swapped, so the chances still add up to 101. Setting three of them to 0
    // brings the sum down far enough for the class to be written.
    const CliResult set = run({"set", "hero-class", "HERO_CLASS_WIZARD", "gating=0", "training=0", "racial=0"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const CliResult after = run({"--editor-mode", "show", "hero-class", "HERO_CLASS_WIZARD"});
    EXPECT_TRUE(after.out.contains("training=0\ngating=0\n")) << after.out.toStdString();
}

TEST_F(HeroClassCli, SetWritesTheWholeTableWithEveryClassOfTheRun)
{
    const CliResult r = run({"set", "hero-class", "HERO_CLASS_RUNEMAGE", "racial=13", "learning=7"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QDir::toNativeSeparators(work.file(heroClassTable)) + '\n');
    QList<QByteArray> expected = sampleFile(heroClassTable).split('\n');
    expected[427] = "\t\t\t\t\t\t<Prob>13</Prob>\r";
    // Other classes have a learning skill as well. Starting at index 413 finds the one in the rune
    // mage's record, and its chance stands on the line after the id.
    const int learning = static_cast<int>(expected.indexOf("\t\t\t\t\t\t<SkillID>HERO_SKILL_LEARNING</SkillID>\r", 413));
    ASSERT_GT(learning, 413);
    expected[learning + 1] = "\t\t\t\t\t\t<Prob>7</Prob>\r";
    // Comparing the whole file shows that just these two lines changed and that the line endings
    // were kept.
    EXPECT_EQ(saved(), expected.join('\n'));

    // Two classes in one run, the second in editor mode on top of the first run.
    scripts.write("edits.txt", "hero-class HERO_CLASS_WIZARD racial=9\nhero-class HERO_CLASS_KNIGHT defence=9 leadership=13\n");
    const CliResult batch = run({"--editor-mode", "batch", scripts.file("edits.txt")});
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    const CliResult knight = run({"--editor-mode", "show", "hero-class", "HERO_CLASS_KNIGHT"});
    // The values come out in the table's order, leadership before defence, though the script gives
    // them the other way round.
    EXPECT_TRUE(knight.out.contains("leadership=13\ndefence=9\n")) << knight.out.toStdString();
    // The first run's edit is still there, so the batch built on the table in work. The table in
    // the program folder must stay as it was.
    EXPECT_TRUE(run({"--editor-mode", "show", "hero-class", "HERO_CLASS_RUNEMAGE"}).out.startsWith("racial=13\n"));
    EXPECT_EQ(program.read(heroClassTable), sampleFile(heroClassTable));
}

TEST_F(HeroClassCli, RefusesChancesAndSumsItMustNotWrite)
{
    // Code 2 is for what is wrong without looking at the record: a bad number, an unknown class, a
    // sum given as a field. Code 1 is for an edit the record cannot take: the warlock has no
    // light-magic, and racial=11 lifts the knight from 100 to 101. Changing the wizard's attack
    // does not help its skill sum of 101.
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "racial=101"}, 2, "0 to 100"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "racial=-1"}, 2, "racial"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "luck=ten"}, 2, "luck"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "racial="}, 2, "racial"},
        {{"set", "hero-class", "HERO_CLASS_ELEMENTALIST", "racial=1"}, 2, "HERO_CLASS_ELEMENTALIST"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "skill-sum=100"}, 2, "skill-sum"},
        {{"set", "hero-class", "HERO_CLASS_WARLOCK", "light-magic=0"}, 1, "light-magic"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "racial=11"}, 1, "101"},
        {{"set", "hero-class", "HERO_CLASS_KNIGHT", "attack=36"}, 1, "101"},
        // A class already above 100 is written only once it fits.
        {{"set", "hero-class", "HERO_CLASS_WIZARD", "attack=10"}, 1, "101"},
    };
    for (const auto& c : cases) {
        const CliResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // None of the refused runs may leave a file or folder behind. The entries for the folder
    // itself and its parent are filtered out, or it would not count as empty.
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

} // namespace
