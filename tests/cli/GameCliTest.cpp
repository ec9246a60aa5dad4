/*
 * Runs the command line against an installed game, whose files lie in archives, and checks that it
 * behaves as it does on a plain program folder. The fixture writes a fresh game for each test, and
 * cli joins the options that choose the source, the work folder and the command. Several tests run
 * the same command on both sources and compare the results; others add archives to the game and
 * look at which copy is read and what is noted. Edits are expected in the work folder, not in the
 * game.
 */
#include "cli/CliRun.h"
#include "support/ArchiveEntries.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The sample program folder as an installed game: the same files in data/data.pak.
class GameCli : public testing::Test {
protected:
    // Each test gets its own fixture object and so its own game folder, which lets it add or break
    // archives without affecting another test.
    void SetUp() override { writeSampleGame(game.path()); }
    // The source options are separate from the work folder so that a test can run one command on
    // both sources, or give each run a folder of its own.
    CliResult cli(const QStringList& source, const TempFolder& work, const QStringList& arguments) const
    {
        return runCli(source + QStringList{"--work-folder", work.path()} + arguments);
    }
    QStringList fromGame() const { return {"--game", game.path()}; }
    QStringList fromFolder() const { return {"--program-folder", QStringLiteral(KELDORIAN_SAMPLE)}; }

    TempFolder game;
};

// One row is a complete set command and the file it must produce. The entry is named as its kind
// names it: by a path below the kind's folder, or by an ID for the records of a shared table such
// as Artifacts.xdb.
struct KindEdit {
    const char* kind;
    const char* entry;
    const char* edit;
    const char* written; // relative to the work folder
};

TEST_F(GameCli, EveryKindLoadsAndSavesFromTheGameAsFromTheFolder)
{
    const QList<KindEdit> edits{
        {"artifact", "SwordOfRuin.xdb", "price=1234", "GameMechanics/Artifact/SwordOfRuin.xdb"},
        {"artifact-record", "SWORD_OF_RUINS", "price=4321", "GameMechanics/RefTables/Artifacts.xdb"},
        {"creature", "Haven/Peasant.xdb", "attack=7", "GameMechanics/Creature/Creatures/Haven/Peasant.xdb"},
        {"spell", "SummoningMagic/ConjurePhoenix.xdb", "mana=33",
         "GameMechanics/Spell/Combat_Spells/SummoningMagic/ConjurePhoenix.xdb"},
        {"rune", "RuneOfCharge.(Spell).xdb", "mana=2", "GameMechanics/Spell/Combat_Spells/RunicMagic/RuneOfCharge.(Spell).xdb"},
        {"building", "Haven/Dwelling_1/PeasantHut.xdb", "wood=9",
         "GameMechanics/TownBuildingSharedStats/Haven/Dwelling_1/PeasantHut.xdb"},
        {"hero-class", "HERO_CLASS_KNIGHT", "leadership=11", "GameMechanics/RefTables/HeroClass.xdb"},
        {"hero", "Haven/Duncan.(AdvMapHeroShared).xdb", "class=HERO_CLASS_KNIGHT",
         "MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb"},
    };
    for (const KindEdit& e : edits) {
        // Each run needs an empty work folder. With a shared one the second set would meet the
        // first one's copy and be refused, as there is no --replace.
        const TempFolder fromGameWork;
        const TempFolder fromFolderWork;
        const QStringList set{"set", e.kind, e.entry, e.edit};
        const CliResult fromTheGame = cli(fromGame(), fromGameWork, set);
        ASSERT_EQ(fromTheGame.exitCode, 0) << e.kind << ": " << fromTheGame.err.toStdString();
        EXPECT_EQ(fromTheGame.out, QDir::toNativeSeparators(fromGameWork.file(e.written)) + '\n') << e.kind;
        const CliResult folder = cli(fromFolder(), fromFolderWork, set);
        ASSERT_EQ(folder.exitCode, 0) << e.kind << ": " << folder.err.toStdString();
        EXPECT_EQ(fromGameWork.read(e.written), fromFolderWork.read(e.written)) << e.kind;
        // Two equal copies could both lack the edit, so the new value is looked for as well:
        // "price=1234" is split at "=" and gives "1234".
        EXPECT_TRUE(fromGameWork.read(e.written).contains(QByteArray(e.edit).split('=').last())) << e.kind;
        // Nothing is written into the game.
        EXPECT_FALSE(QDir(game.path() + "/GameMechanics").exists());
    }
}

TEST_F(GameCli, ListsAndShowsAsTheFolderDoes)
{
    const TempFolder work;
    // These commands only read, so both sources can share one work folder. The folder's output is
    // the yardstick, which keeps the sample's contents out of the expectations.
    for (const QStringList& command : {QStringList{"list", "creature", "--town", "Haven"},
                                       QStringList{"list", "artifact-record"},
                                       QStringList{"show", "artifact", "AmuletOfTheFox.xdb", "--json"}}) {
        const CliResult game = cli(fromGame(), work, command);
        const CliResult folder = cli(fromFolder(), work, command);
        EXPECT_EQ(game.exitCode, 0) << game.err.toStdString();
        EXPECT_EQ(game.out, folder.out) << command.join(' ').toStdString();
    }
}

TEST_F(GameCli, WithModsReadsTheActiveModsAndNotesWhatItSkips)
{
    const TempFolder work;
    // The member's path has backslashes and lower-case folders, yet it must stand for
    // GameMechanics/Artifact/SwordOfRuin.xdb.
    ZipMember mod{"gamemechanics\\artifact\\SwordOfRuin.xdb", sampleFile("GameMechanics/Artifact/SwordOfRuin.xdb")
                                                                  .replace("<CostOfGold>9500<", "<CostOfGold>77<")};
    mod.year = 2008;
    writeZip(game.file("Maps/Mod.h5m"), {mod});
    // This copy has a later date and another price. If the name ending in .bak were read as a mod,
    // 99 could displace the 77 expected below.
    mod.data.replace("<CostOfGold>77<", "<CostOfGold>99<");
    mod.year = 2030;
    writeZip(game.file("Maps/Off.h5m.bak"), {mod});
    // An archive that cannot be read must be noted on stderr while the command still succeeds.
    game.write("UserMODs/Broken.h5u", "no zip");

    const QStringList show{"show", "artifact", "SwordOfRuin.xdb"};
    // Without --with-mods the game's own price counts, although the mod already lies in Maps.
    EXPECT_TRUE(cli(fromGame(), work, show).out.contains("price=9500\n"));
    const CliResult played = cli(QStringList{"--game", game.path(), "--with-mods"}, work, show);
    EXPECT_EQ(played.exitCode, 0);
    EXPECT_TRUE(played.out.contains("price=77\n")) << played.out.toStdString();
    EXPECT_TRUE(played.err.contains("UserMODs/Broken.h5u")) << played.err.toStdString();
}

TEST_F(GameCli, NotesAboutTheGameAreSaidWholeOnlyWhenAskedFor)
{
    const TempFolder work;
    const QByteArray amulet = sampleFile("GameMechanics/Artifact/AmuletOfTheFox.xdb");
    // What the game ignores or cannot decide: an epoch-dated copy, and two copies of one date.
    writeZip(game.file("data/patch.pak"), {ZipMember{"GameMechanics/Artifact/AmuletOfTheFox.xdb", amulet, 1980, 1, 1, 0, 0},
                                           ZipMember{"GameMechanics/Artifact/SwordOfRuin.xdb", "tie\n"}});
    const QStringList show{"show", "artifact", "AmuletOfTheFox.xdb"};
    const auto notesOf = [](const CliResult& run) { return run.err.split('\n', Qt::SkipEmptyParts); };

    const CliResult quiet = cli(fromGame(), work, show);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    // Neither matter is mentioned without --verbose, even though the amulet shown is itself one of
    // the two files concerned.
    EXPECT_EQ(quiet.err, "");
    const CliResult told = cli(fromGame() + QStringList{"--verbose"}, work, show);
    ASSERT_EQ(told.exitCode, 0) << told.err.toStdString();
    EXPECT_EQ(told.out, quiet.out);
    // One note is for the epoch-dated member and one for the tie. The tie is told although the
    // command shows another artifact, so the notes cover the whole game and not just the entry
    // asked for.
    EXPECT_EQ(notesOf(told).size(), 2) << told.err.toStdString();
    EXPECT_TRUE(told.err.contains("data/patch.pak: members dated 1980-01-01")) << told.err.toStdString();
    EXPECT_TRUE(told.err.contains("the same date")) << told.err.toStdString();

    // What was skipped is always said, in one line however much it is; --verbose names it all.
    game.write("data/broken.pak", "no zip");
    // The text begins like a zip archive but ends at once, unlike the file above. The space after
    // \x04 is needed: a hex escape takes in every hex digit that follows, so "\x04cut" would begin
    // with \x04c.
    game.write("data/truncated.pak", "PK\x03\x04 cut short");
    const CliResult skipped = cli(fromGame(), work, show);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
    // Two archives are skipped but one line is said: it names the first and counts the other as "1
    // more".
    ASSERT_EQ(notesOf(skipped).size(), 1) << skipped.err.toStdString();
    EXPECT_TRUE(skipped.err.startsWith("keldorian-cli: note: data/broken.pak: ")) << skipped.err.toStdString();
    EXPECT_TRUE(skipped.err.contains("(and 1 more skipped; --verbose names them all)")) << skipped.err.toStdString();
    const CliResult everything = cli(fromGame() + QStringList{"--verbose"}, work, show);
    // The two notes from before and one for each skipped archive make 4.
    EXPECT_EQ(notesOf(everything).size(), 4) << everything.err.toStdString();
    EXPECT_TRUE(everything.err.contains("data/truncated.pak: ")) << everything.err.toStdString();
}

TEST_F(GameCli, AnErrorInAFileOfAnArchiveNamesTheArchiveAndItsMember)
{
    const TempFolder work;
    const QByteArray artifact = "GameMechanics/Artifact/SwordOfRuin.xdb";
    const QByteArray creature = "GameMechanics/Creature/Creatures/Haven/Peasant.xdb";
    // Opening and closing tags are renamed together, so the XML stays well formed and the only
    // error is the missing CostOfGold.
    ZipMember noPrice{artifact, sampleFile(artifact).replace("<CostOfGold>", "<Cost>").replace("</CostOfGold>", "</Cost>")};
    noPrice.year = 2008;
    // "SpellPoints>" is the end of both the opening and the closing tag, so one replacement
    // renames the pair.
    ZipMember noMana{creature, sampleFile(creature).replace("SpellPoints>", "Points>")};
    noMana.year = 2008;
    writeZip(game.file("Maps/Bad.h5m"), {noPrice, noMana});
    // The expected texts end differently on purpose: the artifact's error goes on with a line
    // number, the creature's names only the archive and the member.
    const struct {
        QStringList command;
        const char* named;
    } cases[] = {
        {{"show", "artifact", "SwordOfRuin.xdb"}, "Maps/Bad.h5m: GameMechanics/Artifact/SwordOfRuin.xdb, line "},
        {{"show", "creature", "Haven/Peasant.xdb"}, "Maps/Bad.h5m: GameMechanics/Creature/Creatures/Haven/Peasant.xdb: "},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(QStringList{"--game", game.path(), "--with-mods"}, work, c.command);
        // Bad data gives 1, whereas 2 is kept for a wrong command line.
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
        // The archive is named relative to the game folder, so the folder's full path must not
        // appear in the message.
        EXPECT_FALSE(run.err.contains(game.path())) << run.err.toStdString();
    }
}

// The game finds a file by its path without case, and so does the command line: one game
// path, one copy in the work folder, one file in the packed mod.
TEST_F(GameCli, NamesThatDifferOnlyInCaseWriteOneCopy)
{
    // Further down, two files whose names differ only in case lie side by side in one folder,
    // which Windows file systems do not allow by default.
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    const TempFolder work;
    const QString copy = work.file("GameMechanics/Artifact/SwordOfRuin.xdb");
    EXPECT_EQ(cli(fromGame(), work, {"set", "artifact", "SwordOfRuin.xdb", "price=7"}).out,
              QDir::toNativeSeparators(copy) + '\n');
    // In each round the plain set is refused and names the existing copy, then --replace writes to
    // that same copy. Its name keeps the spelling of the first run, whichever case the command
    // uses.
    for (const char* name : {"swordofruin.xdb", "SWORDOFRUIN.XDB"}) {
        // The copy is an earlier run's work whatever case names it.
        const CliResult refused = cli(fromGame(), work, {"set", "artifact", name, "price=8"});
        EXPECT_EQ(refused.exitCode, 1) << name;
        EXPECT_TRUE(refused.err.contains(QDir::toNativeSeparators(copy))) << refused.err.toStdString();
        const CliResult replaced = cli(fromGame(), work, {"set", "artifact", name, "price=9", "--replace"});
        EXPECT_EQ(replaced.out, QDir::toNativeSeparators(copy) + '\n') << replaced.err.toStdString();
    }
    EXPECT_EQ(QDir(work.file("GameMechanics/Artifact")).entryList(QDir::Files), QStringList{"SwordOfRuin.xdb"});
    // The 9 comes from the last --replace; the refused price=8 must not have reached the file.
    EXPECT_TRUE(work.read("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>9<"));

    // One batch naming the file in two cases is refused whole.
    const TempFolder batchFile;
    batchFile.write("edits.txt", "artifact AmuletOfTheFox.xdb price=1\nartifact AMULETOFTHEFOX.xdb price=2\n");
    // --replace rules out a refusal over an existing copy, so the exit code 1 can only come from
    // naming one file twice. Not even the first line's edit may be written.
    const CliResult twice = cli(fromGame(), work, {"batch", batchFile.file("edits.txt"), "--replace"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains("without case")) << twice.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.file("GameMechanics/Artifact/AmuletOfTheFox.xdb")));

    // Two copies an older version left: the first by name is written, and the note says so.
    work.write("GameMechanics/Artifact/swordofruin.xdb", "older");
    const CliResult noted = cli(fromGame(), work, {"set", "artifact", "swordofruin.xdb", "price=10", "--replace"});
    EXPECT_EQ(noted.out, QDir::toNativeSeparators(copy) + '\n');
    EXPECT_TRUE(noted.err.contains("note: The work folder holds the same game path in several cases"))
        << noted.err.toStdString();
    EXPECT_EQ(work.read("GameMechanics/Artifact/swordofruin.xdb"), "older");

    // The rest needs 7z to read the archive. Where it is not installed the test ends here and
    // counts as passed on the checks above.
    const QString archiver = QStandardPaths::findExecutable("7z");
    if (archiver.isEmpty())
        return;
    // Leaves one spelling of the path, so that the packed mod can be expected to hold one file.
    QFile::remove(work.file("GameMechanics/Artifact/swordofruin.xdb"));
    ASSERT_EQ(cli(fromGame(), work, {"pack"}).exitCode, 0);
    // The mod is written into the work folder that it packs, and the list shows that it does not
    // contain itself.
    EXPECT_EQ(archiveEntries(archiver, work.file("MyMOD.h5m")),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/SwordOfRuin.xdb"}));
}

TEST_F(GameCli, TheDatabaseOptionsAreChecked)
{
    const TempFolder work;
    const TempFolder notAGame;
    const QStringList list{"list", "artifact"};
    // The two sources exclude each other, and --with-mods has no meaning without --game. Both are
    // usage errors, so the exit code is 2.
    EXPECT_EQ(cli(fromGame() + fromFolder(), work, list).exitCode, 2);
    EXPECT_EQ(cli({"--with-mods"}, work, list).exitCode, 2);
    const CliResult none = cli({"--game", notAGame.path()}, work, list);
    // The command line is correct here and the folder is at fault, hence 1 and a message that
    // names the file a game folder must have.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("H5_Game.exe"));
    const CliResult help = runCli({"--help"});
    EXPECT_TRUE(help.out.contains("--game DIR"));
    EXPECT_TRUE(help.out.contains("--with-mods"));
}

// A mistyped command is a usage error, said before any game is opened or indexed.
TEST_F(GameCli, AnUnknownCommandIsRefusedBeforeTheGameIsOpened)
{
    const TempFolder work;
    const TempFolder notAGame;
    // The empty folder is the telling case. Opening it as a game would fail with 1 and name
    // H5_Game.exe, as the test above shows, so 2 without that name proves that the command was
    // checked first.
    for (const QString& folder : {game.path(), notAGame.path()}) {
        const CliResult run = cli({"--game", folder}, work, {"lsit", "artifact"});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Unknown command \"lsit\"")) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("H5_Game.exe")) << run.err.toStdString();
    }
}

} // namespace
