/*
 * Checks which files an index reports as referring to a path, for a game of archives and for a
 * plain folder. The same member list, baseFiles, feeds both, so one expected list,
 * referringToTarget, serves the two kinds of database. A test writes its files first and then
 * makes the database, whose referenceIndex answers the questions. Files that could not be read are
 * reported apart through unreadable, and the number of paths taken from one file has a limit.
 */
#include "core/database/Database.h"
#include "core/database/GameDatabase.h"
#include "core/database/ReferenceIndex.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

// Stands above baseFiles because constants of one file are initialised in the order they are
// written, and that list copies it.
const QByteArray target = "<Target/>\n";

// Files that name GameMechanics/Units/Target.xdb in every form the game reads, and some that
// name no path.
const QList<ZipMember> baseFiles = {
    datedMember("GameMechanics/Units/Target.xdb", target, 2006),
    datedMember("GameMechanics/Units/Absolute.xdb", "<A href=\"/GameMechanics/Units/Target.xdb#xpointer(/Target)\"/>\n", 2006),
    datedMember("GameMechanics/Units/Relative.xdb", "<A href=\"Target.xdb\"/>\n", 2006),
    datedMember("GameMechanics/Other/Cased.xdb", "<A href=\"..\\UNITS\\target.XDB\"/>\n<B href=\"../Units/./Target.xdb\"/>\n", 2006),
    datedMember("GameMechanics/Units/Inline.xdb",
                "<A href=\"#n:inline(Target)\"/>\n<B href=\"\"/>\n<C href=\"Target.xdb/\"/>\n<D href=\"../../../Target.xdb\"/>\n", 2006),
    // A losing copy names nothing: the game never loads it.
    datedMember("GameMechanics/Units/Replaced.xdb", "<A href=\"Target.xdb\"/>\n", 2006),
    // Only .xdb files are read for references.
    datedMember("Text/Note.txt", "<A href=\"/GameMechanics/Units/Target.xdb\"/>\n", 2006),
};

// Replaced.xdb is left out, since each test that uses this list replaces or omits that file. The
// order is that of the paths, which the comparisons rely on.
const QStringList referringToTarget = {"GameMechanics/Other/Cased.xdb", "GameMechanics/Units/Absolute.xdb",
                                       "GameMechanics/Units/Relative.xdb"};

TEST(ReferenceIndexTest, GameAsPlayedReferringFilesAreTheWinningXdbCopiesOfBaseAndMods)
{
    TempFolder game;
    game.write("bin/H5_Game.exe", "placeholder");
    writeZip(game.file("data/data.pak"), baseFiles);
    // The year 2020 against 2006 makes the mod's Replaced.xdb the winning copy, so the base copy's
    // reference to the target must disappear.
    writeZip(game.file("Maps/Mod.h5m"),
             {datedMember("GameMechanics/Units/Replaced.xdb", "<A href=\"/GameMechanics/Elsewhere.xdb\"/>\n", 2020),
              // A mod's own file, naming the target twice and itself.
              datedMember("GameMechanics/Mod/ModUnit.xdb",
                          "<A href=\"/GameMechanics/Units/Target.xdb\"/>\n<B href=\"/GameMechanics/Units/Target.xdb\"/>\n"
                          "<C href=\"ModUnit.xdb#xpointer(/X)\"/>\n",
                          2020)});

    const GameDatabase played(std::make_shared<const GameIndex>(game.path(), GameView::Played));
    const ReferenceIndex& index = played.referenceIndex();
    // Compares addresses, not contents: a second call has to return the very same object.
    EXPECT_EQ(&index, &played.referenceIndex()) << "built once, kept by the database";
    // ModUnit.xdb names the target twice but is listed once, and its path sorts before those under
    // Other and Units.
    const QStringList expected = QStringList{"GameMechanics/Mod/ModUnit.xdb"} + referringToTarget;
    // Paths compared as the game compares them.
    for (const QString asked : {"GameMechanics/Units/Target.xdb", "gamemechanics\\UNITS\\target.xdb", "/GameMechanics/Units/Target.xdb"}) {
        SCOPED_TRACE(asked.toStdString());
        EXPECT_EQ(index.referring(asked), expected);
    }
    // No archive holds Elsewhere.xdb; a path can be asked for whether or not a file exists there.
    EXPECT_EQ(index.referring("GameMechanics/Elsewhere.xdb"), QStringList{"GameMechanics/Units/Replaced.xdb"});
    EXPECT_TRUE(index.referring("GameMechanics/Mod/ModUnit.xdb").isEmpty()) << "a file's reference to itself";
    // Inline.xdb lies two folders deep, so two steps of "../../../Target.xdb" reach the root and
    // the third leaves it. The reference must not be cut down to Target.xdb at the root.
    EXPECT_TRUE(index.referring("Target.xdb").isEmpty()) << "a reference above the root names nothing";
    EXPECT_TRUE(index.referring("GameMechanics/Units/Nobody.xdb").isEmpty());
    EXPECT_TRUE(index.unreadable().isEmpty());

    // The base game alone knows nothing of the mod.
    const GameDatabase base(std::make_shared<const GameIndex>(game.path(), GameView::Base));
    // Without the mod the base copy of Replaced.xdb is the one in force, so its reference counts
    // and four files are listed.
    EXPECT_EQ(base.referenceIndex().referring("GameMechanics/Units/Target.xdb"),
              (QStringList{"GameMechanics/Other/Cased.xdb", "GameMechanics/Units/Absolute.xdb",
                           "GameMechanics/Units/Relative.xdb", "GameMechanics/Units/Replaced.xdb"}));
}

TEST(ReferenceIndexTest, FolderReferringFilesAndWhatCannotBeRead)
{
    TempFolder folder;
    for (const ZipMember& member : baseFiles)
        folder.write(QString::fromUtf8(member.name), member.data);
    // Written over the copy from baseFiles, because a folder has no second archive to win; it now
    // names nothing, as the list expects.
    folder.write("GameMechanics/Units/Replaced.xdb", "<A/>\n");
    // A member that cannot be inflated costs its references, said, and nothing else.
    TempFolder game;
    game.write("bin/H5_Game.exe", "placeholder");
    ZipMember broken = datedMember("GameMechanics/Broken.xdb", "<A href=\"/GameMechanics/Units/Target.xdb\"/>\n", 2006);
    broken.broken = true;
    // The second member is Absolute.xdb, which is intact and shows that reading goes on after the
    // broken one.
    writeZip(game.file("data/data.pak"), {broken, baseFiles[1]});

    const FolderDatabase extracted(folder.path());
    EXPECT_EQ(extracted.referenceIndex().referring("GameMechanics/Units/Target.xdb"), referringToTarget);
    // Of the seven files in baseFiles six end in .xdb; Note.txt is not counted.
    EXPECT_EQ(extracted.referenceIndex().filesLookedAt(), 6);

    const GameDatabase damaged(std::make_shared<const GameIndex>(game.path(), GameView::Base));
    EXPECT_EQ(damaged.referenceIndex().referring("GameMechanics/Units/Target.xdb"),
              QStringList{"GameMechanics/Units/Absolute.xdb"});
    ASSERT_EQ(damaged.referenceIndex().unreadable().size(), 1);
    EXPECT_TRUE(damaged.referenceIndex().unreadable().first().contains("GameMechanics/Broken.xdb"));
}

TEST(ReferenceIndexTest, OneFileNamesABoundedNumberOfPaths)
{
    TempFolder folder;
    QByteArray many;
    // The bound is inclusive, so the file names one path more than the limit, numbered from 0 up
    // to the limit itself.
    for (qsizetype i = 0; i <= ReferenceIndex::maxTargetsPerFile; ++i)
        many += "<A href=\"/T/" + QByteArray::number(i) + "\"/>\n";
    folder.write("GameMechanics/Many.xdb", many);
    const FolderDatabase database(folder.path());
    const ReferenceIndex& index = database.referenceIndex();
    EXPECT_EQ(index.referring("T/0"), QStringList{"GameMechanics/Many.xdb"});
    EXPECT_EQ(index.referring("T/" + QString::number(ReferenceIndex::maxTargetsPerFile - 1)), QStringList{"GameMechanics/Many.xdb"});
    // References are taken in file order, so the one beyond the limit is the last, and the earlier
    // ones stay.
    EXPECT_TRUE(index.referring("T/" + QString::number(ReferenceIndex::maxTargetsPerFile)).isEmpty());
}

} // namespace
