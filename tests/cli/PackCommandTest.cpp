#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

Outcome runCli(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(KELDORIAN_CLI), arguments);
    cli.waitForFinished(-1);
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

QStringList entriesOf(const QString& archive)
{
    QProcess list;
    list.start(QStandardPaths::findExecutable("7z"), {"l", "-slt", archive});
    list.waitForFinished(-1);
    QStringList paths;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Path = ") && !line.contains(".h5m"))
            paths << QString::fromUtf8(line.mid(7)).trimmed();
    }
    paths.sort();
    return paths;
}

class PackCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("7z").isEmpty())
            GTEST_SKIP() << "no 7z on this machine";
        work.write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work.write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
    }

    TempFolder work;
    TempFolder target;
};

} // namespace

TEST_F(PackCommand, PacksIntoTheWorkFolderAsMyMODByDefault)
{
    const Outcome run = runCli({"--work-folder", work.path(), "pack"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, work.file("MyMOD.h5m") + '\n');
    EXPECT_EQ(entriesOf(work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                           "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb"}));
}

TEST_F(PackCommand, NameAndTargetAreTakenAsGiven)
{
    const QString name = "My \"MOD\" v2";
    const Outcome run = runCli({"--work-folder", work.path(), "pack", "--name", name, "--target", target.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, target.file(name + ".h5m") + '\n');
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{name + ".h5m"});
}

TEST_F(PackCommand, AnExistingArchiveIsReplacedOnlyOnRequest)
{
    target.write("MyMOD.h5m", "an older archive");
    const QStringList args{"--work-folder", work.path(), "pack", "--target", target.path()};

    const Outcome refused = runCli(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--replace")) << refused.err.toStdString();
    EXPECT_EQ(target.read("MyMOD.h5m"), "an older archive");

    const Outcome replaced = runCli(args + QStringList{"--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(entriesOf(target.file("MyMOD.h5m")).size(), 6);
}

TEST_F(PackCommand, FailuresExitWithTheReason)
{
    TempFolder emptyWork, noArchiverOnPath;

    const Outcome noTrees = runCli({"--work-folder", emptyWork.path(), "pack", "--target", target.path()});
    EXPECT_EQ(noTrees.exitCode, 1);
    EXPECT_TRUE(noTrees.err.contains("GameMechanics")) << noTrees.err.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", noArchiverOnPath.path());
    const Outcome noArchiver = runCli({"--work-folder", work.path(), "pack", "--name", "Other"}, environment);
    EXPECT_EQ(noArchiver.exitCode, 1);
    EXPECT_TRUE(noArchiver.err.contains("7-Zip")) << noArchiver.err.toStdString();
    EXPECT_FALSE(work.exists("Other.h5m"));

    const Outcome badName = runCli({"--work-folder", work.path(), "pack", "--name", "../Escaped"});
    EXPECT_EQ(badName.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(work.file("../Escaped.h5m")));

    EXPECT_EQ(runCli({"--work-folder", work.path(), "pack", "--bogus"}).exitCode, 2);
}
