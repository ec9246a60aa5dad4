/*
 * Checks path joining and file listing, how a path named in any case is matched to the copy on
 * disk in a work folder, which work folders are refused, and the one-line settings files. Apart
 * from the joining test, each test builds TempFolders of its own and compares results with what it
 * wrote there. In the work folder tests the order matters: files are written first and looked up
 * afterwards, because the answers follow what lies on disk at that moment.
 */
#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/document/FolderListing.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolder.h"
#include "core/session/Settings.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(Folders, JoinsWithExactlyOneSeparator)
{
    EXPECT_EQ(folders::join("/work/", "/GameMechanics/Artifact"), "/work/GameMechanics/Artifact");
    EXPECT_EQ(folders::join("/work", "GameMechanics"), "/work/GameMechanics");
    EXPECT_EQ(folders::join("/", "Maps"), "/Maps");
    EXPECT_EQ(folders::withTrailingSlash("/a"), "/a/");
    EXPECT_EQ(folders::withTrailingSlash("/a/"), "/a/");
    // An empty path stays empty; a slash added here would turn it into the root folder.
    EXPECT_EQ(folders::withTrailingSlash(""), "");
}

TEST(Folders, ListsMatchingFilesByNameIgnoringCase)
{
    TempFolder dir;
    for (const char* name : {"b.xdb", "A.xdb", "c.XDB", "notes.txt", "sub/d.xdb"})
        dir.write(name, "x");
    // The mask matches c.XDB as well, and d.xdb is left out because only the folder's own files
    // are listed.
    EXPECT_EQ(folderlisting::files(dir.path(), {"*.xdb"}), QStringList({"A.xdb", "b.xdb", "c.XDB"}));
    EXPECT_THROW(folderlisting::files(dir.file("none"), {"*.xdb"}), KeldorianError);
}

// The game compares paths without case: a save of a game path finds the work folder's copy in
// whatever case it lies, and never adds a second one.
TEST(Folders, OneGamePathHasOneWorkCopyWhateverItsCase)
{
    TempFolder work;
    const QString folder = work.path() + '/';
    const auto written = [&](const char* relative) { return workfolder::workPath(folder, QString::fromUtf8(relative)); };

    // Nothing there yet: the path as named.
    EXPECT_EQ(written("GameMechanics/Artifact/Boots.xdb"), work.file("GameMechanics/Artifact/Boots.xdb"));
    EXPECT_EQ(written(""), work.path());

    // A copy in another case, in its name and in its folders, is the copy; a new file goes
    // into the folders already there.
    work.write("gamemechanics/ARTIFACT/bOOts.xdb", "copy");
    work.write("MapObjects/Haven/Żółw.xdb", "copy");
    struct Case {
        const char* named;
        const char* copy;
    };
    // Each part of the path takes the spelling found on disk for as long as one matches, and the
    // rest stays as named: ARTIFACT exists, so Sword.xdb goes there, while Creature does not, so
    // only gamemechanics is taken over. Letters outside ASCII fold too, yet Zolw is a different
    // name from Żółw.
    for (const Case& c : {Case{"GameMechanics/Artifact/Boots.xdb", "gamemechanics/ARTIFACT/bOOts.xdb"},
                          Case{"GAMEMECHANICS/artifact/BOOTS.XDB", "gamemechanics/ARTIFACT/bOOts.xdb"},
                          Case{"GameMechanics/Artifact/Sword.xdb", "gamemechanics/ARTIFACT/Sword.xdb"},
                          Case{"GameMechanics/Creature/Peasant.xdb", "gamemechanics/Creature/Peasant.xdb"},
                          Case{"mapobjects/haven/żÓŁW.XDB", "MapObjects/Haven/Żółw.xdb"},
                          Case{"MapObjects/Haven/Zolw.xdb", "MapObjects/Haven/Zolw.xdb"}}) {
        EXPECT_EQ(written(c.named), work.file(QString::fromUtf8(c.copy))) << c.named;
        EXPECT_TRUE(workfolder::workCopy(folder, QString::fromUtf8(c.named)).note().isEmpty()) << c.named;
    }

    // A folder of the file's name is no copy of it.
    work.write("gamemechanics/ARTIFACT/crown.xdb/inside.txt", "");
    EXPECT_EQ(written("GameMechanics/Artifact/Crown.xdb"), work.file("gamemechanics/ARTIFACT/Crown.xdb"));
}

TEST(Folders, OfSeveralCopiesInDifferentCaseTheFirstByNameIsWrittenAndNamed)
{
    // Where names differing only in case are one file, the three spellings below could not lie
    // side by side.
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    TempFolder work;
    const QString folder = work.path() + '/';
    // Made by an older version: three spellings of one game path, one of them in a folder of
    // another case, and a file that lies only in the second of two such folders.
    work.write("GameMechanics/Artifact/bootsoftheroad.xdb", "1");
    work.write("GameMechanics/Artifact/BootsOfTheRoad.xdb", "2");
    work.write("GameMechanics/artifact/BOOTSOFTHEROAD.xdb", "3");
    work.write("GameMechanics/artifact/Sword.xdb", "4");
    // Upper case sorts before lower case here, in folder names as in file names, so the copy under
    // Artifact with a capital B comes first.
    const QStringList copies{work.file("GameMechanics/Artifact/BootsOfTheRoad.xdb"),
                             work.file("GameMechanics/Artifact/bootsoftheroad.xdb"),
                             work.file("GameMechanics/artifact/BOOTSOFTHEROAD.xdb")};
    // The last name matches the third copy letter for letter and still gets the first one: the
    // choice must not depend on how the caller spells the path.
    for (const char* named : {"GameMechanics/Artifact/BootsOfTheRoad.xdb", "gamemechanics/artifact/bootsoftheroad.xdb",
                              "GameMechanics/artifact/BOOTSOFTHEROAD.xdb"}) {
        const workfolder::WorkCopy copy = workfolder::workCopy(folder, QString::fromUtf8(named));
        EXPECT_EQ(copy.path, copies.first()) << named;
        EXPECT_EQ(copy.copies, copies) << named;
        for (const QString& each : copies)
            EXPECT_TRUE(copy.note().contains(QDir::toNativeSeparators(each))) << copy.note().toStdString();
        EXPECT_EQ(workfolder::workCopyNote(folder, copy.path), copy.note());
    }
    // An existing copy counts for more than the first matching folder: Artifact sorts before
    // artifact but holds no Sword.xdb.
    EXPECT_EQ(workfolder::workPath(folder, "GameMechanics/ARTIFACT/sword.xdb"),
              work.file("GameMechanics/artifact/Sword.xdb"));
    EXPECT_TRUE(workfolder::workCopyNote(folder, work.file("GameMechanics/artifact/Sword.xdb")).isEmpty());
}

TEST(Folders, AWorkFolderInsideTheProgramFolderIsRefusedHoweverItIsNamed)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    TempFolder dir;
    dir.write("program/GameMechanics/Peasant.xdb", "game");
    dir.write("elsewhere/keep.txt", "");
    ASSERT_TRUE(QFile::link(dir.file("program"), dir.file("link")));
    ASSERT_TRUE(QFile::link(dir.file("program/GameMechanics"), dir.file("elsewhere/mechanics")));
    const QString program = dir.file("program");
    // Sub, Deeper and MapObjects do not exist, so a link higher up in the path has to be followed
    // even when the path as a whole leads nowhere.
    for (const char* work : {"program", "program/GameMechanics/Sub", "link/GameMechanics/Sub/Deeper", "link/",
                             "elsewhere/mechanics", "link/MapObjects"}) {
        SCOPED_TRACE(work);
        EXPECT_FALSE(workfolder::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), program).isEmpty());
        EXPECT_FALSE(workfolder::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), dir.file("link")).isEmpty());
    }
    // An empty text means the folder is accepted. The name programs only shares its first letters
    // with program. link/Other leads to program/Other and is still accepted, unlike
    // link/MapObjects above, so lying below the program folder is not enough for a refusal.
    for (const char* work : {"elsewhere", "link/Other", "programs"}) {
        SCOPED_TRACE(work);
        EXPECT_TRUE(workfolder::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), program).isEmpty());
    }
}

TEST(Settings, LanguageIsEnglishOnlyForExactlyEn)
{
    // Line ends after EN are dropped, but a leading space, another case or a longer word makes the
    // language not English.
    const struct {
        QByteArray content;
        bool english;
    } cases[] = {{"EN", true}, {"EN\r\n", true}, {"EN\n", true}, {"en", false},
                 {"PL", false}, {"", false},     {" EN", false}, {"ENG", false}};
    for (const auto& c : cases) {
        TempFolder program;
        program.write("Lang/lang.ini", c.content);
        EXPECT_EQ(settings::langIsEnglish(program.path()), c.english) << c.content.constData();
    }
    TempFolder none;
    EXPECT_FALSE(settings::langIsEnglish(none.path()));
}

TEST(Settings, WritesOneLineFilesWithoutLineBreak)
{
    TempFolder program;
    settings::writeLang(program.path(), "PL");
    EXPECT_EQ(program.read("Lang/lang.ini"), "PL");

    // Before conf.ini is written there is no game folder, and nullopt tells that apart from an
    // empty one.
    EXPECT_EQ(settings::readGameFolder(program.path()), std::nullopt);
    settings::writeGameFolder(program.path(), "/games/Heroes V/");
    EXPECT_EQ(program.read("conf.ini"), "/games/Heroes V/");
    EXPECT_EQ(settings::readGameFolder(program.path()), "/games/Heroes V/");
}

} // namespace
