/*
 * Exercises the mapsfolder functions on small TempFolder trees: a test writes files, calls a
 * function, then checks the returned path and what is left on disk. A mod's state is its
 * extension, .h5m for enabled and .bak for disabled, so switching and renaming are file renames
 * that refuse a taken name. Installing takes two steps: installTarget forms the wanted path, and
 * copyMod writes there or under the first free numbered name. Refusals arrive as KeldorianError,
 * while a cancelled copy returns an empty path.
 */
#include "core/base/Error.h"
#include "core/mods/MapsFolder.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Sorted by name, so a whole listing can be compared whatever order the disk gives. Without
// QDir::Hidden the listing skips hidden files, which on Unix are the names with a leading dot.
QStringList filesIn(const TempFolder& folder, const QString& relative)
{
    return QDir(folder.file(relative)).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(SizeText, FollowsTheRangesAndTheLocaleSeparator)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const qint64 kb = 1024, mb = kb * 1024, gb = mb * 1024, tb = gb * 1024;
    // The rows sit on both sides of each unit's limit. The unit is chosen from the byte count
    // before rounding: mb - 1 is still below a megabyte, so its 1023.999 KB prints as 1024.0 KB,
    // not 1.00 MB. KB takes one decimal, larger units two, and TB has no successor, so 3000 TB
    // stays in TB.
    const struct {
        qint64 bytes;
        const char* english;
        const char* polish;
    } cases[] = {
        {0, "0 B", "0 B"},
        {1023, "1023 B", "1023 B"}, // no group separator
        {1024, "1.0 KB", "1,0 KB"},
        {1126, "1.1 KB", "1,1 KB"},
        {2047, "2.0 KB", "2,0 KB"}, // rounded, not cut
        {mb - 1, "1024.0 KB", "1024,0 KB"},
        {mb, "1.00 MB", "1,00 MB"},
        {mb * 5 / 2, "2.50 MB", "2,50 MB"},
        {gb - 1, "1024.00 MB", "1024,00 MB"},
        {gb, "1.00 GB", "1,00 GB"},
        {tb - 1, "1024.00 GB", "1024,00 GB"},
        {tb, "1.00 TB", "1,00 TB"},
        {tb * 3000, "3000.00 TB", "3000,00 TB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mapsfolder::sizeText(c.bytes, english), QString::fromUtf8(c.english)) << c.bytes;
        EXPECT_EQ(mapsfolder::sizeText(c.bytes, polish), QString::fromUtf8(c.polish)) << c.bytes;
    }
}

TEST(MapsFolder, KnowsTheGameByItsExecutable)
{
    TempFolder game;
    // The functions get the folder with its closing slash; the expected paths below are this
    // string with the relative part joined straight on.
    const QString folder = game.path() + '/';
    EXPECT_FALSE(mapsfolder::isGameFolder(folder));
    EXPECT_FALSE(mapsfolder::isGameFolder(QString()));
    // One program in bin and another in bina1, so that canLaunch has to answer for each Launch
    // value by itself: the folder is a game's, yet its own map editor cannot be started.
    game.write("bin/H5_Game.exe", "MZ");
    game.write("bina1/H5_MapEditor.exe", "MZ");
    EXPECT_TRUE(mapsfolder::isGameFolder(folder));
    EXPECT_FALSE(mapsfolder::canLaunch(folder, mapsfolder::Launch::MapEditor));
    EXPECT_FALSE(mapsfolder::canLaunch(folder, mapsfolder::Launch::ExpansionGame));
    EXPECT_TRUE(mapsfolder::canLaunch(folder, mapsfolder::Launch::ExpansionMapEditor));
    // launchPath only forms the path. bina1/H5_Game.exe was never written here, so a path in hand
    // does not mean that the program exists; canLaunch answers that.
    EXPECT_EQ(mapsfolder::launchPath(folder, mapsfolder::Launch::ExpansionGame), folder + "bina1/H5_Game.exe");
    EXPECT_EQ(mapsfolder::mapsFolder(folder), folder + "Maps");
}

TEST(MapsFolder, EnablesAndDisablesByTheLastThreeCharacters)
{
    TempFolder game;
    game.write("Maps/Alpha.bak", "alpha");
    game.write("Maps/Beta.h5m", "beta");

    EXPECT_EQ(mapsfolder::enableMod(game.file("Maps/Alpha.bak")), game.file("Maps/Alpha.h5m"));
    EXPECT_EQ(mapsfolder::disableMod(game.file("Maps/Beta.h5m")), game.file("Maps/Beta.bak"));
    // The exact listing shows that the old names are gone, so the mod was renamed and not copied.
    EXPECT_EQ(filesIn(game, "Maps"), (QStringList{"Alpha.h5m", "Beta.bak"}));
    EXPECT_EQ(game.read("Maps/Alpha.h5m"), "alpha");
}

TEST(MapsFolder, NeverOverwritesAModOfTheOtherState)
{
    TempFolder game;
    game.write("Maps/Mod.bak", "old");
    game.write("Maps/Mod.h5m", "new");

    EXPECT_THROW(mapsfolder::enableMod(game.file("Maps/Mod.bak")), KeldorianError);
    EXPECT_THROW(mapsfolder::disableMod(game.file("Maps/Mod.h5m")), KeldorianError);
    EXPECT_EQ(game.read("Maps/Mod.bak"), "old");
    EXPECT_EQ(game.read("Maps/Mod.h5m"), "new");
    try {
        // EXPECT_THROW discards the exception, so the call is repeated to read its message. The
        // refusals above changed nothing, so the same conflict is still there.
        mapsfolder::enableMod(game.file("Maps/Mod.bak"));
    } catch (const KeldorianError& failure) {
        EXPECT_TRUE(failure.message().contains("Mod.h5m")) << failure.message().toStdString();
    }
}

TEST(MapsFolder, RenamesWithinMapsOnly)
{
    TempFolder game;
    game.write("Maps/Alpha.h5m", "alpha");
    game.write("Maps/Taken.bak", "taken");
    const QString maps = game.file("Maps");

    // A name without a mod list's extension keeps the mod's own, so the mod stays listed.
    EXPECT_EQ(mapsfolder::renameMod(game.file("Maps/Alpha.h5m"), maps, "Gamma"), game.file("Maps/Gamma.h5m"));
    EXPECT_EQ(game.read("Maps/Gamma.h5m"), "alpha");
    // The mod's present name is not counted as taken by another file, so renaming to it succeeds.
    EXPECT_EQ(mapsfolder::renameMod(game.file("Maps/Gamma.h5m"), maps, "Gamma.h5m"), game.file("Maps/Gamma.h5m"));
    // The dot in "v1.2" does not make ".2" a mod's extension, so .h5m is still added.
    EXPECT_EQ(mapsfolder::renameMod(game.file("Maps/Gamma.h5m"), maps, "Gamma v1.2"), game.file("Maps/Gamma v1.2.h5m"));
    // A mod extension given in full is obeyed, which here also disables the mod; the bare "Gamma"
    // after it then keeps .bak.
    EXPECT_EQ(mapsfolder::renameMod(game.file("Maps/Gamma v1.2.h5m"), maps, "Gamma.bak"), game.file("Maps/Gamma.bak"));
    EXPECT_EQ(mapsfolder::renameMod(game.file("Maps/Gamma.bak"), maps, "Gamma"), game.file("Maps/Gamma.bak"));

    // Blank names, dot names, both kinds of separator, taken names, characters Windows forbids and
    // its device names, in either case and even with an extension. "Taken" collides as well,
    // because the mod being renamed is a .bak and the name becomes Taken.bak.
    for (const char* refused : {"", " ", ".", "..", "../Escaped.h5m", "sub/Moved.h5m", "a\\b.h5m", "Taken.bak", "Taken",
                                "a:b", "a<b", "a>b", "say \"hi\"", "a|b", "what?", "star*", "nul", "COM1.h5m",
                                "lpt9.bak"}) {
        EXPECT_THROW(mapsfolder::renameMod(game.file("Maps/Gamma.bak"), maps, QString::fromUtf8(refused)), KeldorianError)
            << refused;
    }
    EXPECT_EQ(filesIn(game, "Maps"), (QStringList{"Gamma.bak", "Taken.bak"}));
    EXPECT_EQ(game.read("Maps/Taken.bak"), "taken");
    // This would have landed beside Maps, where the listing above does not look.
    EXPECT_FALSE(game.exists("Escaped.h5m"));
}

TEST(MapsFolder, DeletesAndSaysWhenItCannot)
{
    TempFolder game;
    game.write("Maps/Alpha.h5m", "alpha");
    mapsfolder::deleteMod(game.file("Maps/Alpha.h5m"));
    EXPECT_FALSE(game.exists("Maps/Alpha.h5m"));
    // Deleting a file that is already gone is an error, not a silent success.
    EXPECT_THROW(mapsfolder::deleteMod(game.file("Maps/Alpha.h5m")), KeldorianError);
}

TEST(MapsFolder, SizeIsReadFromTheFile)
{
    TempFolder game;
    game.write("Maps/Alpha.h5m", QByteArray(1500, 'x'));
    EXPECT_EQ(mapsfolder::fileSize(game.file("Maps/Alpha.h5m")), 1500);
    // A missing file throws, so it cannot be mistaken for an empty one of size 0.
    EXPECT_THROW(mapsfolder::fileSize(game.file("Maps/Gone.h5m")), KeldorianError);
}

TEST(Install, TargetTurnsOnlyALowerCasePakIntoH5m)
{
    const struct {
        const char* source;
        const char* target;
    } cases[] = {
        {"/d/OldMod.pak", "/g/Maps/OldMod.h5m"},
        {"/d/OldMod.PAK", "/g/Maps/OldMod.PAK"},
        {"/d/New.Mod.h5m", "/g/Maps/New.Mod.h5m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapsfolder::installTarget(c.source, "/g/Maps"), QString::fromUtf8(c.target)) << c.source;
    EXPECT_TRUE(mapsfolder::isOldPak("/d/OldMod.pak"));
    EXPECT_FALSE(mapsfolder::isOldPak("/d/OldMod.Pak"));
}

TEST(Install, NumberedNamesGoBeforeTheExtension)
{
    // Number 1 means the plain name, so numbering starts at " (2)". The extension begins at the
    // last dot of the file name alone: the dot in the folder "Ma.ps" does not count.
    const struct {
        const char* path;
        int n;
        const char* numbered;
    } cases[] = {
        {"/g/Maps/Mod.h5m", 1, "/g/Maps/Mod.h5m"},
        {"/g/Maps/Mod.h5m", 2, "/g/Maps/Mod (2).h5m"},
        {"/g/Maps/My.Mod.h5m", 3, "/g/Maps/My.Mod (3).h5m"},
        {"/g/Maps/Mod", 2, "/g/Maps/Mod (2)"},
        {"/g/Ma.ps/Mod", 2, "/g/Ma.ps/Mod (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapsfolder::numberedName(c.path, c.n), QString::fromUtf8(c.numbered)) << c.path << ' ' << c.n;
}

TEST(Install, CopiesUnderTheFirstFreeNameAndNeverOverwrites)
{
    TempFolder downloads, game;
    // The size is 3 * 1048576 + 3 = 3145731 bytes, and the different tail would show a copy that
    // lost its end.
    const QByteArray content = QByteArray(3 << 20, 'm') + "end"; // more than one chunk
    downloads.write("Mod.pak", content);
    game.write("Maps/Mod.h5m", "installed before");
    const QString source = downloads.file("Mod.pak");
    // This gives Maps/Mod.h5m, which is already taken, so the two copies below must become (2) and
    // (3).
    const QString target = mapsfolder::installTarget(source, game.file("Maps"));

    qint64 lastDone = -1, lastTotal = -1;
    // Returning true lets the copy go on. The captured values keep the last report, which must say
    // that all bytes are done.
    const QString first = mapsfolder::copyMod(source, target, [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
        return true;
    });
    const QString second = mapsfolder::copyMod(source, target);

    EXPECT_EQ(first, game.file("Maps/Mod (2).h5m"));
    EXPECT_EQ(second, game.file("Maps/Mod (3).h5m"));
    EXPECT_EQ(lastDone, content.size());
    EXPECT_EQ(lastTotal, content.size());
    EXPECT_EQ(game.read("Maps/Mod.h5m"), "installed before");
    EXPECT_EQ(game.read("Maps/Mod (2).h5m"), content);
    EXPECT_EQ(downloads.read("Mod.pak"), content);
}

TEST(Install, CancelledOrFailedCopyLeavesNoFile)
{
    TempFolder downloads, game;
    downloads.write("Mod.h5m", QByteArray(3 << 20, 'm'));
    // Makes the Maps folder exist, as copyMod does not create it: the copy into NoMaps below
    // fails.
    game.write("Maps/.keep", "");

    // Agrees only while nothing is done, so the copy is cancelled at the first report of copied
    // bytes. Cancelling is no error: the caller has to test for an empty path.
    const QString cancelled = mapsfolder::copyMod(downloads.file("Mod.h5m"), game.file("Maps/Mod.h5m"),
                                            [](qint64 done, qint64) { return done == 0; });
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_FALSE(game.exists("Maps/Mod.h5m"));

    EXPECT_THROW(mapsfolder::copyMod(downloads.file("Gone.h5m"), game.file("Maps/Gone.h5m")), KeldorianError);
    EXPECT_THROW(mapsfolder::copyMod(downloads.file("Mod.h5m"), game.file("NoMaps/Mod.h5m")), KeldorianError);
    // Looks at the whole folder, so a partial copy under another visible name would be found too.
    EXPECT_EQ(filesIn(game, "Maps"), QStringList{});
}
