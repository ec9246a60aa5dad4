#include "cli/CliRun.h"
#include "support/ArchiveEntries.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class PackCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (archiver.isEmpty())
            GTEST_SKIP() << "no 7z on this machine";
        work.write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work.write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
    }

    const QString archiver = QStandardPaths::findExecutable("7z");
    TempFolder work;
    TempFolder target;
};

} // namespace

TEST_F(PackCommand, PacksIntoTheWorkFolderAsMyMODByDefault)
{
    const CliResult run = runCli({"--work-folder", work.path(), "pack"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, work.file("MyMOD.h5m") + '\n');
    EXPECT_EQ(archiveEntries(archiver, work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                           "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb"}));
}

TEST_F(PackCommand, NameAndTargetAreTakenAsGiven)
{
    const QString name = "My \"MOD\" v2";
    const CliResult run = runCli({"--work-folder", work.path(), "pack", "--name", name, "--target", target.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, target.file(name + ".h5m") + '\n');
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{name + ".h5m"});
}

TEST_F(PackCommand, AnExistingArchiveIsReplacedOnlyOnRequest)
{
    target.write("MyMOD.h5m", "an older archive");
    const QStringList args{"--work-folder", work.path(), "pack", "--target", target.path()};

    const CliResult refused = runCli(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "an older archive");

    const CliResult replaced = runCli(args + QStringList{"--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(archiveEntries(archiver, target.file("MyMOD.h5m")).size(), 6);
}

TEST_F(PackCommand, FailuresExitWithTheReason)
{
    TempFolder emptyWork, noArchiverOnPath;

    const CliResult noTrees = runCli({"--work-folder", emptyWork.path(), "pack", "--target", target.path()});
    EXPECT_EQ(noTrees.exitCode, 1);
    EXPECT_TRUE(noTrees.err.contains("GameMechanics")) << noTrees.err.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", noArchiverOnPath.path());
    const CliResult noArchiver = runCli({"--work-folder", work.path(), "pack", "--name", "Other"}, environment);
    EXPECT_EQ(noArchiver.exitCode, 1);
    EXPECT_TRUE(noArchiver.err.contains("7-Zip")) << noArchiver.err.toStdString();
    EXPECT_FALSE(work.exists("Other.h5m"));

    const CliResult badName = runCli({"--work-folder", work.path(), "pack", "--name", "../Escaped"});
    EXPECT_EQ(badName.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(work.file("../Escaped.h5m")));

    EXPECT_EQ(runCli({"--work-folder", work.path(), "pack", "--bogus"}).exitCode, 2);
}
