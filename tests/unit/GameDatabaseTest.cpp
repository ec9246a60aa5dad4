#include "core/Error.h"
#include "core/database/GameDatabase.h"
#include "support/TempFolder.h"
#include "support/UnreadableFile.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <gtest/gtest.h>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const QByteArray sword = "GameMechanics/Artifact/Sword.xdb";

// A game folder with bin/H5_Game.exe; archives are added by each test.
struct Game {
    TempFolder folder;
    Game() { folder.write("bin/H5_Game.exe", "placeholder"); }
    void archive(const QString& relative, const QList<ZipMember>& members) const
    {
        writeZip(folder.file(relative), members);
    }
    GameDatabase open(GameView view = GameView::Played) const { return GameDatabase(folder.path(), view); }
};

struct Resolution {
    const char* what;
    QList<std::pair<QString, ZipMember>> members; // archive, member
    QByteArray wins;                              // the bytes read, or empty when no file
    bool tie;
};

TEST(GameDatabase, ResolvesEveryPathAsTheGameDoes)
{
    ZipMember epoch = datedMember(sword, "epoch", 1980, 1, 1);
    ZipMember dosZero = datedMember(sword, "dos zero", 1980);
    dosZero.dosDateZero = true;
    const QList<Resolution> cases{
        {"the newest entry date wins, whatever the archive's name",
         {{"data/a.pak", datedMember(sword, "new", 2007)}, {"data/b.pak", datedMember(sword, "old", 2006)}}, "new", false},
        {"a mod dated in the future always wins",
         {{"data/data.pak", datedMember(sword, "base", 2006)}, {"UserMODs/m.h5u", datedMember(sword, "mod", 2030)}}, "mod", false},
        {"equal dates: the first met wins and the tie is marked",
         {{"data/a.pak", datedMember(sword, "first", 2006)}, {"data/b.pak", datedMember(sword, "second", 2006)}}, "first", true},
        {"a member dated 1980-01-01 is ignored",
         {{"data/a.pak", datedMember(sword, "base", 2006)}, {"data/b.pak", epoch}}, "base", false},
        {"a member with DOS date 0 is ignored",
         {{"data/a.pak", datedMember(sword, "base", 2006)}, {"data/b.pak", dosZero}}, "base", false},
        {"only epoch members: no file",
         {{"data/a.pak", epoch}}, "", false},
        {"case and separators do not matter",
         {{"data/a.pak", datedMember(sword, "base", 2006)},
          {"data/b.pak", datedMember("gamemechanics\\ARTIFACT\\sword.XDB", "patch", 2007)}}, "patch", false},
        {"a disabled mod is never read",
         {{"data/a.pak", datedMember(sword, "base", 2006)}, {"Maps/old.h5m.bak", datedMember(sword, "disabled", 2030)}},
         "base", false},
        {"an active map mod is read",
         {{"data/a.pak", datedMember(sword, "base", 2006)}, {"Maps/new.h5m", datedMember(sword, "active", 2008)}},
         "active", false},
    };
    for (const Resolution& c : cases) {
        const Game game;
        QMap<QString, QList<ZipMember>> archives;
        for (const auto& [archive, m] : c.members)
            archives[archive] << m;
        for (auto it = archives.cbegin(); it != archives.cend(); ++it)
            game.archive(it.key(), it.value());
        const GameDatabase db = game.open();
        EXPECT_EQ(db.hasFile(sword), !c.wins.isEmpty()) << c.what;
        if (!c.wins.isEmpty())
            EXPECT_EQ(db.read("gameMECHANICS/artifact/sword.xdb"), c.wins) << c.what;
        else
            EXPECT_THROW(db.read(sword), KeldorianError) << c.what;
        const GamePath* path = db.index().find(sword);
        ASSERT_TRUE(path) << c.what;
        EXPECT_EQ(path->tie, c.tie) << c.what;
        // Every source's member is kept, the losers too.
        EXPECT_EQ(path->members.size(), c.members.size() - (QString(c.what).contains("disabled") ? 1 : 0)) << c.what;
    }
}

TEST(GameDatabase, TheBaseViewReadsTheDataArchivesOnly)
{
    Game game;
    game.archive("data/data.pak", {datedMember(sword, "base", 2006)});
    game.archive("Maps/mod.h5m", {datedMember(sword, "map", 2008), datedMember("GameMechanics/Artifact/New.xdb", "new", 2008)});
    game.archive("UserMODs/mod.h5u", {datedMember(sword, "user", 2009)});
    const GameDatabase base = game.open(GameView::Base);
    EXPECT_EQ(base.read(sword), "base");
    EXPECT_EQ(base.list("GameMechanics/Artifact", {"*.xdb"}), QStringList{"Sword.xdb"});
    const GameDatabase played = game.open(GameView::Played);
    EXPECT_EQ(played.read(sword), "user");
    EXPECT_EQ(played.list("GameMechanics/Artifact", {"*.xdb"}), QStringList({"New.xdb", "Sword.xdb"}));
    EXPECT_TRUE(played.origin(sword).contains("UserMODs/mod.h5u"));
    EXPECT_TRUE(played.origin(sword).contains("Maps/mod.h5m"));
}

TEST(GameDatabase, ListsAFolderByMaskAsTheWinnerSpellsIt)
{
    Game game;
    game.archive("data/data.pak", {datedMember("GameMechanics/Artifact/b.xdb", "b", 2006),
                                   datedMember("GameMechanics/Artifact/A.XDB", "a", 2006),
                                   datedMember("GameMechanics/Artifact/notes.txt", "n", 2006),
                                   datedMember("GameMechanics/Artifact/Deeper/C.xdb", "c", 2006),
                                   datedMember("GameMechanics/Artifact/Gone.xdb", "g", 1980, 1, 1)});
    game.archive("data/patch.pak", {datedMember("gamemechanics/artifact/B.xdb", "B", 2007)});
    const GameDatabase db = game.open();
    EXPECT_EQ(db.list("gamemechanics\\Artifact", {"*.xdb"}), QStringList({"A.XDB", "B.xdb"}));
    EXPECT_TRUE(db.hasFolder("GameMechanics/Artifact/Deeper"));
    EXPECT_TRUE(db.hasFolder("GameMechanics"));
    EXPECT_FALSE(db.hasFolder("GameMechanics/Creature"));
    EXPECT_THROW(db.list("GameMechanics/Creature", {"*.xdb"}), KeldorianError);
    EXPECT_EQ(db.location("GameMechanics/Artifact/B.xdb"), game.folder.file("GameMechanics/Artifact/B.xdb"));
}

TEST(GameDatabase, BadArchivesAreSkippedWithANoteAndTheRestOpens)
{
    Game game;
    const QByteArray good = zipBytes({datedMember(sword, "good", 2006)});
    game.archive("data/good.pak", {datedMember(sword, "good", 2006), datedMember("GameMechanics/Artifact/Broken.xdb", "", 2006)});
    game.folder.write("data/text.pak", "this is no zip archive");
    game.folder.write("data/truncated.pak", good.left(good.size() / 2));
    game.folder.write("data/empty.pak", "");
    game.folder.write("data/folder.pak/inside", "x"); // a folder is no archive: passed over
    QStringList named{"data/text.pak", "data/truncated.pak", "data/empty.pak"};
#ifndef Q_OS_WIN // Windows keeps no named pipes among its files
    ASSERT_EQ(::mkfifo(QFile::encodeName(game.folder.file("data/pipe.pak")).constData(), 0644), 0);
    named << "data/pipe.pak";
#endif
    QList<ZipMember> unsafe{datedMember("../../outside.xdb", "x", 2030), datedMember("/etc/absolute.xdb", "x", 2030),
                            datedMember("C:/Windows/drive.xdb", "x", 2030),
                            datedMember("GameMechanics\\..\\..\\back.xdb", "x", 2030), datedMember(sword, "unsafe archive", 2001)};
    game.archive("Maps/unsafe.h5m", unsafe);
    ZipMember broken = datedMember("GameMechanics/Artifact/Broken.xdb", "wanted bytes", 2007);
    broken.broken = true;
    game.archive("data/patch.pak", {broken});

    const GameDatabase db = game.open();
    const QString notes = db.notes().join('\n');
    for (const QString& archive : named)
        EXPECT_TRUE(notes.contains(archive + ": ")) << archive.toStdString() << "\n" << notes.toStdString();
    for (const char* member : {"../../outside.xdb", "/etc/absolute.xdb", "C:/Windows/drive.xdb"})
        EXPECT_TRUE(notes.contains(member)) << member;
    EXPECT_EQ(db.index().paths().size(), 2); // Sword and Broken: nothing from outside the game
    EXPECT_EQ(db.read(sword), "good");
    try {
        db.read("GameMechanics/Artifact/Broken.xdb");
        ADD_FAILURE() << "a member that cannot be inflated was read";
    } catch (const KeldorianError& error) {
        EXPECT_TRUE(error.message().contains("patch.pak")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("Broken.xdb")) << error.message().toStdString();
    }
}

TEST(GameDatabase, AnUnreadableArchiveIsSkipped)
{
    Game game;
    game.archive("data/data.pak", {datedMember(sword, "good", 2006)});
    game.archive("data/locked.pak", {datedMember(sword, "locked", 2007)});
    const UnreadableFile locked(game.folder.file("data/locked.pak"));
    if (!locked.whyNot().isEmpty())
        GTEST_SKIP() << locked.whyNot().toStdString();
    const GameDatabase db = game.open();
    EXPECT_TRUE(db.notes().join('\n').contains("data/locked.pak"));
    EXPECT_EQ(db.read(sword), "good");
}

TEST(GameDatabase, AGameIsTheFolderHoldingTheGamesProgram)
{
    Game game;
    EXPECT_TRUE(GameIndex::isGame(game.folder.path()));
    TempFolder other;
    other.write("bin/Other.exe", "x");
    EXPECT_FALSE(GameIndex::isGame(other.path()));
    TempFolder upper;
    upper.write("BIN/h5_game.EXE", "x");
    EXPECT_TRUE(GameIndex::isGame(upper.path()));
}

} // namespace
