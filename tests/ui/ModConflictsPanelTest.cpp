/*
 * Runs the real main window against a small game written to disk before each test, and reads the
 * conflicts panel through widgets found by object name. The member dates of the archives settle
 * which copy wins, and a canned answer to the folder dialog points the mod manager at that game.
 * Selecting a mod fills the labels and the path tree; choosing a path there fills the list of
 * copies and the view of differences. Archives changed later count once Button22 has read the
 * lists again. Language and shell hooks are shared by the whole process, so cleanup() puts them
 * back.
 */
#include "core/base/Text.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/PageChecks.h"
#include "support/SampleFiles.h"
#include "support/SampleProgram.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/ZipWriter.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/mods/ModConflictsPanel.h"
#include "ui/mods/ModManagerPage.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QSplitter>
#include <QTreeWidget>
#include <memory>

namespace {

// Reads direct children only, in the order shown; a group without children gives an empty list, so
// a comparison checks order and count at once.
QStringList texts(const QTreeWidgetItem* parent, int column)
{
    QStringList out;
    for (int row = 0; row < parent->childCount(); ++row)
        out << parent->child(row)->text(column);
    return out;
}

} // namespace

// The conflicts panel of "MODManager": a map mod over the base game, overridden in turn by a
// user mod, with one path whose bytes are the same.
class ModConflictsPanelTest : public QObject {
    Q_OBJECT

private:
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }
    FileList* active() const { return find<FileList>("FileListBox7"); }
    QTreeWidget* paths() const { return find<QTreeWidget>("conflictPaths"); }
    QTreeWidget* copies() const { return find<QTreeWidget>("conflictCopies"); }

    // Selects by row, so a name that is not listed becomes row -1 and shows up as a failure in
    // what the test compares next. desktop.errors gathers since init(), so an error raised earlier
    // in the test is reported here too. A failed QVERIFY2 leaves this helper, not the test that
    // called it.
    void selectMod(const QString& name)
    {
        active()->setCurrentRow(listEntries(active()).indexOf(name));
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }
    // Saved where KELDORIAN_SHOTS points, for a person to look at; nothing otherwise.
    void screenshot(const QString& name, QSize size = QSize(1200, 820))
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
        if (folder.isEmpty())
            return;
        window->resize(size);
        // A window has to be on screen before its picture shows the final layout. Without the
        // variable the window stays hidden, which is why tests must not count on this call to show
        // it.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->grab().save(folder + '/' + name + ".png");
    }

    // Made anew in init() and dropped in cleanup(), so a test may change the archives without
    // touching the next one. find() needs the window, so it works between those two.
    std::unique_ptr<SampleProgram> program;
    std::unique_ptr<TempFolder> game;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;

private slots:
    void init()
    {
        program = std::make_unique<SampleProgram>();
        game = std::make_unique<TempFolder>();
        game->write("bin/H5_Game.exe", "MZ");
        // The later date wins a path. A.xdb goes to Middle (2008 over 2006) and B.xdb to Late
        // (2030 over both), while Same.xdb has equal bytes in the base and in Middle and so is no
        // dispute.
        writeZip(game->file("data/data.pak"), {datedMember("GameMechanics/A.xdb", "base a", 2006),
                                               datedMember("GameMechanics/B.xdb", "base b", 2006),
                                               datedMember("GameMechanics/Same.xdb", "same", 2006)});
        writeZip(game->file("Maps/Middle.h5m"), {datedMember("GameMechanics/A.xdb", "middle a", 2008),
                                                 datedMember("GameMechanics/B.xdb", "middle b", 2008),
                                                 datedMember("GameMechanics/Same.xdb", "same", 2008)});
        // Holds a path that no other archive has: the case of a mod without conflicts.
        writeZip(game->file("Maps/Alone.h5m"), {datedMember("GameMechanics/Own.xdb", "own", 2008)});
        writeZip(game->file("UserMODs/Late.h5u"), {datedMember("GameMechanics/B.xdb", "late b", 2030)});
        desktop = Desktop();
        // The hooks go in before the window is made, so a dialog opened during start-up is already
        // answered by the desktop object.
        desktop.install();
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->pages()->setCurrentIndex(tabs::ModManager);
        // The answer is queued before the click, because the click asks for the folder at once.
        desktop.folders = {game->path() + '/'};
        find<QPushButton>("Button19")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }

    // The window goes first, while the hooks and folders it was set up with still exist. Polish is
    // restored because the other tests compare Polish texts.
    void cleanup()
    {
        window.reset();
        shell::hooks() = shell::Hooks();
        text::setEnglish(false);
        program.reset();
        game.reset();
    }

    void aSelectedModShowsWhatItOverridesAndWhatOverridesIt()
    {
        selectMod("Middle.h5m");
        // Middle holds three paths of data.pak but the count is 1: B.xdb is won by Late and
        // Same.xdb has the same bytes, which leaves A.xdb.
        QCOMPARE(find<QLabel>("conflictOverrides")->text(), QStringLiteral("Nadpisuje: data/data.pak (1)"));
        QCOMPARE(find<QLabel>("conflictOverriddenBy")->text(), QStringLiteral("Nadpisywany przez: UserMODs/Late.h5u (1)"));
        QCOMPARE(paths()->topLevelItemCount(), 2);
        // The first group holds the contested paths, the second those whose copies are identical.
        const QTreeWidgetItem* contested = paths()->topLevelItem(0);
        QCOMPARE(contested->text(0), QStringLiteral("Sporne ścieżki: 2"));
        QCOMPARE(texts(contested, 0), (QStringList{"GameMechanics/A.xdb", "GameMechanics/B.xdb"}));
        // The second column names the winner and then its date, so the year tells which archive's
        // member was taken.
        QVERIFY(contested->child(0)->text(1).startsWith("Maps/Middle.h5m 2008-"));
        QVERIFY(contested->child(1)->text(1).startsWith("UserMODs/Late.h5u 2030-"));
        const QTreeWidgetItem* identical = paths()->topLevelItem(1);
        QCOMPARE(texts(identical, 0), QStringList{"GameMechanics/Same.xdb"});
        screenshot("conflicts-pl");

        // A path shows every source holding it, the winner first and marked.
        paths()->setCurrentItem(contested->child(1));
        // B.xdb is in data.pak, Middle and Late, hence three rows.
        QCOMPARE(copies()->topLevelItemCount(), 3);
        QCOMPARE(copies()->topLevelItem(0)->text(0), QStringLiteral("UserMODs/Late.h5u"));
        QVERIFY(copies()->topLevelItem(0)->text(1).endsWith("(wygrywa)"));
        QCOMPARE(copies()->topLevelItem(1)->text(0), QStringLiteral("Maps/Middle.h5m"));
        QVERIFY(!copies()->topLevelItem(1)->text(1).contains("wygrywa"));
        // Under them, what differs between the copies: a file of no editor's kind by its lines.
        const auto* differences = find<QWidget>("conflictDifferences");
        // isVisibleTo() asks whether the view would show if the window did; isVisible() would be
        // false here, since the window is normally hidden.
        QVERIFY(differences->isVisibleTo(window.get()));
        const QString lines = find<QPlainTextEdit>("FieldDifferenceLines")->toPlainText();
        QVERIFY2(lines.contains("late b") && lines.contains("middle b"), qPrintable(lines));

        // The list can be copied.
        find<QPushButton>("copyConflicts")->click();
        // The first three lines are the mod and its two labels, followed by the paths from index 3
        // on. Contested paths come before identical ones, so B.xdb is at 4 and Same.xdb at 5, with
        // a tab between path and winner.
        const QStringList copied = QApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.mid(0, 3), (QStringList{"Maps/Middle.h5m", "Nadpisuje: data/data.pak (1)",
                                               "Nadpisywany przez: UserMODs/Late.h5u (1)"}));
        QVERIFY(copied.at(4).startsWith("GameMechanics/B.xdb\tUserMODs/Late.h5u 2030-"));
        QVERIFY(copied.at(5).startsWith("GameMechanics/Same.xdb\tMaps/Middle.h5m 2008-"));
    }

    void theEnglishInterfaceShowsEnglishTexts()
    {
        // Switched before the selection, because selecting is what fills the labels and the tree
        // in the current language.
        text::setEnglish(true);
        selectMod("Middle.h5m");
        QCOMPARE(find<QGroupBox>("conflictsPanel")->title(), QStringLiteral("Conflicts of the selected MOD"));
        QCOMPARE(find<QLabel>("conflictOverrides")->text(), QStringLiteral("Overrides: data/data.pak (1)"));
        QCOMPARE(paths()->topLevelItem(0)->text(0), QStringLiteral("Contested paths: 2"));
        QCOMPARE(paths()->topLevelItem(0)->child(0)->text(2), QStringLiteral("newer date"));
        QCOMPARE(paths()->headerItem()->text(1), QStringLiteral("Winner"));
        screenshot("conflicts-en");
    }

    void aModWithoutConflictsAndAChangedGameAreShownAsTheyAre()
    {
        selectMod("Alone.h5m");
        QCOMPARE(find<QLabel>("conflictOverrides")->text(), QStringLiteral("Nadpisuje: nic"));
        // The contested group is there even when it is empty, so its item can be read without a
        // null check.
        QCOMPARE(paths()->topLevelItem(0)->childCount(), 0);

        // Disabling the user mod changes what Middle loses, once the lists are read again.
        QVERIFY(QFile::rename(game->file("UserMODs/Late.h5u"), game->file("UserMODs/Late.off")));
        // With Late renamed out of the way, Middle wins B.xdb as well as A.xdb: its count over
        // data.pak rises from 1 to 2, and nothing overrides it.
        find<QPushButton>("Button22")->click();
        selectMod("Middle.h5m");
        QCOMPARE(find<QLabel>("conflictOverriddenBy")->text(), QStringLiteral("Nadpisywany przez: nic"));
        QCOMPARE(find<QLabel>("conflictOverrides")->text(), QStringLiteral("Nadpisuje: data/data.pak (2)"));

        // No selection: the panel says what to do.
        active()->clearSelection();
        QVERIFY(find<QLabel>("conflictStatus")->text().startsWith("Wybierz aktywny MOD"));
        QCOMPARE(paths()->topLevelItemCount(), 0);
    }

    // A path of an object is named as the game names it, in the list and over its differences;
    // any other path shows alone.
    void aPathOfAnObjectShowsItsName()
    {
        // The object's name comes from a text file, so the base game gets both the object and its
        // Name.txt, in a second archive beside data.pak.
        const QByteArray amulet = sampleFile("GameMechanics/Artifact/AmuletOfTheFox.xdb");
        writeZip(game->file("data/names.pak"),
                 {datedMember("GameMechanics/Artifact/AmuletOfTheFox.xdb", amulet, 2006),
                  datedMember("Text/Game/Artifacts/AmuletOfTheFox/Name.txt",
                              sampleFile("Text/Game/Artifacts/AmuletOfTheFox/Name.txt"), 2006)});
        QByteArray dearer = amulet;
        // The price must really change: replace() does nothing when the text is not found, and the
        // copy would then be listed as identical instead of contested.
        dearer.replace("<CostOfGold>1200<", "<CostOfGold>1300<");
        writeZip(game->file("Maps/Named.h5m"), {datedMember("GameMechanics/Artifact/AmuletOfTheFox.xdb", dearer, 2008),
                                                datedMember("GameMechanics/A.xdb", "named a", 2009)});
        // init() has already read the game, so the two archives written above are unknown until
        // the lists are read again.
        find<QPushButton>("Button22")->click();
        for (const bool english : {false, true}) {
            text::setEnglish(english);
            // Going through another mod makes the next selection a change. In the second pass
            // Named.h5m is already selected, and selecting it again would not refill the panel in
            // English.
            selectMod("Middle.h5m");
            selectMod("Named.h5m");
            const QTreeWidgetItem* contested = paths()->topLevelItem(0);
            const QString named = QStringLiteral("Amulet of the Fox — GameMechanics/Artifact/AmuletOfTheFox.xdb");
            // Retries for a while, so the name may arrive after the selection. The order is that
            // of the paths: A.xdb stands first although the shown text "Amulet" sorts before
            // "GameMechanics".
            QTRY_COMPARE(texts(contested, 0), (QStringList{"GameMechanics/A.xdb", named}));
            QVERIFY(contested->child(1)->toolTip(0).startsWith("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
            paths()->setCurrentItem(contested->child(1));
            const auto* title = find<QLabel>("FieldDifferenceTitle");
            QCOMPARE(title->text(), named);
            // The tooltip keeps the bare path, which the title shows behind the name.
            QCOMPARE(title->toolTip(), QStringLiteral("GameMechanics/Artifact/AmuletOfTheFox.xdb"));
            screenshot(english ? "conflicts-names-en" : "conflicts-names-pl");
            paths()->setCurrentItem(contested->child(0));
            QCOMPARE(find<QLabel>("FieldDifferenceTitle")->text(), QStringLiteral("GameMechanics/A.xdb"));
        }
    }

    // Choosing a path, another and none moves no splitter: the difference view is always there.
    void theSplittersStayWhereTheyAre()
    {
        // A fixed size and an exposed window give the splitters real sizes; in a hidden window the
        // comparison would say little.
        window->resize(1280, 720);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        selectMod("Middle.h5m");
        // Takes the sizes of every splitter in the window, nested ones too, so a shift outside the
        // panel is noticed as well.
        const auto sizes = [this] {
            QList<QList<int>> out;
            for (const QSplitter* split : window->findChildren<QSplitter*>())
                out << split->sizes();
            return out;
        };
        const QList<QList<int>> before = sizes();
        // Guards against an empty comparison: with no splitters found, the later checks would pass
        // without testing anything.
        QVERIFY(before.size() >= 3);
        const QTreeWidgetItem* contested = paths()->topLevelItem(0);
        for (int child = 0; child < contested->childCount(); ++child) {
            paths()->setCurrentItem(contested->child(child));
            // A layout change is often posted, not done at once; handling the events lets it
            // happen before the sizes are compared.
            QCoreApplication::processEvents();
            QCOMPARE(sizes(), before);
        }
        // The group's own row is no path, so this is the step from a chosen path to none.
        paths()->setCurrentItem(paths()->topLevelItem(1));
        QCoreApplication::processEvents();
        QCOMPARE(sizes(), before);
    }

    // For a look at the game of scripts/make-game.py: KELDORIAN_GAME names it, KELDORIAN_SHOTS
    // the folder for the pictures in both languages.
    void lookAtAGame()
    {
        // Skipped unless both variables are set, so an ordinary run needs no game on disk.
        const QString folder = qEnvironmentVariable("KELDORIAN_GAME");
        if (folder.isEmpty() || qEnvironmentVariable("KELDORIAN_SHOTS").isEmpty())
            QSKIP("KELDORIAN_GAME and KELDORIAN_SHOTS name no game and no folder for pictures");
        desktop.folders = {folder};
        find<QPushButton>("Button19")->click();
        for (const bool english : {false, true}) {
            text::setEnglish(english);
            // Re-read, so that the selection made again fills the panel in this language.
            find<QPushButton>("Button22")->click();
            selectMod("ActiveMod.h5m");
            auto* contested = paths()->topLevelItem(0);
            paths()->topLevelItem(1)->setExpanded(true);
            // Each contested path, at the smallest screen the window fits and at a maximized
            // full-HD one.
            for (int path = 0; path < contested->childCount(); ++path) {
                paths()->setCurrentItem(contested->child(path));
                for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
                    // Language, row of the path and width make the name unique, for example
                    // look-conflicts-en-0-1280.png, so no picture overwrites another of the same
                    // run.
                    screenshot(QStringLiteral("look-conflicts-%1-%2-%3").arg(english ? "en" : "pl").arg(path).arg(size.width()),
                               size);
                    QCoreApplication::processEvents();
                }
            }
        }
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
KELDORIAN_WIDGET_TEST(ModConflictsPanelTest)
#include "ModConflictsPanelTest.moc"
