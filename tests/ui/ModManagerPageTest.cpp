/*
 * Drives the mod manager page of a real MainWindow through its buttons, lists, menu actions and
 * keys, then checks both the widgets and the files on disk. Each test starts from a new program
 * folder and a new game folder, with a window already started on them. Desktop stands in for
 * dialogs and the shell: a test queues folders, files, names or answers before an action, and
 * afterwards reads the recorded errors, messages, questions and opened paths. Most tests call
 * acceptGame first, since the lists stay empty until a game folder is taken. Recorded errors add
 * up through a test, so expected counts are running totals unless the test clears them.
 */
#include "core/base/Text.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/PageChecks.h"
#include "support/SampleProgram.h"
#include "support/StandInProgram.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowsLacks.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/mods/ModManagerPage.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

// Qt Test runs the private slots as tests, in order of declaration, with init before and cleanup
// after each one. The helpers sit in the plain private section so that they are not run as tests.
class ModManagerPageTest : public QObject {
    Q_OBJECT

private:
    // Looks in the window held at the moment of the call. startWindow replaces that window, so a
    // control found before it must not be used after it.
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }
    // FileListBox7 lists the .h5m files of Maps and FileListBox8 the .bak ones. Enabling or
    // disabling a mod is a change between these two extensions.
    FileList* active() const { return find<FileList>("FileListBox7"); }
    FileList* disabled() const { return find<FileList>("FileListBox8"); }
    // QPushButton::click does nothing on a disabled button, so a test that clicks one sees no
    // effect and no error from the click itself.
    void click(const char* button) const { find<QPushButton>(button)->click(); }
    // With the closing slash, the form in which conf.ini and Edit81 keep the folder.
    // TempFolder::path() comes without it.
    QString gameFolder() const { return game->path() + '/'; }

    // Also serves as a restart: the new window is built before the assignment destroys the old
    // one. A failing QVERIFY2 returns from this helper only; the calling test is marked failed but
    // runs on.
    void startWindow()
    {
        window = std::make_unique<MainWindow>();
        window->startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }
    void acceptGame()
    {
        // Queues the answer to the folder dialog before Button19 asks for it. The check below
        // looks at the whole error list, so a test that has provoked errors must clear them before
        // calling this.
        desktop.folders = {gameFolder()};
        click("Button19");
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }
    // Keys reach a list's popup shortcuts only while it has the focus.
    void pressOn(FileList* list, QKeyCombination key)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The page is brought to the front before setFocus, because a widget on a hidden tab
        // cannot hold the focus and the key would miss the list's shortcuts.
        window->pages()->setCurrentIndex(tabs::ModManager);
        list->setFocus();
        QTest::keyClick(list, key.key(), key.keyboardModifiers());
    }

    // The folders the window reads are declared before it, so even plain destruction would take
    // the window down first; cleanup does the same by hand.
    std::unique_ptr<SampleProgram> program;
    std::unique_ptr<TempFolder> game, downloads;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;

private slots:
    // The order matters: the files must exist and the desktop must be installed before the window
    // starts, so that start-up reads these folders and its errors are recorded. When a check fails
    // in init, Qt Test skips the test itself.
    void init()
    {
        program = std::make_unique<SampleProgram>();
        game = std::make_unique<TempFolder>();
        // These two programs make RadioButton9 and RadioButton10 available. With no
        // H5_MapEditor.exe here, RadioButton11 stays disabled until a test writes one.
        game->write("bin/H5_Game.exe", "MZ");
        game->write("bina1/H5_Game.exe", "MZ");
        // The sizes are used by the label checks: 1024 bytes show as 1.0 KB, "beta" as 4 B and
        // "gamma" as 5 B.
        game->write("Maps/Alpha.h5m", QByteArray(1024, 'a'));
        game->write("Maps/Beta.h5m", "beta");
        game->write("Maps/Gamma.bak", "gamma");
        // Has neither of the two extensions, so it must appear in neither list and survive every
        // action.
        game->write("Maps/Notes.txt", "not a mod");
        downloads = std::make_unique<TempFolder>();

        // Assigning a new Desktop drops the answers and records left by the test before.
        desktop = Desktop();
        desktop.install();
        startWindow();
    }

    // Runs after failed tests too, so the global state is put back here and not at the end of each
    // test. The window goes first, while the hooks and folders it works with are still there.
    void cleanup()
    {
        window.reset();
        shell::hooks() = shell::Hooks();
        // The language is global and several tests switch it to English; the Polish texts expected
        // elsewhere depend on this reset.
        text::setEnglish(false);
        program.reset();
        game.reset();
        downloads.reset();
    }

    void gameFolderIsRememberedAndReadAtTheNextStart()
    {
        // Before a game folder is known nothing can be installed or started.
        QVERIFY(!find<QPushButton>("Button21")->isEnabled());
        for (const char* choice : {"RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12"})
            QVERIFY(!find<QRadioButton>(choice)->isEnabled());
        // Until a game is known, Edit51 shows the work folder; afterwards it shows the game's Maps
        // folder.
        QCOMPARE(find<QLineEdit>("Edit51")->text(), QDir::toNativeSeparators(window->state().workFolder));
        QVERIFY(!program->exists("conf.ini"));

        acceptGame();
        QCOMPARE(program->read("conf.ini"), QDir::toNativeSeparators(gameFolder()).toLocal8Bit());
        // The first pass checks the window that took the folder, the second a window that only
        // read conf.ini. startWindow at the end of the body makes the change between them.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(find<QLineEdit>("Edit81")->text(), QDir::toNativeSeparators(gameFolder()));
            QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Beta.h5m"}));
            QCOMPARE(listEntries(disabled()), QStringList{"Gamma.bak"});
            QCOMPARE(find<QLineEdit>("Edit51")->text(), QDir::toNativeSeparators(gameFolder() + "Maps/"));
            QVERIFY(find<QRadioButton>("RadioButton9")->isChecked());
            QVERIFY(find<QRadioButton>("RadioButton10")->isEnabled());
            QVERIFY(!find<QRadioButton>("RadioButton11")->isEnabled());
            QVERIFY(!find<QRadioButton>("RadioButton12")->isEnabled());
            QVERIFY(find<QPushButton>("Button21")->isEnabled());
            startWindow();
        }
        // Further starts must leave the remembered folder as it was written.
        QCOMPARE(program->read("conf.ini"), QDir::toNativeSeparators(gameFolder()).toLocal8Bit());
    }

    void aRememberedFolderWithoutMapsStopsStartUp()
    {
        // The window from init has already started, so the folder is spoiled now and a second
        // window meets it at start-up. startWindow is not used because it demands a start without
        // errors.
        QDir(game->file("Maps")).removeRecursively();
        program->write("conf.ini", gameFolder().toLocal8Bit());
        // Removed so that the last check can tell whether this start went on to write it: start-up
        // has to stop before that point.
        QFile::remove(program->file("Lang/lang.ini"));
        window = std::make_unique<MainWindow>();
        window->startUp();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("Maps"));
        QVERIFY(desktop.errors.first().contains(QDir::toNativeSeparators(gameFolder())));
        // The field shows what the lists show: no game folder.
        QCOMPARE(find<QLineEdit>("Edit81")->text(), QString());
        QVERIFY(!find<QPushButton>("Button21")->isEnabled());
        QVERIFY(!program->exists("Lang/lang.ini"));
    }

    void aRefusedFolderLeavesTheFieldOnTheGameTheListsShow()
    {
        // Two ways to be refused: notGame is empty, while noMaps has the game program but no Maps
        // folder.
        const TempFolder notGame, noMaps;
        noMaps.write("bin/H5_Game.exe", "MZ");

        // With no game yet, the field goes back to empty.
        desktop.folders = {notGame.path() + '/'};
        click("Button19");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains(QDir::toNativeSeparators(notGame.path())));
        QCOMPARE(find<QLineEdit>("Edit81")->text(), QString());
        QVERIFY(!program->exists("conf.ini"));
        QVERIFY(!find<QPushButton>("Button21")->isEnabled());

        desktop.errors.clear();
        acceptGame();
        // A chosen mod shows whether a refusal leaves the lists alone; reading the folder again
        // could lose the selection.
        active()->setCurrentRow(0);
        for (const TempFolder* refused : {&notGame, &noMaps}) {
            desktop.errors.clear();
            desktop.folders = {refused->path() + '/'};
            click("Button19");
            QCOMPARE(desktop.errors.size(), 1);
            QVERIFY(desktop.errors.first().contains(QDir::toNativeSeparators(refused->path())));
            QCOMPARE(find<QLineEdit>("Edit81")->text(), QDir::toNativeSeparators(gameFolder()));
            QCOMPARE(program->read("conf.ini"), QDir::toNativeSeparators(gameFolder()).toLocal8Bit());
            QCOMPARE(active()->folder(), game->file("Maps"));
            QCOMPARE(active()->selectedName(), QStringLiteral("Alpha.h5m"));
        }

        // A folder typed into the field is taken with Enter, or refused.
        desktop.errors.clear();
        auto* Edit81 = find<QLineEdit>("Edit81");
        Edit81->setText(notGame.path());
        QTest::keyClick(Edit81, Qt::Key_Return);
        QCOMPARE(desktop.errors.size(), 1);
        QCOMPARE(Edit81->text(), QDir::toNativeSeparators(gameFolder()));
        const TempFolder other;
        other.write("bin/H5_Game.exe", "MZ");
        other.write("Maps/Other.h5m", "other");
        Edit81->setText(other.path() + '/');
        QTest::keyClick(Edit81, Qt::Key_Return);
        // Still the one error from notGame, so the typed folder was accepted without a new one.
        QCOMPARE(desktop.errors.size(), 1);
        QCOMPARE(listEntries(active()), QStringList{"Other.h5m"});
        QCOMPARE(program->read("conf.ini"), QDir::toNativeSeparators(other.path() + '/').toLocal8Bit());
        // Typed without its closing separator, as a path is usually written.
        Edit81->setText(game->path());
        QTest::keyClick(Edit81, Qt::Key_Return);
        QCOMPARE(desktop.errors.size(), 1);
        // The closing separator is added before the folder is stored and shown, so a typed path
        // ends up the same as one picked in the dialog.
        QCOMPARE(program->read("conf.ini"), QDir::toNativeSeparators(gameFolder()).toLocal8Bit());
        QCOMPARE(Edit81->text(), QDir::toNativeSeparators(gameFolder()));
    }

    void buttonsAndSizesFollowTheSelectionAfterEachAction()
    {
        acceptGame();
        auto* Button17 = find<QPushButton>("Button17");
        auto* Button18 = find<QPushButton>("Button18");
        auto* Label165 = find<QLabel>("Label165");
        auto* Label166 = find<QLabel>("Label166");
        // Both sides at once: enabled buttons, sizes shown.
        auto sides = [&] {
            // Reads the controls anew at each call, in the order active list, then disabled list:
            // the button that moves a mod out, then the size label.
            return QStringList{Button18->isEnabled() ? "out" : "-", Label165->text(),
                               Button17->isEnabled() ? "out" : "-", Label166->text()};
        };
        const QStringList nothingChosen{"-", "", "-", ""};
        QCOMPARE(sides(), nothingChosen);

        active()->setCurrentRow(1);
        disabled()->setCurrentRow(0);
        QCOMPARE(sides(), (QStringList{"out", "4 B", "out", "5 B"}));
        // Button22 drops the selection in both lists, which must also turn off both buttons and
        // empty both sizes.
        click("Button22");
        QCOMPARE(sides(), nothingChosen);

        // A move keeps the mod chosen in the list it moved to.
        active()->setCurrentRow(1);
        click("Button18");
        QCOMPARE(disabled()->selectedName(), QStringLiteral("Beta.bak"));
        // Beta.h5m, 4 bytes, is now Beta.bak. Its size has changed sides, and only the button
        // leading back is enabled.
        QCOMPARE(sides(), (QStringList{"-", "", "out", "4 B"}));

        // A rename keeps the renamed mod chosen; one that leaves both lists leaves nothing chosen.
        desktop.names = {QStringLiteral("Delta.bak")};
        find<QAction>("ZmieNazw2")->trigger();
        QCOMPARE(disabled()->selectedName(), QStringLiteral("Delta.bak"));
        QCOMPARE(sides(), (QStringList{"-", "", "out", "4 B"}));
        // A name without an extension gets the mod's own, so "Delta" becomes Delta.bak, the name
        // the file already has. That counts as no error, and the mod stays chosen.
        desktop.names = {QStringLiteral("Delta")};
        find<QAction>("ZmieNazw2")->trigger();
        QCOMPARE(disabled()->selectedName(), QStringLiteral("Delta.bak"));
        disabled()->clearSelection();
        QCOMPARE(sides(), nothingChosen);

        // An install chooses the installed mod; a delete leaves nothing chosen
        // in its list and the other list as it was.
        downloads->write("New.h5m", "new mod");
        desktop.files = {downloads->file("New.h5m")};
        click("Button21");
        QCOMPARE(active()->selectedName(), QStringLiteral("New.h5m"));
        QCOMPARE(sides(), (QStringList{"out", "7 B", "-", ""}));
        // Delta.bak is chosen in the disabled list before New.h5m is deleted from the active one,
        // so the check below shows that its side keeps "4 B".
        disabled()->setCurrentRow(0);
        desktop.answers = {true};
        find<QAction>("Usu1")->trigger();
        QCOMPARE(sides(), (QStringList{"-", "", "out", "4 B"}));

        // A selection cleared from the keyboard clears its side.
        disabled()->clearSelection();
        QCOMPARE(sides(), nothingChosen);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }

    void enableAndDisableRenameTheFile()
    {
        acceptGame();
        QVERIFY(!find<QPushButton>("Button17")->isEnabled());
        QVERIFY(!find<QPushButton>("Button18")->isEnabled());

        disabled()->setCurrentRow(0);
        QVERIFY(find<QPushButton>("Button17")->isEnabled());
        QCOMPARE(find<QLabel>("Label166")->text(), QStringLiteral("5 B"));
        click("Button17");
        QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Beta.h5m", "Gamma.h5m"}));
        QCOMPARE(listEntries(disabled()), QStringList{});
        // The content came along under the new name.
        QCOMPARE(game->read("Maps/Gamma.h5m"), QByteArray("gamma"));
        // Gamma.h5m is now the chosen entry of the active list, so only the way back is open.
        // Choosing row 1 below moves the selection on to Beta.h5m.
        QVERIFY(!find<QPushButton>("Button17")->isEnabled());
        QVERIFY(find<QPushButton>("Button18")->isEnabled());
        QVERIFY(find<QLabel>("Label166")->text().isEmpty());

        active()->setCurrentRow(1);
        click("Button18");
        QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Gamma.h5m"}));
        QCOMPARE(listEntries(disabled()), QStringList{"Beta.bak"});
        QVERIFY(find<QPushButton>("Button17")->isEnabled());
        QVERIFY(!find<QPushButton>("Button18")->isEnabled());
        QVERIFY(desktop.errors.isEmpty());
    }

    void aMoveButtonThatTurnsOffHandsTheFocusToItsList()
    {
        acceptGame();
        window->show();
        // QApplication::focusWidget() returns null while no window of the program is active, so
        // the test has to wait here.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->pages()->setCurrentIndex(tabs::ModManager);
        active()->setCurrentRow(1);
        auto* Button18 = find<QPushButton>("Button18");
        Button18->setFocus();
        // Pressed by key so that the button holds the focus when it turns off. Qt by itself would
        // hand the focus to the next widget in the tab order; the page must give it to the list
        // the mod left.
        QTest::keyClick(Button18, Qt::Key_Space);
        QVERIFY(!Button18->isEnabled());
        QCOMPARE(QApplication::focusWidget(), active());
    }

    void enablingOntoATakenNameChangesNothing()
    {
        // Written before acceptGame, so the list already holds Beta.bak when it is first read.
        // Enabling it would need the name Beta.h5m, which is taken.
        game->write("Maps/Beta.bak", "older beta");
        acceptGame();
        disabled()->setCurrentRow(0); // Beta.bak
        click("Button17");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("Beta.h5m"));
        QCOMPARE(game->read("Maps/Beta.h5m"), QByteArray("beta"));
        QCOMPARE(game->read("Maps/Beta.bak"), QByteArray("older beta"));
        QCOMPARE(listEntries(disabled()), (QStringList{"Beta.bak", "Gamma.bak"}));
        // After the refusal nothing is left chosen, so the button is off again.
        QVERIFY(!find<QPushButton>("Button17")->isEnabled());
    }

    void noSelectionIsToldInPolishOnly()
    {
        acceptGame();
        // Without a selection the button is disabled and click() would do nothing; enabling it by
        // hand reaches the handler's own check.
        find<QPushButton>("Button17")->setEnabled(true);
        click("Button17");
        QCOMPARE(desktop.captionedMessages(), QStringList{"Wybierz plik: Nie wybrano pliku"});

        text::setEnglish(true);
        click("Button17");
        // The count is still 1: in English the move button stays silent, while the three menu
        // actions below do speak.
        QCOMPARE(desktop.messages.size(), 1);
        find<QAction>("Usu1")->trigger();
        find<QAction>("ZmieNazw2")->trigger();
        find<QAction>("Uruchom1")->trigger();
        QCOMPARE(desktop.captionedMessages().mid(1), (QStringList{"Choose file: Choose file to delete",
                                                                  "Rename: Choose file to rename",
                                                                  "Choose file: Choose file to run"}));
    }

    void selectingShowsSizeAndHint()
    {
        acceptGame();
        // The size is written with the system's decimal point, so the expected text is built from
        // it: "1.0 KB" or "1,0 KB".
        const QChar point = QLocale::system().decimalPoint().at(0);
        active()->setCurrentRow(0);
        QCOMPARE(find<QLabel>("Label165")->text(), QString("1") + point + "0 KB");
        // The event is sent straight to the list, so the hint can be checked without a mouse
        // pointer or a visible window.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(active(), &enter);
        QCOMPARE(active()->toolTip(), QStringLiteral("Alpha.h5m"));

        // The first entry is taken when a click leaves no selection.
        window->page<ModManagerPage>()->FileListBox8Click();
        QCOMPARE(disabled()->selectedName(), QStringLiteral("Gamma.bak"));
        QCOMPARE(find<QLabel>("Label166")->text(), QStringLiteral("5 B"));
    }

    void installCopiesIntoMapsUnderAFreeName()
    {
        acceptGame();
        downloads->write("OldMod.pak", "old format");
        downloads->write("Alpha.h5m", "another alpha");
        downloads->write("Shouty.PAK", "upper case");

        // One file is queued for each of the three clicks on Button21.
        desktop.files = {downloads->file("OldMod.pak"), downloads->file("Alpha.h5m"), downloads->file("Shouty.PAK")};
        click("Button21");
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(desktop.captionedMessages().first().startsWith(
            "Konwersja MODa: MOD, który chcesz dodać, posiada stary format PAK"));
        click("Button21");
        click("Button21");
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(game->read("Maps/OldMod.h5m"), QByteArray("old format"));
        QCOMPARE(game->read("Maps/Alpha.h5m"), QByteArray(1024, 'a'));
        // Alpha.h5m is taken, so the number goes before the extension and the existing mod keeps
        // its content.
        QCOMPARE(game->read("Maps/Alpha (2).h5m"), QByteArray("another alpha"));
        // The extension is matched with its case: .PAK is copied under its own name, without
        // conversion or notice, and shows in neither list.
        QCOMPARE(game->read("Maps/Shouty.PAK"), QByteArray("upper case"));
        QCOMPARE(listEntries(active()), (QStringList{"Alpha (2).h5m", "Alpha.h5m", "Beta.h5m", "OldMod.h5m"}));
        // Installing copies; the source stays where it was.
        QVERIFY(downloads->exists("OldMod.pak"));

        // In English the conversion goes without the Polish-only notice; a
        // cancelled dialog installs nothing.
        text::setEnglish(true);
        // One file for two clicks: the second finds nothing queued, which acts as a cancelled
        // dialog. So OldMod (2).h5m appears, but no third copy.
        desktop.files = {downloads->file("OldMod.pak")};
        click("Button21");
        click("Button21");
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(game->exists("Maps/OldMod (2).h5m"));
        // Compares the whole folder, so a stray or half-finished file would show up as well.
        QCOMPARE(QDir(game->file("Maps")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Alpha (2).h5m", "Alpha.h5m", "Beta.h5m", "Gamma.bak", "Notes.txt", "OldMod (2).h5m",
                              "OldMod.h5m", "Shouty.PAK"}));
    }

    void renameKeepsTheFileInMaps()
    {
        acceptGame();
        active()->setCurrentRow(1); // Beta.h5m
        desktop.names = {QStringLiteral("Delta.h5m")};
        pressOn(active(), Qt::Key_F2);
        QCOMPARE(game->read("Maps/Delta.h5m"), QByteArray("beta"));
        QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Delta.h5m"}));

        // Refused names and a taken name change nothing and say why.
        for (const char* refused : {"../Escaped.h5m", "sub/Moved.h5m", "..", "Alpha.h5m", "Alpha", "", " ", "Bad:Name",
                                    "a<b", "a>b", "say \"x\"", "a|b", "what?", "star*", "PRN", "con.h5m"}) {
            // Delta.h5m is chosen again for each name. The names cover paths out of the folder,
            // characters and device names Windows forbids, blanks, and names in use: "Alpha" is
            // completed to Alpha.h5m, which exists.
            active()->setCurrentRow(1);
            desktop.names = {QString::fromUtf8(refused)};
            desktop.errors.clear();
            find<QAction>("ZmieNazw1")->trigger();
            QCOMPARE(desktop.errors.size(), 1);
            QVERIFY(game->exists("Maps/Delta.h5m"));
        }
        // "../Escaped.h5m" would have landed here, one level above Maps.
        QVERIFY(!game->exists("Escaped.h5m"));
        QCOMPARE(game->read("Maps/Alpha.h5m"), QByteArray(1024, 'a'));

        // The disabled list renames into the same folder, and a new extension
        // shows at once in the other list; a name without an extension keeps
        // the mod's own; a cancelled box keeps the name.
        disabled()->setCurrentRow(0);
        desktop.names = {QStringLiteral("Gamma.h5m")};
        pressOn(disabled(), Qt::CTRL | Qt::Key_F2);
        QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Delta.h5m", "Gamma.h5m"}));
        QCOMPARE(listEntries(disabled()), QStringList{});
        active()->setCurrentRow(2);
        // The ".2" does not count as an extension, so .h5m is added after it and the mod stays in
        // the active list.
        desktop.names = {QStringLiteral("Omega v1.2")};
        find<QAction>("ZmieNazw1")->trigger();
        QVERIFY(game->exists("Maps/Omega v1.2.h5m"));
        QCOMPARE(listEntries(active()), (QStringList{"Alpha.h5m", "Delta.h5m", "Omega v1.2.h5m"}));
        QCOMPARE(active()->selectedName(), QStringLiteral("Omega v1.2.h5m"));
        // No name is queued any more, so the box acts as cancelled.
        active()->setCurrentRow(0);
        find<QAction>("ZmieNazw1")->trigger();
        QVERIFY(game->exists("Maps/Alpha.h5m"));
    }

    void deleteAsksAboutTheEntryOfItsList()
    {
        acceptGame();
        // Both lists have a chosen entry, so the question shows whether the key acted on the list
        // it was pressed in.
        active()->setCurrentRow(0);
        disabled()->setCurrentRow(0);

        desktop.answers = {false};
        pressOn(disabled(), Qt::CTRL | Qt::Key_F8);
        QCOMPARE(desktop.questions, QStringList{"Czy na pewno chcesz usunąć plik \"Gamma.bak\" ?"});
        QVERIFY(game->exists("Maps/Gamma.bak"));

        desktop.answers = {true};
        pressOn(disabled(), Qt::CTRL | Qt::Key_F8);
        QVERIFY(!game->exists("Maps/Gamma.bak"));
        QVERIFY(game->exists("Maps/Alpha.h5m"));
        QCOMPARE(listEntries(disabled()), QStringList{});

        text::setEnglish(true);
        desktop.answers = {true};
        pressOn(active(), Qt::Key_Delete);
        QCOMPARE(desktop.questions.last(), QStringLiteral("Are you sure you want to delete file \"Alpha.h5m\" ?"));
        QVERIFY(!game->exists("Maps/Alpha.h5m"));
        QCOMPARE(listEntries(active()), QStringList{"Beta.h5m"});
        QVERIFY(find<QLabel>("Label165")->text().isEmpty());
    }

    void launchOpensTheChosenProgramOrMod()
    {
        // No wine on the PATH: the desktop is handed the program.
        const TempFolder noWine;
        // PATH points to an empty folder for the length of this test, so a wine installed on the
        // machine cannot be found.
        const ScopedVariable path("PATH", noWine.path().toLocal8Bit());
        // Written before the folder is taken, because that is when the launch choices are enabled.
        game->write("bin/H5_MapEditor.exe", "MZ");
        acceptGame();
        click("Button20");
        find<QRadioButton>("RadioButton11")->setChecked(true);
        click("Button20");
        find<QRadioButton>("RadioButton10")->setChecked(true);
        click("Button20");
        // In order of the clicks: RadioButton9, chosen from the start, then RadioButton11, then
        // RadioButton10.
        QCOMPARE(desktop.opened, (QStringList{gameFolder() + "bin/H5_Game.exe", gameFolder() + "bin/H5_MapEditor.exe",
                                              gameFolder() + "bina1/H5_Game.exe"}));
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));

        active()->setCurrentRow(1);
        pressOn(active(), Qt::Key_Return);
        QCOMPARE(desktop.opened.last(), game->file("Maps/Beta.h5m"));

        // A game that has gone since is reported, not silently skipped.
        QFile::remove(game->file("bina1/H5_Game.exe"));
        // RadioButton10 is still chosen, so this click looks for the program just removed. The
        // opened list stays at four: three programs and one mod.
        click("Button20");
        QCOMPARE(desktop.errors.size(), 1);
        QCOMPARE(desktop.opened.size(), 4);

        // Neither wine nor the desktop: the message names what is missing.
        desktop.desktopOpens = false;
        // Back to a program that still exists, so that the error comes from the failed opening and
        // not from a missing file.
        find<QRadioButton>("RadioButton9")->setChecked(true);
        click("Button20");
        QCOMPARE(desktop.errors.size(), 2);
#ifndef Q_OS_WIN
        QVERIFY(desktop.errors.last().contains("wine"));
#endif
        QVERIFY(desktop.errors.last().contains("H5_Game.exe"));
        pressOn(active(), Qt::Key_Return);
        QCOMPARE(desktop.errors.size(), 3);
        QVERIFY(desktop.errors.last().contains("Beta.h5m"));
    }

    void wineStartsTheGameWhenItIsOnThePath()
    {
        QSKIP_WHERE_WINDOWS_LACKS(wine);
        const TempFolder tools, records;
        writeRecordingWine(tools, records.file("run.txt"));
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        const ScopedVariable prefix("WINEPREFIX", "/home/player/.wine-heroes");
        acceptGame();
        click("Button20");
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // The click does not wait for the started process, so the record is polled for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(records.exists("run.txt"), 10000);
        const QStringList lines = QString::fromLocal8Bit(records.read("run.txt")).split('\n');
        // The game must start in its own bin folder. Canonical paths are compared because a
        // temporary folder may be reached through a symbolic link.
        QCOMPARE(QDir(lines.at(0)).canonicalPath(), QDir(game->file("bin")).canonicalPath());
        QCOMPARE(lines.at(1), game->file("bin/H5_Game.exe"));
        QCOMPARE(lines.at(2), QStringLiteral("prefix=/home/player/.wine-heroes"));
        QVERIFY(desktop.opened.isEmpty());
    }

    void aGameWineCannotStartIsSaidInTheWindow()
    {
        QSKIP_WHERE_WINDOWS_LACKS(wine);
        const TempFolder tools;
        // Prints one line of noise and one real reason to the error output, then exits with 53.
        // The message in the window must carry the reason, the code and the program's name.
        writeStandIn(tools, "wine",
                     "echo '0024:fixme:heap:RtlSetHeapInformation 0x0 1 0x0 0 stub' >&2\n"
                     "echo 'wine: Bad EXE format for Z:\\game\\bin\\H5_Game.exe.' >&2\n"
                     "exit 53\n");
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        acceptGame();
        click("Button20");
        // The click returns at once; the window speaks when Wine has given up.
        QVERIFY(desktop.errors.isEmpty());
        // This macro runs the event loop while it waits, which lets the window notice the end of
        // the process.
        QTRY_COMPARE_WITH_TIMEOUT(desktop.errors.size(), 1, 10000);
        const QString said = desktop.errors.first();
        QVERIFY2(said.contains("H5_Game.exe") && said.contains("53") && said.contains("Bad EXE format for Z:"),
                 qPrintable(said));
        // Once wine has been started, its failure does not make the page try the desktop instead.
        QVERIFY(desktop.opened.isEmpty());
    }

    void launchChoicesFollowTheGameFolder()
    {
        game->write("bin/H5_MapEditor.exe", "MZ");
        acceptGame();
        // The choice made here does not exist in the next folder, which has only bin/H5_Game.exe,
        // so the page must fall back to RadioButton9 and not keep a disabled choice checked.
        find<QRadioButton>("RadioButton11")->setChecked(true);
        const TempFolder baseOnly;
        baseOnly.write("bin/H5_Game.exe", "MZ");
        baseOnly.write("Maps/Mod.h5m", "mod");
        desktop.folders = {baseOnly.path() + '/'};
        click("Button19");
        QVERIFY(find<QRadioButton>("RadioButton9")->isChecked());
        for (const char* choice : {"RadioButton10", "RadioButton11", "RadioButton12"})
            QVERIFY(!find<QRadioButton>(choice)->isEnabled());
    }
};

// The moc file is included below because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same file.
KELDORIAN_WIDGET_TEST(ModManagerPageTest)
#include "ModManagerPageTest.moc"
