/*
 * Runs the check command on mods given as archives or as a work folder and compares its findings,
 * counts and exit codes. The fixture builds a small game whose archive holds two files dated 2006,
 * and each test chooses the dates, contents and references of its mod files against those two.
 * Errors make the run exit with 1, a mod without findings exits with 0 and wrong usage with 2.
 */
#include "cli/CliRun.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A base game; the mods lie beside it.
class CheckCli : public testing::Test {
protected:
    void SetUp() override
    {
        game.write("bin/H5_Game.exe", "placeholder");
        // These dates are what the mods are measured against: a member from 2005 loses to the
        // game's copy, one from 2020 does not.
        writeZip(game.file("data/data.pak"), {datedMember("GameMechanics/Base.xdb", "<Base/>\n", 2006),
                                              datedMember("GameMechanics/Shared.xdb", "<Shared/>\n", 2006)});
    }
    CliResult cli(const QStringList& arguments) const
    {
        return runCli(QStringList{"--game", game.path()} + arguments, environmentWithHome(home.path()));
    }

    TempFolder game;
    TempFolder home;
    TempFolder mods;
};

TEST_F(CheckCli, PrintsOneFindingALineThenTheCountsAndFailsOnErrors)
{
    // Each member is made to cause one finding. The first refers to a missing file on its second
    // line, hence the :2 in the report. The second differs from the game's copy but is older. The
    // third is newer but has the same content.
    writeZip(mods.file("mod.h5m"),
             {datedMember("GameMechanics/Odd\tName.xdb", "<A>\n<B href=\"/GameMechanics/Gone.xdb\"/>\n</A>\n", 2020),
              datedMember("GameMechanics/Shared.xdb", "<Shared>old</Shared>\n", 2005),
              datedMember("GameMechanics/Base.xdb", "<Base/>\n", 2020)});
    const CliResult run = cli({"check", mods.file("mod.h5m")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // The tab in the file name is printed as a backslash and a t, while the JSON report below
    // gives back the real tab once parsed.
    EXPECT_EQ(run.out.toStdString(),
              "error GameMechanics/Odd\\tName.xdb:2: reference \"/GameMechanics/Gone.xdb\" to a file neither the game "
              "nor the mod holds\n"
              "warning GameMechanics/Shared.xdb: loses to data/data.pak (2006-06-01 12:00), whose entry date is newer\n"
              "note GameMechanics/Base.xdb: identical to the game's copy in data/data.pak: the mod need not ship it\n"
              "1 error(s), 1 warning(s), 1 note(s)\n");

    const CliResult json = cli({"check", "--json", mods.file("mod.h5m")});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray findings = report["findings"].toArray();
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0]["severity"].toString(), "error");
    EXPECT_EQ(findings[0]["path"].toString(), "GameMechanics/Odd\tName.xdb");
    EXPECT_EQ(findings[0]["line"].toInt(), 2);
    // A finding about a file as a whole leaves the line key out instead of giving a number such as
    // 0.
    EXPECT_FALSE(findings[1].toObject().contains("line"));
    EXPECT_EQ(report["errors"].toInt(), 1);
    EXPECT_EQ(report["notes"].toInt(), 1);
}

TEST_F(CheckCli, ACleanModPassesAndTheWorkFolderIsTheDefaultSource)
{
    TempFolder work;
    // The reference resolves because the game's archive holds Base.xdb. The part from the # on
    // must not be taken as belonging to the file name.
    work.write("GameMechanics/New.xdb", "<New>\n<Base href=\"/GameMechanics/Base.xdb#xpointer(/Base)\"/>\n</New>\n");
    // Its content differs from the game's copy, otherwise the check would add a note that the two
    // are identical.
    work.write("GameMechanics/Shared.xdb", "<Shared>mine</Shared>\n");
    const CliResult run = cli({"--work-folder", work.path(), "check"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "0 error(s), 0 warning(s), 0 note(s)\n");

    // A member the index skips is said, not checked.
    writeZip(mods.file("clean.h5u"), {datedMember("GameMechanics/Shared.xdb", "<Shared>mine</Shared>\n", 2020),
                                      datedMember("../Outside.xdb", "<Outside href=\"/Gone.xdb\"/>\n", 2020)});
    const CliResult archive = cli({"check", mods.file("clean.h5u")});
    EXPECT_EQ(archive.exitCode, 0) << archive.err.toStdString();
    EXPECT_EQ(archive.out, "0 error(s), 0 warning(s), 0 note(s)\n");
    // The remark goes to standard error and is not included in the note count, so standard output
    // still holds only the summary.
    EXPECT_TRUE(archive.err.contains("keldorian-cli: note: ")) << archive.err.toStdString();
}

TEST_F(CheckCli, UsageErrorsExitWithTwoAndAMissingSourceWithOne)
{
    for (const QStringList& arguments : {QStringList{"check", "a", "b"}, QStringList{"check", "--unknown"}}) {
        const CliResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Calls runCli directly because cli() would add --game. The mods folder exists, so the absent
    // option is the only thing wrong.
    const CliResult noGame = runCli({"check", mods.path()}, environmentWithHome(home.path()));
    EXPECT_EQ(noGame.exitCode, 2);
    EXPECT_TRUE(noGame.err.contains("check needs --game DIR")) << noGame.err.toStdString();

    const CliResult missing = cli({"check", mods.file("none.h5m")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("There is no file or folder")) << missing.err.toStdString();
}

} // namespace
