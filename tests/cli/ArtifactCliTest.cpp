/*
 * Runs the command-line program as a user would and checks its exit code, its output and the files
 * it leaves behind. Each test works on its own copy of the sample game, with a separate work
 * folder and home. The cases share one convention: 0 for success, 2 for a mistake in the command
 * itself, 1 for a file or folder that is refused. Expected texts and counts are tied to the sample
 * files, so changing a sample means changing them here too.
 */
#include "cli/CliRun.h"
#include "core/base/Version.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// googletest makes a new fixture for each test, so what one test writes into the sample game
// cannot reach another.
class ArtifactCli : public testing::Test {
protected:
    void SetUp() override { program.copySample(); }

    // Passes no work folder, so the program falls back to its default. The replaced home makes
    // that default land in a temporary folder instead of the home of whoever runs the tests.
    CliResult run(const QStringList& args) { return runCli(args, environmentWithHome(home.path()), program.path()); }
    CliResult runInWork(QStringList args)
    {
        // The option goes in front of the command. A case that brings its own --work-folder
        // therefore hands the program that option twice.
        return run(QStringList{"--work-folder", work.path()} + args);
    }

    // program holds the sample game and is given to runCli as the program's folder; work starts
    // empty, so anything found in it was written by the test or the command.
    TempFolder program;
    TempFolder work;
    TempFolder home;
};

TEST_F(ArtifactCli, ListsTheArtifactFilesAsTheListSortsThem)
{
    const CliResult r = run({"list", "artifact"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // trimmed removes the last line break; without it split would add an empty thirteenth line.
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), "AmuletOfTheFox.xdb");
    EXPECT_EQ(lines.last(), "WandOfSparks.xdb");

    // Editor mode lists what the work folder holds.
    work.write("GameMechanics/Artifact/Mine.xdb", sampleFile("GameMechanics/Artifact/SwordOfRuin.xdb"));
    // The single line shows that the sample game's twelve files are left out in this mode.
    const CliResult editor = runInWork({"--editor-mode", "list", "artifact"});
    EXPECT_EQ(editor.out, "Mine.xdb\n");
}

TEST_F(ArtifactCli, ShowsEachValueAsTheFileStoresIt)
{
    const CliResult plain = run({"show", "artifact", "SwordOfRuin.xdb"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, "class=ARTF_CLASS_RELIC\nprice=9500\nai-value=9000\nmerchant=false\n"
                         "name=Sword of Ruin\ndescription=<color=yellow>Sword of Ruin</color>: a made-up description.<br>Worth <value=cost> gold.\n");

    // JSON gives the values as strings, numbers and booleans included, and keeps the keys in the
    // order of the plain output.
    const CliResult json = run({"show", "artifact", "SwordOfRuin.xdb", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out, "{\"class\":\"ARTF_CLASS_RELIC\",\"price\":\"9500\",\"ai-value\":\"9000\",\"merchant\":\"false\",\"name\":\"Sword of "
                        "Ruin\",\"description\":\"<color=yellow>Sword of Ruin</color>: a made-up description.<br>Worth "
                        "<value=cost> gold.\"}\n");
}

TEST_F(ArtifactCli, SetWritesWhereTheSaveButtonWrites)
{
    const CliResult r = runInWork({"set", "artifact", "WandOfSparks.xdb", "price=2000", "merchant=false",
                                   "class=ARTF_CLASS_MAJOR"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString written = work.file("GameMechanics/Artifact/WandOfSparks.xdb");
    EXPECT_EQ(r.out, QDir::toNativeSeparators(written) + "\n");

    // The expected file is the sample with just the three values replaced. Comparing whole files
    // thus also proves that the other bytes, such as line ends and spacing, are kept.
    QByteArray expected = sampleFile("GameMechanics/Artifact/WandOfSparks.xdb");
    expected.replace("<CostOfGold>1400<", "<CostOfGold>2000<")
        .replace("<CanBeGeneratedToSell>true<", "<CanBeGeneratedToSell>false<")
        .replace("ARTF_CLASS_MINOR", "ARTF_CLASS_MAJOR");
    EXPECT_EQ(work.read("GameMechanics/Artifact/WandOfSparks.xdb"), expected);

    // Editor mode edits the work folder's copy again.
    ASSERT_EQ(runInWork({"--editor-mode", "set", "artifact", "WandOfSparks.xdb", "ai-value=1"}).exitCode, 0);
    // The sample still says 1400, so finding 2000 proves that the second run started from the work
    // folder's copy and not from the game's file.
    EXPECT_TRUE(work.read("GameMechanics/Artifact/WandOfSparks.xdb").contains("<CostOfGold>2000<"));
    EXPECT_TRUE(work.read("GameMechanics/Artifact/WandOfSparks.xdb").contains("<AIValue>1<"));
}

TEST_F(ArtifactCli, RefusesMistakesWithoutWritingAnything)
{
    // A file with the right root element but none of the fields, for the cases that must fail on
    // reading.
    program.write("GameMechanics/Artifact/Broken.xdb", "<?xml?>\n<ArtifactShared>\n</ArtifactShared>\n");
    // Code 2 marks arguments that are wrong whatever the files hold: unknown keys, kinds or
    // commands, bad values, paths that lead out, empty folders. Code 1 marks a proper command
    // whose file is missing or cannot be used.
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"set", "artifact", "SwordOfRuin.xdb", "class=ARTF_CLASS_LEGEND"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "merchant=yes"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "colour=red"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "price"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb"}, 2},
        {{"set", "artifact", "../SwordOfRuin.xdb", "price=1"}, 2},
        {{"show", "dragon", "SwordOfRuin.xdb"}, 2},
        {{"paint", "artifact"}, 2},
        {{"show", "artifact"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "price=1<2"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "price=R&D"}, 2},
        {{"set", "artifact", "SwordOfRuin.xdb", "price=1\n2"}, 2},
        // A key is checked before any file is read.
        {{"set", "artifact", "Missing.xdb", "colour=red"}, 2},
        {{"--work-folder", "", "set", "artifact", "SwordOfRuin.xdb", "price=1"}, 2},
        {{"--program-folder", "", "set", "artifact", "SwordOfRuin.xdb", "price=1"}, 2},
        {{"set", "artifact", "Missing.xdb", "price=1"}, 1},
        {{"set", "artifact", "SwordOfRuin", "price=1"}, 1},
        {{"set", "artifact", "Broken.xdb", "price=1"}, 1},
        {{"show", "artifact", "Broken.xdb"}, 1},
    };
    for (const auto& c : cases) {
        const CliResult r = runInWork(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // The listing includes folders, so even an empty one created on the way to a refusal would
    // fail the test.
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ArtifactCli, SaysWhenANameExistsWithXdbAdded)
{
    const CliResult r = runInWork({"show", "artifact", "SwordOfRuin"});
    // The longer name is only suggested: the command still fails and does not show that file in
    // its place.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("SwordOfRuin.xdb")) << r.err.toStdString();
}

TEST_F(ArtifactCli, AWorkFolderAmongTheGameFilesIsRefused)
{
    // The game folder itself is refused, and so are folders inside it, including one that has
    // nothing to do with artifacts.
    for (const QString& folder : {program.path(), program.file("GameMechanics"), program.file("MapObjects/Haven")}) {
        const QByteArray before = program.read("GameMechanics/Artifact/SwordOfRuin.xdb");
        const CliResult r = run({"--work-folder", folder, "set", "artifact", "SwordOfRuin.xdb", "price=1"});
        EXPECT_EQ(r.exitCode, 1) << folder.toStdString();
        EXPECT_TRUE(r.err.contains("work folder")) << r.err.toStdString();
        EXPECT_EQ(program.read("GameMechanics/Artifact/SwordOfRuin.xdb"), before);
    }
}

TEST_F(ArtifactCli, AFieldThatReadsButCannotBeRewrittenShowsButIsNotSet)
{
    QByteArray odd = program.read("GameMechanics/Artifact/SwordOfRuin.xdb");
    const qsizetype at = odd.indexOf("</CostOfGold>");
    ASSERT_GT(at, 0);
    // Puts a comment where the 13 bytes of the closing tag stood. It is 13 bytes long as well, so
    // nothing behind it shifts. The price can still be read, but its element is no longer closed.
    odd.replace(at, 13, "<!-- kept -->");
    program.write("GameMechanics/Artifact/Odd.xdb", odd);
    CliResult r = runInWork({"show", "artifact", "Odd.xdb"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The command changes ai-value, not the damaged price: one field that cannot be rewritten is
    // enough to refuse the whole file.
    r = runInWork({"set", "artifact", "Odd.xdb", "ai-value=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("line 10")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(work.file("GameMechanics/Artifact/Odd.xdb")));
}

TEST_F(ArtifactCli, AFifoNamedLikeAGameFileIsRefusedAtOnce)
{
    SKIP_WHERE_WINDOWS_LACKS(namedPipes);
    // Opening a pipe for reading normally waits until something writes to it. Nothing does here,
    // so a program that simply opened the file would hang instead of returning 1.
    const QString fifo = program.file("GameMechanics/Artifact/Pipe.xdb");
    ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
    const CliResult r = runInWork({"show", "artifact", "Pipe.xdb"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Pipe.xdb")) << r.err.toStdString();
}

TEST_F(ArtifactCli, ANumberOutOfItsFormIsAUsageErrorNamingKeyAndForm)
{
    // Each case pairs a bad value with a part of the message it must produce. Unsigned keys refuse
    // a minus sign, while signed ones accept a single minus followed by digits: "--2" and "-x"
    // fail, "-3" below passes.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"set", "artifact", "AmuletOfTheFox.xdb", "price=abc"}, "\"price\": a whole number"},
        {{"set", "artifact", "AmuletOfTheFox.xdb", "price=abc12"}, "not \"abc12\""},
        {{"set", "artifact", "AmuletOfTheFox.xdb", "ai-value=-1"}, "\"ai-value\": a whole number"},
        {{"set", "artifact", "AmuletOfTheFox.xdb", "price=1.5"}, "\"price\""},
        {{"set", "artifact-record", "SWORD_OF_RUINS", "attack=--2"}, "\"attack\": a signed whole number"},
        {{"set", "artifact-record", "SWORD_OF_RUINS", "luck=-x"}, "\"luck\": a signed whole number"},
        {{"set", "hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "attack=ten"}, "\"attack\""},
        {{"set", "rune", "RuneOfCharge.(Spell).xdb", "gold=1 000"}, "\"gold\""},
    };
    for (const auto& c : cases) {
        const CliResult r = runInWork(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // Has to come before the valid command below, which does write into the work folder.
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A negative bonus is a value of its form.
    const CliResult bonus = runInWork({"set", "artifact-record", "SWORD_OF_RUINS", "luck=-3", "attack=12"});
    EXPECT_EQ(bonus.exitCode, 0) << bonus.err.toStdString();
}

TEST_F(ArtifactCli, HelpNamesEveryKindItsKeysAndTheExitCodes)
{
    const CliResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The longer parts check that keys are listed under the form of their value. A key added to
    // one of those forms changes the text expected here.
    for (const char* part : {"batch", "artifact FILE", "creature TOWN/FILE", "add-spell", "remove-spell", "ai-value",
                             "EXIT CODES", "    a whole number (digits alone): price, ai-value\n",
                             "a signed whole number (\"-\" before the digits when negative): attack, defence, "
                             "knowledge, spell-power, morale, luck\n",
                             "a whole number from 0 to 100: racial, leadership"})
        EXPECT_TRUE(help.out.contains(part)) << part;
    const CliResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Takes the number from the program's own constant, so a new version needs no change here.
    EXPECT_EQ(version.out, QStringLiteral("keldorian-cli %1\n").arg(QString::fromLatin1(keldorian::version)));
}

TEST_F(ArtifactCli, DefaultsToTheEditorsWorkFolder)
{
    // The only input that decides the target here is the replaced home; the file must appear below
    // it under its path within the game.
    const CliResult r = run({"set", "artifact", "SwordOfRuin.xdb", "price=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "/Documents/KELDOR/GameMechanics/Artifact/SwordOfRuin.xdb"));
}

} // namespace
