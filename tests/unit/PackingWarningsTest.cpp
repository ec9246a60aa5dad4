#include "core/base/Text.h"
#include "core/mods/PackingWarnings.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A base game, a patch, a mod dated far ahead and the mod's own older copy, against a work
// folder edited today.
struct PackedWork : testing::Test {
    TempFolder game;
    TempFolder work;
    void SetUp() override
    {
        text::setEnglish(true);
        game.write("bin/H5_Game.exe", "placeholder");
        writeZip(game.file("data/data.pak"), {datedMember("GameMechanics/Edited.xdb", "base", 2006),
                                              datedMember("GameMechanics/Unchanged.xdb", "base bytes", 2006),
                                              datedMember("GameMechanics/Patched.xdb", "base", 2006),
                                              datedMember("GameMechanics/Future.xdb", "base", 2006)});
        writeZip(game.file("data/patch.pak"), {datedMember("GameMechanics/Patched.xdb", "patch", 2007)});
        writeZip(game.file("UserMODs/future.h5u"), {datedMember("GameMechanics/Future.xdb", "future", 2040)});
        // The archive the packing replaces: its dates do not count against the new one.
        writeZip(game.file("Maps/MyMOD.h5m"), {datedMember("GameMechanics/Edited.xdb", "old mine", 2039)});
        work.write("GameMechanics/Edited.xdb", "edited");
        work.write("GameMechanics/Unchanged.xdb", "base bytes");
        // data.pak's old bytes: the base game loads the patch's, so this one changes something.
        work.write("GameMechanics/Patched.xdb", "base");
        work.write("GameMechanics/Future.xdb", "edited");
        work.write("GameMechanics/New.xdb", "new");
    }
};

TEST_F(PackedWork, NamesTheFilesAnInstalledArchiveStillOverridesAndThoseOfTheBaseGamesBytes)
{
    const PackingWarnings warnings = packing::warnings(game.path(), work.path() + "/", game.file("Maps/MyMOD.h5m"));
    ASSERT_EQ(warnings.overridden.size(), 1);
    EXPECT_TRUE(warnings.overridden[0].startsWith("GameMechanics/Future.xdb: UserMODs/future.h5u 2040-"))
        << warnings.overridden[0].toStdString();
    EXPECT_EQ(warnings.unchanged, QStringList{"GameMechanics/Unchanged.xdb"});
    EXPECT_TRUE(warnings.message().contains("GameMechanics/Future.xdb"));
    EXPECT_TRUE(warnings.message().contains("packed for nothing"));
}

TEST_F(PackedWork, AnotherArchiveOfTheSameGameCountsAgainstTheMod)
{
    const PackingWarnings warnings = packing::warnings(game.path(), work.path() + "/", game.file("Maps/Other.h5m"));
    EXPECT_EQ(warnings.overridden.size(), 2);
    EXPECT_TRUE(warnings.overridden.join('|').contains("GameMechanics/Edited.xdb: Maps/MyMOD.h5m 2039-"));
}

TEST_F(PackedWork, AFileIsComparedWithTheDateThePackerGivesIt)
{
    // The packer keeps even seconds, rounding up: saved a second before the installed mod's
    // entry, the file ties with it; a second after, it is newer.
    const qint64 modTime = QDateTime(QDate(2040, 6, 1), QTime(12, 0)).toSecsSinceEpoch();
    for (const int seconds : {-1, 1}) {
        SCOPED_TRACE(seconds);
        QFile saved(work.file("GameMechanics/Future.xdb"));
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        ASSERT_TRUE(saved.setFileTime(QDateTime::fromSecsSinceEpoch(modTime + seconds), QFileDevice::FileModificationTime));
        saved.close();
        const PackingWarnings warnings = packing::warnings(game.path(), work.path() + "/", game.file("Maps/MyMOD.h5m"));
        EXPECT_EQ(warnings.overridden.join('|').contains("GameMechanics/Future.xdb"), seconds < 0);
    }
}

TEST_F(PackedWork, NoGameNoWarnings)
{
    EXPECT_TRUE(packing::warnings(QString(), work.path() + "/", QString()).isEmpty());
}

// Copies of one game path in several cases (left by an older version) are all packed, and the
// game reads one of them: said with a game known or not.
TEST_F(PackedWork, PathsInSeveralCasesAreNamedGameOrNot)
{
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    work.write("GameMechanics/EDITED.xdb", "edited too");
    work.write("MapObjects/Haven/Hero.xdb", "hero");
    work.write("MapObjects/haven/hero.xdb", "hero");
    const QStringList expected{"GameMechanics/EDITED.xdb, GameMechanics/Edited.xdb",
                               "MapObjects/Haven/Hero.xdb, MapObjects/haven/hero.xdb"};
    for (const QString& gameFolder : {QString(), game.path()}) {
        const PackingWarnings warnings = packing::warnings(gameFolder, work.path() + "/", game.file("Maps/MyMOD.h5m"));
        EXPECT_EQ(warnings.sameInCase, expected) << gameFolder.toStdString();
        EXPECT_TRUE(warnings.message().contains("several cases")) << warnings.message().toStdString();
    }
}

} // namespace
