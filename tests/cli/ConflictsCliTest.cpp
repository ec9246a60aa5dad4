/*
 * Runs the conflicts command on a small game built from zip archives and checks its text, its JSON
 * and its exit code. The fixture writes three archives whose dates decide which copy of a path
 * wins, and cli() puts the game folder in front of each test's arguments. Tests that need another
 * contender add an archive or a work folder before the run they check.
 */
#include "cli/CliRun.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// Fixes everything but the year, so the year alone ranks the copies and the expected text can
// spell the date out: 2008 prints as 2008-03-04 05:06.
ZipMember member(const QByteArray& name, const QByteArray& data, int year)
{
    ZipMember out{name, data};
    out.year = year;
    out.month = 3;
    out.day = 4;
    out.hour = 5;
    out.minute = 6;
    return out;
}

// A base game, a map mod over it and a user mod over both, with one path of equal bytes.
class ConflictsCli : public testing::Test {
protected:
    // A.xdb lies in two archives, B.xdb in all three, Same.xdb in two. With 2006 < 2008 < 2030,
    // A.xdb goes to middle.h5m and B.xdb to late.h5u; a changed year or content here changes what
    // the tests below expect.
    void SetUp() override
    {
        game.write("bin/H5_Game.exe", "placeholder");
        writeZip(game.file("data/data.pak"), {member("GameMechanics/A.xdb", "base a", 2006),
                                              member("GameMechanics/B.xdb", "base b", 2006),
                                              member("GameMechanics/Same.xdb", "same", 2006)});
        writeZip(game.file("Maps/middle.h5m"), {member("GameMechanics/A.xdb", "middle a", 2008),
                                                member("GameMechanics/B.xdb", "middle b", 2008),
                                                member("GameMechanics/Same.xdb", "same", 2008)});
        writeZip(game.file("UserMODs/late.h5u"), {member("GameMechanics/B.xdb", "late b", 2030)});
    }
    CliResult cli(const QStringList& arguments) const
    {
        return runCli(QStringList{"--game", game.path()} + arguments, environmentWithHome(home.path()));
    }

    TempFolder game;
    TempFolder home;
};

TEST_F(ConflictsCli, PrintsOneLinePerContestedPathWinnerFirstThenTheReason)
{
    const CliResult run = cli({"conflicts"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Tabs part the fields: the path, its copies from newest to oldest, the reason. B.xdb has
    // three copies and so five fields. Same.xdb still names the newer copy first.
    EXPECT_EQ(run.out, "GameMechanics/A.xdb\tMaps/middle.h5m 2008-03-04 05:06\tdata/data.pak 2006-03-04 05:06\tnewer date\n"
                       "GameMechanics/B.xdb\tUserMODs/late.h5u 2030-03-04 05:06\tMaps/middle.h5m 2008-03-04 05:06\t"
                       "data/data.pak 2006-03-04 05:06\tnewer date\n"
                       "GameMechanics/Same.xdb\tMaps/middle.h5m 2008-03-04 05:06\tdata/data.pak 2006-03-04 05:06\t"
                       "identical bytes: no real conflict\n");
    // The same with --with-mods, which conflicts always reads.
    EXPECT_EQ(cli({"--with-mods", "conflicts"}).out, run.out);
}

TEST_F(ConflictsCli, JsonGivesEachSourcesCountsAndThePaths)
{
    const CliResult run = cli({"conflicts", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QJsonObject middle;
    for (const QJsonValue source : report["sources"].toArray()) {
        if (source["name"].toString() == "Maps/middle.h5m")
            middle = source.toObject();
    }
    // One path, though middle.h5m is newer than data.pak in three: B.xdb is won by late.h5u, and
    // Same.xdb has equal bytes, which leaves A.xdb.
    EXPECT_EQ(middle["overrides"].toArray(), (QJsonArray{QJsonObject{{"source", "data/data.pak"}, {"paths", 1}}}));
    EXPECT_EQ(middle["overriddenBy"].toArray(), (QJsonArray{QJsonObject{{"source", "UserMODs/late.h5u"}, {"paths", 1}}}));
    const QJsonArray conflicts = report["conflicts"].toArray();
    ASSERT_EQ(conflicts.size(), 2);
    EXPECT_EQ(conflicts[1]["path"].toString(), "GameMechanics/B.xdb");
    EXPECT_EQ(conflicts[1]["reason"].toString(), "newer");
    EXPECT_EQ(conflicts[1]["copies"][0]["source"].toString(), "UserMODs/late.h5u");
    EXPECT_TRUE(conflicts[1]["copies"][0]["winner"].toBool());
    EXPECT_FALSE(conflicts[1]["copies"][1]["winner"].toBool());
    ASSERT_EQ(report["identical"].toArray().size(), 1);
    EXPECT_EQ(report["identical"][0]["reason"].toString(), "identical");
}

TEST_F(ConflictsCli, TheWorkFolderTakesPartOnlyWhenGiven)
{
    const TempFolder work;
    work.write("GameMechanics/Same.xdb", "edited");
    // Both runs come after the edited file is written, so its absence from the first is due to the
    // missing option, not to a missing file.
    const CliResult without = cli({"conflicts"});
    const CliResult with = cli({"--work-folder", work.path(), "conflicts"});
    ASSERT_EQ(with.exitCode, 0) << with.err.toStdString();
    EXPECT_FALSE(without.out.contains("work folder"));
    EXPECT_TRUE(with.out.contains("GameMechanics/Same.xdb\twork folder ")) << with.out.toStdString();
}

TEST_F(ConflictsCli, ANameWithATabOrALineBreakIsEscapedAndKeptAsItIsInJson)
{
    SKIP_WHERE_WINDOWS_LACKS(controlCharacterNames);
    // A mod's file name on a system that allows them: a tab would open a field, a line break a line.
    const QString odd = QStringLiteral("Maps/odd\tname\n.h5m");
    // 2009 is newer than middle.h5m's 2008, which puts the odd name first on A.xdb's line.
    writeZip(game.file(odd), {member("GameMechanics/A.xdb", "odd a", 2009)});
    const CliResult run = cli({"conflicts"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("GameMechanics/A.xdb\tMaps/odd\\tname\\n.h5m 2009-03-04 05:06\t"
                                   "Maps/middle.h5m 2008-03-04 05:06\tdata/data.pak 2006-03-04 05:06\tnewer date\n"))
        << run.out.toStdString();
    // One line each for A.xdb, B.xdb and Same.xdb; a raw line break from the name would add a
    // fourth.
    EXPECT_EQ(run.out.count('\n'), 3);

    const CliResult json = cli({"conflicts", "--json"});
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    EXPECT_EQ(report["conflicts"][0]["copies"][0]["source"].toString(), odd);
}

#ifndef Q_OS_WIN
// The work folder's files are read only when they are regular files, and only as far as a game
// file can be long: a pipe is never opened, a link never followed (7-Zip packs the link itself).
TEST_F(ConflictsCli, AWorkFolderFileIsReadOnlyWhenItIsARegularFile)
{
    // Zero.xdb and Pipe.xdb are empty here and Linked.xdb equals the link's target, so a work
    // folder entry taken for empty, or a link followed, would give identical bytes instead of a
    // newer date.
    writeZip(game.file("Maps/empty.h5m"), {member("GameMechanics/Zero.xdb", "", 2008),
                                           member("GameMechanics/Pipe.xdb", "", 2008),
                                           member("GameMechanics/Linked.xdb", "linked bytes", 2008)});
    const TempFolder work;
    work.write("linked.txt", "linked bytes");
    // Comes before the links and the pipe because it creates the GameMechanics folder, which
    // neither QFile::link nor mkfifo would make.
    work.write("GameMechanics/Plain.txt", "");
    ASSERT_TRUE(QFile::link("/dev/zero", work.file("GameMechanics/Zero.xdb")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(work.file("GameMechanics/Pipe.xdb")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(work.file("linked.txt"), work.file("GameMechanics/Linked.xdb")));

    // Calls runCli directly because cli() takes no CliBounds. /dev/zero has no end, and opening a
    // pipe for reading can block until a writer comes, so such a run might never finish by itself.
    const CliResult run = runCli(QStringList{"--game", game.path(), "--work-folder", work.path(), "conflicts"},
                                 environmentWithHome(home.path()), QString(), CliBounds{20000, 1024 * 1024 * 1024});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* path : {"GameMechanics/Zero.xdb\twork folder ", "GameMechanics/Pipe.xdb\twork folder ",
                             "GameMechanics/Linked.xdb\twork folder "}) {
        const qsizetype at = run.out.indexOf(QString::fromUtf8(path));
        ASSERT_GE(at, 0) << path << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.mid(at).section('\n', 0, 0).endsWith("newer date")) << run.out.toStdString();
    }
}
#endif

TEST_F(ConflictsCli, RefusesWithoutAGame)
{
    // Bypasses cli(), which would add --game; the same folder given as --program-folder does not
    // replace it.
    const CliResult run = runCli({"--program-folder", game.path(), "conflicts"}, environmentWithHome(home.path()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("conflicts needs --game DIR")) << run.err.toStdString();
}

} // namespace
