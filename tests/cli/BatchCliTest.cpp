/*
 * Runs the batch command on scripts given as a file or through standard input, and checks how
 * edits are parsed, gathered per file and written. Each test starts from a copy of the sample
 * files in the program folder and an empty work folder. The rules under test are that edits of one
 * file add up in a single copy, that the printed paths follow the order of first mention, and that
 * a fault leaves the work folder as it was before the run.
 */
#include "cli/CliRun.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString sword = QStringLiteral("GameMechanics/Artifact/SwordOfRuin.xdb");

class BatchCli : public testing::Test {
protected:
    // Each call overwrites the same script, but the work folder is not cleared, so a second call
    // in one test meets the copies the first one left.
    CliResult batch(const QByteArray& lines)
    {
        scripts.write("edits.txt", lines);
        return runCli({"--program-folder", program.path(), "--work-folder", work.path(), "batch",
                       scripts.file("edits.txt")});
    }
    bool workIsEmpty() const { return QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }

    void SetUp() override { program.copySample(); }

    TempFolder program;
    TempFolder work;
    TempFolder scripts;
};

} // namespace

TEST_F(BatchCli, EditsOfOneFileAddUpAndEachFileIsWrittenOnce)
{
    // Besides the edits, the script mixes in a comment, a blank line, quoted values and a single
    // CR LF line end, none of which may disturb the lines around them.
    const CliResult r = batch("# prices first\n"
                              "artifact SwordOfRuin.xdb price=\"1000\" ai-value=\"12\"\n"
                              "\n"
                              "creature Haven/Peasant.xdb gold=7 add-spell=SPELL_HASTE:MASTERY_BASIC\r\n"
                              "artifact SwordOfRuin.xdb merchant=false\n"
                              "creature Haven/Peasant.xdb attack=9 add-spell=SPELL_SLOW:MASTERY_EXPERT\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QDir::toNativeSeparators(work.file(sword)) + '\n' + QDir::toNativeSeparators(work.file(peasant))
                         + '\n');

    // Read before the next batch runs, so the merchant check further down still looks at the
    // result of the first one.
    const QByteArray saved = work.read(sword);
    EXPECT_TRUE(saved.contains("\t<CostOfGold>1000</CostOfGold>\r\n"));
    EXPECT_TRUE(saved.contains("\t<AIValue>12</AIValue>\r\n"));
    // Quotes and backslashes inside a quoted value reach the field's check as typed.
    const CliResult quoted = batch("artifact SwordOfRuin.xdb ai-value=\"say \\\"hi\\\" \\\\o/\"\n");
    EXPECT_EQ(quoted.exitCode, 2);
    // The script holds a backslash before each inner quote and a doubled backslash before the o.
    // The message shows plain quotes and one backslash, so the escapes are undone before the value
    // is checked.
    EXPECT_TRUE(quoted.err.contains("not \"say \"hi\" \\o/\"")) << quoted.err.toStdString();
    EXPECT_TRUE(saved.contains("\t<CanBeGeneratedToSell>false</CanBeGeneratedToSell>\r\n"));

    // Splitting at the line feed leaves the carriage return on each line, hence the \r in the
    // expected texts. value() gives an empty array for an index past the end, so a short file
    // fails the comparison and does not crash.
    const QList<QByteArray> lines = work.read(peasant).split('\n');
    EXPECT_EQ(lines.value(2), "\t<AttackSkill>9</AttackSkill>\r");
    // The spell added last stands first: SPELL_SLOW comes from the later script line, yet lies
    // four lines above SPELL_HASTE.
    EXPECT_EQ(lines.value(13), "\t\t\t<Spell>SPELL_SLOW</Spell>\r");
    EXPECT_EQ(lines.value(17), "\t\t\t<Spell>SPELL_HASTE</Spell>\r");
    // Nine lines lower than in the next test, which adds no spells and finds the gold at index 34.
    EXPECT_EQ(lines.value(43), "\t\t<Gold>7</Gold>\r");
}

TEST_F(BatchCli, FilesAreListedInTheOrderFirstEditedWhateverOrderTheyAreFinishedIn)
{
    // The peasant's last edit comes after the sword's only one, so the sword is written first.
    const CliResult r = batch("creature Haven/Peasant.xdb gold=7\n"
                              "artifact SwordOfRuin.xdb price=1000\n"
                              "creature Haven/Peasant.xdb attack=9\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QDir::toNativeSeparators(work.file(peasant)) + '\n' + QDir::toNativeSeparators(work.file(sword))
                         + '\n');
    // Gold comes from the first script line and attack from the third. Both must be in the one
    // copy although the sword was edited between them.
    const QList<QByteArray> lines = work.read(peasant).split('\n');
    EXPECT_EQ(lines.value(2), "\t<AttackSkill>9</AttackSkill>\r");
    EXPECT_EQ(lines.value(34), "\t\t<Gold>7</Gold>\r");
}

TEST_F(BatchCli, AnyFaultWritesNothing)
{
    const struct {
        const char* what;
        QByteArray lines;
        // 2 is expected where the script itself is at fault, 1 where a well-formed line names a
        // file that does not exist.
        int exitCode;
    } cases[] = {
        {"an unknown key on a later line", "artifact SwordOfRuin.xdb price=1\nartifact SwordOfRuin.xdb colour=red\n", 2},
        {"a quote left open", "artifact SwordOfRuin.xdb price=\"1\n", 2},
        {"a value that would break the file", "artifact SwordOfRuin.xdb price=<b>\n", 2},
        {"a line without a pair", "artifact SwordOfRuin.xdb\n", 2},
        {"nothing but comments", "# nothing\n\n", 2},
        {"a missing file after good ones", "artifact SwordOfRuin.xdb price=1\ncreature Haven/Nobody.xdb gold=1\n", 1},
        {"a wrong half of add-spell", "creature Haven/Peasant.xdb add-spell=SPELL_HASTE:MASTERY_GOD\n", 2},
    };
    for (const auto& c : cases) {
        const CliResult r = batch(c.lines);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
        // Checked inside the loop because the folder is shared by all cases, so the first failure
        // names the case that wrote. In the missing-file case a valid sword edit comes first and
        // must not have been written either.
        EXPECT_TRUE(workIsEmpty()) << c.what;
    }
    const CliResult r = batch("artifact SwordOfRuin.xdb price=1\nartifact SwordOfRuin.xdb colour=red\n");
    EXPECT_TRUE(r.err.contains("line 2")) << r.err.toStdString();
    // The script never mentions ai-value, so the message has to bring up that key by itself.
    EXPECT_TRUE(r.err.contains("ai-value")) << r.err.toStdString();
}

TEST_F(BatchCli, StandardInputIsReadAsAFileIs)
{
    // More than one read's worth, a Ctrl-Z (where a Windows text stream ends), CR LF line ends,
    // and the edit that must land at the very end.
    QByteArray lines;
    // Each filler line is 74 bytes, so the loop stops after 2768 lines, at 204832 bytes.
    while (lines.size() < 200 * 1024)
        lines += "# " + QByteArray(70, '-') + "\r\n";
    // Both edits stand behind the Ctrl-Z, so a reader that stopped there would miss them. The last
    // line has no line end and must still count.
    lines += "# \x1a\r\nartifact SwordOfRuin.xdb price=7\r\ncreature Haven/Peasant.xdb gold=8";
    ASSERT_EQ(batch(lines).exitCode, 0);

    // A work folder of its own lets the piped result be compared with the copies the run from a
    // file has just written.
    TempFolder piped;
    QProcess run;
    // Started directly because runCli has no way to feed input. With no path after batch, the
    // script is taken from standard input.
    run.start(QStringLiteral(KELDORIAN_CLI), {"--program-folder", program.path(), "--work-folder", piped.path(), "batch"});
    ASSERT_TRUE(run.waitForStarted());
    // The script is 204904 bytes long, so this makes four full writes and a fifth of 4904 bytes,
    // as mid() returns only what is left.
    for (qsizetype at = 0; at < lines.size(); at += 50000) {
        run.write(lines.mid(at, 50000));
        run.waitForBytesWritten(10000);
    }
    // Signals the end of the input. Without it a program that reads to the end would keep waiting
    // and the next line would time out.
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput(), QDir::toNativeSeparators(piped.file(sword)).toUtf8() + '\n'
                                                + QDir::toNativeSeparators(piped.file(peasant)).toUtf8() + '\n');
    EXPECT_TRUE(piped.read(sword).contains("\t<CostOfGold>7</CostOfGold>\r\n"));
    EXPECT_EQ(piped.read(sword), work.read(sword));
    EXPECT_EQ(piped.read(peasant), work.read(peasant));
}

TEST_F(BatchCli, ABatchThatCannotBeReadIsNamedAndNothingIsWritten)
{
    // One path that does not exist and one that is a folder: neither can be read as a script, and
    // both must give the same message.
    const QString cases[] = {scripts.file("missing.txt"), scripts.path()};
    for (const QString& input : cases) {
        const CliResult r = runCli({"--program-folder", program.path(), "--work-folder", work.path(), "batch", input});
        EXPECT_EQ(r.exitCode, 2) << input.toStdString();
        EXPECT_TRUE(r.err.contains("Cannot read the batch \"" + input + '"')) << r.err.toStdString();
        EXPECT_TRUE(workIsEmpty()) << input.toStdString();
    }
}

TEST_F(BatchCli, AFailedWriteLeavesTheEarlierCopiesAsTheyWere)
{
    ASSERT_EQ(batch("artifact SwordOfRuin.xdb price=1\n").exitCode, 0);
    const QByteArray before = work.read(sword);
    // A folder standing where the creature's folder must go makes the second write fail.
    work.write("GameMechanics/Creature/Creatures/Haven", "not a folder");
    // The sword's edit is valid and comes first, yet its new price must not outlast the failure of
    // the creature's file.
    const CliResult r = batch("artifact SwordOfRuin.xdb price=2\ncreature Haven/Peasant.xdb gold=1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(work.read(sword), before);
    // Hidden files are listed too, so a temporary or backup file left beside the copy would fail
    // the test.
    EXPECT_EQ(QDir(work.file("GameMechanics/Artifact")).entryList(QDir::Files | QDir::Hidden), QStringList{"SwordOfRuin.xdb"});
}
