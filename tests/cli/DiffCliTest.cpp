#include "cli/CliRun.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        packWork(path, extra);
    }

    void packWork(const QString& path, const QList<ZipMember>& extra = {}) const
    {
        QList<ZipMember> members = extra;
        QDirIterator files(work.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString relative = QDir(work.path()).relativeFilePath(file);
            members << ZipMember{relative.toUtf8(), work.read(relative)};
        }
        for (ZipMember& member : members)
            member.year = 2008;
        writeZip(path, members);
    }

    QString modPath() const { return game.file("Maps/Mod.h5m"); }

    // `diff ARGUMENTS --batch | batch`, as a mod is carried over: batch reads diff's output
    // through a pipe and writes into folder. Returns what batch did, with both runs' errors.
    CliResult carryOver(const QStringList& arguments, const TempFolder& folder) const
    {
        QProcess diff;
        QProcess batch;
        diff.setStandardOutputProcess(&batch);
        diff.start(QStringLiteral(KELDORIAN_CLI),
                   QStringList{"--game", game.path(), "--work-folder", again.path(), "diff"} + arguments + QStringList{"--batch"});
        batch.start(QStringLiteral(KELDORIAN_CLI), {"--game", game.path(), "--work-folder", folder.path(), "batch"});
        const bool ended = diff.waitForFinished(60000) && batch.waitForFinished(60000);
        const QString errors = QString::fromUtf8(diff.readAllStandardError() + batch.readAllStandardError());
        if (!ended || diff.exitStatus() != QProcess::NormalExit || diff.exitCode() != 0
            || batch.exitStatus() != QProcess::NormalExit)
            return {-1, {}, errors};
        return {batch.exitCode(), QString::fromUtf8(batch.readAllStandardOutput()), errors};
    }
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

TEST_F(DiffCli, AModsRemovedListEntriesCarryOverAndWhatBatchCannotTakeStaysAComment)
{
    // Shaped like a published mod: heroes lose perks and spells, fields change, and a creature
    // learns a spell of the mod's own that no table of the editor knows.
    scripts.write("edits.txt", "hero Haven/Duncan.(AdvMapHeroShared).xdb remove-perk=HERO_SKILL_RECRUITMENT knowledge=4\n"
                               "hero Academy/Zehir.(AdvMapHeroShared).xdb remove-spell=SPELL_DISPEL "
                               "remove-perk=HERO_SKILL_MASTER_OF_BLESSING attack=3\n"
                               "creature Haven/Peasant.xdb attack=7 add-spell=SPELL_CURSE:MASTERY_BASIC\n"
                               "artifact SwordOfRuin.xdb price=1234\n"
                               "spell LightMagic/Haste.xdb mana=9\n");
    ASSERT_EQ(cli({"batch", scripts.file("edits.txt")}, work).exitCode, 0);
    const QString peasant = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Peasant.xdb");
    work.write(peasant, work.read(peasant).replace("SPELL_CURSE", "SPELL_ARCANE_CRYSTAL"));
    packWork(modPath());

    const CliResult diff = cli({"diff", modPath(), "--batch"}, again);
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    for (const char* live : {"hero Haven/Duncan.(AdvMapHeroShared).xdb remove-perk=HERO_SKILL_RECRUITMENT knowledge=4\n",
                             "hero Academy/Zehir.(AdvMapHeroShared).xdb remove-perk=HERO_SKILL_MASTER_OF_BLESSING "
                             "remove-spell=SPELL_DISPEL attack=3\n",
                             "creature Haven/Peasant.xdb attack=7\n",
                             "# creature Haven/Peasant.xdb spells: + SPELL_ARCANE_CRYSTAL:MASTERY_BASIC (add-spell: "
                             "\"SPELL_ARCANE_CRYSTAL\" is not a spell)\n"})
        EXPECT_TRUE(diff.out.contains(QString::fromUtf8(live))) << live << "\nin:\n" << diff.out.toStdString();

    // Carried over through a pipe, every edit but the untaken spell lands: the heroes, the
    // artifact and the spell byte for byte, the creature as its field edit alone makes it.
    const CliResult carried = carryOver({modPath()}, again);
    ASSERT_EQ(carried.exitCode, 0) << carried.err.toStdString() << "\n" << diff.out.toStdString();
    const TempFolder expected;
    ASSERT_EQ(cli({"set", "creature", "Haven/Peasant.xdb", "attack=7"}, expected).exitCode, 0);
    QDirIterator files(work.path(), QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (files.hasNext()) {
        const QString relative = QDir(work.path()).relativeFilePath(files.next());
        const QByteArray wanted = relative == peasant ? expected.read(relative) : work.read(relative);
        EXPECT_EQ(again.read(relative), wanted) << relative.toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, 5);
}

TEST_F(DiffCli, AMemberNameNeverBreaksALineOfListConflictsOrDiff)
{
    SKIP_WHERE_WINDOWS_LACKS(controlCharacterNames);
    // A line break in a name would end a line where a reader expects one entry, and in a batch
    // start a live edit of its own. An archive's name reaches the editor with its line breaks,
    // tabs, DEL and UTF-8 controls as they are (its other controls are read as code page 437).
    const QByteArray payload = "\nartifact SwordOfRuin.xdb price=1 merchant=true\n#\t\x7f\xc2\x85\xe2\x80\xa8";
    const QString shownPayload = "\\nartifact SwordOfRuin.xdb price=1 merchant=true\\n#\\t\\x7f\\u0085\\u2028";
    const QByteArray hero = "MapObjects/Haven/Du" + payload + ".(AdvMapHeroShared).xdb";
    const QString shownHero = "Du" + shownPayload + ".(AdvMapHeroShared).xdb";
    const QByteArray added = "MapObjects/x" + payload;
    const QByteArray duncan = sampleFile("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb");
    writeZip(game.file("data/odd.pak"), {{hero, duncan}});
    QByteArray cleverer = duncan;
    cleverer.replace("<Knowledge>1<", "<Knowledge>5<");
    QByteArray amulet = sampleFile("GameMechanics/Artifact/AmuletOfTheFox.xdb");
    amulet.replace("<CostOfGold>1200<", "<CostOfGold>1300<");
    // A name as long as a zip entry's may be: longer than the game can use, so it is skipped.
    const QByteArray longName = "MapObjects/" + QByteArray(65000, 'n');
    writeZip(modPath(), {datedMember(hero, cleverer, 2008), datedMember(added, "x\n", 2008),
                         datedMember("GameMechanics/Artifact/AmuletOfTheFox.xdb", amulet, 2008),
                         datedMember(longName, "x\n", 2008)});
    // What no reader of a line may meet raw (a tab aside: it parts the fields of conflicts).
    const auto raw = [](const QString& out) {
        return out.contains(QChar(0x7f)) || out.contains(QChar(0x85)) || out.contains(QChar(0x2028))
               || out.contains(QChar(0x1b));
    };

    const CliResult list = cli({"list", "hero", "--town", "Haven"}, again);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{shownHero, "Duncan.(AdvMapHeroShared).xdb", "Isabel.(AdvMapHeroShared).xdb",
                           "Vittorio.(AdvMapHeroShared).xdb"}))
        << list.out.toStdString();

    const CliResult conflicts = cli({"--with-mods", "conflicts"}, again);
    ASSERT_EQ(conflicts.exitCode, 0) << conflicts.err.toStdString();
    const QStringList conflictLines = conflicts.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(conflictLines.size(), 2) << conflicts.out.toStdString();
    EXPECT_EQ(conflictLines[1].split('\t'), (QStringList{"MapObjects/Haven/" + shownHero, "Maps/Mod.h5m 2008-06-01 12:00",
                                                         "data/odd.pak 2006-10-13 12:00", "newer date"}));

    const CliResult text = cli({"diff", modPath()}, again);
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, "artifact AmuletOfTheFox.xdb price: 1200 -> 1300\n"
                        "hero \"Haven/" + shownHero + "\" knowledge: 1 -> 5\n"
                        "added \"MapObjects/x" + shownPayload + "\"\n")
        << text.out.left(2000).toStdString();
    EXPECT_TRUE(text.err.contains("has a path longer than 1024 characters")) << text.err.left(2000).toStdString();
    EXPECT_FALSE(raw(list.out + conflicts.out + text.out) || list.out.contains('\t') || text.out.contains('\t'));

    // The data keeps the names as they are, in valid JSON.
    QJsonParseError error;
    const CliResult json = cli({"diff", modPath(), "--json"}, again);
    const QJsonArray files = QJsonDocument::fromJson(json.out.toUtf8(), &error).object()["files"].toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    QStringList paths;
    for (const QJsonValue file : files)
        paths << file["path"].toString();
    EXPECT_TRUE(paths.contains(QString::fromUtf8(hero)) && paths.contains(QString::fromUtf8(added))) << json.out.toStdString();
    const CliResult conflictsJson = cli({"--with-mods", "conflicts", "--json"}, again);
    const QJsonObject contested = QJsonDocument::fromJson(conflictsJson.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << conflictsJson.out.toStdString();
    EXPECT_EQ(contested["conflicts"][1]["path"].toString(), QString::fromUtf8(hero));

    // In a batch, only the amulet's edit is live; carried over, it alone is written.
    const CliResult batch = cli({"diff", modPath(), "--batch"}, again);
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    QStringList live;
    for (const QString& line : batch.out.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('#'))
            live << line;
    }
    EXPECT_EQ(live, QStringList{"artifact AmuletOfTheFox.xdb price=1300"}) << batch.out.toStdString();
    for (const QString& line : batch.out.split('\n'))
        EXPECT_LT(line.size(), 1100);
    EXPECT_TRUE(batch.out.contains("# hero \"Haven/" + shownHero + "\" knowledge: 1 -> 5 (its name cannot be written "
                                   "safely on a batch line)\n"))
        << batch.out.toStdString();
    EXPECT_FALSE(raw(batch.out) || batch.out.contains('\t'));
    const CliResult carried = carryOver({modPath()}, again);
    ASSERT_EQ(carried.exitCode, 0) << carried.err.toStdString();
    EXPECT_EQ(carried.out, QDir::toNativeSeparators(again.file("GameMechanics/Artifact/AmuletOfTheFox.xdb")) + '\n');

    // A folder's file name reaches the editor with any control character, an escape too.
    const TempFolder folder;
    const QString escape = QStringLiteral("MapObjects/Haven/Esc\x1b[2J\nartifact SwordOfRuin.xdb price=1.xdb");
    folder.write(escape, "x\n");
    const CliResult listed = runCli({"--program-folder", folder.path(), "--work-folder", again.path(), "list", "hero",
                                     "--town", "Haven"});
    EXPECT_EQ(listed.out, "Esc\\x1b[2J\\nartifact SwordOfRuin.xdb price=1.xdb\n") << listed.err.toStdString();
    const CliResult folderBatch = cli({"diff", folder.path(), "--batch"}, again);
    EXPECT_TRUE(folderBatch.out.endsWith("# added \"MapObjects/Haven/Esc\\x1b[2J\\nartifact SwordOfRuin.xdb price=1.xdb\": "
                                         "not an edit of batch\n"))
        << folderBatch.out.toStdString();
    EXPECT_FALSE(raw(listed.out + folderBatch.out));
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

// A mod renames objects by their texts: in the object's file's company or alone. diff reports
// each changed text in its own words, names the objects with --names, and --batch carries a
// text that needs no escape over, in the encoding the base reads it in.
TEST_F(DiffCli, NamesTheObjectsAndCarriesAChangedNameOver)
{
    QByteArray ring = sampleFile("GameMechanics/Artifact/AmuletOfTheFox.xdb");
    ring.replace("/Text/Game/Artifacts/AmuletOfTheFox/", "/Text/Game/Artifacts/NewRing/");
    makeMod(modPath(),
            "artifact SwordOfRuin.xdb price=1234 \"name=Miecz Ruiny\"\n"
            "creature Haven/Peasant.xdb name=Chłop\n" // the text alone: the creature's file stays the game's
            "artifact AmuletOfTheFox.xdb \"description=Raz\\nDwa\"\n"
            "rune RuneOfCharge.(Spell).xdb mana=2\n",
            {{"GameMechanics/Artifact/NewRing.xdb", ring}, {"Text/Game/Artifacts/NewRing/Name.txt", "Nowy pierścień"}});
    ASSERT_FALSE(work.exists("GameMechanics/Creature/Creatures/Haven/Peasant.xdb"));

    const CliResult text = cli({"diff", modPath()}, again);
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const char* line : {"artifact SwordOfRuin.xdb price: 9500 -> 1234\n",
                             "artifact SwordOfRuin.xdb name: \"Sword of Ruin\" -> \"Miecz Ruiny\"\n",
                             "creature Haven/Peasant.xdb name: Peasant -> Chłop\n",
                             "artifact AmuletOfTheFox.xdb description: \"<color=yellow>Amulet of the Fox</color>: a "
                             "made-up description.<br>Worth <value=cost> gold.\" -> \"Raz\\nDwa\"\n",
                             "rune RuneOfCharge.(Spell).xdb mana: 0 -> 2\n",
                             "added GameMechanics/Artifact/NewRing.xdb\n"})
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(line))) << line << "\nin:\n" << text.out.toStdString();
    EXPECT_FALSE(text.out.contains('\t'));

    // --names: a tab and the name after each object's line, the mod's own text where it has one.
    const CliResult named = cli({"diff", modPath(), "--names"}, again);
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    for (const char* line : {"artifact SwordOfRuin.xdb price: 9500 -> 1234\tMiecz Ruiny\n",
                             "creature Haven/Peasant.xdb name: Peasant -> Chłop\tChłop\n",
                             "rune RuneOfCharge.(Spell).xdb mana: 0 -> 2\tRune of Charge\n",
                             "added GameMechanics/Artifact/NewRing.xdb\tNowy pierścień\n",
                             "\nchanged Text/Game/Artifacts/SwordOfRuin/Name.txt\n"})
        EXPECT_TRUE(named.out.contains(QString::fromUtf8(line))) << line << "\nin:\n" << named.out.toStdString();
    QJsonParseError error;
    const CliResult json = cli({"diff", modPath(), "--json"}, again);
    const QJsonArray files = QJsonDocument::fromJson(json.out.toUtf8(), &error).object()["files"].toArray();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    QMap<QString, QString> from;
    for (const QJsonValue file : files) {
        if (file["inGameName"].isString())
            from[file["inGameName"].toString()] = file["inGameNameFrom"].toString();
    }
    EXPECT_EQ(from, (QMap<QString, QString>{{"Amulet of the Fox", "against"}, {"Miecz Ruiny", "source"},
                                            {"Chłop", "source"}, {"Rune of Charge", "against"},
                                            {"Nowy pierścień", "source"}}));

    // A name is a live edit of batch; a text that needs an escape stays a comment.
    const CliResult batch = cli({"diff", modPath(), "--batch"}, again);
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.contains("\nartifact SwordOfRuin.xdb price=1234 \"name=Miecz Ruiny\"\n")) << batch.out.toStdString();
    EXPECT_TRUE(batch.out.contains("\ncreature Haven/Peasant.xdb name=Chłop\n")) << batch.out.toStdString();
    EXPECT_TRUE(batch.out.contains("-> \"Raz\\nDwa\" (it cannot be written safely on a batch line)\n")) << batch.out.toStdString();
    const TempFolder carried;
    const CliResult run = carryOver({modPath()}, carried);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* path : {"Text/Game/Artifacts/SwordOfRuin/Name.txt", "Text/Game/Creatures/Haven/Peasant.txt",
                             "GameMechanics/Artifact/SwordOfRuin.xdb"})
        EXPECT_EQ(carried.read(path), work.read(path)) << path;
    EXPECT_FALSE(carried.exists("Text/Game/Artifacts/AmuletOfTheFox/Description.txt"));
    EXPECT_FALSE(carried.exists("GameMechanics/Creature/Creatures/Haven/Peasant.xdb"));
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

TEST_F(DiffCli, RefusesWhatItCannotCompare)
{
    scripts.write("notes.txt", "not a mod\n");
    scripts.write("broken.h5m", "not a zip archive");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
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
    const CliResult folder = runCli({"--program-folder", game.path(), "--work-folder", again.path(), "diff", scripts.path()});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_TRUE(folder.err.contains("diff needs --game DIR")) << folder.err.toStdString();
}

#ifdef Q_OS_LINUX
// Runs keldorian-cli with arguments, its output into the file out, and returns its exit code
// and the most memory it held (kilobytes), as the system accounts for the child it reaped.
std::pair<int, long> peakOfRun(const QStringList& arguments, const QString& out)
{
    QList<QByteArray> words{QByteArrayLiteral(KELDORIAN_CLI)};
    for (const QString& argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outPath = out.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, 0};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return {-1, 0};
    return {WEXITSTATUS(status), usage.ru_maxrss};
}
#endif

TEST_F(DiffCli, AFileOver16MiBIsComparedBySizeAndChecksumInBoundedMemory)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "peak memory is read from the system's account of a reaped child";
#else
    // 64 MiB of line breaks, a 65 KB member deflated: read whole, it would cost gigabytes.
    const QByteArray breaks(64 * 1024 * 1024, '\n');
    ZipMember big{"Text/Notes.txt", breaks, 2008};
    big.deflated = true;
    // The same large file in the base game and the mod, which is no difference.
    ZipMember same{"Text/Same.txt", breaks, 2006};
    same.deflated = true;
    writeZip(game.file("data/big.pak"), {same});
    same.year = 2008;
    writeZip(modPath(), {big, same});
    ASSERT_LT(QFileInfo(modPath()).size(), 1024 * 1024);

    const auto [exitCode, peak] = peakOfRun({"--game", game.path(), "--work-folder", again.path(), "diff", modPath()},
                                            scripts.file("diff.txt"));
    ASSERT_EQ(exitCode, 0);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200 * 1024) << "kilobytes";
    EXPECT_EQ(scripts.read("diff.txt"), "replaced Text/Notes.txt (19 -> 67108864 bytes)\n");
    EXPECT_TRUE(cli({"diff", modPath(), "--batch"}, again)
                    .out.endsWith("# replaced Text/Notes.txt: a whole file, not an edit of batch\n"));

    // A folder's large file is compared by a checksum computed as it is read in pieces: a
    // file of the same bytes is no difference, one byte other is a replaced file.
    const TempFolder folder;
    for (const QString& name : {QStringLiteral("Text/Same.txt"), QStringLiteral("Text/Other.txt")}) {
        folder.write(name, "");
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(breaks.size()));
    }
    ZipMember zeros{"Text/Same.txt", QByteArray(breaks.size(), '\0'), 2008};
    zeros.deflated = true;
    ZipMember other = zeros;
    other.name = "Text/Other.txt";
    other.data[12345] = 'x';
    writeZip(game.file("UserMODs/Zeros.h5u"), {zeros, other});
    const CliResult folderDiff = cli({"diff", folder.path(), "--against", "UserMODs/Zeros.h5u"}, again);
    ASSERT_EQ(folderDiff.exitCode, 0) << folderDiff.err.toStdString();
    EXPECT_EQ(folderDiff.out, "replaced Text/Other.txt (67108864 -> 67108864 bytes)\n");
#endif
}

} // namespace
