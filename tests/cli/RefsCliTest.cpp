/*
 * Checks the refs command, which prints the files that refer to a given path. One test builds a
 * game folder from a pak and a mod and goes through the text, JSON, empty and usage-error results.
 * The other gives the tool a plain program folder instead of a game. Both lay out their input in
 * temporary folders and run the tool with a temporary home folder.
 */
#include "cli/CliRun.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QByteArray refersToShared = "<A href=\"/GameMechanics/Shared.xdb#xpointer(/Shared)\"/>\n";

TEST(RefsCli, PrintsTheFilesOfTheGameAsPlayedThatReferToAPath)
{
    TempFolder game;
    TempFolder home;
    game.write("bin/H5_Game.exe", "placeholder");
    // Zeta is stored before Alpha, yet Alpha is expected first, so the output is not in archive
    // order. Alpha's link is relative, with a backslash and other letter case: from
    // GameMechanics/Units it leads up to GameMechanics/Shared.xdb.
    writeZip(game.file("data/data.pak"), {datedMember("GameMechanics/Shared.xdb", "<Shared/>\n", 2006),
                                          datedMember("GameMechanics/Units/Zeta.xdb", refersToShared, 2006),
                                          datedMember("GameMechanics/Units/Alpha.xdb", "<A href=\"..\\SHARED.xdb\"/>\n", 2006)});
    // An active mod counts without --with-mods: the game as played.
    writeZip(game.file("Maps/Mod.h5m"), {datedMember("GameMechanics/Mod/Odd\tName.xdb", refersToShared, 2020)});
    const auto cli = [&](const QStringList& arguments) {
        return runCli(QStringList{"--game", game.path()} + arguments, environmentWithHome(home.path()));
    };

    const CliResult run = cli({"refs", "gamemechanics\\shared.XDB"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tab in the mod's file name is printed as a backslash and a t; the JSON report below
    // gives back the real tab.
    EXPECT_EQ(run.out.toStdString(), "GameMechanics/Mod/Odd\\tName.xdb\nGameMechanics/Units/Alpha.xdb\nGameMechanics/Units/Zeta.xdb\n");

    const CliResult json = cli({"refs", "--json", "GameMechanics/Shared.xdb"});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(report["path"].toString(), "GameMechanics/Shared.xdb");
    EXPECT_EQ(report["referring"].toArray().toVariantList(),
              (QVariantList{"GameMechanics/Mod/Odd\tName.xdb", "GameMechanics/Units/Alpha.xdb", "GameMechanics/Units/Zeta.xdb"}));

    // A path that nothing refers to is a valid question: exit code 0 and empty output.
    const CliResult none = cli({"refs", "GameMechanics/Units/Zeta.xdb"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");

    for (const QStringList& wrong : {QStringList{"refs"}, QStringList{"refs", "a.xdb", "b.xdb"}, QStringList{"refs", "--all"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        const CliResult usage = cli(wrong);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_EQ(usage.out, "");
    }
}

TEST(RefsCli, ReadsAProgramFolderWithoutGame)
{
    TempFolder program;
    TempFolder home;
    program.write("GameMechanics/Shared.xdb", "<Shared/>\n");
    program.write("GameMechanics/Units/Zeta.xdb", refersToShared);
    const CliResult run = runCli({"--program-folder", program.path(), "refs", "GameMechanics/Shared.xdb"},
                                 environmentWithHome(home.path()));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "GameMechanics/Units/Zeta.xdb\n");
}

} // namespace
