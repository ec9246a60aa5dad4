/*
 * Builds small games on disk, opens them as a GameDatabase and checks which archive's copy of a
 * path is read, what is listed, and what is noted when an archive, member or folder cannot be
 * used. Opening a Game reads the directories of its archives into an index; members are read later
 * from the archive on disk, so one test changes the files in between. Tests that compare message
 * wording first call text::setEnglish(true), and those about daylight saving set a LocalTimeZone
 * before opening. Memory is measured from /proc and not checked where that gives nothing.
 */
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameDatabase.h"
#include "core/database/IndexCache.h"
#include "support/LocalTimeZone.h"
#include "support/TempFolder.h"
#include "support/UnreadableFile.h"
#include "support/ZipWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QByteArray sword = "GameMechanics/Artifact/Sword.xdb";

// A game folder with bin/H5_Game.exe; archives are added by each test.
struct Game {
    TempFolder folder;
    Game() { folder.write("bin/H5_Game.exe", "placeholder"); }
    // Writing to a path that already has an archive replaces it, which one test uses to swap a mod
    // under an open database. Const, since only the disk changes.
    void archive(const QString& relative, const QList<ZipMember>& members) const
    {
        writeZip(folder.file(relative), members);
    }
    GameDatabase open(GameView view = GameView::Played) const { return GameDatabase(folder.path(), view); }
};

// The bytes the process holds in memory now, or -1 where the system does not say.
qint64 residentBytes()
{
#ifdef Q_OS_WIN
    return -1;
#else
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second number of statm is the resident size in pages, so 5000 pages of 4096 bytes give
    // 20,480,000.
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
#endif
}

#ifndef Q_OS_WIN
// The files the process has open, or -1 where the system does not say.
qsizetype openFiles()
{
    // The entries are links, and those to pipes or sockets point at no file, so QDir lists them
    // only with QDir::System. Reading the folder may itself hold a descriptor, which does no harm
    // as the count is only compared with another taken the same way.
    const QDir fds("/proc/self/fd");
    return fds.exists() ? fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size() : -1;
}
#endif

// One case of the table below: the members to write, each with its archive, and what reading
// Sword.xdb must then give. tie is set only where equal dates leave the order of the archives to
// decide.
struct Resolution {
    const char* what;
    QList<std::pair<QString, ZipMember>> members; // archive, member
    QByteArray wins;                              // the bytes read, or empty when no file
    bool tie;
};

TEST(GameDatabase, ResolvesEveryPathAsTheGameDoes)
{
    // 1980-01-01 is the earliest valid DOS date, while date 0 has month 0 and day 0, so the two
    // are stored differently; both have to keep a member from winning.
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
        // Members of one archive are gathered first, as each call of archive() writes a whole file
        // and a second call would replace the first.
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
        // The index knows the path even when no member of it can win: with only epoch members
        // hasFile() is false, yet find() returns the path with that member in it.
        const std::optional<GamePath> path = db.index().find(sword);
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
    // Both later archives hold newer copies, so reading base shows that the view leaves them out
    // rather than that they lost by date. New.xdb, known only to the map, must be missing from the
    // list too.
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
    // The patch's copy is newer, so its spelling B.xdb replaces b.xdb. notes.txt fails the mask,
    // C.xdb lies a folder deeper, and the date of Gone.xdb makes it ignored.
    EXPECT_EQ(db.list("gamemechanics\\Artifact", {"*.xdb"}), QStringList({"A.XDB", "B.xdb"}));
    EXPECT_TRUE(db.hasFolder("GameMechanics/Artifact/Deeper"));
    EXPECT_TRUE(db.hasFolder("GameMechanics"));
    EXPECT_FALSE(db.hasFolder("GameMechanics/Creature"));
    // A folder the index does not know is an error, not an empty list.
    EXPECT_THROW(db.list("GameMechanics/Creature", {"*.xdb"}), KeldorianError);
    // location() gives the place the file would have as a loose file in the game folder, though it
    // lies in an archive.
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
    // A plain open of a pipe waits for a writer, so an index that did not check the kind of file
    // first could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(game.folder.file("data/pipe.pak")).constData(), 0644), 0);
    named << "data/pipe.pak";
#endif
    // The names climb out of the game, start at a root or a drive, or use backslashes to do it.
    // The Sword.xdb among them is dated 2001, older than the good copy, so this archive cannot
    // decide what is read.
    QList<ZipMember> unsafe{datedMember("../x\nnote of its own.xdb", "x", 2030), datedMember("../../outside.xdb", "x", 2030),
                            datedMember("/etc/absolute.xdb", "x", 2030), datedMember("C:/Windows/drive.xdb", "x", 2030),
                            datedMember("GameMechanics\\..\\..\\back.xdb", "x", 2030), datedMember(sword, "unsafe archive", 2001)};
#ifndef Q_OS_WIN // Windows keeps no line break in a file's name
    game.folder.write("Maps/line\nbreak.h5m", "this is no zip archive either");
#endif
    game.archive("Maps/unsafe.h5m", unsafe);
    // Dated 2007 against 2006 in good.pak, this copy wins its path although its data cannot be
    // inflated. The read below must then fail and not fall back to the older copy in silence.
    ZipMember broken = datedMember("GameMechanics/Artifact/Broken.xdb", "wanted bytes", 2007);
    broken.broken = true;
    game.archive("data/patch.pak", {broken});

    const GameDatabase db = game.open();
    const QString notes = db.notes().join('\n');
    for (const QString& archive : named)
        EXPECT_TRUE(notes.contains(archive + ": ")) << archive.toStdString() << "\n" << notes.toStdString();
    for (const char* member : {"../../outside.xdb", "/etc/absolute.xdb"})
        EXPECT_TRUE(notes.contains(member)) << member;
    // A name never breaks a note in two: each note is one line.
    for (const QString& note : db.notes())
        EXPECT_FALSE(note.contains('\n')) << note.toStdString();
    EXPECT_TRUE(notes.contains("../x\\nnote of its own.xdb")) << notes.toStdString();
#ifndef Q_OS_WIN
    EXPECT_TRUE(notes.contains("Maps/line\\nbreak.h5m: ")) << notes.toStdString();
#endif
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
    // Where the file cannot be made unreadable, for the reason whyNot() gives, the test would
    // prove nothing.
    if (!locked.whyNot().isEmpty())
        GTEST_SKIP() << locked.whyNot().toStdString();
    const GameDatabase db = game.open();
    EXPECT_TRUE(db.notes().join('\n').contains("data/locked.pak"));
    EXPECT_EQ(db.read(sword), "good");
}

TEST(GameDatabase, PathsLongerOrDeeperThanTheGameCanUseAreSkippedWithANote)
{
    text::setEnglish(true);
    // The folder with its slash is 14 characters and the ending 4, so 18 are taken off the bound:
    // 14 + 1006 + 4 = 1024. tooLong has one L more.
    const QByteArray longest = "GameMechanics/" + QByteArray(GameIndex::longestPath - 18, 'L') + ".xdb";
    const QByteArray tooLong = "GameMechanics/" + QByteArray(GameIndex::longestPath - 17, 'L') + ".xdb";
    // 64 folders and a file name of 5 characters, 133 in all, so only the depth is at its bound;
    // tooDeep adds a 65th folder.
    const QByteArray deepest = QByteArray("d/").repeated(GameIndex::deepestPath) + "x.xdb";
    const QByteArray tooDeep = "e/" + deepest;
    // Every folder above this path was once kept as a string of its own: 2 GB.
    const QByteArray hostile = QByteArray("f/").repeated(32000) + "x.xdb";
    ASSERT_EQ(longest.size(), GameIndex::longestPath);
    Game game;
    game.archive("Maps/paths.h5m", {datedMember(longest, "longest", 2008), datedMember(tooLong, "x", 2008),
                                    datedMember(deepest, "deepest", 2008), datedMember(tooDeep, "x", 2008),
                                    datedMember(hostile, "x", 2008), datedMember(sword, "sword", 2008)});
    // Taken after the archive is written, so that the difference counts the opening alone.
    const qint64 before = residentBytes();
    const GameDatabase db = game.open();
    if (before >= 0) {
        EXPECT_LT(residentBytes() - before, 16 * 1024 * 1024);
    }
    EXPECT_EQ(db.read(longest), "longest");
    EXPECT_EQ(db.read(deepest), "deepest");
    EXPECT_EQ(db.read(sword), "sword");
    EXPECT_EQ(db.index().paths().size(), 3);
    EXPECT_TRUE(db.hasFolder(QString::fromUtf8(deepest.left(deepest.lastIndexOf('/')))));
    EXPECT_FALSE(db.hasFolder("e"));
    EXPECT_FALSE(db.hasFolder("f"));
    const QStringList problems = db.problems();
    // The problems stand in the order of the members, which puts hostile last: its name of 64,005
    // characters must be cut to keep the note below 400.
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    for (const QString& problem : problems) {
        EXPECT_TRUE(problem.startsWith("Maps/paths.h5m: member \"")) << problem.toStdString();
        EXPECT_TRUE(problem.contains("longer than 1024 characters or deeper than 64 folders")) << problem.toStdString();
        // A note names a long path by its start.
        EXPECT_LT(problem.size(), 400);
    }
    EXPECT_TRUE(problems[2].contains("\"f/f/f/")) << problems[2].toStdString();
}

TEST(GameDatabase, TheIndexGrowsWithTheNamesItHolds)
{
    // Paths at both bounds, each in folders of its own from the top: keeping every folder
    // above each path as a string of its own would take some 90 MB here.
    QList<ZipMember> members;
    // 63 folders of 15 characters each and x.xdb make 950, and the numbered folder in front adds
    // 15: 965 characters and 64 folders.
    const QByteArray below = QByteArray("folder-name-14/").repeated(GameIndex::deepestPath - 1) + "x.xdb";
    for (int i = 0; i < 1500; ++i)
        members << datedMember(QByteArray::number(i).rightJustified(14, '0') + '/' + below, "x", 2008);
    ASSERT_LE(members.first().name.size(), GameIndex::longestPath);
    Game game;
    game.archive("data/data.pak", members);
    members.clear();
    const qint64 before = residentBytes();
    if (before < 0)
        GTEST_SKIP() << "the system does not say how much memory the process holds";
    const GameDatabase db = game.open();
    EXPECT_EQ(db.index().paths().size(), 1500);
    EXPECT_LT(residentBytes() - before, 40 * 1024 * 1024);
    // A folder is still found by every part of the path above it, and only by those.
    EXPECT_TRUE(db.hasFolder("00000000000042"));
    EXPECT_TRUE(db.hasFolder("00000000000042/folder-name-14/folder-name-14"));
    // Names are compared by whole parts: folder-name-1 is the start of folder-name-14 and no
    // folder itself, as 0000000000004 is only the start of 00000000000042.
    EXPECT_FALSE(db.hasFolder("00000000000042/folder-name-1"));
    EXPECT_FALSE(db.hasFolder("0000000000004"));
    EXPECT_EQ(db.list(QString::fromUtf8("00000000000042/" + below.left(below.lastIndexOf('/'))), {"*.xdb"}),
              QStringList{"x.xdb"});
}

TEST(GameDatabase, AGameOfMoreArchivesThanTheSystemLetsOpenReadsThemAll)
{
    // A game with 1,100 maps under the usual limit of 1,024 open files: none may be skipped,
    // and the newest copy, in the last archive, wins.
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows sets no limit of open files a test can lower";
#else
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit before = limit;
    // A soft limit cannot be set above the hard one.
    if (limit.rlim_max < 1024)
        GTEST_SKIP() << "the system allows fewer than 1,024 open files";
    // Only the soft limit changes; with the hard one left as it is, the guard below can raise it
    // again without special rights.
    limit.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    // Runs on every return from the test, so a failed assertion does not leave the lowered limit
    // to the tests after it.
    const auto restore = qScopeGuard([&before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    const int maps = 1100;
    Game game;
    game.archive("data/data.pak", {datedMember(sword, "base", 2006)});
    for (int i = 0; i < maps; ++i) {
        // Each map is one day newer than the one before, from 2008-01-01 to 2011-01-04 for map
        // 1099, so the winner is also the last archive by name.
        const QDate day = QDate(2008, 1, 1).addDays(i);
        const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
        game.archive("Maps/Map" + number + ".h5m",
                     {datedMember(sword, "map " + number, day.year(), day.month(), day.day()),
                      datedMember("GameMechanics/Maps/" + number + ".xdb", number, 2008)});
    }
    const qsizetype openBefore = openFiles();
    const GameDatabase db = game.open();
    EXPECT_EQ(db.index().archives().size(), maps + 1);
    EXPECT_TRUE(db.problems().isEmpty()) << db.problems().mid(0, 3).join('\n').toStdString();
    EXPECT_EQ(db.read(sword), "map 1099");
    for (const QByteArray number : {"0000", "0500", "1099"})
        EXPECT_EQ(db.read("GameMechanics/Maps/" + number + ".xdb"), number);
    // Neither reading the directories nor reading members keeps an archive open.
    EXPECT_EQ(openFiles(), openBefore);
#endif
}

TEST(GameDatabase, AMemberThatCannotBeReadSaysWhy)
{
    text::setEnglish(true);
    // Holds 12 bytes and declares 100 more, hence the 12 of 112 in the expected message.
    ZipMember shortMember = datedMember(sword, "twelve bytes", 2008);
    shortMember.missingBytes = 100;
    const QByteArray replaced = "GameMechanics/Artifact/Replaced.xdb";
    const QByteArray removed = "GameMechanics/Artifact/Removed.xdb";
    Game game;
    game.archive("Maps/short.h5m", {shortMember});
    game.archive("Maps/replaced.h5m", {datedMember(replaced, "before", 2008)});
    game.archive("Maps/removed.h5m", {datedMember(removed, "before", 2008)});
    // The index is built here and knows nothing of the changes that follow, so the reads below
    // meet archives that no longer match it.
    const GameDatabase db = game.open();
    // The mod manager replaces one mod and disables another while the game is open.
    game.archive("Maps/replaced.h5m", {datedMember("Other/Member.xdb", "other bytes", 2009), datedMember(replaced, "after", 2009)});
    ASSERT_TRUE(QFile::rename(game.folder.file("Maps/removed.h5m"), game.folder.file("Maps/removed.h5m.bak")));
    // For the removed archive the text ends before the reason, which the test leaves open.
    const struct {
        QByteArray path;
        const char* why;
    } cases[] = {
        {sword, "Maps/short.h5m: cannot read \"GameMechanics/Artifact/Sword.xdb\": the member is shorter than its "
                "declared size (12 of 112 bytes)."},
        {replaced, "Maps/replaced.h5m: cannot read \"GameMechanics/Artifact/Replaced.xdb\": the archive changed since "
                   "the game was read; open the game again."},
        {removed, "Maps/removed.h5m: cannot read \"GameMechanics/Artifact/Removed.xdb\": "},
    };
    for (const auto& c : cases) {
        try {
            db.read(c.path);
            ADD_FAILURE() << c.path.constData() << " was read";
        } catch (const KeldorianError& error) {
            // The archive may be named with the system's own separators, so they are turned into
            // slashes before comparing.
            EXPECT_TRUE(QDir::fromNativeSeparators(error.message()).contains(c.why)) << error.message().toStdString();
        }
    }
}

TEST(GameDatabase, AFolderOfArchivesThatCannotBeReadIsAProblem)
{
    text::setEnglish(true);
    // A way to spoil a folder of archives, and the text of the problem it must cause. make runs on
    // a new Game before the test adds its own archive.
    struct Place {
        const char* what;
        std::function<void(const Game&)> make;
        const char* problem;
    };
    QList<Place> places{
        {"data/ is a file", [](const Game& game) { game.folder.write("data", "not a folder"); },
         "data: this is not a folder"},
        {"Maps/ is a file", [](const Game& game) { game.folder.write("Maps", "not a folder"); },
         "Maps: this is not a folder"},
    };
#ifndef Q_OS_WIN // Windows makes a shortcut of a link, and its folders' permissions are no mode bits
    places << Place{"data/ is a link that leads nowhere",
                    [](const Game& game) { ASSERT_TRUE(QFile::link(game.folder.file("gone"), game.folder.file("data"))); },
                    "data: this is not a folder"};
    // Root reads folders whatever their mode bits say, so for root this place would cause no
    // problem.
    if (geteuid() != 0) {
        places << Place{"data/ cannot be read",
                        [](const Game& game) {
                            game.archive("data/data.pak", {datedMember(sword, "base", 2006)});
                            QFile::setPermissions(game.folder.file("data"), QFileDevice::Permissions());
                        },
                        "data: this folder cannot be read"};
    }
#endif
    for (const Place& place : places) {
        Game game;
        place.make(game);
        // An intact archive in another folder, to show that one bad folder does not stop the rest
        // from being read.
        game.archive("UserMODs/mod.h5u", {datedMember(sword, "mod", 2008)});
        const GameDatabase db = game.open();
        EXPECT_TRUE(db.problems().join('\n').contains(place.problem)) << place.what << ": "
                                                                      << db.problems().join('\n').toStdString();
        EXPECT_EQ(db.read(sword), "mod") << place.what;
        // Gives data/ its permissions back so that the temporary folder can be emptied; for the
        // other places the call has no bearing on the result.
        QFile::setPermissions(game.folder.file("data"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(GameDatabase, EntryDatesCompareAsStoredInAnyTimeZone)
{
    // The game compares the fields an entry stores: in central Europe 02:30 on 2021-03-28
    // falls in the hour the clocks skip, and must not become 03:30.
    text::setEnglish(true);
    const LocalTimeZone zone(LocalTimeZone::centralEurope);
    const auto at = [](const QByteArray& data, int month, int day, int hour, int minute) {
        ZipMember member = datedMember(sword, data, 2021, month, day);
        member.hour = hour;
        member.minute = minute;
        return member;
    };
    // A conversion through local time could move a's 02:30 to 03:30, past b's 03:10, and make the
    // wrong copy win. In October the hour from 2 to 3 comes twice, but 02:40 still has to beat
    // 02:20. With equal fields a.h5m is met first and the tie is marked.
    const struct {
        const char* what;
        ZipMember a, b;
        QByteArray wins;
        bool tie;
        const char* origin;
    } cases[] = {
        {"in the spring gap", at("a", 3, 28, 2, 30), at("b", 3, 28, 3, 10), "b", false,
         "From Maps/b.h5m, dated 2021-03-28 03:10:00\nOverrides Maps/a.h5m (dated 2021-03-28 02:30:00)"},
        {"in the autumn's repeated hour", at("a", 10, 31, 2, 40), at("b", 10, 31, 2, 20), "a", false,
         "From Maps/a.h5m, dated 2021-10-31 02:40:00\nOverrides Maps/b.h5m (dated 2021-10-31 02:20:00)"},
        {"the same fields", at("a", 10, 31, 2, 30), at("b", 10, 31, 2, 30), "a", true, "From Maps/a.h5m, dated 2021-10-31 02:30:00"},
    };
    for (const auto& c : cases) {
        Game game;
        game.archive("Maps/a.h5m", {c.a});
        game.archive("Maps/b.h5m", {c.b});
        const GameDatabase db = game.open();
        EXPECT_EQ(db.read(sword), c.wins) << c.what;
        EXPECT_EQ(db.index().find(sword)->tie, c.tie) << c.what;
        EXPECT_TRUE(db.origin(sword).startsWith(c.origin)) << c.what << ": " << db.origin(sword).toStdString();
    }
}

// The game's data.pak holds more than 65,535 members with no Zip64 record: its end record's
// count wraps. a.pak is such an archive, its last member dated inside a daylight-saving gap of
// Central Europe; b.pak's copy of that path is newer.
void writeWrappedCountGame(const Game& game)
{
    QList<ZipMember> members;
    // These 65,540 members and the one in the gap make 65,541, of which a 16-bit count keeps only
    // 65,541 - 65,536 = 5.
    for (int i = 0; i < 65540; ++i)
        members << datedMember("m/" + QByteArray::number(i) + ".xdb", {}, 2006);
    ZipMember gap = datedMember(sword, "in the gap", 2021, 3, 28);
    gap.hour = 2;
    gap.minute = 30;
    members << gap;
    ZipMember after = datedMember(sword, "after the gap", 2021, 3, 28);
    // If the other member's 02:30 were shifted to 03:30, it would beat this 03:10 and the wrong
    // text would be read.
    after.hour = 3;
    after.minute = 10;
    game.archive("data/a.pak", members);
    game.archive("data/b.pak", {after});
}

// Its dates are still the stored ones, the last member's too.
void expectWrappedCountGameRead(const GameDatabase& db)
{
    EXPECT_EQ(db.index().paths().size(), 65541);
    EXPECT_EQ(db.read(sword), "after the gap");
    // The first member is a.pak's losing copy, kept in the index with the date its archive stores.
    EXPECT_EQ(db.index().find(sword)->members.first().date().toString("yyyy-MM-dd HH:mm"), "2021-03-28 02:30");
}

TEST(GameDatabase, AnArchiveOfMoreMembersThanItsEndRecordCountsKeepsItsDates)
{
    const LocalTimeZone zone(LocalTimeZone::centralEurope);
    Game game;
    writeWrappedCountGame(game);
    expectWrappedCountGameRead(game.open());
}

TEST(GameDatabase, AnArchiveOfMoreMembersThanItsEndRecordCountsIsReadAgainFromTheCache)
{
    const LocalTimeZone zone(LocalTimeZone::centralEurope);
    Game game;
    writeWrappedCountGame(game);
    const QString table = indexcache::fileOf(game.folder.file("data/a.pak"));
    // Opened only to have the table written; the database itself is dropped at once.
    game.open();
    ASSERT_TRUE(QFileInfo::exists(table));
    const QDateTime written = QFileInfo(table).lastModified();
    // Read from its table, a member lies where the archive's directory put it.
    expectWrappedCountGameRead(game.open());
    // An unchanged time shows that the second opening did not write the table anew.
    EXPECT_EQ(QFileInfo(table).lastModified(), written);
    // The last of the small members, far beyond the 5 that the wrapped count would give; it is
    // empty, so what matters is that reading it does not throw.
    EXPECT_EQ(game.open().read("m/65539.xdb"), "");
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
    // The program is found whatever the case of its folder and name, also where the file system
    // tells cases apart.
    EXPECT_TRUE(GameIndex::isGame(upper.path()));
}

} // namespace
