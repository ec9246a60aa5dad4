#include "cli/CliRun.h"
#include "support/ArchiveEntries.h"
#include "support/StandInProgram.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/stat.h>
#endif

namespace {

class PackCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so no test has to ask for 7z
        // itself.
        if (archiver.isEmpty())
            GTEST_SKIP() << "no 7z on this machine";
        // Each file lies two folders deep, so a full archive lists 2 x 3 = 6 entries: the file and
        // its two parent folders, for both trees.
        work.write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work.write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
    }

    // This environment with only tools on the PATH, so that a stand-in 7z is the one found.
    QProcessEnvironment withTools() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools.path());
        return environment;
    }
    // Hidden files are included so that a temporary archive left behind shows up too.
    QStringList filesInTarget() const { return QDir(target.path()).entryList(QDir::Files | QDir::Hidden); }

    // Looked up when the fixture is constructed, which is before SetUp runs; it is empty when 7z
    // is not found.
    const QString archiver = QStandardPaths::findExecutable("7z");
    TempFolder work;
    TempFolder target;
    TempFolder tools;
};

} // namespace

TEST_F(PackCommand, PacksIntoTheWorkFolderAsMyMODByDefault)
{
    const CliResult run = runCli({"--work-folder", work.path(), "pack"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QDir::toNativeSeparators(work.file("MyMOD.h5m")) + '\n');
    EXPECT_EQ(archiveEntries(archiver, work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                           "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb"}));
}

// The texts ship with the mod, as does any other tree the game reads; the program's own files
// and hidden folders do not.
TEST_F(PackCommand, PacksEveryTreeOfTheWorkFolder)
{
    work.write("Text/Game/Artifacts/Sword/Name.txt", "\xFF\xFEM\0");
    work.write("UI/Icons/Sword.xdb", "<Icon/>\r\n");
    work.write(".hidden/Secret.xdb", "<Secret/>\r\n");
    work.write("Text/.Name.txt.1234.keldorian-tmp", "unfinished");
    const CliResult run = runCli({"--work-folder", work.path(), "pack"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(archiveEntries(archiver, work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                           "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb", "Text", "Text/Game",
                           "Text/Game/Artifacts", "Text/Game/Artifacts/Sword", "Text/Game/Artifacts/Sword/Name.txt",
                           "UI", "UI/Icons", "UI/Icons/Sword.xdb"}));
}

TEST_F(PackCommand, NameAndTargetAreTakenAsGiven)
{
    const QString name = "My 'MOD' v2 (ąę)";
    const CliResult run = runCli({"--work-folder", work.path(), "pack", "--name", name, "--target", target.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QDir::toNativeSeparators(target.file(name + ".h5m")) + '\n');
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{name + ".h5m"});
}

TEST_F(PackCommand, AnExistingArchiveIsReplacedOnlyOnRequest)
{
    // Plain text instead of an archive is enough here, since the content just has to be recognised
    // as untouched after the refusal.
    target.write("MyMOD.h5m", "an older archive");
    const QStringList args{"--work-folder", work.path(), "pack", "--target", target.path()};

    const CliResult refused = runCli(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "an older archive");

    const CliResult replaced = runCli(args + QStringList{"--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // Six entries mean that the text file gave way to a complete new archive.
    EXPECT_EQ(archiveEntries(archiver, target.file("MyMOD.h5m")).size(), 6);
}

TEST_F(PackCommand, AWorkFolderWithOneTreePacksItQuietly)
{
    // One of the two trees is enough to pack. The missing one must not even cause a message, hence
    // the check for an empty stderr below.
    QDir(work.file("MapObjects")).removeRecursively();
    const CliResult run = runCli({"--work-folder", work.path(), "pack"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(archiveEntries(archiver, work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb"}));
}

TEST_F(PackCommand, AWarningOfTheArchiverGoesToStderrAndTheArchiveStays)
{
    SKIP_WHERE_WINDOWS_LACKS(unixPrograms);
    writeStandIn(tools, "7z", "printf archive > \"$3\"\necho 'WARNING: Permission denied: Sword.xdb'\nexit 1\n");
    const CliResult run = runCli({"--work-folder", work.path(), "pack", "--target", target.path()}, withTools());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, target.file("MyMOD.h5m") + '\n');
    EXPECT_TRUE(run.err.contains("warning")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Permission denied")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(target.file("MyMOD.h5m"))) << run.err.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "archive");
}

TEST_F(PackCommand, WithAGameItWarnsOfWhatAnInstalledModStillOverrides)
{
    // The game this run opens as it is played, or the game read for the warning alone.
    TempFolder game;
    game.write("bin/H5_Game.exe", "placeholder");
    writeZip(game.file("data/data.pak"), {datedMember("GameMechanics/Artifact/Sword.xdb", "<Artifact/>", 2006)});
    writeZip(game.file("UserMODs/future.h5u"), {datedMember("GameMechanics/Artifact/Sword.xdb", "<Future/>", 2040)});
    for (const QStringList& view : {QStringList{"--with-mods"}, QStringList{}}) {
        SCOPED_TRACE(view.join(' ').toStdString());
        const CliResult run = runCli(QStringList{"--game", game.path()} + view
                                     + QStringList{"--work-folder", work.path(), "pack", "--target", target.path(),
                                                   "--replace"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("GameMechanics/Artifact/Sword.xdb: UserMODs/future.h5u 2040-"))
            << run.err.toStdString();
    }
}

#ifndef Q_OS_WIN
// A link to an endless device packs as the link 7-Zip stores, and the warnings never read
// through it; a pipe, on which 7-Zip would wait for ever, is refused before it runs.
TEST_F(PackCommand, WhatIsNoRegularFileIsNeverReadAndAPipeIsRefused)
{
    TempFolder game;
    game.write("bin/H5_Game.exe", "placeholder");
    writeZip(game.file("data/data.pak"), {datedMember("GameMechanics/Artifact/Zero.xdb", "", 2006),
                                          datedMember("GameMechanics/Artifact/Linked.xdb", "<Artifact/>\r\n", 2006)});
    ASSERT_TRUE(QFile::link("/dev/zero", work.file("GameMechanics/Artifact/Zero.xdb")));
    ASSERT_TRUE(
        QFile::link(work.file("GameMechanics/Artifact/Sword.xdb"), work.file("GameMechanics/Artifact/Linked.xdb")));
    const QStringList pack{"--game", game.path(), "--work-folder", work.path(), "pack", "--target", target.path()};
    const CliBounds bounds{20000, 1024 * 1024 * 1024};

    const CliResult packed = runCli(pack, QProcessEnvironment::systemEnvironment(), QString(), bounds);
    ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
    EXPECT_FALSE(packed.err.contains("Zero.xdb")) << packed.err.toStdString();
    EXPECT_FALSE(packed.err.contains("Linked.xdb")) << packed.err.toStdString();
    EXPECT_TRUE(archiveEntries(archiver, target.file("MyMOD.h5m")).contains("GameMechanics/Artifact/Zero.xdb"));

    ASSERT_EQ(::mkfifo(QFile::encodeName(work.file("MapObjects/Haven/Pipe.xdb")).constData(), 0600), 0);
    const CliResult refused = runCli(pack + QStringList{"--name", "Other"}, QProcessEnvironment::systemEnvironment(),
                                     QString(), bounds);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("MapObjects/Haven/Pipe.xdb")) << refused.err.toStdString();
    EXPECT_EQ(filesInTarget(), QStringList{"MyMOD.h5m"});
}
#endif

#ifndef Q_OS_WIN
// A packing that is killed leaves 7-Zip's temporary beside the archive; the next packing into
// that folder clears it, but not the temporary of a packing still running, nor a file of
// another pattern.
TEST_F(PackCommand, TheNextPackingClearsWhatAKilledOneLeftButNotWhatOneRunningWrites)
{
    // Writes its archive, then, but for MyMOD, waits as a long packing does.
    writeStandIn(tools, "7z",
                 "printf 'a whole archive' > \"$3\"\ncase \"$3\" in *MyMOD*) exit 0 ;; esac\necho $$ >> '"
                     + tools.file("waiting").toLocal8Bit() + "'\nexec /bin/sleep 60\n");
    const auto startPacking = [&](QProcess& process, const QString& name) {
        process.setProcessEnvironment(withTools());
        process.start(QStringLiteral(KELDORIAN_CLI),
                      {"--work-folder", work.path(), "pack", "--name", name, "--target", target.path()});
        QElapsedTimer clock;
        clock.start();
        while (filesInTarget().filter(QRegularExpression("^\\." + name + "\\.h5m\\.[0-9a-f]+\\.tmp$")).isEmpty()
               && clock.elapsed() < 10000)
            QThread::msleep(10);
    };
    const auto stopWaitingArchivers = [&] {
        for (const QByteArray& pid : tools.read("waiting").split('\n')) {
            if (!pid.isEmpty())
                ::kill(pid.toInt(), SIGKILL);
        }
    };

    QProcess running;
    QProcess killed;
    // Nothing this test started outlives it, whatever fails.
    const auto stopAll = qScopeGuard([&] {
        for (QProcess* process : {&running, &killed}) {
            process->kill();
            process->waitForFinished();
        }
        stopWaitingArchivers();
    });
    startPacking(running, "Running");
    startPacking(killed, "Killed");
    killed.kill();
    killed.waitForFinished();
    const QStringList left = filesInTarget();
    ASSERT_EQ(left.filter(".Killed.h5m.").size(), 2) << left.join(' ').toStdString(); // temporary and lock
    ASSERT_EQ(left.filter(".Running.h5m.").size(), 2) << left.join(' ').toStdString();
    const QStringList others{".Notes.txt.1a2b.tmp", ".MyMOD.h5m.backup.tmp", "MyMOD.h5m.1a2b.tmp",
                             ".MyMOD.h5m.1a2b.tmp.old"};
    for (const QString& other : others)
        target.write(other, "not the packer's");

    const CliResult next = runCli({"--work-folder", work.path(), "pack", "--target", target.path()}, withTools());
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    const QStringList after = filesInTarget();
    EXPECT_TRUE(after.filter(".Killed.h5m.").isEmpty()) << after.join(' ').toStdString();
    EXPECT_EQ(after.filter(".Running.h5m.").size(), 2) << after.join(' ').toStdString();
    for (const QString& other : others)
        EXPECT_TRUE(after.contains(other)) << other.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "a whole archive");
}
#endif

TEST_F(PackCommand, AFailedReplaceKeepsTheOlderArchive)
{
    SKIP_WHERE_WINDOWS_LACKS(unixPrograms);
    target.write("MyMOD.h5m", "an older archive");
    writeStandIn(tools, "7z", "printf part > \"$3\"\necho 'ERROR: not enough space on the disk'\nexit 2\n");
    const CliResult run =
        runCli({"--work-folder", work.path(), "pack", "--target", target.path(), "--replace"}, withTools());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("not enough space")) << run.err.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "an older archive");
    EXPECT_EQ(filesInTarget(), QStringList{"MyMOD.h5m"});
}

TEST_F(PackCommand, FailuresExitWithTheReason)
{
    TempFolder emptyWork, noArchiverOnPath;

    // Nothing to pack: refused before 7-Zip runs, and no archive is left behind.
    const CliResult noTrees = runCli({"--work-folder", emptyWork.path(), "pack", "--target", target.path()});
    EXPECT_EQ(noTrees.exitCode, 1);
    EXPECT_TRUE(noTrees.err.contains("GameMechanics")) << noTrees.err.toStdString();
    EXPECT_EQ(filesInTarget(), QStringList());

#ifndef Q_OS_WIN // there 7z.exe comes beside the program
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", noArchiverOnPath.path());
    const CliResult noArchiver = runCli({"--work-folder", work.path(), "pack", "--name", "Other"}, environment);
    EXPECT_EQ(noArchiver.exitCode, 1);
    EXPECT_TRUE(noArchiver.err.contains("7-Zip")) << noArchiver.err.toStdString();
    EXPECT_FALSE(work.exists("Other.h5m"));
#endif

    const CliResult badName = runCli({"--work-folder", work.path(), "pack", "--name", "../Escaped"});
    EXPECT_EQ(badName.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(work.file("../Escaped.h5m")));
    // Names Windows forbids or keeps for a device, and an empty one, are refused before 7-Zip runs.
    for (const char* name : {"My:MOD", "What?", "a*b", "say \"x\"", "a|b", "<b>", " ", "CON", "nul.h5m", "Com1"}) {
        const CliResult refused = runCli({"--work-folder", work.path(), "pack", "--name", name, "--target", target.path()});
        EXPECT_EQ(refused.exitCode, 1) << name;
        EXPECT_TRUE(refused.err.contains("cannot name a MOD")) << refused.err.toStdString();
    }
    EXPECT_TRUE(filesInTarget().isEmpty());

    EXPECT_EQ(runCli({"--work-folder", work.path(), "pack", "--bogus"}).exitCode, 2);
}
