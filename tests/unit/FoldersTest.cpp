#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Settings.h"
#include "core/document/LineDocument.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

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
    EXPECT_EQ(folders::withTrailingSlash(""), "");
}

TEST(Folders, ListsMatchingFilesByNameIgnoringCase)
{
    TempFolder dir;
    for (const char* name : {"b.xdb", "A.xdb", "c.XDB", "notes.txt", "sub/d.xdb"})
        dir.write(name, "x");
    EXPECT_EQ(folders::listFiles(dir.path(), {"*.xdb"}), QStringList({"A.xdb", "b.xdb", "c.XDB"}));
    EXPECT_THROW(folders::listFiles(dir.file("none"), {"*.xdb"}), KeldorianError);
}

TEST(Folders, SavesIntoTheWorkFolderMakingItsFolders)
{
    TempFolder work;
    const LineDocument doc = LineDocument::fromBytes("a\nb");
    const QString path = folders::saveToWorkFolder(work.path() + '/', "GameMechanics/Artifact", "X.xdb", doc);
    EXPECT_EQ(path, work.file("GameMechanics/Artifact/X.xdb"));
    EXPECT_EQ(work.read("GameMechanics/Artifact/X.xdb"), "a\r\nb");
    EXPECT_THROW(folders::saveToWorkFolder(QString(), "GameMechanics", "X.xdb", doc), KeldorianError);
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
    for (const char* work : {"program", "program/GameMechanics/Sub", "link/GameMechanics/Sub/Deeper", "link/",
                             "elsewhere/mechanics", "link/MapObjects"}) {
        SCOPED_TRACE(work);
        EXPECT_FALSE(folders::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), program).isEmpty());
        EXPECT_FALSE(folders::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), dir.file("link")).isEmpty());
    }
    for (const char* work : {"elsewhere", "link/Other", "programs"}) {
        SCOPED_TRACE(work);
        EXPECT_TRUE(folders::unsafeWorkFolder(dir.file(QString::fromLatin1(work)), program).isEmpty());
    }
}

TEST(Settings, LanguageIsEnglishOnlyForExactlyEn)
{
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

    EXPECT_EQ(settings::readGameFolder(program.path()), std::nullopt);
    settings::writeGameFolder(program.path(), "/games/Heroes V/");
    EXPECT_EQ(program.read("conf.ini"), "/games/Heroes V/");
    EXPECT_EQ(settings::readGameFolder(program.path()), "/games/Heroes V/");
}

} // namespace
