/*
 * Checks the command line's diff command by building a small game and a mod in temporary folders
 * and comparing what diff prints. makeMod runs batch on the base game, leaves the edited copies in
 * work and zips them into the archive a test names. The diff runs use again as their work folder,
 * so the copies in work don't take part unless a test names that folder as the source. The same
 * mod is read back as text, as a batch script and as JSON, then against other bases: another mod,
 * the game with mods active, and the game beneath a patch. The last tests cover skipped members
 * and refusals.
 */
#include "cli/CliRun.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A field edit of every kind, list entries added and removed, made by the editor itself on
// the base game: the mod holds the edited copies, so carrying its values back over must
// give the same bytes.
const QByteArray modEdits = "artifact SwordOfRuin.xdb price=1234\n"
                            "artifact-record SWORD_OF_RUINS price=4321\n"
                            "creature Haven/Peasant.xdb attack=7 add-spell=SPELL_CURSE:MASTERY_BASIC\n"
                            "creature Haven/Renegates/Zealot.xdb remove-spell=SPELL_BLESS\n"
                            "spell SummoningMagic/ConjurePhoenix.xdb mana=33\n"
                            "rune RuneOfCharge.(Spell).xdb mana=2\n"
                            "building Haven/Dwelling_1/PeasantHut.xdb wood=9\n"
                            "hero-class HERO_CLASS_KNIGHT leadership=11\n"
                            "hero Haven/Duncan.(AdvMapHeroShared).xdb remove-skill=HERO_SKILL_WAR_MACHINES "
                            "add-perk=HERO_SKILL_SCOUTING\n";

// The lines diff prints for those edits, each as it begins (the old value is the game's).
const QStringList expectedStarts{
    "artifact SwordOfRuin.xdb price: ",
    "artifact-record SWORD_OF_RUINS price: ",
    "creature Haven/Peasant.xdb attack: ",
    "creature Haven/Peasant.xdb spells: + SPELL_CURSE:MASTERY_BASIC",
    "creature Haven/Renegates/Zealot.xdb spells: - SPELL_BLESS:MASTERY_EXPERT",
    "spell SummoningMagic/ConjurePhoenix.xdb mana: ",
    "rune RuneOfCharge.(Spell).xdb mana: ",
    "building Haven/Dwelling_1/PeasantHut.xdb wood: ",
    "hero-class HERO_CLASS_KNIGHT leadership: ",
    "hero-class HERO_CLASS_KNIGHT skill-sum: 100 -> 99", // what the kind shows besides its fields
    "hero Haven/Duncan.(AdvMapHeroShared).xdb skills: - HERO_SKILL_WAR_MACHINES:MASTERY_ADVANCED",
    "hero Haven/Duncan.(AdvMapHeroShared).xdb perks: + HERO_SKILL_SCOUTING",
    "changed Text/Notes.txt",
    "  - 2: second",
    "  + 2: SECOND",
    "  + 4: fourth",
    "added Text/New.txt",
};

// The sample game is rebuilt for each test, because gtest makes a new fixture object per test and
// the folders are its members. Tests add archives to game freely for that reason.
class DiffCli : public testing::Test {
protected:
    void SetUp() override
    {
        writeSampleGame(game.path());
        // A file of no editor's kind, in an archive of the base game of its own.
        writeZip(game.file("data/texts.pak"), {{"Text/Notes.txt", "first\nsecond\nthird\n"},
                                               {"Text/Gone.txt", "only in the game\n"}});
    }

    // The parameter work hides the member of the same name, so the caller decides which folder a
    // run writes to. The options go in front of the command and its arguments.
    CliResult cli(const QStringList& arguments, const TempFolder& work) const
    {
        return runCli(QStringList{"--game", game.path(), "--work-folder", work.path()} + arguments);
    }

    // Makes the edits on the base game in work, then packs work's files, dated 2008, with
    // extra members into the archive at path.
    void makeMod(const QString& path, const QByteArray& edits, const QList<ZipMember>& extra = {}) const
    {
        scripts.write("edits.txt", edits);
        const CliResult made = cli({"batch", scripts.file("edits.txt")}, work);
        // A fatal gtest assertion can stand only in a function that returns void, which is why
        // makeMod writes to a path instead of handing back the archive.
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        QList<ZipMember> members = extra;
        QDirIterator files(work.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // The path relative to work becomes the member name, so the archive has the same
            // folder layout as the game's own files.
            const QString relative = QDir(work.path()).relativeFilePath(file);
            members << ZipMember{relative.toUtf8(), work.read(relative)};
        }
        // This also overwrites the year of the extra members. One known date for the whole archive
        // lets a test place another mod before or after it, as the one dated 2010 does.
        for (ZipMember& member : members)
            member.year = 2008;
        writeZip(path, members);
    }

    QString modPath() const { return game.file("Maps/Mod.h5m"); }
    QList<ZipMember> textChanges() const
    {
        return {{"Text/Notes.txt", "first\nSECOND\nthird\nfourth\n"}, {"Text/New.txt", "new\n"}};
    }

    TempFolder game;
    TempFolder work;
    // Work folder of the runs under test. It must be separate from work, since that one already
    // holds the edited copies; the carry-over test compares the two folders file by file.
    TempFolder again;
    TempFolder scripts;
};

// Every expected start must match a line of its own, and no line may be left at the end, so both a
// missing and a surplus line fail the test.
TEST_F(DiffCli, PrintsEachKindsChangedFieldsListEntriesLinesAndAddedFiles)
{
    makeMod(modPath(), modEdits, textChanges());
    const CliResult diff = cli({"diff", modPath()}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    // The output ends in a newline, which would otherwise give an empty last entry and fail the
    // final emptiness check.
    QStringList lines = diff.out.split('\n', Qt::SkipEmptyParts);
    for (const QString& start : expectedStarts) {
        const auto found = std::find_if(lines.begin(), lines.end(), [&start](const QString& line) {
            return line.startsWith(start);
        });
        ASSERT_NE(found, lines.end()) << start.toStdString() << "\nin:\n" << diff.out.toStdString();
        // Taking the matched line out keeps it from answering for a second expected start, and
        // what remains is exactly the unexpected output.
        lines.erase(found);
    }
    // Nothing else: no file of the base game that the mod leaves alone is named.
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    // The starts above stop before the old value of a plain field, so one line is checked in full:
    // 9500 is the sample game's price, 1234 the edit's.
    EXPECT_TRUE(diff.out.contains("artifact SwordOfRuin.xdb price: 9500 -> 1234\n")) << diff.out.toStdString();
    // The same names a relative path under the game folder does.
    EXPECT_EQ(cli({"diff", "Maps/Mod.h5m"}, again).out, diff.out);
}

// A round trip: the mod's differences are printed as a batch script, that script is run on the
// untouched game into again, and the result is compared with the files the mod was packed from.
TEST_F(DiffCli, BatchCarriesTheModsValuesOverByteForByte)
{
    makeMod(modPath(), modEdits, textChanges());
    const CliResult diff = cli({"diff", modPath(), "--batch"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    // What batch cannot edit stays a comment that says so.
    EXPECT_TRUE(diff.out.contains("# changed Text/Notes.txt: not an edit of batch\n")) << diff.out.toStdString();
    // The two text files came in through textChanges and are not in work, so they are outside the
    // byte comparison below.
    EXPECT_TRUE(diff.out.contains("# added Text/New.txt: not an edit of batch\n")) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.contains("# hero-class HERO_CLASS_KNIGHT skill-sum: 100 -> 99 (shown only, not an edit)\n"))
        << diff.out.toStdString();

    // The whole output goes back in, comment lines included, so batch must pass over the lines
    // that begin with # for this run to exit with 0.
    scripts.write("carried.txt", diff.out.toUtf8());
    const CliResult carried = cli({"batch", scripts.file("carried.txt")}, again);
    ASSERT_EQ(carried.exitCode, 0) << carried.err.toStdString() << "\n" << diff.out.toStdString();
    QDirIterator files(work.path(), QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (files.hasNext()) {
        const QString relative = QDir(work.path()).relativeFilePath(files.next());
        EXPECT_EQ(again.read(relative), work.read(relative)) << relative.toStdString();
        ++compared;
    }
    // Nine edit lines, each landing in a file of its own, give nine files. Without the count, an
    // empty work folder would pass because the loop would compare nothing.
    EXPECT_EQ(compared, 9);
}

// With --against, the other archive takes the game's place as the base, so a file found in just
// one of the two is reported as added or missing.
TEST_F(DiffCli, AgainstAnotherModListsWhatTheModLacks)
{
    makeMod(modPath(), "artifact SwordOfRuin.xdb price=1234\n", textChanges());
    // This is the game's own text, so the line changes come out as they do against the base game:
    // the number after a minus counts in the old file, the one after a plus in the new.
    ZipMember older{"Text/Notes.txt", "first\nsecond\nthird\n"};
    ZipMember only{"Text/Older.txt", "dropped since\n"};
    writeZip(game.file("UserMODs/Older.h5u"), {older, only});

    const CliResult diff = cli({"diff", "Maps/Mod.h5m", "--against", "UserMODs/Older.h5u"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    // The older mod has no copy of the sword, so the file is named by its full path as added, with
    // no price change to show although the game has the file too.
    EXPECT_TRUE(diff.out.contains("added GameMechanics/Artifact/SwordOfRuin.xdb\n")) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.contains("missing Text/Older.txt\n")) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.contains("changed Text/Notes.txt\n  - 2: second\n  + 2: SECOND\n  + 4: fourth\n"))
        << diff.out.toStdString();
    // Against the base game, a file the mod does not hold is left alone, never missing.
    EXPECT_FALSE(cli({"diff", "Maps/Mod.h5m"}, again).out.contains("missing"));
}

// Three prices tell the bases apart: 9500 in the game, 1234 in Mod.h5m dated 2008 and 2000 in
// Later.h5u dated 2010. The old value printed shows which one diff compared with.
TEST_F(DiffCli, WithModsTheBaseIsThePlayedGameLessTheModCompared)
{
    makeMod(modPath(), "artifact SwordOfRuin.xdb price=1234\n");
    const QString sword = QStringLiteral("GameMechanics/Artifact/SwordOfRuin.xdb");
    // makeMod left the edited copy in work, so the later mod starts from the earlier one's bytes
    // and differs in the price alone.
    QByteArray later = work.read(sword);
    // If the price were not there, the replacement below would do nothing and both mods would hold
    // the same file.
    ASSERT_TRUE(later.contains("1234"));
    later.replace("1234", "2000");
    writeZip(game.file("UserMODs/Later.h5u"), {{sword.toUtf8(), later, 2010}});

    // Without --with-mods the old price is the game's 9500. With it, Later.h5u is left out of its
    // own base, which leaves Mod.h5m on top and gives 1234.
    const QList<std::pair<QStringList, QString>> cases{
        {{"diff", "UserMODs/Later.h5u"}, "price: 9500 -> 2000"},
        {{"--with-mods", "diff", "UserMODs/Later.h5u"}, "price: 1234 -> 2000"},
        // The newer mod wins the game as played, so it is the base of the older one.
        {{"--with-mods", "diff", "Maps/Mod.h5m"}, "price: 2000 -> 1234"},
    };
    for (const auto& [arguments, change] : cases) {
        const CliResult diff = cli(arguments, again);
        ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
        // Comparing the whole output also shows that no second line is printed for the file.
        EXPECT_EQ(diff.out, "artifact SwordOfRuin.xdb " + change + "\n") << arguments.join(' ').toStdString();
    }
}

TEST_F(DiffCli, AWorkFolderIsASourceAsAnArchiveIs)
{
    makeMod(modPath(), "artifact SwordOfRuin.xdb price=1234\nrune RuneOfCharge.(Spell).xdb mana=2\n");
    // The folder being compared is work, while the run's own work folder is again, which is empty.
    const CliResult folder = cli({"diff", work.path()}, again);
    ASSERT_EQ(folder.exitCode, 0) << folder.err.toStdString();
    EXPECT_EQ(folder.out, "artifact SwordOfRuin.xdb price: 9500 -> 1234\nrune RuneOfCharge.(Spell).xdb mana: 0 -> 2\n");
    // The archive was packed from the same files, so both kinds of source must give identical
    // text.
    EXPECT_EQ(cli({"diff", modPath()}, again).out, folder.out);
}

TEST_F(DiffCli, JsonGivesTheSameAsData)
{
    makeMod(modPath(), "creature Haven/Peasant.xdb attack=7 add-spell=SPELL_CURSE:MASTERY_BASIC\n", textChanges());
    const CliResult diff = cli({"diff", modPath(), "--json"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    QJsonParseError error;
    // On a parse error fromJson returns a null document and object() an empty object, so the error
    // is asserted before anything is read from the report.
    const QJsonObject report = QJsonDocument::fromJson(diff.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << diff.out.toStdString();
    EXPECT_EQ(report["against"].toString(), "base game");
    const QJsonArray files = report["files"].toArray();
    // One edited creature and two text files. The indexes below depend on their order in the
    // report: the creature, then Text/New.txt, then Text/Notes.txt.
    ASSERT_EQ(files.size(), 3) << diff.out.toStdString();
    const QJsonObject creature = files[0].toObject();
    EXPECT_EQ(creature["change"].toString(), "fields");
    EXPECT_EQ(creature["kind"].toString(), "creature");
    EXPECT_EQ(creature["name"].toString(), "Haven/Peasant.xdb");
    EXPECT_EQ(creature["path"].toString(), "GameMechanics/Creature/Creatures/Haven/Peasant.xdb");
    const QJsonArray fields = creature["fields"].toArray();
    ASSERT_EQ(fields.size(), 1);
    // Field values are strings in the report, even for numbers: attack goes from "1" to "7".
    EXPECT_EQ(fields[0].toObject(), (QJsonObject{{"key", "attack"}, {"old", "1"}, {"new", "7"}}));
    EXPECT_EQ(creature["lists"].toArray(),
              (QJsonArray{QJsonObject{{"list", "spells"}, {"entry", "SPELL_CURSE:MASTERY_BASIC"}, {"change", "added"}}}));
    EXPECT_EQ(files[1].toObject()["change"].toString(), "added");
    const QJsonObject notes = files[2].toObject();
    EXPECT_EQ(notes["change"].toString(), "changed");
    EXPECT_EQ(notes["lines"].toArray().first().toObject(),
              (QJsonObject{{"old", 2}, {"new", QJsonValue()}, {"text", "second"}}));
}

// The patch lies in the game's data folder and is thus part of the base game. Compared with a base
// that includes it, it would show no change, so the old line must come from data/texts.pak.
TEST_F(DiffCli, APatchOfTheBaseGameIsComparedWithTheGameBeneathIt)
{
    ZipMember patch{"Text/Notes.txt", "first\nsecond\nthird, patched\n"};
    patch.year = 2007;
    writeZip(game.file("data/patch.pak"), {patch});
    const CliResult diff = cli({"diff", "data/patch.pak"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    // A replaced line is printed as a removal and an addition, here both numbered 3 because
    // nothing before it moved.
    EXPECT_EQ(diff.out, "changed Text/Notes.txt\n  - 3: third\n  + 3: third, patched\n");
}

TEST_F(DiffCli, SaysWhatTheArchiveSkipsAndLeavesOutWhatTheGameIgnores)
{
    // The member is dated 1980-01-01 00:00:00. Its text differs from the game's, so it would be
    // printed as a change if diff did not leave it out.
    ZipMember epoch{"Text/Notes.txt", "first\nignored\n", 1980, 1, 1, 0, 0};
    ZipMember unsafe{"../outside.txt", "x\n"};
    writeZip(game.file("Maps/Odd.h5m"), {epoch, unsafe});
    const CliResult diff = cli({"diff", "Maps/Odd.h5m"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    // Skipped members don't make the run fail. The notes go to the error stream, which keeps the
    // output itself empty.
    EXPECT_EQ(diff.out, "");
    EXPECT_TRUE(diff.err.contains("note: Maps/Odd.h5m: member \"../outside.txt\" points outside")) << diff.err.toStdString();
    EXPECT_TRUE(diff.err.contains("note: Maps/Odd.h5m: members dated 1980-01-01")) << diff.err.toStdString();
}

// Exit code 1 stands for a source that cannot be compared, 2 for a command line that is wrong in
// itself. Neither may print to the output stream.
TEST_F(DiffCli, RefusesWhatItCannotCompare)
{
    scripts.write("notes.txt", "not a mod\n");
    scripts.write("broken.h5m", "not a zip archive");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    // The broken archive appears twice: alone it gives 1, with --json and --batch together it
    // gives 2, so the clash of options is reported ahead of the unreadable file.
    const QList<Case> cases{
        {{"diff", game.file("Maps/Absent.h5m")}, 1, "There is no file or folder"},
        {{"diff", scripts.file("notes.txt")}, 1, "is neither a mod archive"},
        {{"diff", scripts.file("broken.h5m")}, 1, "cannot be read as a zip archive"},
        {{"diff"}, 2, "Missing source"},
        {{"diff", scripts.file("broken.h5m"), "--json", "--batch"}, 2, "not both"},
    };
    for (const Case& c : cases) {
        const CliResult result = cli(c.arguments, again);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // This calls runCli directly because the fixture's cli puts --game in front of each run, and
    // here a program folder must be the only database given.
    const CliResult folder = runCli({"--program-folder", game.path(), "--work-folder", again.path(), "diff", scripts.path()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_TRUE(folder.err.contains("diff needs --game DIR")) << folder.err.toStdString();
}

} // namespace
