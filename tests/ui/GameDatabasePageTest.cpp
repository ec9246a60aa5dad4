/*
 * Drives the main window through choosing a game folder and checks what the lists, the editors and
 * the remembered choice make of it. The harness answers the folder dialog from a queue, so each
 * test puts a folder there before it clicks the button. The main test writes a game with a mod and
 * an unreadable archive, then goes from the base view to the game as played and follows one
 * artifact and one creature. Another has an empty folder refused, and the last takes pictures and
 * prints what it finds when the environment asks for it.
 */
#include "core/session/DatabaseChoice.h"
#include "support/ForgetDatabase.h"
#include "support/PageChecks.h"
#include "support/SampleFiles.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "support/ZipWriter.h"
#include "ui/app/FileList.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The window grabbed into the folder KELDORIAN_SHOTS names, when it names one.
void shoot(MainWindow* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
    if (folder.isEmpty())
        return;
    // Leaves the window on the artifacts page, so a caller that wants another page has to turn to
    // it afterwards.
    window->pages()->setCurrentIndex(tabs::Artifacts);
    window->grab().save(folder + '/' + name + ".png");
}

} // namespace

class GameDatabasePageTest : public QObject {
    Q_OBJECT

private slots:
    void aGameChosenInTheStripFeedsEveryListAndLoad()
    {
        // Made before the window and, as locals go in reverse order, destroyed after it.
        const ForgetDatabase forget;
        WindowHarness h;
        TempFolder game;
        writeSampleGame(game.path());
        // Backslashes and lower case in the folder part must not keep the file out of the list.
        // This path is in the mod alone, so its presence tells the two views apart.
        ZipMember mod{"gamemechanics\\artifact\\ModCharm.xdb", sampleFile(amulet)};
        mod.year = 2008;
        // The changed price tells which copy was loaded: 1200 is the game's own, 4444 the mod's.
        ZipMember override{amulet.toUtf8(), sampleFile(amulet).replace("<CostOfGold>1200<", "<CostOfGold>4444<")};
        override.year = 2009;
        writeZip(game.file("Maps/Mod.h5m"), {mod, override});
        // Has the extension of an archive but not the contents. It must lead to a warning, not
        // stop the rest of the game from opening.
        game.write("data/broken.pak", "no zip");

        h.desktop.folders = {game.path() + '/'};
        h.find<QPushButton>("DatabaseButton")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        // The archive that could not be read is named, and the rest opened.
        QVERIFY(h.desktop.warnings.join('\n').contains("data/broken.pak"));
        auto* edit1 = h.find<QLineEdit>("Edit1");
        QVERIFY(edit1->text().contains(QDir::toNativeSeparators(game.path())));
        QVERIFY(edit1->toolTip().contains("data/broken.pak"));
        auto* view = h.find<QComboBox>("DatabaseView");
        QVERIFY(view->isEnabled());
        // Row 0 is the game without its mods, row 1 the game as played.
        QCOMPARE(view->currentIndex(), 0);

        auto* artifacts = h.find<FileList>("FileListBox1", "TabSheet1");
        QVERIFY(!listEntries(artifacts).contains("ModCharm.xdb"));
        h.choose(artifacts, "AmuletOfTheFox.xdb");
        QCOMPARE(h.find<QLineEdit>("Edit3", "TabSheet1")->text(), QString("1200"));
        QVERIFY(artifacts->currentItem()->toolTip().contains("data/data.pak"));
        h.find<QLineEdit>("Edit3", "TabSheet1")->setText("1300");
        h.find<QPushButton>("Button3", "TabSheet1")->click();
        // The saved file may differ from the sample in the edited price and in no other byte.
        QCOMPARE(h.saved(amulet), sampleFile(amulet).replace("<CostOfGold>1200<", "<CostOfGold>1300<"));
        shoot(h.window.get(), "game-base");

        // The game as played: the mod's files are listed, and its newer copy wins.
        h.choose(view, 1);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QVERIFY(listEntries(artifacts).contains("ModCharm.xdb"));
        h.choose(artifacts, "AmuletOfTheFox.xdb");
        // The mod's price, not the 1300 saved a moment ago: the list reads the game's archives.
        QCOMPARE(h.find<QLineEdit>("Edit3", "TabSheet1")->text(), QString("4444"));
        QVERIFY(artifacts->currentItem()->toolTip().contains("Maps/Mod.h5m"));
        shoot(h.window.get(), "game-played");

        // Creatures and the central table read the game too.
        auto* creatures = h.find<FileList>("FileListBox2", "TabSheet2");
        h.choose(creatures, "Peasant.xdb");
        QCOMPARE(h.find<QLineEdit>("Edit9", "TabSheet2")->text(), QString("1"));

        const auto remembered = databasechoice::remembered();
        // Remembered as a game rather than a plain folder, with the view chosen last.
        QVERIFY(remembered && remembered->game && remembered->view == GameView::Played);
        // Compared as QDir, so the slash at the end of the queued folder makes no difference.
        QCOMPARE(QDir(remembered->folder), QDir(game.path()));
        // The save above must not have put loose files into the game's folder.
        QVERIFY(!QDir(game.file("GameMechanics")).exists());
    }

    void aFolderThatIsNoDatabaseIsRefused()
    {
        const ForgetDatabase forget;
        WindowHarness h;
        TempFolder nothing;
        const QString before = h.find<QLineEdit>("Edit1")->text();
        // An empty folder, which has neither a game nor a database in it.
        h.desktop.folders = {nothing.path() + '/'};
        h.find<QPushButton>("DatabaseButton")->click();
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY(h.desktop.errors.first().contains("H5_Game.exe"));
        // A refusal leaves the strip as it was, the view selector disabled and nothing remembered.
        QCOMPARE(h.find<QLineEdit>("Edit1")->text(), before);
        QVERIFY(!h.find<QComboBox>("DatabaseView")->isEnabled());
        QVERIFY(!databasechoice::remembered());
        shoot(h.window.get(), "folder");
    }

    // For a look at a game written by scripts/make-game.py: KELDORIAN_GAME names it,
    // KELDORIAN_SHOTS the folder for the pictures of both views.
    void lookAtAGame()
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_GAME");
        // Both variables are needed; in an ordinary run the test is skipped. Nothing is asserted
        // below, the output is meant to be looked at.
        if (folder.isEmpty() || qEnvironmentVariable("KELDORIAN_SHOTS").isEmpty())
            QSKIP("KELDORIAN_GAME and KELDORIAN_SHOTS name no game and no folder for pictures");
        const ForgetDatabase forget;
        WindowHarness h;
        h.window->resize(1100, 700);
        h.desktop.folders = {folder};
        h.find<QPushButton>("DatabaseButton")->click();
        for (const int view : {0, 1}) {
            h.choose(h.find<QComboBox>("DatabaseView"), view);
            auto* artifacts = h.find<FileList>("FileListBox1", "TabSheet1");
            h.choose(artifacts, "AmuletOfTheFox.xdb");
            const QString name = view == 0 ? "base" : "played";
            shoot(h.window.get(), "look-" + name + "-artifacts");
            // Comes after shoot, which turns to the artifacts, so this page is grabbed directly.
            h.window->pages()->setCurrentIndex(tabs::Creatures);
            h.choose(h.find<FileList>("FileListBox2", "TabSheet2"), "Peasant.xdb");
            h.window->grab().save(qEnvironmentVariable("KELDORIAN_SHOTS") + "/look-" + name + "-creatures.png");
            qInfo().noquote() << name << "strip:" << h.find<QLineEdit>("Edit1")->text() << "\ntooltip:"
                              << h.find<QLineEdit>("Edit1")->toolTip() << "\nartifacts:" << listEntries(artifacts).join(' ');
            for (const QString& entry : {QString("AmuletOfTheFox.xdb"), QString("SwordOfRuin.xdb"),
                                         QString("CrownOfTheNorth.xdb"), QString("BootsOfTheRoad.xdb")}) {
                // An entry may be missing from one of the views and is then passed over. The
                // tooltip names the archive the file came from.
                const auto found = artifacts->findItems(entry, Qt::MatchExactly);
                if (!found.isEmpty())
                    qInfo().noquote() << entry << "->" << found.first()->toolTip();
            }
            qInfo().noquote() << "warnings:" << h.desktop.warnings.join(" | ") << "errors:" << h.desktop.errors.join(" | ");
        }
    }
};

KELDORIAN_WIDGET_TEST(GameDatabasePageTest)
#include "GameDatabasePageTest.moc"
