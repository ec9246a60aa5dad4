/*
 * Checks how a Windows game executable is started through wine, with small scripts in temporary
 * folders standing in for wine itself. It covers finding the program in a list of folders, the
 * working folder, argument and environment it is started with, and both ways a failure comes back.
 * A wine that cannot be started makes startWithWine throw, while one that ends badly during the
 * watch is told through the failed signal. That signal needs a running event loop, which the last
 * test pumps by hand.
 */
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/mods/GameLaunch.h"
#include "support/StandInProgram.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The started program writes its file in its own time, so this polls every 20 ms and gives up
// after 10 seconds. A file that never came gives an empty array, and the caller's check fails
// instead of hanging.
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
    EXPECT_EQ(gamelaunch::findWine({empty.path()}), QString());
    // The right name alone is not enough: this plain file is passed over until writeStandIn puts a
    // program at the same path.
    tools.write("wine", "not a program");
    EXPECT_EQ(gamelaunch::findWine({tools.path()}), QString());
    writeStandIn(tools, "wine", "");
    EXPECT_EQ(gamelaunch::findWine({empty.path(), tools.path()}), tools.file("wine"));
}

TEST(GameLaunch, TheGameStartsWithWineFromItsOwnFolderKeepingThePrefix)
{
    SKIP_WHERE_WINDOWS_LACKS(wine);
    TempFolder game, tools, records;
    game.write("bin a1/H5_Game.exe", "MZ");
    const QString wine = writeRecordingWine(tools, records.file("run.txt"));
    // Set before the start, because a child process receives its environment when it is created.
    const ScopedVariable prefix("WINEPREFIX", "/home/player/.wine-heroes");

    gamelaunch::startWithWine(wine, game.file("bin a1/H5_Game.exe"));

    const QStringList lines = QString::fromLocal8Bit(waitForFile(records, "run.txt")).split('\n');
    // ASSERT rather than EXPECT, since at() below needs the entries to exist; an empty read splits
    // into a single piece.
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    // Both sides are made canonical because a temporary folder may be reached through a symbolic
    // link while the process reports the real path.
    EXPECT_EQ(QDir(lines.at(0)).canonicalPath(), QDir(game.file("bin a1")).canonicalPath());
    EXPECT_EQ(lines.at(1), game.file("bin a1/H5_Game.exe"));
    EXPECT_EQ(lines.at(2), "prefix=/home/player/.wine-heroes");
}

TEST(GameLaunch, AWineThatCannotStartIsReported)
{
    TempFolder game;
    game.write("bin/H5_Game.exe", "MZ");
    try {
        gamelaunch::startWithWine(game.file("no-wine-here"), game.file("bin/H5_Game.exe"));
        FAIL() << "a missing wine passed";
    } catch (const KeldorianError& failure) {
        EXPECT_TRUE(failure.message().contains("no-wine-here")) << failure.message().toStdString();
        EXPECT_TRUE(failure.message().contains("H5_Game.exe")) << failure.message().toStdString();
    }
    const QString nothing = gamelaunch::nothingCanStart(game.file("bin/H5_Game.exe"));
    EXPECT_TRUE(nothing.contains(QDir::toNativeSeparators(game.file("bin/H5_Game.exe")))) << nothing.toStdString();
#ifndef Q_OS_WIN
    EXPECT_TRUE(nothing.contains("wine")) << nothing.toStdString();
#endif
}

TEST(GameLaunch, AnErrorExitWhileWatchedIsReportedWithTheEndOfWhatWineSaid)
{
    SKIP_WHERE_WINDOWS_LACKS(wine);
    int argc = 1;
    char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    // An application object is created only if the process has none yet. It keeps references to
    // argc and argv, so these are declared first and outlive it.
    const std::unique_ptr<QCoreApplication> app(QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
    TempFolder game, tools;
    game.write("bin/H5_Game.exe", "MZ");
    text::setEnglish(true);
    const auto polishAgain = qScopeGuard([] { text::setEnglish(false); });
    struct Case {
        const char* what;
        QByteArray script;
        bool reported;
        const char* says;
    };
    // The watch lasts 400 ms, so the script that sleeps for a second before exit 1 is not
    // reported. Output on stderr alone is no failure either: with exit 0 it stays silent.
    const QList<Case> cases{
        {"cannot start", "echo 'wine: cannot find L\"C:\\\\H5_Game.exe\"' >&2; exit 53\n", true, "cannot find"},
        {"crashed", "kill -SEGV $$\n", true, "crashed"},
        {"quit at once, fine", "echo 'fixme: stub' >&2; exit 0\n", false, ""},
        {"ran past the watch", "sleep 1; echo late >&2; exit 1\n", false, ""},
        // Only the end of a long complaint is shown.
        {"said much", "i=0; while [ $i -lt 3000 ]; do echo \"fixme: line $i\" >&2; i=$((i+1)); done; "
                      "echo 'wine: the last word' >&2; exit 2\n", true, "wine: the last word"},
    };
    for (const Case& c : cases) {
        // c refers into the list itself, so the pointer difference is its index and the scripts
        // are named wine-0 to wine-4.
        const QString wine = writeStandIn(tools, QStringLiteral("wine-%1").arg(&c - cases.data()), c.script);
        QPointer<gamelaunch::WineStart> start = gamelaunch::startWithWine(wine, game.file("bin/H5_Game.exe"), 400);
        QStringList failures;
        QObject::connect(start, &gamelaunch::WineStart::failed, [&failures](const QString& message) { failures << message; });
        QElapsedTimer clock;
        clock.start();
        // It deletes itself once the program has ended.
        while (start && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(start.isNull()) << c.what;
        ASSERT_EQ(failures.size(), c.reported ? 1 : 0) << c.what << ": " << failures.join('|').toStdString();
        if (!c.reported)
            continue;
        EXPECT_TRUE(failures.first().contains("H5_Game.exe")) << c.what;
        EXPECT_TRUE(failures.first().contains(c.says)) << c.what << ": " << failures.first().toStdString();
        // The long script writes roughly 50,000 characters; the message may hold shownBytes of
        // them plus 300 for the words around, and its first line must be gone.
        EXPECT_LT(failures.first().size(), gamelaunch::WineStart::shownBytes + 300) << c.what;
        EXPECT_FALSE(failures.first().contains("fixme: line 0\n")) << c.what;
    }
}
