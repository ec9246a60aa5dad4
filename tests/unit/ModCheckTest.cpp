#include "core/base/Text.h"
#include "core/database/GameIndex.h"
#include "core/mods/Differences.h"
#include "core/mods/ModCheck.h"
#include "support/GameTexts.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Severity = CheckFinding::Severity;

ZipMember at(const QByteArray& name, const QByteArray& data, int year, int minute = 0)
{
    ZipMember out = datedMember(name, data, year);
    out.minute = minute;
    return out;
}

// "SEVERITY PATH:LINE", the message left out: what a test expects of every finding.
QStringList where(const QList<CheckFinding>& findings)
{
    QStringList out;
    for (const CheckFinding& finding : findings)
        out << modcheck::severityName(finding.severity) + ' ' + finding.path + ':' + QString::number(finding.line);
    return out;
}

// A game of one base archive and another mod, as played.
class ModCheck : public testing::Test {
protected:
    void SetUp() override
    {
        text::setEnglish(true);
        game.write("bin/H5_Game.exe", "placeholder");
        writeZip(game.file("data/data.pak"), {at("GameMechanics/Base.xdb", "<Base/>\n", 2006),
                                              at("GameMechanics/Shared.xdb", "<Shared>base</Shared>\n", 2006),
                                              at("Text/Base.txt", gameText("Base"), 2006)});
        writeZip(game.file("UserMODs/other.h5u"), {at("GameMechanics/Other.xdb", "<Other/>\n", 2030),
                                                   at("GameMechanics/Late.xdb", "<Late>other</Late>\n", 2030)});
    }
    QList<CheckFinding> check(const QString& source) const
    {
        const auto played = std::make_shared<const GameIndex>(game.path(), GameView::Played);
        return modcheck::check(played, differences::open(game.path(), source));
    }

    TempFolder game;
    TempFolder mods;
};

// Lines 7 and 8 name files no one holds; every other reference is satisfied or names no path.
const QByteArray unitFile = "<Unit>\n"
                            "<A href=\"/GameMechanics/Base.xdb#xpointer(/Base)\"/>\n" // the base game
                            "<B href=\"Own.xdb\"/>\n"                                 // the mod itself
                            "<C href=\"/GameMechanics/Other.xdb\"/>\n"                // another mod
                            "<D href=\"#n:inline(Thing)\"/><E href=\"\"/>\n"         // no path
                            "<H href=\"..\\BASE.xdb\"/>\n"                            // relative, any case
                            "<F href=\"/GameMechanics/Missing.xdb\"/>\n"
                            "<G href=\"../Missing/Rel.xdb#xpointer(/Rel)\"/>\n"
                            "</Unit>\n";

TEST_F(ModCheck, ReferencesToFilesNoSourceHoldsAreErrorsInArchivesAndFolders)
{
    writeZip(mods.file("mod.h5m"), {at("GameMechanics/Mod/Unit.xdb", unitFile, 2020),
                                    at("GameMechanics/Mod/Own.xdb", "<Own/>\n", 2020)});
    mods.write("folder/GameMechanics/Mod/Unit.xdb", unitFile);
    mods.write("folder/GameMechanics/Mod/Own.xdb", "<Own/>\n");
    for (const QString& source : {mods.file("mod.h5m"), mods.file("folder")}) {
        SCOPED_TRACE(source.toStdString());
        const QList<CheckFinding> findings = check(source);
        EXPECT_EQ(where(findings), (QStringList{"error GameMechanics/Mod/Unit.xdb:7", "error GameMechanics/Mod/Unit.xdb:8"}));
        ASSERT_EQ(findings.size(), 2);
        EXPECT_EQ(findings[0].message,
                  "reference \"/GameMechanics/Missing.xdb\" to a file neither the game nor the mod holds");
        EXPECT_TRUE(findings[1].message.contains("\"../Missing/Rel.xdb#xpointer(/Rel)\""));
    }

    // A file of nothing but broken references lists a hundred and counts the rest.
    writeZip(mods.file("many.h5m"), {at("GameMechanics/Many.xdb", QByteArray("<A href=\"/Gone.xdb\"/>\n").repeated(150), 2020)});
    const QList<CheckFinding> many = check(mods.file("many.h5m"));
    ASSERT_EQ(many.size(), 101);
    EXPECT_EQ(many[0].line, 0);
    EXPECT_EQ(many[0].message, "and 50 more references to files no one holds");
    EXPECT_EQ(many[100].line, 100);
}

TEST_F(ModCheck, TextsTheGameShowsEmptyAndFilesTheEditorsCannotReadAreErrors)
{
    writeZip(mods.file("mod.h5m"),
             {at("Text/Marked.txt", gameText(QStringLiteral("Zażółć")), 2020),
              at("Text/Utf8.txt", QStringLiteral("Zażółć\r\n").toUtf8(), 2020),
              at("Text/Utf8Mark.txt", "\xEF\xBB\xBFplain", 2020),
              at("Text/Empty.txt", "", 2020),
              at("Text/Latin.txt", "Caf\xE9 cr\xE8me", 2020),
              at("Text/BigEndian.txt", QByteArray("\xFE\xFF\x00\x41", 4), 2020),
              // A creature's file without the lines its editor reads.
              at("GameMechanics/Creature/Creatures/Haven/Peasant.xdb", "<Creature/>\n", 2020)});
    const QList<CheckFinding> findings = check(mods.file("mod.h5m"));
    EXPECT_EQ(where(findings), (QStringList{"error GameMechanics/Creature/Creatures/Haven/Peasant.xdb:0",
                                            "error Text/BigEndian.txt:0", "error Text/Latin.txt:0"}));
    ASSERT_EQ(findings.size(), 3);
    EXPECT_TRUE(findings[0].message.startsWith("the editor cannot read this file back: creature Haven/Peasant.xdb: "))
        << findings[0].message.toStdString();
    EXPECT_TRUE(findings[2].message.contains("the game shows it empty"));

    // Each message is in the other language too.
    text::setEnglish(false);
    const QList<CheckFinding> polish = check(mods.file("mod.h5m"));
    const QString severity = modcheck::severityName(Severity::Error);
    text::setEnglish(true);
    ASSERT_EQ(polish.size(), 3);
    EXPECT_EQ(severity, QStringLiteral("błąd"));
    EXPECT_TRUE(polish[2].message.contains(QStringLiteral("gra pokaże go pusty")));
}

TEST_F(ModCheck, CopiesThatLoseOnDateAreWarnedAndCopiesLikeTheGamesNoted)
{
    // The mod is one of the game's own: it is checked against the game less itself.
    writeZip(game.file("UserMODs/mine.h5u"),
             {at("GameMechanics/Late.xdb", "<Late>mine</Late>\n", 2020),     // older than other.h5u's
              at("GameMechanics/Shared.xdb", "<Shared>mine</Shared>\n", 2006), // the base game's date
              at("GameMechanics/Base.xdb", "<Base/>\n", 2010),                  // the base game's bytes
              at("GameMechanics/Other.xdb", "<Other>newer</Other>\n", 2040),   // wins
              at("GameMechanics/New.xdb", "<New/>\n", 2020)});                  // the game has none
    const QList<CheckFinding> findings = check(game.file("UserMODs/mine.h5u"));
    EXPECT_EQ(where(findings), (QStringList{"warning GameMechanics/Late.xdb:0", "warning GameMechanics/Shared.xdb:0",
                                            "note GameMechanics/Base.xdb:0"}));
    ASSERT_EQ(findings.size(), 3);
    EXPECT_TRUE(findings[0].message.startsWith("loses to UserMODs/other.h5u (2030-06-01")) << findings[0].message.toStdString();
    EXPECT_TRUE(findings[1].message.startsWith("same entry date as data/data.pak")) << findings[1].message.toStdString();
    EXPECT_EQ(findings[2].message, "identical to the game's copy in data/data.pak: the mod need not ship it");

    // A large copy is compared by size and checksum; one of the game's size is not the game's.
    ZipMember big = at("Textures/Big.dds", QByteArray(300 * 1024, 'x'), 2006);
    big.deflated = true;
    writeZip(game.file("data/textures.pak"), {big, at("Textures/Small.dds", "abcd", 2006)});
    big.year = 2020;
    writeZip(mods.file("textures.h5m"), {big, at("Textures/Small.dds", "abce", 2020)});
    EXPECT_EQ(where(check(mods.file("textures.h5m"))), QStringList{"note Textures/Big.dds:0"});

    // A copy at the zip epoch the game ignores, whatever it holds.
    ZipMember undated{"GameMechanics/Shared.xdb", "<Shared>undated</Shared>\n"};
    undated.dosDateZero = true;
    ZipMember undatedOwn{"GameMechanics/Own.xdb", "<Own/>\n"};
    undatedOwn.dosDateZero = true;
    writeZip(mods.file("undated.h5m"), {undated, undatedOwn});
    const QList<CheckFinding> ignored = check(mods.file("undated.h5m"));
    EXPECT_EQ(where(ignored), (QStringList{"warning GameMechanics/Own.xdb:0", "warning GameMechanics/Shared.xdb:0"}));
    ASSERT_EQ(ignored.size(), 2);
    EXPECT_EQ(ignored[0].message, "entry dated 1980-01-01 or earlier: the game ignores this file");

    // A folder's file is dated as packing dates it: now, which beats the base game's.
    mods.write("folder/GameMechanics/Shared.xdb", "<Shared>folder</Shared>\n");
    mods.write("folder/GameMechanics/Base.xdb", "<Base/>\n");
    EXPECT_EQ(where(check(mods.file("folder"))), QStringList{"note GameMechanics/Base.xdb:0"});
}

TEST_F(ModCheck, TwoObjectsOfOneNumberAreErrorsWhenOneIsTheMods)
{
    const QByteArray haven = "GameMechanics/Creature/Creatures/Haven/";
    const QByteArray peasant = sampleFile(haven + "Peasant.xdb"); // ObjectRecordID 1
    const QByteArray bowman = sampleFile(haven + "Bowman.xdb");   // ObjectRecordID 2
    writeZip(game.file("data/creatures.pak"), {at(haven + "Peasant.xdb", peasant, 2006), at(haven + "Bowman.xdb", bowman, 2006)});
    QByteArray twin = peasant;
    twin.replace("ObjectRecordID=\"1\"", "ObjectRecordID=\"30\"");
    writeZip(mods.file("mod.h5m"),
             {at(haven + "Peasant.xdb", peasant, 2020), // its own copy takes the game's place
              at(haven + "Copy.xdb", bowman, 2020), at(haven + "Twin1.xdb", twin, 2020), at(haven + "Twin2.xdb", twin, 2020),
              // Another kind of object may have the number.
              at("GameMechanics/Spell/S.xdb", "<?xml version=\"1.0\"?>\n<Spell ObjectRecordID=\"2\">\n</Spell>\n", 2020)});
    QList<CheckFinding> numbered;
    for (const CheckFinding& finding : check(mods.file("mod.h5m"))) {
        if (finding.message.contains("ObjectRecordID"))
            numbered << finding;
    }
    EXPECT_EQ(where(numbered), (QStringList{"error " + haven + "Copy.xdb:2", "error " + haven + "Twin1.xdb:2",
                                            "error " + haven + "Twin2.xdb:2"}));
    ASSERT_EQ(numbered.size(), 3);
    EXPECT_EQ(numbered[0].message, "ObjectRecordID 2 is also that of " + haven + "Bowman.xdb (data/creatures.pak): the game "
                                   "stops at start");
    EXPECT_TRUE(numbered[1].message.contains(haven + "Twin2.xdb")) << numbered[1].message.toStdString();
}

TEST_F(ModCheck, IdenticalCopiesAreRemovedAndNothingElse)
{
    const GameIndex played(game.path(), GameView::Played);
    TempFolder work;
    const auto remove = [&](const QStringList& paths) {
        return modcheck::removeIdenticalCopies(played, work.path(), paths, 0);
    };
    work.write("GameMechanics/Base.xdb", "<Base/>\n");           // the game's bytes
    work.write("GameMechanics/Shared.xdb", "<Shared>base</Shared>\n");
    work.write("GameMechanics/Other.xdb", "<Other>mine</Other>\n"); // differs
    work.write("GameMechanics/New.xdb", "<New/>\n");               // the game has none
    work.write("Text/Base.txt", gameText("Base"));                    // alone in its folder
    TempFolder outside;
    outside.write("GameMechanics/Base.xdb", "<Base/>\n");

    // The check notes the copies it may take away; its notes are what the page removes.
    const QList<CheckFinding> findings = check(work.path());
    EXPECT_EQ(modcheck::identicalCopies(findings),
              (QStringList{"GameMechanics/Base.xdb", "GameMechanics/Shared.xdb", "Text/Base.txt"}));

    // A copy changed since the check is compared again, and kept.
    work.write("GameMechanics/Shared.xdb", "<Shared>edited since</Shared>\n");
    const CopyRemoval removal =
        remove({"GameMechanics/Base.xdb", "GameMechanics/Shared.xdb", "GameMechanics/Other.xdb", "GameMechanics/New.xdb",
                "../" + QFileInfo(outside.path()).fileName() + "/GameMechanics/Base.xdb", outside.file("GameMechanics/Base.xdb"),
                "GameMechanics/../GameMechanics/Base.xdb", "Text/Base.txt"});
    EXPECT_EQ(removal.removed, (QStringList{"GameMechanics/Base.xdb", "Text/Base.txt"}));
    ASSERT_EQ(removal.kept.size(), 6);
    EXPECT_EQ(removal.kept[0], "GameMechanics/Shared.xdb: differs from the game's copy");
    EXPECT_EQ(removal.kept[1], "GameMechanics/Other.xdb: differs from the game's copy");
    EXPECT_EQ(removal.kept[2], "GameMechanics/New.xdb: the game does not hold this file");
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(removal.kept[i].endsWith(": the path leaves the work folder")) << removal.kept[i].toStdString();
    EXPECT_FALSE(QFile::exists(work.file("GameMechanics/Base.xdb")));
    for (const char* kept : {"GameMechanics/Shared.xdb", "GameMechanics/Other.xdb", "GameMechanics/New.xdb"})
        EXPECT_TRUE(QFile::exists(work.file(kept))) << kept;
    EXPECT_TRUE(QFile::exists(outside.file("GameMechanics/Base.xdb")));
    // A folder the removal empties goes too, or 7-Zip would pack it as an empty entry.
    EXPECT_FALSE(QFileInfo::exists(work.file("Text")));
    EXPECT_TRUE(QFileInfo(work.path()).isDir());
}

TEST_F(ModCheck, IdenticalCopiesReachedThroughLinksAreKept)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    const GameIndex played(game.path(), GameView::Played);
    TempFolder work;
    TempFolder outside;
    outside.write("Base.txt", gameText("Base"));
    outside.write("Linked/GameMechanics/Base.xdb", "<Base/>\n");
    // A link to the game's bytes, and a folder that leads out of the work folder.
    ASSERT_TRUE(QDir().mkpath(work.file("Text")));
    ASSERT_TRUE(QFile::link(outside.file("Base.txt"), work.file("Text/Base.txt")));
    ASSERT_TRUE(QFile::link(outside.file("Linked/GameMechanics"), work.file("GameMechanics")));
    // The check notes the file in the linked folder: the game's bytes, as 7-Zip would pack them.
    EXPECT_EQ(modcheck::identicalCopies(check(work.path())), QStringList{"GameMechanics/Base.xdb"});
    const CopyRemoval removal =
        modcheck::removeIdenticalCopies(played, work.path(), {"Text/Base.txt", "GameMechanics/Base.xdb"}, 0);
    EXPECT_TRUE(removal.removed.isEmpty());
    ASSERT_EQ(removal.kept.size(), 2);
    for (const QString& why : removal.kept)
        EXPECT_TRUE(why.endsWith(": a link (or reached through one), not a file of the work folder")) << why.toStdString();
    EXPECT_TRUE(QFile::exists(outside.file("Base.txt")));
    EXPECT_TRUE(QFile::exists(outside.file("Linked/GameMechanics/Base.xdb")));
}

} // namespace
