#include "core/Error.h"
#include "core/mods/ModArchive.h"
#include "support/ArchiveEntries.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

void makeProgram(const TempFolder& folder, const QString& relative)
{
    folder.write(relative, "#!/bin/sh\n");
    QFile(folder.file(relative)).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

// Every file below folder, relative path -> bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

QByteArray run7z(const QString& archiver, const QStringList& arguments)
{
    QProcess process;
    process.start(archiver, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

// QProcess and applicationDirPath() want an application object.
class ArchiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

    // A work folder with both trees: CR LF, binary bytes and a nested folder.
    void fillWorkFolder(bool withMapObjects = true)
    {
        work_.write("GameMechanics/Artifact/Sword.xdb", "<?xml version=\"1.0\"?>\r\n<Artifact>\r\n</Artifact>\r\n");
        work_.write("GameMechanics/RefTables/Table.bin", QByteArray("\x00\x01\xff\r\n\x7f", 6));
        if (withMapObjects)
            work_.write("MapObjects/Haven/Hero.xdb", "<Hero/>");
        work_.write("Unrelated.txt", "not packed");
    }
    QString workFolder() const { return work_.path() + '/'; }

    TempFolder work_;
    TempFolder target_;

private:
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

} // namespace

TEST(ModArchive, ArgumentListIsFixedWhateverTheName)
{
    const QString archive = modarchive::archivePath("/mods/", "My \"best\" MOD; rm -rf ~");
    EXPECT_EQ(archive, "/mods/My \"best\" MOD; rm -rf ~.h5m");
    EXPECT_EQ(modarchive::arguments(archive, "/home/u/KELDOR/"),
              (QStringList{"a", "-tzip", "/mods/My \"best\" MOD; rm -rf ~.h5m", "/home/u/KELDOR/GameMechanics/",
                           "/home/u/KELDOR/MapObjects/"}));
    EXPECT_EQ(modarchive::archivePath("/mods/", ""), "/mods/.h5m");
}

TEST(ModArchive, RequestNeedsFoldersAndAPlainName)
{
    EXPECT_NO_THROW(modarchive::checkRequest("/mods/", "My MOD (v2)", "/work/"));
    EXPECT_NO_THROW(modarchive::checkRequest("/mods/", "", "/work/"));
    EXPECT_THROW(modarchive::checkRequest("/mods/", "../MyMOD", "/work/"), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("/mods/", "sub\\MyMOD", "/work/"), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("/mods/", "MyMOD", ""), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("", "MyMOD", "/work/"), KeldorianError);
}

TEST(ModArchive, FindsTheArchiverBesideTheProgramFirst)
{
    TempFolder beside, path1, path2, empty;
    makeProgram(path1, "7zz");
    makeProgram(path2, "7z");
    makeProgram(path2, "7zz");

    EXPECT_EQ(modarchive::findArchiver(beside.path(), {empty.path()}), QString());
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path1.path()}), path1.file("7zz"));
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), path2.file("7z"));
    // A file that cannot be run does not count.
    beside.write("7z", "not a program");
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), path2.file("7z"));
    makeProgram(beside, "7z");
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), beside.file("7z"));
    makeProgram(beside, "7z.exe");
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), beside.file("7z.exe"));
}

TEST(ModArchive, ReportKeepsWhatTheArchiverComplainedAbout)
{
    const QByteArray banner = "\n7-Zip [64] 16.02 : Copyright (c) 1999-2016 Igor Pavlov\n\nScanning the drive:\n";
    EXPECT_EQ(modarchive::reportOf(banner + "Error:\ncannot open file\n/t/x.h5m\n", "System ERROR:\nerrno=20\n"),
              "Error:\ncannot open file\n/t/x.h5m");
    EXPECT_EQ(modarchive::reportOf(banner + "Open archive: /t/x.h5m\n", "ERROR: /t/x.h5m\nIs not archive\n"),
              "ERROR: /t/x.h5m\nIs not archive");
    EXPECT_EQ(modarchive::reportOf("a\nb\n\nc\n", ""), "a\nb\nc");
}

TEST_F(ArchiverTest, PacksBothTreesAtTheRootByteForByte)
{
    const QString archiver = modarchive::findArchiver();
    if (archiver.isEmpty())
        GTEST_SKIP() << "no 7z on this machine";
    fillWorkFolder();
    const QString name = "Mój \"MOD\" [v2] 'x'";
    const QString archive = modarchive::archivePath(target_.path() + '/', name);

    ArchiveJob job(archiver, archive, workFolder());
    const ArchiveJob::Result result = job.run();

    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.archivePath, target_.file(name + ".h5m"));
    EXPECT_TRUE(result.message.contains(name + ".h5m"));
    EXPECT_EQ(QDir(target_.path()).entryList(QDir::Files), QStringList{name + ".h5m"});

    // Entries at the root are the two trees and nothing else.
    QSet<QString> roots;
    for (const QString& path : archiveEntries(archiver, archive))
        roots.insert(path.section('/', 0, 0));
    EXPECT_EQ(roots, (QSet<QString>{"GameMechanics", "MapObjects"}));

    TempFolder unpacked;
    run7z(archiver, {"x", "-o" + unpacked.path(), archive});
    QMap<QString, QByteArray> expected = filesBelow(work_.path());
    expected.remove("Unrelated.txt");
    EXPECT_EQ(filesBelow(unpacked.path()), expected);
}

TEST_F(ArchiverTest, FailuresCarryTheArchiversReport)
{
    const QString archiver = modarchive::findArchiver();
    if (archiver.isEmpty())
        GTEST_SKIP() << "no 7z on this machine";
    fillWorkFolder(false);

    // A tree missing: 7-Zip warns and still writes what it found.
    const ArchiveJob::Result missingTree = ArchiveJob(archiver, target_.file("Mod.h5m"), workFolder()).run();
    EXPECT_FALSE(missingTree.ok);
    EXPECT_TRUE(missingTree.message.contains("MapObjects")) << missingTree.message.toStdString();
    EXPECT_TRUE(missingTree.message.contains("Mod.h5m")) << missingTree.message.toStdString();

    // A target folder that cannot be written: a file stands in its way.
    target_.write("NotAFolder", "x");
    const ArchiveJob::Result unwritable = ArchiveJob(archiver, target_.file("NotAFolder/Mod.h5m"), workFolder()).run();
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.message.contains("NotAFolder")) << unwritable.message.toStdString();
}

TEST_F(ArchiverTest, NoArchiverOrOneThatCannotStartIsAFailure)
{
    fillWorkFolder();
    const ArchiveJob::Result none = ArchiveJob(QString(), target_.file("Mod.h5m"), workFolder()).run();
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.message.contains("7-Zip"));

    const ArchiveJob::Result broken = ArchiveJob(target_.file("missing-7z"), target_.file("Mod.h5m"), workFolder()).run();
    EXPECT_FALSE(broken.ok);
    EXPECT_TRUE(broken.message.contains("missing-7z")) << broken.message.toStdString();
    EXPECT_FALSE(target_.exists("Mod.h5m"));
}
