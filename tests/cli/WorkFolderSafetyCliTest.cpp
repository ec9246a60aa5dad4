// What the command line writes stays inside the work folder, whole or not at all, whatever
// else runs at the same time and however its input and output end.

#include "cli/CliRun.h"
#include "support/ArchiveEntries.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

namespace {


// Gives each test four temporary folders: a program folder it may add to, the work folder under
// test, a place for batch files, and an outside folder to catch writes that escape.
class WorkFolderSafety : public testing::Test {
protected:
    // A copy of the sample, not the sample itself, so that tests can add files and can check that
    // a run left the program folder alone.
    void SetUp() override { program.copySample(); }

    // Puts the folder options before the command and, for a save, --replace after it. Only the
    // first argument is looked at: {"set", ...} gets --replace, but {"--editor-mode", "set", ...}
    // does not, and a pack has to bring its own.
    QStringList inFolders(const QStringList& args) const
    {
        // Each run writes over the copies of the runs before it, starting again from the game's files.
        const bool writes = !args.isEmpty() && (args.first() == "set" || args.first() == "batch");
        return QStringList{"--program-folder", program.path(), "--work-folder", work.path()} + args
               + (writes ? QStringList{"--replace"} : QStringList{});
    }
    CliResult cli(const QStringList& args) const { return runCli(inFolders(args)); }
    // The file name is fixed, so a second call overwrites the batch of the first. A test that
    // needs two batches side by side must write one of them under another name.
    QString batchFile(const QByteArray& lines) const
    {
        scripts.write("edits.txt", lines);
        return scripts.file("edits.txt");
    }
    // Every name under the work folder, hidden ones included.
    QStringList everything() const
    {
        QStringList names;
        // A std::function, because the walk calls itself. Names are relative to the work folder,
        // and a folder comes before its contents: "GameMechanics", then "GameMechanics/Creature".
        const std::function<void(const QString&, const QString&)> walk = [&](const QString& folder,
                                                                             const QString& prefix) {
            for (const QFileInfo& entry :
                 QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name)) {
                names << prefix + entry.fileName();
                // Links are listed but not entered, so the walk cannot leave the work folder or
                // run in a circle.
                if (entry.isDir() && !entry.isSymLink())
                    walk(entry.filePath(), prefix + entry.fileName() + '/');
            }
        };
        walk(work.path(), {});
        return names;
    }

    TempFolder program;
    TempFolder work;
    TempFolder scripts;
    TempFolder outside;
};

} // namespace

TEST_F(WorkFolderSafety, NoLinkTakesASaveOutOfTheWorkFolder)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    outside.write("victim.xdb", "outside");
    // The peasant's bytes before any run, to compare with after each case.
    const QByteArray game = program.read(peasant);
    const struct {
        const char* what;
        QString link;
        QString target;
    } cases[] = {
        {"the file", work.file(peasant), outside.file("victim.xdb")},
        {"a folder", work.file("GameMechanics"), outside.path()},
        {"a dangling link", work.file(peasant), outside.file("new/Peasant.xdb")},
        {"the program folder's GameMechanics", work.file("GameMechanics"), program.file("GameMechanics")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the link of the case before; the link itself is removed, not what it points to.
        // The next line makes the parent folders again, without which the new link could not be
        // created.
        QDir(work.path()).removeRecursively();
        QDir().mkpath(QFileInfo(c.link).path());
        ASSERT_TRUE(QFile::link(c.target, c.link));
        for (const QStringList& args : {QStringList{"set", "creature", "Haven/Peasant.xdb", "attack=9"},
                                        QStringList{"batch", batchFile("creature Haven/Peasant.xdb attack=9\n")}}) {
            const CliResult r = cli(args);
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("leads out of the work folder")) << r.err.toStdString();
        }
        EXPECT_EQ(outside.read("victim.xdb"), "outside");
        // The folder listing catches a file or folder newly made beside the victim, such as "new"
        // in the dangling case, which the content check alone would miss.
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.xdb"});
        EXPECT_EQ(program.read(peasant), game);
    }
    // A work folder named through a link into the program folder is refused before anything.
    ASSERT_TRUE(QFile::link(program.path(), outside.file("link")));
    // Calls runCli directly, since cli() would pass the fixture's own work folder. The path
    // resolves to GameMechanics/Sub in the program folder, which does not exist yet, so its
    // absence afterwards shows that the refusal came before any folder was made.
    const CliResult r = runCli({"--program-folder", program.path(), "--work-folder",
                                outside.file("link/GameMechanics/Sub"), "set", "creature", "Haven/Peasant.xdb",
                                "attack=9"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(program.file("GameMechanics/Sub")));
    EXPECT_EQ(program.read(peasant), game);
}

TEST_F(WorkFolderSafety, ABatchWhoseTargetCannotBeReplacedLeavesEveryTargetAsItWas)
{
    // An immutable file refuses its rename; only root on a file system that knows the flag can
    // make one (the commit's own tests cover the same fault portably).
    QByteArray lines;
    for (const char* creature : {"Peasant", "Bowman"})
        lines += "creature Haven/" + QByteArray(creature) + ".xdb attack=9\n";
    lines += "artifact SwordOfRuin.xdb price=1\ncreature Inferno/Imp.xdb attack=9\n";
    ASSERT_EQ(cli({"batch", batchFile(lines)}).exitCode, 0);
    QMap<QString, QByteArray> before;
    // The list holds folders too, and only files have content to keep. Comparing whole maps later
    // finds changed files as well as any temporary left behind.
    for (const QString& name : everything()) {
        if (QFileInfo(work.file(name)).isFile())
            before[name] = work.read(name);
    }
    const QString locked = work.file("GameMechanics/Artifact/SwordOfRuin.xdb");
    if (QProcess::execute("chattr", {"+i", locked}) != 0)
        GTEST_SKIP() << "cannot make a file immutable here";
    // Each target gets a new value, attack 9 to 5 and price 1 to 2, so a file saved despite the
    // failure would differ from its earlier content.
    const CliResult r = cli({"batch", batchFile(QByteArray(lines).replace("=9", "=5").replace("=1", "=2"))});
    // The flag comes off before the checks, so that the temporary folder can be deleted whatever
    // they find.
    QProcess::execute("chattr", {"-i", locked});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Nothing was changed")) << r.err.toStdString();
    QMap<QString, QByteArray> after;
    for (const QString& name : everything()) {
        if (QFileInfo(work.file(name)).isFile())
            after[name] = work.read(name);
    }
    EXPECT_EQ(after, before);
}

TEST_F(WorkFolderSafety, ABatchKilledAmongItsRenamesIsFinishedOrUndoneByTheNextRun)
{
#ifndef KELDORIAN_KILL_AT_RENAME
    GTEST_SKIP() << "a kill at a chosen rename is made with LD_PRELOAD, on Linux only";
#else
    // 200 creatures, each written by every batch; each row kills a batch after its Nth rename
    // of a game file and, in one row, the run after it while it puts files back.
    const int count = 200;
    const QString haven = "GameMechanics/Creature/Creatures/Haven/";
    QByteArray oldEdits;
    for (int i = 0; i < count; ++i) {
        // Padded to three digits: C000.xdb to C199.xdb. Each is a copy of the peasant, so only the
        // attack set by a batch tells old from new.
        const QString name = QStringLiteral("C%1.xdb").arg(i, 3, 10, QLatin1Char('0'));
        program.write(haven + name, program.read(peasant));
        oldEdits += "creature Haven/" + name.toUtf8() + " attack=11\n";
    }
    const QString oldBatch = batchFile(oldEdits);
    scripts.write("new.txt", QByteArray(oldEdits).replace("=11", "=22"));
    const QString newBatch = scripts.file("new.txt");
    // Builds the environment for a single run: the preloaded library, the rename to stop at, and
    // the ending that limits the count to game files. Later runs made with cli() are not affected.
    const auto killedAt = [](int rename) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KELDORIAN_KILL_AT_RENAME);
        environment.insert("KELDORIAN_KILL_AT_RENAME", QString::number(rename));
        environment.insert("KELDORIAN_KILL_RENAMES_TO", ".xdb");
        return environment;
    };
    // Counts the creatures that hold exactly this attack; the "<" after the number rules out
    // longer values. A missing file does not count, so a total of 200 also proves that none was
    // lost.
    const auto withAttack = [&](const char* attack) {
        int found = 0;
        for (int i = 0; i < count; ++i) {
            const QString name = haven + QStringLiteral("C%1.xdb").arg(i, 3, 10, QLatin1Char('0'));
            found += work.exists(name) && work.read(name).contains("<AttackSkill>" + QByteArray(attack) + "<");
        }
        return found;
    };
    const struct {
        const char* what;
        int killAt;        // the batch's rename after which it is killed
        int killPutBackAt; // the next run's rename after which it is killed, or 0
        const char* attack; // what every creature holds after the run that follows
        bool packs = false; // the run that follows packs the work folder instead of saving
    } cases[] = {
        // Each row starts where the one before it left the creatures: all old.
        {"the first rename", 1, 0, "11"},
        {"the 100th rename of 200", 100, 0, "11"},
        {"the 100th rename, and the next run while it puts files back", 100, 40, "11"},
        // Packing undoes it too, before it reads a file: a mod never holds half a batch.
        {"the 100th rename, and a pack", 100, 0, "11", true},
        {"the last rename", count, 0, "22"},
    };
    // The old state that the kills are measured against: all 200 creatures in the work folder with
    // attack 11.
    ASSERT_EQ(cli({"batch", oldBatch}).exitCode, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows depend on their order. The row that ends with 22 must stay last, or this check
        // fails for the row after it.
        ASSERT_EQ(withAttack("11"), count);
        EXPECT_EQ(runCli(inFolders({"batch", newBatch}), killedAt(c.killAt)).exitCode, -1);
        // With killAt 100, 100 files hold 22 and the other 100 still hold 11. With killAt 200 all
        // hold 22, and the next run must keep them, not put the old ones back.
        EXPECT_EQ(withAttack("22"), c.killAt); // half applied, as the kill left it
        // The next run edits an artifact, none of the 200 creatures, so a change in them can come
        // only from its repair of the killed batch.
        const QStringList next{"set", "artifact", "SwordOfRuin.xdb", "price=7"};
        // The repair itself is cut short after 40 renames. The run after that must be able to take
        // it up and still bring back all 200 old files.
        if (c.killPutBackAt > 0) {
            EXPECT_EQ(runCli(inFolders(next), killedAt(c.killPutBackAt)).exitCode, -1);
        }
        // The pack names --replace itself, since inFolders adds it only to set and batch.
        const CliResult r = cli(c.packs ? QStringList{"pack", "--replace"} : next);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(withAttack(c.attack), count);
        if (!c.packs) {
            EXPECT_TRUE(work.read("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>7</CostOfGold>"));
        }
        // Nothing of the killed runs is left: no temporary, no kept copy, no journal.
        for (const QString& name : everything())
            EXPECT_FALSE(name.contains("keldorian")) << name.toStdString();
    }
#endif
}

TEST_F(WorkFolderSafety, StaleTemporariesAreNeitherListedNorPackedAndTheNextSaveClearsThem)
{
    // Editor mode reads the work folder, which is still empty, so there is no Peasant to edit. The
    // plain set that follows takes it from the program folder and puts it there.
    ASSERT_EQ(cli({"--editor-mode", "batch", batchFile("creature Haven/Peasant.xdb attack=9\n")}).exitCode, 1);
    ASSERT_EQ(cli({"set", "creature", "Haven/Peasant.xdb", "attack=9"}).exitCode, 0);
    // What a batch killed before its renames leaves behind.
    const QString stale = "GameMechanics/Creature/Creatures/Haven/.Bowman.xdb.12345678.keldorian-tmp";
    // Bowman has a temporary but no finished file, Peasant has both. The first shows that a
    // leftover is not taken for a creature, the second that it does not disturb a real one.
    work.write(stale, "half a file");
    work.write("GameMechanics/Creature/Creatures/Haven/.Peasant.xdb.abcdef01.keldorian-tmp", "half a file");

    const CliResult listed = cli({"--editor-mode", "list", "creature", "--town", "Haven"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "Peasant.xdb\n");

    const QString archiver = QStandardPaths::findExecutable("7z");
    // Reading the mod's entries needs 7z, so without it the packing checks are left out and the
    // test goes on with the clean-up.
    if (!archiver.isEmpty()) {
        const CliResult packed = cli({"pack", "--target", outside.path()});
        ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
        for (const QString& entry : archiveEntries(archiver, outside.file("MyMOD.h5m")))
            EXPECT_FALSE(entry.contains("keldorian")) << entry.toStdString();
        // Nor can the mod be made inside what it packs.
        const CliResult inside = cli({"pack", "--target", work.file("GameMechanics/Creature")});
        EXPECT_EQ(inside.exitCode, 1);
        EXPECT_TRUE(inside.err.contains("being packed")) << inside.err.toStdString();
        EXPECT_FALSE(work.exists("GameMechanics/Creature/MyMOD.h5m"));
    }

    // Saving Bowman must clear the leftover of Peasant as well, as both lie in the folder being
    // saved to. The listing asks for hidden files, because the temporaries start with a dot.
    ASSERT_EQ(cli({"set", "creature", "Haven/Bowman.xdb", "attack=9"}).exitCode, 0);
    EXPECT_EQ(QDir(work.file("GameMechanics/Creature/Creatures/Haven")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Bowman.xdb", "Peasant.xdb"}));
}

TEST_F(WorkFolderSafety, TwoRunsAtOnceKeepBothEdits)
{
    // The work table exists, so that both runs build on it.
    ASSERT_EQ(cli({"set", "artifact-record", "MOONBLADE", "price=1"}).exitCode, 0);
    // The overlap differs from run to run, hence several rounds. Prices are new each time, 100 and
    // 200 in the first round and 103 and 203 in the last, so a value kept from an earlier round
    // cannot pass for a saved one.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QByteArray a = QByteArray::number(100 + round);
        const QByteArray b = QByteArray::number(200 + round);
        QProcess first;
        QProcess second;
        // Started as processes, because cli() returns only when its run is over and the two must
        // overlap. Both change records of the same table, so a run that saved over a copy read too
        // early would lose the other's price.
        first.start(QStringLiteral(KELDORIAN_CLI),
                    inFolders({"--editor-mode", "set", "artifact-record", "MOONBLADE", "price=" + a}));
        second.start(QStringLiteral(KELDORIAN_CLI),
                     inFolders({"--editor-mode", "set", "artifact-record", "SWORD_OF_RUINS", "price=" + b}));
        // The time limit turns two runs that wait for each other into a failure instead of a hang.
        ASSERT_TRUE(first.waitForFinished(60000));
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        const CliResult moon = cli({"--editor-mode", "show", "artifact-record", "MOONBLADE"});
        const CliResult sword = cli({"--editor-mode", "show", "artifact-record", "SWORD_OF_RUINS"});
        EXPECT_TRUE(moon.out.contains("price=" + a + '\n')) << moon.out.toStdString();
        EXPECT_TRUE(sword.out.contains("price=" + b + '\n')) << sword.out.toStdString();
    }

    // Two runs making the same new folders at once.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Removes the folders so that both runs must create them again, and one may find a folder
        // just made by the other. In the first round there is nothing to remove yet.
        QDir(work.file("GameMechanics/Creature")).removeRecursively();
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(KELDORIAN_CLI), inFolders({"set", "creature", "Haven/Peasant.xdb", "attack=3"}));
        second.start(QStringLiteral(KELDORIAN_CLI), inFolders({"set", "creature", "Haven/Bowman.xdb", "attack=4"}));
        ASSERT_TRUE(first.waitForFinished(60000));
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }
    // The lock must be gone once the last run ends.
    EXPECT_FALSE(work.exists(".keldorian.lock"));
}

TEST_F(WorkFolderSafety, EndlessOrOverlongBatchInputIsStoppedWithAMessage)
{
    // /dev/zero never ends and holds no newline, so the limit must apply while reading, not once a
    // line is complete. The second input does end, but its 70000 characters alone exceed 65536
    // bytes, and its message gives the line number.
    const struct {
        const char* what;
        QString input;
        const char* says;
    } cases[] = {
        {"an endless line", "/dev/zero", "longer than 65536 bytes"},
        {"an overlong line", batchFile("creature Haven/Peasant.xdb ai-value=" + QByteArray(70000, 'x') + '\n'),
         "line 1 of the batch is longer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Systems without /dev/zero leave out that case only.
        if (!QFileInfo::exists(c.input))
            continue;
        const CliResult r = cli({"batch", c.input});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    // Endless lines of edits stop at the size bound.
    QProcess endless;
    endless.setProgram(QStringLiteral(KELDORIAN_CLI));
    endless.setArguments(inFolders({"batch"}));
    endless.start();
    ASSERT_TRUE(endless.waitForStarted());
    const QByteArray line = "creature Haven/Peasant.xdb attack=1\n";
    QByteArray block;
    // The line has 36 bytes, so the block ends after 29128 lines, just over 1 MiB.
    while (block.size() < 1024 * 1024)
        block += line;
    // Up to 40 blocks are offered, well past the 16 MiB bound, and the loop stops early once the
    // tool has quit. Waiting after each block sends the data on instead of piling it up here, and
    // lets QProcess notice the exit without an event loop.
    for (int i = 0; i < 40 && endless.state() == QProcess::Running; ++i) {
        endless.write(block);
        endless.waitForBytesWritten(10000);
    }
    endless.closeWriteChannel();
    // Where the system reports the end at once, the run may be over already.
    ASSERT_TRUE(endless.state() == QProcess::NotRunning || endless.waitForFinished(60000));
    EXPECT_EQ(endless.exitCode(), 2);
    EXPECT_TRUE(endless.readAllStandardError().contains("larger than 16 MiB"));
    EXPECT_FALSE(work.exists("GameMechanics"));
}

TEST_F(WorkFolderSafety, AControlCharacterOrForeignBytesAreRefusedInSetAndBatch)
{
    // The literals are split because an escape would swallow the digit after it: "\x1b2" is one
    // hex escape and "\02" one octal one. The first value needs its length of 3, as the
    // constructor would otherwise stop at the zero byte.
    const QByteArray values[] = {QByteArray("1\0" "2", 3), "1\x1b" "2", "1\xFF", "a\x7f"};
    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.toHex().toStdString());
        const CliResult batch = cli({"batch", batchFile("artifact SwordOfRuin.xdb ai-value=" + value + '\n')});
        EXPECT_EQ(batch.exitCode, 2);
        EXPECT_TRUE(batch.err.contains("Field \"ai-value\"")) << batch.err.toStdString();
        // A zero byte ends a command-line argument, so that value can reach the tool only through
        // a batch file.
        if (!value.contains('\0')) {
            const CliResult set = cli({"set", "artifact", "SwordOfRuin.xdb", QString::fromLocal8Bit("ai-value=" + value)});
            EXPECT_EQ(set.exitCode, 2);
            EXPECT_TRUE(set.err.contains("Field \"ai-value\"")) << set.err.toStdString();
        }
    }
    EXPECT_FALSE(work.exists("GameMechanics"));
}

TEST_F(WorkFolderSafety, AClosedOrBrokenOutputNeverUndoesTheEdits)
{
    SKIP_WHERE_WINDOWS_LACKS(unixShell);
    const QString edits = batchFile("creature Haven/Peasant.xdb attack=7\nartifact SwordOfRuin.xdb price=9\n");
    // The reader goes away at once.
    QProcess reader;
    QProcess writer;
    // The pipe has to be set up before either process starts. The reader, "true", ends without
    // reading anything.
    writer.setStandardOutputProcess(&reader);
    reader.start("true", {});
    writer.start(QStringLiteral(KELDORIAN_CLI), inFolders({"batch", edits}));
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_TRUE(writer.waitForFinished(60000));
    // A writer killed by the broken pipe signal would count as a crash. It must end by itself with
    // exit code 3, which here means that the edits are saved but the output was not delivered.
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 3) << writer.readAllStandardError().toStdString();
    EXPECT_TRUE(work.read(peasant).contains("<AttackSkill>7</AttackSkill>"));

    // Standard output closed.
    const QString command = "exec \"$0\" \"$@\" >&-";
    QProcess closed;
    // sh takes the first argument after the command as $0, here the tool, and the rest as "$@".
    // Because of exec the tool replaces the shell, so the exit code is its own.
    closed.start("sh", QStringList{"-c", command, QStringLiteral(KELDORIAN_CLI)}
                           + inFolders({"set", "artifact", "SwordOfRuin.xdb", "price=11"}));
    ASSERT_TRUE(closed.waitForFinished(60000));
    EXPECT_EQ(closed.exitCode(), 3);
    EXPECT_TRUE(closed.readAllStandardError().contains("could not be printed"));
    EXPECT_TRUE(work.read("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>11</CostOfGold>"));
}

TEST_F(WorkFolderSafety, AnOptionsValueIsTakenAsAValue)
{
    // Here "-h" stands where the artifact's name belongs, so it is looked up and not found: exit
    // code 1 and no help text.
    const CliResult named = cli({"set", "artifact", "-h", "price=1"});
    EXPECT_EQ(named.exitCode, 1) << named.out.toStdString();
    EXPECT_FALSE(named.out.contains("usage"));
    // "--help" follows an option that takes a value, so it is the name of the work folder, and the
    // list runs as usual.
    const CliResult folder = runCli({"--work-folder", "--help", "--program-folder", program.path(), "list",
                                     "artifact"});
    EXPECT_EQ(folder.exitCode, 0);
    EXPECT_FALSE(folder.out.contains("usage"));
    // In these the help option stands free. In the last one "w" is already the folder's value, so
    // "-h" is read as an option again.
    for (const QStringList& help : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"set", "--help"},
                                    QStringList{"--work-folder", "w", "-h"}})
        EXPECT_TRUE(runCli(help).out.startsWith("usage")) << help.join(' ').toStdString();
}

TEST_F(WorkFolderSafety, AFileWhoseNameFillsTheLimitCanBeSaved)
{
    // The name has 238 + 4 = 242 characters. A temporary of the form seen in the test above, a
    // dot, the name, a dot with eight digits and ".keldorian-tmp", would have 266, more than the
    // 255 that common file systems allow. The save therefore cannot simply lengthen the name that
    // way.
    const QString name = QString(238, QLatin1Char('L')) + ".xdb";
    program.write("GameMechanics/Artifact/" + name, program.read("GameMechanics/Artifact/SwordOfRuin.xdb"));
    const CliResult r = cli({"set", "artifact", name, "price=5"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(work.read("GameMechanics/Artifact/" + name).contains("<CostOfGold>5</CostOfGold>"));
}

TEST_F(WorkFolderSafety, ManyListEditsOfOneFileCostInProportionToTheirNumber)
{
    // Returns the shortest of three runs in milliseconds, since other work on the machine can only
    // add time. The -1 marks that no run has been timed yet.
    const auto timeOf = [&](int count) {
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += "hero Haven/Duncan.(AdvMapHeroShared).xdb add-perk=HERO_SKILL_SCOUTING\n";
        const QString edits = batchFile(lines);
        qint64 best = -1;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const CliResult r = cli({"batch", edits});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            best = best < 0 ? timer.elapsed() : qMin(best, timer.elapsed());
        }
        return best;
    };
    // Eight times the edits cost 64 times as much when each one copies the file; a busy
    // machine may stretch a linear cost, but not to three times its proportion.
    const qint64 thousand = timeOf(1000);
    const qint64 eightThousand = timeOf(8000);
    // If 1,000 edits take 50 ms, 8,000 may take up to 1200 ms, while a cost growing with the
    // square would need about 3200. The lower limit of 1 ms keeps a time rounded to 0 from making
    // the bound 0.
    EXPECT_LE(eightThousand, 3 * 8 * qMax<qint64>(thousand, 1))
        << thousand << " ms for 1,000, " << eightThousand << " ms for 8,000";
    // Exactly 8000, although the batches ran three times each: every run starts again from the
    // game's file, so perks of earlier runs do not add up, and repeated perks are all kept.
    EXPECT_EQ(work.read("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb").count("HERO_SKILL_SCOUTING"), 8000);
}
