#include "core/Error.h"
#include "core/mods/GameLaunch.h"
#include "support/StandInProgram.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray waitForFile(const TempFolder& folder, const QString& relative)
{
    QElapsedTimer clock;
    clock.start();
    while (!folder.exists(relative) && clock.elapsed() < 10000)
        QThread::msleep(20);
    return folder.exists(relative) ? folder.read(relative) : QByteArray();
}

} // namespace

TEST(GameLaunch, WineIsFoundOnThePathOnly)
{
    SKIP_WHERE_WINDOWS_LACKS(wine);
    TempFolder empty, tools;
    EXPECT_EQ(launching::findWine({empty.path()}), QString());
    tools.write("wine", "not a program");
    EXPECT_EQ(launching::findWine({tools.path()}), QString());
    writeStandIn(tools, "wine", "");
    EXPECT_EQ(launching::findWine({empty.path(), tools.path()}), tools.file("wine"));
}

TEST(GameLaunch, TheGameStartsWithWineFromItsOwnFolderKeepingThePrefix)
{
    SKIP_WHERE_WINDOWS_LACKS(wine);
    TempFolder game, tools, records;
    game.write("bin a1/H5_Game.exe", "MZ");
    const QString wine = writeRecordingWine(tools, records.file("run.txt"));
    const ScopedVariable prefix("WINEPREFIX", "/home/player/.wine-heroes");

    launching::startWithWine(wine, game.file("bin a1/H5_Game.exe"));

    const QStringList lines = QString::fromLocal8Bit(waitForFile(records, "run.txt")).split('\n');
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_EQ(QDir(lines.at(0)).canonicalPath(), QDir(game.file("bin a1")).canonicalPath());
    EXPECT_EQ(lines.at(1), game.file("bin a1/H5_Game.exe"));
    EXPECT_EQ(lines.at(2), "prefix=/home/player/.wine-heroes");
}

TEST(GameLaunch, AWineThatCannotStartIsReported)
{
    TempFolder game;
    game.write("bin/H5_Game.exe", "MZ");
    try {
        launching::startWithWine(game.file("no-wine-here"), game.file("bin/H5_Game.exe"));
        FAIL() << "a missing wine passed";
    } catch (const KeldorianError& failure) {
        EXPECT_TRUE(failure.message().contains("no-wine-here")) << failure.message().toStdString();
        EXPECT_TRUE(failure.message().contains("H5_Game.exe")) << failure.message().toStdString();
    }
    const QString nothing = launching::nothingCanStart(game.file("bin/H5_Game.exe"));
    EXPECT_TRUE(nothing.contains(QDir::toNativeSeparators(game.file("bin/H5_Game.exe")))) << nothing.toStdString();
#ifndef Q_OS_WIN
    EXPECT_TRUE(nothing.contains("wine")) << nothing.toStdString();
#endif
}
