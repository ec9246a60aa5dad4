#include "cli/CliRun.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The sample program folder as an installed game, with a large second archive, so that
// writing its index takes long enough for runs to meet.
class IndexCacheCli : public testing::Test {
protected:
    void SetUp() override
    {
        writeSampleGame(game.path());
        QList<ZipMember> textures;
        for (int i = 0; i < 20000; ++i)
            textures << datedMember("Textures/T" + QByteArray::number(i % 50) + "/Texture" + QByteArray::number(i) + ".dds", "x", 2006);
        writeZip(game.file("data/textures.pak"), textures);
    }
    QStringList show() const
    {
        return {"--game", game.path(), "--work-folder", work.path(), "show", "creature", "Haven/Peasant.xdb"};
    }
    QString cacheFolder() const
    {
#ifdef Q_OS_WIN
        return home.file("AppData/Local/Keldorian/keldorian/cache/game-index");
#else
        return home.file(".cache/Keldorian/keldorian/game-index");
#endif
    }
    QStringList cacheFiles() const { return QDir(cacheFolder()).entryList(QDir::Files | QDir::Hidden); }

    TempFolder game;
    TempFolder work;
    TempFolder home;
};

TEST_F(IndexCacheCli, RunsAtOnceEachReadTheGameWholeAndLeaveOneCacheFilePerArchive)
{
    const CliResult alone = runCli(QStringList{"--no-cache"} + show(), environmentWithHome(home.path()));
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    ASSERT_TRUE(alone.out.contains("attack="));
    // Runs that find no cache write it side by side, then runs that read it meet runs that
    // write it again after it was removed.
    for (int round = 0; round < 3; ++round) {
        if (round != 1)
            QDir(cacheFolder()).removeRecursively();
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 6; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environmentWithHome(home.path()));
            process->start(QStringLiteral(KELDORIAN_CLI), show());
            runs.push_back(std::move(process));
        }
        for (const auto& process : runs) {
            ASSERT_TRUE(process->waitForFinished(60000)) << round;
            EXPECT_EQ(process->exitCode(), 0) << round << ": " << process->readAllStandardError().toStdString();
            EXPECT_EQ(QString::fromUtf8(process->readAllStandardOutput()), alone.out) << round;
        }
        // Two archives' tables and the ties of their set; no temporary is left.
        EXPECT_EQ(cacheFiles().size(), 3) << round << ": " << cacheFiles().join(' ').toStdString();
    }
    const CliResult cached = runCli(show(), environmentWithHome(home.path()));
    EXPECT_EQ(cached.out, alone.out);
}

TEST_F(IndexCacheCli, NoCacheNeitherReadsNorWritesItAndHelpSaysSo)
{
    const CliResult uncached = runCli(QStringList{"--no-cache"} + show(), environmentWithHome(home.path()));
    ASSERT_EQ(uncached.exitCode, 0) << uncached.err.toStdString();
    EXPECT_EQ(cacheFiles(), QStringList());
    ASSERT_EQ(runCli(show(), environmentWithHome(home.path())).exitCode, 0);
    ASSERT_EQ(cacheFiles().size(), 3);
    // A cache file that lies is not read by a run that turns the cache off.
    for (const QString& file : cacheFiles()) {
        QFile damaged(QDir(cacheFolder()).filePath(file));
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        const qint64 size = damaged.size();
        damaged.resize(0);
        damaged.write(QByteArray(size, 'K'));
    }
    const CliResult again = runCli(QStringList{"--no-cache"} + show(), environmentWithHome(home.path()));
    EXPECT_EQ(again.out, uncached.out);
    for (const QString& file : cacheFiles()) {
        QFile left(QDir(cacheFolder()).filePath(file));
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_TRUE(left.readAll().startsWith("KKKK")) << file.toStdString();
    }
    const CliResult help = runCli({"--help"});
    EXPECT_TRUE(help.out.contains("--no-cache")) << help.out.toStdString();
}

} // namespace
