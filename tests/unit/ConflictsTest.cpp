/*
 * Builds small game folders from zip archives with chosen dates, then checks which copy of a path
 * wins, for what reason, and how the sources are counted against each other. Each test writes its
 * archives through GameWithArchives, reads them into a GameIndex and hands that to Conflicts, in
 * some tests with a work folder that takes part as one more source. Small helpers turn source
 * indexes and dates back into text, so expectations read as names and years. Files need their
 * final bytes and dates on disk before the index and the conflicts are built.
 */
#include "core/base/Text.h"
#include "core/mods/Conflicts.h"
#include "support/LocalTimeZone.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Shield sorts before Sword, so when both paths are contested the shield is contested()[0] and the
// sword contested()[1]. The tests below index the list on that order, so renaming either path can
// swap their expectations.
const QByteArray swordFile = "GameMechanics/Artifact/Sword.xdb";
const QByteArray shieldFile = "GameMechanics/Artifact/Shield.xdb";

// A game folder with bin/H5_Game.exe and the archives a test gives.
struct GameWithArchives {
    TempFolder folder;
    explicit GameWithArchives(const QMap<QString, QList<ZipMember>>& archives)
    {
        folder.write("bin/H5_Game.exe", "placeholder");
        // A QMap walks its keys in sorted order and capitals sort first, so "Maps/b.h5m" is
        // written before "data/a.pak" whatever order a test lists them in. No expectation can rest
        // on the order of the initializer.
        for (auto it = archives.cbegin(); it != archives.cend(); ++it)
            writeZip(folder.file(it.key()), it.value());
    }
    GameIndex played() const { return GameIndex(folder.path(), GameView::Played); }
};

// "source date" of each copy, the winner first.
QStringList copies(const Conflicts& conflicts, const Conflict& conflict)
{
    // A copy's source is an index into sources(), so the name has to come from the same Conflicts
    // object that produced the conflict. Only the year is printed, which is why the cases give
    // copies different years where the order matters: a 2007 entry in data/a.pak becomes
    // "data/a.pak 2007".
    QStringList out;
    for (const ConflictCopy& copy : conflict.copies)
        out << conflicts.sources()[copy.source] + ' ' + entrydate::shown(copy.time).toString("yyyy");
    return out;
}

QStringList counts(const Conflicts& conflicts, const QList<SourceCount>& list)
{
    // Gives one "name:paths" entry per source, such as "data/data.pak:1", in the order Conflicts
    // lists them. That order is part of what the tests compare.
    QStringList out;
    for (const SourceCount& count : list)
        out << conflicts.sources()[count.source] + ':' + QString::number(count.paths);
    return out;
}

struct ReasonCase {
    const char* what;
    QMap<QString, QList<ZipMember>> archives;
    ConflictReason reason;
    QStringList copies; // winner first
};

TEST(Conflicts, EveryContestedPathHasItsWinnerAndReason)
{
    // In the tie case data/a.pak wins although Maps/b.h5m is written to disk first, so "first met"
    // means the order in which the index meets the archives, not the order of their creation. An
    // Epoch reason still lists the ignored copy, after the winner.
    const QList<ReasonCase> cases{
        {"the newer date wins, whatever the archive's name",
         {{"data/a.pak", {datedMember(swordFile, "new", 2007)}}, {"data/b.pak", {datedMember(swordFile, "old", 2006)}}},
         ConflictReason::Newer, {"data/a.pak 2007", "data/b.pak 2006"}},
        {"a mod dated in the future beats the base game",
         {{"data/data.pak", {datedMember(swordFile, "base", 2006)}}, {"UserMODs/m.h5u", {datedMember(swordFile, "mod", 2030)}}},
         ConflictReason::Newer, {"UserMODs/m.h5u 2030", "data/data.pak 2006"}},
        {"equal dates and different bytes: a tie, the first met wins",
         {{"data/a.pak", {datedMember(swordFile, "first", 2006)}}, {"Maps/b.h5m", {datedMember(swordFile, "second", 2006)}}},
         ConflictReason::Tie, {"data/a.pak 2006", "Maps/b.h5m 2006"}},
        {"a copy dated at the zip epoch is ignored by the game",
         {{"data/a.pak", {datedMember(swordFile, "base", 2006)}}, {"Maps/b.h5m", {datedMember(swordFile, "mod", 1980, 1, 1)}}},
         ConflictReason::Epoch, {"data/a.pak 2006", "Maps/b.h5m 1980"}},
        {"an epoch copy wins nothing even when it is the only other",
         {{"Maps/b.h5m", {datedMember(swordFile, "mod", 1980, 1, 1)}}, {"data/a.pak", {datedMember(swordFile, "base", 2004)}}},
         ConflictReason::Epoch, {"data/a.pak 2004", "Maps/b.h5m 1980"}},
        {"case and separators do not make two paths",
         {{"data/a.pak", {datedMember(swordFile, "base", 2006)}},
          {"data/b.pak", {datedMember("gamemechanics\\ARTIFACT\\sword.XDB", "patch", 2007)}}},
         ConflictReason::Newer, {"data/b.pak 2007", "data/a.pak 2006"}},
        {"identical bytes at different dates are no real conflict",
         {{"data/a.pak", {datedMember(swordFile, "same", 2006)}}, {"Maps/b.h5m", {datedMember(swordFile, "same", 2008)}}},
         ConflictReason::Identical, {"Maps/b.h5m 2008", "data/a.pak 2006"}},
        {"a tie of identical bytes does not matter",
         {{"data/a.pak", {datedMember(swordFile, "same", 2006)}}, {"data/b.pak", {datedMember(swordFile, "same", 2006)}}},
         ConflictReason::Identical, {"data/a.pak 2006", "data/b.pak 2006"}},
        {"same size, other bytes: a real conflict",
         {{"data/a.pak", {datedMember(swordFile, "abcd", 2006)}}, {"data/b.pak", {datedMember(swordFile, "abce", 2007)}}},
         ConflictReason::Newer, {"data/b.pak 2007", "data/a.pak 2006"}},
    };
    for (const ReasonCase& c : cases) {
        const GameWithArchives game(c.archives);
        const GameIndex index = game.played();
        const Conflicts conflicts(index);
        // The expected reason also picks the list to look in: paths whose copies all hold the same
        // bytes go to identical(), the rest to contested(). The other list has to stay empty, so a
        // path reported in both would fail here.
        const bool identical = c.reason == ConflictReason::Identical;
        const QList<Conflict>& listed = identical ? conflicts.identical() : conflicts.contested();
        EXPECT_TRUE((identical ? conflicts.contested() : conflicts.identical()).isEmpty()) << c.what;
        // The lines below read listed[0], so this has to be an ASSERT. It leaves the whole test,
        // and the cases after the failing one do not run.
        ASSERT_EQ(listed.size(), 1) << c.what;
        EXPECT_EQ(listed[0].reason, c.reason) << c.what;
        EXPECT_EQ(copies(conflicts, listed[0]), c.copies) << c.what;
    }
}

TEST(Conflicts, EveryCopyDatedAtTheEpochLeavesNoWinner)
{
    // The bytes differ, "a" against "b", so the path still counts as contested and does not slip
    // into identical(). Only the dates take the winner away.
    const GameWithArchives game({{"data/a.pak", {datedMember(swordFile, "a", 1980, 1, 1)}}, {"data/b.pak", {datedMember(swordFile, "b", 1980, 1, 1)}}});
    const GameIndex index = game.played();
    const Conflicts conflicts(index);
    ASSERT_EQ(conflicts.contested().size(), 1);
    EXPECT_FALSE(conflicts.contested()[0].hasWinner);
    // Counting needs a winner: without one, no source overrides another, so both lists are empty
    // although two copies exist.
    EXPECT_TRUE(conflicts.overrides(0).isEmpty());
    EXPECT_TRUE(conflicts.overriddenBy(0).isEmpty());
}

TEST(Conflicts, AModCanOverrideAndBeOverriddenAtOnce)
{
    // The sword goes to the middle map, 2008 against 2006, and the shield to the late mod, 2010
    // against 2008 and 2006. Alone.xdb has a single copy and makes no conflict. The disabled
    // archive is dated 2040, so it would win the sword and upset the counts below if it were read.
    const GameWithArchives game({
        {"data/data.pak", {datedMember(swordFile, "base sword", 2006), datedMember(shieldFile, "base shield", 2006),
                           datedMember("GameMechanics/Alone.xdb", "only here", 2006)}},
        {"Maps/middle.h5m", {datedMember(swordFile, "middle sword", 2008), datedMember(shieldFile, "middle shield", 2008)}},
        {"UserMODs/late.h5u", {datedMember(shieldFile, "late shield", 2010)}},
        // Disabled: never read.
        {"Maps/off.h5m.bak", {datedMember(swordFile, "off", 2040)}},
    });
    const GameIndex index = game.played();
    const Conflicts conflicts(index);
    const int middle = conflicts.sourceNamed("Maps/middle.h5m");
    // A source is found whatever the case of the name, and the next line finds one by its full
    // path in the game folder too. A name that is no source gives -1, so the results are checked
    // before they serve as indexes.
    const int late = conflicts.sourceNamed("userMODs/LATE.h5u");
    const int data = conflicts.sourceNamed(game.folder.file("data/data.pak"));
    ASSERT_GE(middle, 0);
    ASSERT_GE(late, 0);
    ASSERT_GE(data, 0);
    EXPECT_EQ(conflicts.sourceNamed("Maps/off.h5m.bak"), -1);

    // Only paths a source wins count as overridden by it. The middle map is also newer than
    // data.pak on the shield, but the late mod wins that path, so the count is 1 and not 2. In the
    // same way the shield puts both losers in the late mod's list.
    EXPECT_EQ(counts(conflicts, conflicts.overrides(middle)), QStringList{"data/data.pak:1"});
    EXPECT_EQ(counts(conflicts, conflicts.overriddenBy(middle)), QStringList{"UserMODs/late.h5u:1"});
    EXPECT_EQ(counts(conflicts, conflicts.overrides(late)), (QStringList{"data/data.pak:1", "Maps/middle.h5m:1"}));
    EXPECT_TRUE(conflicts.overriddenBy(late).isEmpty());
    EXPECT_TRUE(conflicts.overrides(data).isEmpty());
    EXPECT_EQ(counts(conflicts, conflicts.overriddenBy(data)), (QStringList{"Maps/middle.h5m:1", "UserMODs/late.h5u:1"}));

    ASSERT_EQ(conflicts.contested().size(), 2);
    EXPECT_EQ(copies(conflicts, conflicts.contested()[0]),
              (QStringList{"UserMODs/late.h5u 2010", "Maps/middle.h5m 2008", "data/data.pak 2006"}));
    EXPECT_EQ(copies(conflicts, conflicts.contested()[1]), (QStringList{"Maps/middle.h5m 2008", "data/data.pak 2006"}));
}

TEST(Conflicts, TheWorkFolderTakesPartAsTheModAboutToBePacked)
{
    const GameWithArchives game({
        {"data/data.pak", {datedMember(swordFile, "base sword", 2006), datedMember(shieldFile, "base shield", 2006),
                           datedMember("GameMechanics/Same.xdb", "same bytes", 2006)}},
        {"UserMODs/future.h5u", {datedMember(shieldFile, "future shield", 2040)}},
    });
    const TempFolder work;
    // Files written here carry the current time, which puts them after the 2006 entries and before
    // the 2040 one. The edited sword therefore beats the base game, and the edited shield loses to
    // the future mod.
    work.write(QString::fromUtf8(swordFile), "edited sword");
    work.write(QString::fromUtf8(shieldFile), "edited shield");
    work.write("GameMechanics/Same.xdb", "same bytes");
    work.write("GameMechanics/New.xdb", "only in the work folder");
    // This shares only its file name with the contested sword. Conflicts go by the whole path, and
    // this folder is not packed, so it must add nothing to the lists below.
    work.write("Elsewhere/Sword.xdb", "not packed");
    const GameIndex index = game.played();
    const Conflicts conflicts(index, work.path());
    const int own = conflicts.workFolderSource();
    ASSERT_GE(own, 0);
    // Same.xdb is newer in the work folder too, but its bytes equal the base game's, so it shows
    // up under identical() and adds nothing to this count. New.xdb has no second copy at all.
    EXPECT_EQ(counts(conflicts, conflicts.overrides(own)), QStringList{"data/data.pak:1"});
    EXPECT_EQ(counts(conflicts, conflicts.overriddenBy(own)), QStringList{"UserMODs/future.h5u:1"});
    ASSERT_EQ(conflicts.identical().size(), 1);
    EXPECT_EQ(conflicts.identical()[0].path, "GameMechanics/Same.xdb");
    ASSERT_EQ(conflicts.contested().size(), 2);
    EXPECT_EQ(conflicts.contested()[1].path, "GameMechanics/Artifact/Sword.xdb");
    EXPECT_EQ(conflicts.contested()[1].winner().source, own);
}

// Of copies of one path in several cases, the work folder's copy is the one a save writes, the
// first by name ("SAME" before "Same"), whatever order the folder lists them in.
TEST(Conflicts, OfAWorkPathInSeveralCasesTheFirstByNameTakesPart)
{
    // Where the file system ignores case, the second write below would land in the first file and
    // there would be one copy to choose from.
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    const GameWithArchives game({{"data/data.pak", {datedMember("GameMechanics/Same.xdb", "same bytes", 2006)}}});
    // Each case gives one of the two files the archive's bytes and the other different ones, so
    // the outcome tells which file was read. Taking "Same" instead of "SAME" would turn both
    // expectations around.
    const struct {
        const char* upper;
        const char* lower;
        bool contested;
    } cases[] = {{"other bytes", "same bytes", true}, {"same bytes", "other bytes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        const TempFolder work;
        work.write("GameMechanics/SAME.xdb", c.upper);
        work.write("GameMechanics/Same.xdb", c.lower);
        const GameIndex index = game.played();
        const Conflicts conflicts(index, work.path());
        EXPECT_EQ(conflicts.contested().size(), c.contested ? 1 : 0);
        EXPECT_EQ(conflicts.identical().size(), c.contested ? 0 : 1);
    }
}

TEST(Conflicts, AWorkFileIsDatedAsThePackedModWillDateIt)
{
    // The packer keeps even seconds, rounding up: a file saved a second before the mod's
    // entry ties with it once packed, and one saved a second after it is newer.
    const GameWithArchives game({{"UserMODs/mod.h5u", {datedMember(swordFile, "mod sword", 2006)}}});
    // This has to be the same moment datedMember gives an entry when only the year is passed,
    // because the offsets below count from it. It is built in local time, as zip entry dates carry
    // no zone.
    const qint64 modTime = QDateTime(QDate(2006, 6, 1), QTime(12, 0)).toSecsSinceEpoch();
    // At -1 the file is saved at 11:59:59 and rounds up to 12:00:00, a tie that the mod wins. At
    // -2, 11:59:58 is already even and stays older. At 1, 12:00:01 becomes 12:00:02 and the work
    // file wins.
    const struct {
        int seconds; // from the mod's entry
        ConflictReason reason;
        bool workWins;
    } cases[] = {{-1, ConflictReason::Tie, false}, {-2, ConflictReason::Newer, false}, {1, ConflictReason::Newer, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TempFolder work;
        work.write(QString::fromUtf8(swordFile), "edited sword");
        // The date is set after the contents, since writing would set it back to the current time.
        // setFileTime needs an open file, and ReadWrite opens it without cutting off what is
        // there.
        QFile saved(work.file(QString::fromUtf8(swordFile)));
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        ASSERT_TRUE(saved.setFileTime(QDateTime::fromSecsSinceEpoch(modTime + c.seconds), QFileDevice::FileModificationTime));
        saved.close();
        // A save's leftover temporary is no part of the mod.
        work.write("GameMechanics/Artifact/.Sword.xdb.0badf00d.keldorian-tmp", "half a save");
        const GameIndex index = game.played();
        const Conflicts conflicts(index, work.path());
        ASSERT_EQ(conflicts.contested().size(), 1);
        const Conflict& conflict = conflicts.contested()[0];
        EXPECT_EQ(conflict.reason, c.reason);
        EXPECT_EQ(conflict.winner().source == conflicts.workFolderSource(), c.workWins);
        EXPECT_EQ(conflict.copies.size(), 2);
    }
}

TEST(Conflicts, LinesNameThePathEachSourceAndDateWinnerFirstThenTheReason)
{
    // The reason at the end of a line is translated text, so the language is fixed before line()
    // is called.
    text::setEnglish(true);
    ZipMember base = datedMember(swordFile, "base", 2006);
    base.hour = 12;
    ZipMember mod = datedMember(swordFile, "mod", 2030, 2, 3);
    mod.hour = 4;
    mod.minute = 5;
    const GameWithArchives game({{"data/data.pak", {base}}, {"Maps/m.h5m", {mod}}});
    const GameIndex index = game.played();
    const Conflicts conflicts(index);
    ASSERT_EQ(conflicts.contested().size(), 1);
    // The fields are parted by tabs: the path, one field per copy with the winner first, then the
    // reason. Months, days, hours and minutes keep two digits, so 4:05 prints as 04:05.
    EXPECT_EQ(conflicts.line(conflicts.contested()[0]),
              "GameMechanics/Artifact/Sword.xdb\tMaps/m.h5m 2030-02-03 04:05\tdata/data.pak 2006-06-01 12:00\tnewer date");
}

TEST(Conflicts, DatesCompareAndPrintAsStoredInAnyTimeZone)
{
    // In central Europe the clocks skip from 02:00 to 03:00 on 2021-03-28. An entry dated
    // 02:30 that day is older than a work file saved at 03:00 local time, and both print as
    // stored; read through mktime, the entry became 03:30 and won.
    text::setEnglish(true);
    // A named object keeps the zone in force to the end of the test. It is made before the work
    // files are dated and the conflicts are read.
    const LocalTimeZone zone(LocalTimeZone::centralEurope);
    ZipMember gap = datedMember(swordFile, "in the gap", 2021, 3, 28);
    gap.hour = 2;
    gap.minute = 30;
    ZipMember after = datedMember(shieldFile, "after the gap", 2021, 3, 28);
    after.hour = 3;
    after.minute = 10;
    const GameWithArchives game({{"Maps/m.h5m", {gap, after}}});
    const TempFolder work;
    // Both work files get the same time, 03:00, which lies between the two entries: the sword's
    // 02:30 is older and the shield's 03:10 newer. One path thus goes each way, and an entry
    // shifted by an hour would change the sword's winner.
    for (const QByteArray& file : {swordFile, shieldFile}) {
        work.write(QString::fromUtf8(file), "edited");
        QFile saved(work.file(QString::fromUtf8(file)));
        ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
        // 03:00 in the summer time that starts at 01:00 UTC.
        ASSERT_TRUE(saved.setFileTime(QDateTime(QDate(2021, 3, 28), QTime(1, 0), Qt::UTC), QFileDevice::FileModificationTime));
    }
    const GameIndex index = game.played();
    const Conflicts conflicts(index, work.path());
    ASSERT_EQ(conflicts.contested().size(), 2);
    EXPECT_EQ(conflicts.line(conflicts.contested()[0]),
              "GameMechanics/Artifact/Shield.xdb\tMaps/m.h5m 2021-03-28 03:10\twork folder 2021-03-28 03:00\tnewer date");
    EXPECT_EQ(conflicts.line(conflicts.contested()[1]),
              "GameMechanics/Artifact/Sword.xdb\twork folder 2021-03-28 03:00\tMaps/m.h5m 2021-03-28 02:30\tnewer date");
}

} // namespace
