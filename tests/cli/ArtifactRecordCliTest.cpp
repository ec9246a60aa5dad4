/*
 * Drives the artifact-record commands (list, show, set and batch) as separate processes and checks
 * exit codes, printed text and the bytes left on disk. The fixture gives each test a program
 * folder holding the sample table, an empty work folder that takes the edited copy, and a folder
 * for batch scripts. The batch test edits a copy of that sample by hand and compares whole files,
 * so a stray change anywhere in the table fails it.
 */
#include "cli/CliRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString artifactTable = QStringLiteral("GameMechanics/RefTables/Artifacts.xdb");

class ArtifactRecordCli : public testing::Test {
protected:
    void SetUp() override { program.write(artifactTable, sampleFile(artifactTable)); }

    CliResult run(const QStringList& args)
    {
        return runCli(QStringList{"--program-folder", program.path(), "--work-folder", work.path()} + args);
    }
    CliResult batch(const QByteArray& lines, const QStringList& options = {})
    {
        // Kept out of the work folder, where the script itself would count as something the run
        // had written.
        scripts.write("edits.txt", lines);
        return run(options + QStringList{"batch", scripts.file("edits.txt")});
    }
    QByteArray saved() const { return work.read(artifactTable); }

    TempFolder program;
    TempFolder work;
    TempFolder scripts;
};

TEST_F(ArtifactRecordCli, ListsAndShowsTheRecordsAsTheTableStoresThem)
{
    const CliResult list = run({"list", "artifact-record"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList names = list.out.trimmed().split('\n');
    // trimmed() drops the last line end, which would otherwise give split() an empty 88th name.
    // The assertion ends the test before names[52] could reach past the end of a shorter list.
    ASSERT_EQ(names.size(), 87);
    EXPECT_EQ(names.first(), "SWORD_OF_RUINS");
    EXPECT_EQ(names[52], "GRAAL");
    EXPECT_EQ(names.last(), "TAROT_DECK");

    const CliResult sword = run({"show", "artifact-record", "SWORD_OF_RUINS"});
    ASSERT_EQ(sword.exitCode, 0) << sword.err.toStdString();
    EXPECT_EQ(sword.out, "class=ARTF_CLASS_MINOR\nslot=PRIMARY\nprice=1000\nai-value=1500\nmerchant=true\n"
                         "attack=3\ndefence=-2\nknowledge=0\nspell-power=0\nmorale=0\nluck=0\n"
                         "name=\ndescription=\n");
    const CliResult clover = run({"show", "artifact-record", "FOUR_LEAF_CLOVER", "--json"});
    ASSERT_EQ(clover.exitCode, 0);
    // A luck without a value is reported as an empty string, distinct from the 0 shown for the
    // sword above.
    EXPECT_TRUE(clover.out.contains("\"luck\":\"\"")) << clover.out.toStdString();
}

TEST_F(ArtifactRecordCli, OneBatchIsOneRunWhoseRecordsAddUpInOneWrite)
{
    // The first and third lines edit the same record with another record between them. If the
    // third started again from the program's table, the new defence and slot would be lost.
    const CliResult r = batch("artifact-record SWORD_OF_RUINS defence=-3 slot=HEAD\n"
                              "artifact-record TAROT_DECK price=12 merchant=false\n"
                              "artifact-record SWORD_OF_RUINS luck=2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QDir::toNativeSeparators(work.file(artifactTable)) + '\n');
    QByteArray expected = sampleFile(artifactTable);
    // This overload replaces every match, so the expectation holds only while a defence of -2
    // occurs once in the sample.
    expected.replace("<Defence>-2<", "<Defence>-3<");
    const qsizetype sword = expected.indexOf("<ID>SWORD_OF_RUINS<");
    // The search starts at the sword's ID, so an equal slot in an earlier record is not hit. The
    // length is that of the text replaced: 6 bytes of opening tag, 7 of PRIMARY and 1 bracket make
    // 14.
    expected.replace(expected.indexOf("<Slot>PRIMARY<", sword), 14, "<Slot>HEAD<");
    expected.replace(expected.indexOf("<Luck>0<", sword), 8, "<Luck>2<");
    // Looked up after the sword's edits because HEAD is three bytes shorter than PRIMARY, which
    // moves all that follows.
    const qsizetype tarot = expected.indexOf("<ID>TAROT_DECK<");
    expected.replace(expected.indexOf("<CostOfGold>5250<", tarot), 17, "<CostOfGold>12<");
    expected.replace(expected.indexOf("<CanBeGeneratedToSell>true<", tarot), 27, "<CanBeGeneratedToSell>false<");
    EXPECT_EQ(saved(), expected);
    EXPECT_EQ(program.read(artifactTable), sampleFile(artifactTable));
}

TEST_F(ArtifactRecordCli, ASecondCreatorRunIsRefusedUntilItReplacesOrBuildsOnTheFirst)
{
    ASSERT_EQ(run({"set", "artifact-record", "RING_OF_LIFE", "price=111"}).exitCode, 0);
    const QByteArray first = saved();

    const CliResult refused = run({"set", "artifact-record", "MOONBLADE", "price=222"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(saved(), first);

    // So is the record the first run edited: starting it again from the game's table would
    // lose its price.
    EXPECT_EQ(run({"set", "artifact-record", "RING_OF_LIFE", "ai-value=5"}).exitCode, 1);
    EXPECT_EQ(saved(), first);

    const CliResult built = run({"--editor-mode", "set", "artifact-record", "MOONBLADE", "price=222"});
    ASSERT_EQ(built.exitCode, 0) << built.err.toStdString();
    EXPECT_TRUE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<CostOfGold>222<"));

    const CliResult replaced = run({"set", "artifact-record", "MOONBLADE", "price=333", "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // Only the ring's 111 shows that the run started afresh: the 222 would be gone either way,
    // since this run prices the same record.
    EXPECT_FALSE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<CostOfGold>333<"));
    EXPECT_EQ(program.read(artifactTable), sampleFile(artifactTable));
}

TEST_F(ArtifactRecordCli, RefusesMistakesWithoutWritingAnything)
{
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"set", "artifact-record", "SWORD_OF_RUIN", "price=1"}, 2},
        {{"set", "artifact-record", "SWORD_OF_RUINS", "slot=HAND"}, 2},
        {{"set", "artifact-record", "SWORD_OF_RUINS", "merchant=1"}, 2},
        {{"show", "artifact-record", "ARTIFACT_SWORD_OF_RUINS"}, 2},
        {{"--editor-mode", "set", "artifact-record", "SWORD_OF_RUINS", "price=1"}, 1},
        {{"list", "artifact-record", "--replace"}, 2},
    };
    // The --editor-mode case expects 1 because of the state of the folders: the work folder is
    // still empty here, while the test above succeeds with that option once a copy has been saved.
    for (const auto& c : cases) {
        const CliResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Must follow the loop, whose cases need the full table. The record name is a valid one, but
    // this table no longer holds it, so the run ends with 1 and not with the 2 given for a
    // misspelt name.
    program.write(artifactTable, "<?xml version=\"1.0\"?>\n<Table>\n\t<objects>\n\t</objects>\n</Table>\n");
    const CliResult missing = run({"set", "artifact-record", "SWORD_OF_RUINS", "price=1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("SWORD_OF_RUINS")) << missing.err.toStdString();
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

} // namespace
