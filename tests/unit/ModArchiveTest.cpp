/*
 * Tests the steps around packing a mod with 7-Zip: checking the request, forming the archive path,
 * choosing the trees, listing and reading their files, building the arguments, finding the
 * archiver and trimming its report. treesToPack picks the top folders, packedFiles lists what lies
 * in them, and readPacked fetches the content of one listed file. Checks that need Unix
 * permissions or named pipes are built outside Windows only.
 */
#include "core/base/Error.h"
#include "core/document/LineDocument.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "support/StandInProgram.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Makes a file that counts as runnable, unlike a plain write; findArchiver must tell the two apart
// on Unix.
void makeProgram(const TempFolder& folder, const QString& relative)
{
    writeStandIn(folder, relative, "");
}

} // namespace

TEST(ModArchive, ArgumentListIsFixedWhateverTheName)
{
    const QString archive = modarchive::archivePath("/mods/", "My \"best\" MOD; rm -rf ~");
    EXPECT_EQ(archive, "/mods/My \"best\" MOD; rm -rf ~.h5m");
    // The path stays one list element, so its quotes, spaces and semicolon need no escaping and
    // cannot add arguments. The -xr! switches leave out matching temporary and lock files at any
    // depth.
    EXPECT_EQ(modarchive::arguments(archive, {"/home/u/KELDOR/GameMechanics/", "/home/u/KELDOR/MapObjects/"}),
              (QStringList{"a", "-tzip", "/mods/My \"best\" MOD; rm -rf ~.h5m", "/home/u/KELDOR/GameMechanics/",
                           "/home/u/KELDOR/MapObjects/", "-xr!.*.keldorian-tmp", "-xr!.keldorian.lock"}));
    // archivePath joins without checking, so an empty name gives a bare extension; checkRequest is
    // what refuses such a name.
    EXPECT_EQ(modarchive::archivePath("/mods/", ""), "/mods/.h5m");
}

TEST(ModArchive, OnlyTheTreesThatExistArePacked)
{
    TempFolder work;
    const QString folder = work.path() + '/';
    EXPECT_EQ(modarchive::treesToPack(folder), QStringList());
    // A file of that name is not a tree.
    work.write("MapObjects", "not a folder");
    EXPECT_EQ(modarchive::treesToPack(folder), QStringList());
    work.write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>");
    EXPECT_EQ(modarchive::treesToPack(folder), QStringList{folder + "GameMechanics/"});
    QFile::remove(work.file("MapObjects"));
    work.write("MapObjects/Haven/Hero.xdb", "<Hero/>");
    EXPECT_EQ(modarchive::treesToPack(folder), (QStringList{folder + "GameMechanics/", folder + "MapObjects/"}));
    // Every tree a mod holds, in name order; hidden folders and loose files stay out.
    work.write("Text/Game/Artifacts/Sword/Name.txt", "\xFF\xFE");
    work.write("textures/Sword.dds", "DDS ");
    work.write(".git/HEAD", "ref");
    work.write(".keldorian.journal", "");
    work.write("notes.txt", "mine");
    EXPECT_EQ(modarchive::treesToPack(folder), (QStringList{folder + "GameMechanics/", folder + "MapObjects/",
                                                            folder + "Text/", folder + "textures/"}));
    QStringList packed;
    for (const modarchive::PackedFile& file : modarchive::packedFiles(folder))
        packed << file.relative;
    // Sorted here, so the test asks nothing of the order in which packedFiles lists its files.
    packed.sort();
    EXPECT_EQ(packed, (QStringList{"GameMechanics/Artifact/Sword.xdb", "MapObjects/Haven/Hero.xdb",
                                   "Text/Game/Artifacts/Sword/Name.txt", "textures/Sword.dds"}));
}

// The packed files are read as the game's files are, and only what 7-Zip packs as a file: a
// link is packed as the link, so it is never followed.
TEST(ModArchive, PackedFilesAreReadOnlyWhenRegularAndAsLongAsAGameFile)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    TempFolder work;
    work.write("GameMechanics/Plain.xdb", "plain");
    work.write("outside.txt", "linked");
    ASSERT_TRUE(QFile::link(work.file("outside.txt"), work.file("GameMechanics/Linked.xdb")));
    ASSERT_TRUE(QFile::link(work.file("missing.txt"), work.file("GameMechanics/Dangling.xdb")));
    {
        // Sparse: takes no room, yet is larger than any game file.
        QFile huge(work.file("MapObjects/Huge.xdb"));
        // Opening a QFile for writing does not create missing folders, so this has to come before
        // open.
        QDir().mkpath(work.file("MapObjects"));
        // One byte over the limit, the smallest size that readPacked must refuse.
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(LineDocument::maxFileSize + 1));
    }
    QList<modarchive::PackedFile> files = modarchive::packedFiles(work.path() + '/');
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.relative < b.relative; });
    QStringList relative;
    for (const auto& file : std::as_const(files))
        relative << file.relative;
    // Fixes what the indexes below mean: 0 is the dangling link, 1 the working link, 2 the plain
    // file and 3 the oversized one. It is an ASSERT because a shorter list would be indexed out of
    // range.
    ASSERT_EQ(relative, (QStringList{"GameMechanics/Dangling.xdb", "GameMechanics/Linked.xdb",
                                     "GameMechanics/Plain.xdb", "MapObjects/Huge.xdb"}));
    EXPECT_EQ(modarchive::readPacked(files[2]), std::optional<QByteArray>("plain"));
    // All three give nullopt instead of throwing, the working link included, although its target
    // could be read.
    for (const int i : {0, 1, 3})
        EXPECT_EQ(modarchive::readPacked(files[i]), std::nullopt) << relative[i].toStdString();
    EXPECT_TRUE(files[0].link && files[1].link && !files[0].regular && !files[1].regular);
    // Not readable here is not the same as unpackable: links and an oversized file can still be
    // packed.
    EXPECT_EQ(modarchive::unpackableFiles(files), QStringList());
#ifndef Q_OS_WIN
    // A pipe is neither a regular file nor a link. Opening one to read normally waits for a
    // writer, so it must be recognised by its type and not by trying to read it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(work.file("MapObjects/Pipe.xdb")).constData(), 0600), 0);
    EXPECT_EQ(modarchive::unpackableFiles(modarchive::packedFiles(work.path() + '/')),
              QStringList{"MapObjects/Pipe.xdb"});
    // One such file refuses the whole plan; it is not quietly left out.
    EXPECT_THROW(modpacking::planPacking(work.path() + '/', "MyMOD", work.path() + '/'), KeldorianError);
#endif
}

TEST(ModArchive, RequestNeedsFoldersAndAPlainName)
{
    EXPECT_NO_THROW(modarchive::checkRequest("/mods/", "My MOD (v2)", "/work/"));
    // A name the game finds on Windows: none empty, none with a character Windows forbids.
    for (const char* refused : {"", "  ", "My:MOD", "a<b", "a>b", "say \"hi\"", "a|b", "why?", "star*", "tab\tname"})
        EXPECT_THROW(modarchive::checkRequest("/mods/", QString::fromUtf8(refused), "/work/"), KeldorianError) << refused;
    // Either separator would move the archive out of the chosen folder: "../MyMOD" would become
    // /mods/../MyMOD.h5m.
    EXPECT_THROW(modarchive::checkRequest("/mods/", "../MyMOD", "/work/"), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("/mods/", "sub\\MyMOD", "/work/"), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("/mods/", "MyMOD", ""), KeldorianError);
    EXPECT_THROW(modarchive::checkRequest("", "MyMOD", "/work/"), KeldorianError);
}

TEST(ModArchive, FindsTheArchiverBesideTheProgramFirst)
{
    // Windows runs a program by its name's extension, Unix by its permission.
#ifdef Q_OS_WIN
    const QString program = QStringLiteral(".exe");
#else
    const QString program;
#endif
    // path1 will hold only 7zz, path2 both names, and empty nothing, so each result below tells
    // which folder and which name won.
    TempFolder beside, path1, path2, empty;
    makeProgram(path1, "7zz" + program);
    makeProgram(path2, "7z" + program);
    makeProgram(path2, "7zz" + program);

    EXPECT_EQ(modarchive::findArchiver(beside.path(), {empty.path()}), QString());
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path1.path()}), path1.file("7zz" + program));
    // Within one folder 7z is preferred to 7zz.
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), path2.file("7z" + program));
#ifndef Q_OS_WIN
    // A file that cannot be run does not count.
    beside.write("7z", "not a program");
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), path2.file("7z"));
    makeProgram(beside, "7z");
    // The same file, now runnable, wins over path2: the program's own folder is searched before
    // the others.
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), beside.file("7z"));
#endif
    makeProgram(beside, "7z.exe");
    // Outside Windows a runnable 7z is also in this folder by now, so there 7z.exe is shown to
    // come before it.
    EXPECT_EQ(modarchive::findArchiver(beside.path(), {path2.path()}), beside.file("7z.exe"));
}

TEST(ModArchive, OnWindowsSevenZipIsLookedForWhereItsInstallerPutsIt)
{
    const TempFolder programFiles;
    // Points the variable at an empty folder, so the result does not depend on what the machine
    // has installed.
    const ScopedVariable variable("ProgramFiles", QDir::toNativeSeparators(programFiles.path()).toLocal8Bit());
#ifdef Q_OS_WIN
    // The 7-Zip folder was never created: the function names places to look and does not promise
    // that they exist.
    EXPECT_TRUE(modarchive::installedArchiverFolders().contains(programFiles.file("7-Zip")));
#else
    EXPECT_EQ(modarchive::installedArchiverFolders(), QStringList());
#endif
}

TEST(ModArchive, ReportKeepsWhatTheArchiverComplainedAbout)
{
    const QByteArray banner = "\n7-Zip [64] 16.02 : Copyright (c) 1999-2016 Igor Pavlov\n\nScanning the drive:\n";
    // The report starts at the first line of complaint, which drops the banner. As the first text
    // has one, the second text is not used.
    EXPECT_EQ(modarchive::reportOf(banner + "Error:\ncannot open file\n/t/x.h5m\n", "System ERROR:\nerrno=20\n"),
              "Error:\ncannot open file\n/t/x.h5m");
    // "Open archive" is no complaint, so the report comes from the second text.
    EXPECT_EQ(modarchive::reportOf(banner + "Open archive: /t/x.h5m\n", "ERROR: /t/x.h5m\nIs not archive\n"),
              "ERROR: /t/x.h5m\nIs not archive");
    // With no complaint in either text, the first is kept whole except for its blank lines.
    EXPECT_EQ(modarchive::reportOf("a\nb\n\nc\n", ""), "a\nb\nc");
}
