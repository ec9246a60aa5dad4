/*
 * Checks what happens when a run would write over an edited copy that an earlier run left in the
 * work folder. Each call of cli stands for a separate run of the program on the same program and
 * work folders, so what passes from one run to the next is the files in work. The tests go through
 * refusal, continuing and replacing for single edits, then an untouched copy, then a batch where
 * just one of the files has an earlier copy.
 */
#include "cli/CliRun.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The path is relative, so it names both the game's file under program and its edited copy under
// work.
const QString wand = QStringLiteral("GameMechanics/Artifact/WandOfSparks.xdb");

class EditedCopyCli : public testing::Test {
protected:
    CliResult cli(QStringList args)
    {
        return runCli(QStringList{"--program-folder", program.path(), "--work-folder", work.path()} + args);
    }
    void SetUp() override { program.copySample(); }

    TempFolder program;
    TempFolder work;
    TempFolder scripts;
};

} // namespace

// An earlier run's copy (one call is one run) is never replaced without a word: refused with
// both ways out named, then continued with --editor-mode or started again with --replace.
TEST_F(EditedCopyCli, ASecondCreatorRunOnAnEditedCopyIsRefusedUntilItContinuesOrReplacesIt)
{
    // The two edits of a case touch different parts of the file, so their marks can stand side by
    // side. Which marks are present tells whether a run built on the earlier copy or began again
    // from the game's file.
    const struct {
        const char* what;
        QString relative;
        QStringList kindAndEntry;
        QString first;  // the earlier run's edit
        QByteArray firstMark;
        QString second; // this run's edit
        QByteArray secondMark;
    } cases[] = {
        {"artifact", wand, {"artifact", "WandOfSparks.xdb"}, "merchant=false",
         "<CanBeGeneratedToSell>false<", "price=2000", "<CostOfGold>2000<"},
        {"creature's added spell", peasant, {"creature", "Haven/Peasant.xdb"}, "add-spell=SPELL_HASTE:MASTERY_BASIC",
         "<Spell>SPELL_HASTE<", "attack=9", "<AttackSkill>9<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the previous case's copies must go. removeRecursively
        // deletes the folder itself as well, hence the mkpath after it.
        QDir(work.path()).removeRecursively();
        QDir().mkpath(work.path());
        ASSERT_EQ(cli(QStringList{"set"} + c.kindAndEntry + QStringList{c.first}).exitCode, 0);
        const QByteArray earlier = work.read(c.relative);
        ASSERT_TRUE(earlier.contains(c.firstMark));

        const CliResult refused = cli(QStringList{"set"} + c.kindAndEntry + QStringList{c.second});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        for (const QString& named : {QDir::toNativeSeparators(work.file(c.relative)), QStringLiteral("--editor-mode"),
                                     QStringLiteral("--replace")})
            EXPECT_TRUE(refused.err.contains(named)) << refused.err.toStdString();
        // A refusal must leave the earlier copy byte for byte as it was.
        EXPECT_EQ(work.read(c.relative), earlier);

        // The same edit now succeeds on top of the copy: for the wand, merchant=false stays and
        // price=2000 joins it.
        const CliResult continued = cli(QStringList{"--editor-mode", "set"} + c.kindAndEntry + QStringList{c.second});
        ASSERT_EQ(continued.exitCode, 0) << continued.err.toStdString();
        EXPECT_TRUE(work.read(c.relative).contains(c.firstMark));
        EXPECT_TRUE(work.read(c.relative).contains(c.secondMark));

        // The copy holds both edits by now. Starting again from the game's file drops the first
        // and applies the second anew.
        const CliResult replaced = cli(QStringList{"set"} + c.kindAndEntry + QStringList{c.second, "--replace"});
        ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        EXPECT_FALSE(work.read(c.relative).contains(c.firstMark));
        EXPECT_TRUE(work.read(c.relative).contains(c.secondMark));
    }
}

TEST_F(EditedCopyCli, ACopyThatHoldsTheGamesFileUnchangedIsNoEarlierWork)
{
    // A byte-for-byte copy of the game's file has no edits to lose, so set needs neither
    // --editor-mode nor --replace.
    work.write(wand, program.read(wand));
    const CliResult r = cli({"set", "artifact", "WandOfSparks.xdb", "price=5"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(work.read(wand).contains("<CostOfGold>5<"));
}

TEST_F(EditedCopyCli, ABatchWithOneEarlierCopyWritesNothingUnlessItReplaces)
{
    ASSERT_EQ(cli({"set", "creature", "Haven/Peasant.xdb", "gold=7"}).exitCode, 0);
    const QByteArray earlier = work.read(peasant);
    // The wand has no earlier copy and comes first in the script. It must still not be written
    // when the creature after it is refused, so the check has to cover the whole batch before the
    // first write.
    scripts.write("edits.txt", "artifact WandOfSparks.xdb price=2000\n"
                               "creature Haven/Peasant.xdb attack=9\n");

    const CliResult refused = cli({"batch", scripts.file("edits.txt")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QDir::toNativeSeparators(work.file(peasant)))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.file(wand)));
    EXPECT_EQ(work.read(peasant), earlier);

    const CliResult replaced = cli({"batch", scripts.file("edits.txt"), "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(work.read(wand).contains("<CostOfGold>2000<"));
    EXPECT_TRUE(work.read(peasant).contains("<AttackSkill>9<"));
    // gold=7 came from the earlier run and is not in the script, so it must be gone after the
    // replacement.
    EXPECT_FALSE(work.read(peasant).contains("<Gold>7<"));
}
