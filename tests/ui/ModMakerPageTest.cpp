/*
 * Works the page that packs a work folder into a mod archive, with real folders, the real window
 * and canned answers to its dialogs. pack() and check() press a button and wait for the background
 * work to end, after which a test reads the messages the desktop gathered, the findings list and
 * the files on disk. Most tests pack with the machine's own archiver; two put a small script in
 * its place to get a chosen exit code. Checking needs a game, which useGame() provides, along with
 * two work files identical to the game's.
 */
#include "core/base/Text.h"
#include "core/mods/ModArchive.h"
#include "support/ArchiveEntries.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleFiles.h"
#include "support/SampleProgram.h"
#include "support/StandInProgram.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowsLacks.h"
#include "support/ZipWriter.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/mods/ModMakerPage.h"
#include "ui/mods/ModManagerPage.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

class ModMakerPageTest : public QObject {
    Q_OBJECT

private:
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }
    QStringList entriesOf(const QString& archive) const { return archiveEntries(modarchive::findArchiver(), archive); }
    // Ends in a slash, as the window's state keeps the folder, so the two can be compared as plain
    // strings.
    QString workFolder() const { return work->path() + '/'; }

    // Presses "Utwórz MOD" and waits for the archiver; the button is off meanwhile.
    void pack()
    {
        // The click may start background work or be refused at once, as for a bad name or a "no"
        // to replacing. isPacking() right after it tells which, and ranInBackground keeps that for
        // the test. A refused click passes the wait immediately.
        find<QPushButton>("Button10")->click();
        ranInBackground = window->page<ModMakerPage>()->isPacking();
        if (ranInBackground)
            QVERIFY(!find<QPushButton>("Button10")->isEnabled());
        // Keeps handling events while it waits, which the end of the packing needs, and gives up
        // after 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!window->page<ModMakerPage>()->isPacking(), 30000);
        // Holds after success, failure and refusal alike: the button must come back in each case.
        QVERIFY(find<QPushButton>("Button10")->isEnabled());
    }

    // A game of one base archive, which the mod manager is pointed to: the game the check
    // checks against.
    void useGame()
    {
        game = std::make_unique<TempFolder>();
        game->write("bin/H5_Game.exe", "MZ");
        QVERIFY(QDir().mkpath(game->file("Maps")));
        // "Base" in UTF-16, low byte first, behind its byte order mark: 2 + 4 * 2 = 10 bytes. The
        // length is given because the text holds zero bytes. The literal is split since B is a hex
        // digit and would otherwise be read as part of the \xFE escape.
        const QByteArray text("\xFF\xFE" "B\0a\0s\0e\0", 10);
        writeZip(game->file("data/data.pak"), {datedMember("GameMechanics/Base.xdb", "<Base/>\n", 2006),
                                               datedMember("Text/Base.txt", text, 2006),
                                               datedMember(amulet.toUtf8(), "<Item/>\n", 2006)});
        // These two files have the same bytes as the game's, so a check lists them as identical
        // copies. Other tests count on exactly these two.
        work->write("GameMechanics/Base.xdb", "<Base/>\n");
        work->write("Text/Base.txt", text);
        window->pages()->setCurrentIndex(tabs::ModManager);
        // Queued before the click that asks for it. From then on the check has a game to compare
        // with.
        desktop.folders = {game->path() + '/'};
        find<QPushButton>("Button19")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
    }
    QTreeWidget* findings() const { return find<QTreeWidget>("checkFindings"); }
    // Each finding's file and line, as the list shows it.
    QStringList listedFiles() const
    {
        QStringList out;
        for (int row = 0; row < findings()->topLevelItemCount(); ++row)
            out << findings()->topLevelItem(row)->text(0);
        return out;
    }
    // -1 when the file is not listed, for which topLevelItem() gives a null pointer; look for the
    // file first where it may be missing.
    int rowOf(const QString& file) const { return int(listedFiles().indexOf(file)); }
    // Presses "Sprawdź MOD" and waits for the check, which runs in the background (and does
    // not start without a game).
    void check()
    {
        // The spy is set up before the click, so a check that ends within the click is counted
        // too. If nothing has arrived and a game is set, the check must be running, with both
        // buttons off.
        QSignalSpy checked(window->page<ModMakerPage>(), &ModMakerPage::checked);
        find<QPushButton>("checkButton")->click();
        if (checked.isEmpty() && game) {
            QVERIFY(window->page<ModMakerPage>()->isChecking());
            QVERIFY(!find<QPushButton>("checkButton")->isEnabled());
            QVERIFY(!find<QPushButton>("Button10")->isEnabled());
            // wait() looks for a new signal, so it would time out if the signal had already come;
            // the test for an empty spy above prevents that.
            QVERIFY(checked.wait(30000));
        }
        // Without a game this is reached straight after the click and shows that no check was
        // started.
        QVERIFY(!window->page<ModMakerPage>()->isChecking());
        QVERIFY(find<QPushButton>("checkButton")->isEnabled());
    }
    // Saved where KELDORIAN_SHOTS points, for a person to look at; nothing otherwise.
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
        if (folder.isEmpty())
            return;
        window->resize(900, 760);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->grab().save(folder + '/' + name + ".png");
    }

    std::unique_ptr<SampleProgram> program;
    // game stays null until useGame() makes it, and check() takes that as the sign that no check
    // will start.
    std::unique_ptr<TempFolder> work, own, game;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;
    // Outcome of the latest pack(): whether its click started background work.
    bool ranInBackground = false;

private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, so the tests may take it that an archiver is found.
        if (modarchive::findArchiver().isEmpty())
            QSKIP("no 7z on this machine");
    }

    void init()
    {
        program = std::make_unique<SampleProgram>();
        work = std::make_unique<TempFolder>();
        // One file in each of the two trees, GameMechanics and MapObjects, that a default archive
        // is expected to hold.
        work->write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work->write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
        own = std::make_unique<TempFolder>();

        desktop = Desktop();
        desktop.install();

        window = std::make_unique<MainWindow>();
        window->startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // Read before a folder is chosen: the field starts out as the work folder, in the
        // platform's separators.
        QCOMPARE(find<QLineEdit>("Edit51")->text(), QDir::toNativeSeparators(window->state().workFolder));
        // From here on the page works in the temporary folder, so a pack cannot write into the
        // sample program.
        desktop.folders = {workFolder()};
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, workFolder());
    }

    void cleanup()
    {
        // The window is destroyed before the folders it works in are removed and before the hooks
        // it calls are replaced.
        window.reset();
        shell::hooks() = shell::Hooks();
        text::setEnglish(false);
        program.reset();
        work.reset();
        own.reset();
        game.reset();
    }

    void defaultsPackTheWorkFolderAsMyMOD()
    {
        pack();
        // Shows that pack() saw real work in progress and did not pass on a click that did
        // nothing.
        QVERIFY(ranInBackground);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(desktop.messages.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        // The list is exact: folders have entries of their own, paths start at the tree's name,
        // and the archive written into the same folder is not among them.
        QCOMPARE(entriesOf(work->file("MyMOD.h5m")),
                 (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                              "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb"}));
    }

    void ownFolderIsChosenAndKept()
    {
        auto* Edit51 = find<QLineEdit>("Edit51");
        auto* Button9 = find<QPushButton>("Button9");
        // The work folder is the default target, so the field and button for an own folder start
        // disabled.
        QVERIFY(!Edit51->isEnabled() && !Button9->isEnabled());
        find<QRadioButton>("RadioButton2")->click();
        QVERIFY(Edit51->isEnabled() && Button9->isEnabled());

        const QString preset = Edit51->text();
        // An empty optional is a cancelled dialog, which must leave the field as it was.
        desktop.folders = {std::nullopt};
        Button9->click();
        QCOMPARE(Edit51->text(), preset);
        desktop.folders = {own->path() + '/'};
        Button9->click();
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));

        // A name with a space, quotes and a letter outside ASCII must reach the archiver in one
        // piece; split or badly encoded, it would give a file of another name.
        find<QLineEdit>("Edit50")->setText("Mój 'MOD' v2");
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(QDir(own->path()).entryList(QDir::Files), QStringList{"Mój 'MOD' v2.h5m"});
        QVERIFY(!work->exists("Mój 'MOD' v2.h5m"));

        find<QRadioButton>("RadioButton1")->click();
        QVERIFY(!Edit51->isEnabled() && !Button9->isEnabled());
        // Going back to the work folder disables the field but keeps the chosen folder in it.
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));
    }

    // The own folder follows the work folder until the user picks one; the mod manager's
    // install dialog opens where the last mod was packed; the note on Windows' administrator
    // rights shows on Windows alone.
    void theOwnFolderFollowsTheWorkFolderAndInstallingStartsWherePacked()
    {
        auto* Edit51 = find<QLineEdit>("Edit51");
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(workFolder()));
        TempFolder next;
        desktop.folders = {next.path() + '/'};
        find<QPushButton>("Button2")->click();
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(next.path() + '/'));

        find<QRadioButton>("RadioButton2")->click();
        // The answers are used in order: Button9 takes the own folder, then Button2 the work
        // folder. Once the user has picked, the second click changes the state but no longer the
        // field.
        desktop.folders = {own->path() + '/', workFolder()};
        find<QPushButton>("Button9")->click();
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, workFolder());
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));

        // Opened once before and once after packing, so that the recorded folder of the second
        // dialog can be told from the first.
        window->page<ModManagerPage>()->Button21Click();
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        window->page<ModManagerPage>()->Button21Click();
        QCOMPARE(desktop.fileFolders.size(), 2);
        // Compared as QDir, so a trailing slash makes no difference.
        QCOMPARE(QDir(desktop.fileFolders.last()), QDir(own->path()));

#ifdef Q_OS_WIN
        const bool shown = true;
#else
        const bool shown = false;
#endif
        // isVisible() needs both a shown window and the page in front; without either the labels
        // would count as hidden on every platform.
        window->pages()->setCurrentIndex(tabs::ModMaker);
        window->show();
        QCOMPARE(find<QLabel>("Label77")->isVisible(), shown);
        QCOMPARE(find<QLabel>("Label78")->isVisible(), shown);
    }

    void anExistingArchiveIsReplacedOnlyOnYes()
    {
        // Packed once and then deleted from the work folder, so the older archive holds an entry
        // that a new one must not have.
        work->write("GameMechanics/Artifact/Gone.xdb", "<Artifact/>");
        pack();
        QFile::remove(work->file("GameMechanics/Artifact/Gone.xdb"));
        const QByteArray before = work->read("MyMOD.h5m");

        // On "no" the archive must be the same byte for byte, not merely still there.
        desktop.answers = {false};
        pack();
        QCOMPARE(desktop.questions.size(), 1);
        QVERIFY(desktop.questions.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        QCOMPARE(work->read("MyMOD.h5m"), before);

        desktop.answers = {true};
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // Tells replacing from adding: an archiver run on the existing file would update it and
        // keep the entry of the deleted file.
        QVERIFY(!entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Gone.xdb"));
        QVERIFY(entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Sword.xdb"));
    }

    void oneTreeIsPackedAndNoTreeIsRefused()
    {
        // The usual mod: edited rule files, no map objects.
        QDir(work->file("MapObjects")).removeRecursively();
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // One missing tree is normal and passes without a warning.
        QVERIFY(desktop.warnings.isEmpty());
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(entriesOf(work->file("MyMOD.h5m")),
                 (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb"}));

        QDir(work->file("GameMechanics")).removeRecursively();
        // Under a new name there is no archive to replace, so the one error can be about the
        // missing trees and no question comes first.
        find<QLineEdit>("Edit50")->setText("Empty");
        pack();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("GameMechanics"));
        QVERIFY(!work->exists("Empty.h5m"));
        // Hidden files are listed as well, so a temporary archive left behind would show up.
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MyMOD.h5m"});
    }

    void aWarningOfTheArchiverIsAWarning()
    {
        QSKIP_WHERE_WINDOWS_LACKS(unixPrograms);
        const TempFolder tools;
        // The script takes its third argument as the archive to write. Exit code 1 is how 7-Zip
        // reports a warning: the archive is made and has to be kept, and the output is passed on
        // to the user.
        writeStandIn(tools, "7z", "printf archive > \"$3\"\necho 'WARNING: Permission denied'\nexit 1\n");
        // The search path holds this folder alone, so the installed archiver cannot be found
        // instead. The script gets by with commands built into the shell. Declared after the
        // folder, the variable is restored before the folder goes.
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(desktop.warnings.size(), 1);
        QVERIFY(desktop.warnings.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        QVERIFY(desktop.warnings.first().contains("Permission denied"));
        QCOMPARE(work->read("MyMOD.h5m"), QByteArray("archive"));
    }

    void replacingKeepsTheOlderArchiveWhenPackingFails()
    {
        QSKIP_WHERE_WINDOWS_LACKS(unixPrograms);
        work->write("MyMOD.h5m", "the older archive");
        const TempFolder tools;
        // Writes part of an archive and then fails with exit code 2, a fatal error. The older
        // bytes survive only if the page packs somewhere else first or puts them back.
        writeStandIn(tools, "7z", "printf part > \"$3\"\necho 'ERROR: not enough space on the disk'\nexit 2\n");
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        // Yes to replacing, so that the failure comes after the user has agreed to lose the older
        // archive.
        desktop.answers = {true};
        pack();
        QCOMPARE(desktop.questions.size(), 1);
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("not enough space"));
        QCOMPARE(work->read("MyMOD.h5m"), QByteArray("the older archive"));
        // The partial archive must be gone too, hidden or not.
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MyMOD.h5m"});
    }

    void aNameWithAPathIsRefused()
    {
        // Taken as a path, this name would put the archive beside the work folder instead of in
        // it.
        find<QLineEdit>("Edit50")->setText("../Escaped");
        pack();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(!QFileInfo::exists(work->file("../Escaped.h5m")));
        // Names Windows forbids or keeps for a device, and an empty one, are refused with the reason.
        for (const char* refused : {"My:MOD", "why?", "a*b", "a|b", "<b>", "", "CON", "aux.h5m"}) {
            // Cleared for each name, so the count of one belongs to this name and not to the ones
            // before.
            desktop.errors.clear();
            find<QLineEdit>("Edit50")->setText(QString::fromUtf8(refused));
            pack();
            QCOMPARE(desktop.errors.size(), 1);
            QVERIFY2(desktop.errors.first().contains("nazwę MODa"), qPrintable(desktop.errors.first()));
        }
        // After all the refusals there is no archive under a shortened or altered name either.
        QCOMPARE(QDir(work->path()).entryList({"*.h5m"}, QDir::Files), QStringList());
    }

    void focusStaysOnThePageWhilePacking()
    {
        window->show();
        // A widget has the focus only in an active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->pages()->setCurrentIndex(tabs::ModMaker);
        auto* Button10 = find<QPushButton>("Button10");
        Button10->setFocus();
        QVERIFY(Button10->hasFocus());
        // Clicked directly instead of through pack(), which would return after the work is over;
        // the focus has to be read while it runs.
        Button10->click();
        QVERIFY(window->page<ModMakerPage>()->isPacking());
        // The button is disabled while packing and cannot hold the focus. It goes to the name
        // field on the same page and returns to the button afterwards.
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("Edit50"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->page<ModMakerPage>()->isPacking(), 30000);
        QCOMPARE(QApplication::focusWidget(), Button10);
    }

    // The list names each finding's file and line, errors first, with the style's icon of its
    // severity; a finding of an editor's file opens it on that editor's page.
    void theCheckListsItsFindingsAndOpensTheirFiles()
    {
        // Without a game there is nothing to check against, and the page says so.
        check();
        QCOMPARE(findings()->topLevelItemCount(), 0);
        // The label points to the page where a game is chosen.
        QVERIFY(find<QLabel>("checkLabel")->text().contains("MODManager"));

        useGame();
        // The reference to the missing file stands on the second line, hence the expected entry
        // "GameMechanics/Refs.xdb:2".
        work->write("GameMechanics/Refs.xdb", "<Refs>\n<A href=\"/GameMechanics/Missing.xdb\"/>\n</Refs>\n");
        work->write(amulet, program->read(amulet)); // the editor's file, its references to files the game lacks
        check();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        const QStringList files = listedFiles();
        QVERIFY2(files.contains("GameMechanics/Refs.xdb:2"), qPrintable(files.join(", ")));
        // Notes come last. They concern a whole file, so they carry no line number.
        QCOMPARE(files.mid(files.size() - 2), (QStringList{"GameMechanics/Base.xdb", "Text/Base.txt"}));
        // Items are taken by the rows of the list read above, which hold until the next check
        // fills the list anew.
        QTreeWidgetItem* error = findings()->topLevelItem(rowOf("GameMechanics/Refs.xdb:2"));
        QTreeWidgetItem* note = findings()->topLevelItem(files.size() - 1);
        QVERIFY(error->text(1).contains("/GameMechanics/Missing.xdb"));
        QVERIFY(error->toolTip(0).startsWith(QStringLiteral("błąd")));
        QVERIFY(note->text(1).startsWith(QStringLiteral("identyczny z kopią gry w data/data.pak")));
        QVERIFY(note->toolTip(0).startsWith(QStringLiteral("uwaga")));
        // QIcon has no comparison of its own, so both icons are drawn at the same size and
        // compared as images.
        const auto imageOf = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
        QCOMPARE(imageOf(error->icon(0)), imageOf(findings()->style()->standardIcon(QStyle::SP_MessageBoxCritical)));
        QCOMPARE(imageOf(note->icon(0)), imageOf(findings()->style()->standardIcon(QStyle::SP_MessageBoxInformation)));
        // The two notes are the copies that useGame() put into the work folder.
        QVERIFY(find<QLabel>("checkLabel")->text().contains(QStringLiteral("uwagi: 2")));

        // A double-click on the amulet's finding shows it on the artifact page.
        window->pages()->setCurrentIndex(tabs::ModMaker);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Looks for the path followed by a colon, since the line number of this finding does not
        // matter here. The loop stops at the end of the list, and the next check reports a missing
        // row.
        int amuletRow = 0;
        while (amuletRow < files.size() && !files[amuletRow].startsWith(amulet + ':'))
            ++amuletRow;
        QVERIFY2(amuletRow < files.size(), qPrintable(files.join(", ")));
        const auto doubleClick = [this](int row) {
            const QRect at = findings()->visualItemRect(findings()->topLevelItem(row));
            // The view takes a double-click on the row its press chose, as a user's first click does.
            QTest::mouseClick(findings()->viewport(), Qt::LeftButton, {}, at.center());
            QTest::mouseDClick(findings()->viewport(), Qt::LeftButton, {}, at.center());
        };
        // The click goes to the centre of the row's rectangle, which has to lie within the
        // viewport to hit it.
        findings()->scrollToItem(findings()->topLevelItem(amuletRow));
        doubleClick(amuletRow);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // On failure the label is printed, because the page explains there why a file was not
        // opened.
        QVERIFY2(window->pages()->currentIndex() == tabs::Artifacts, qPrintable(find<QLabel>("checkLabel")->text()));
        QCOMPARE(find<FileList>("FileListBox1")->selectedName(), QStringLiteral("AmuletOfTheFox.xdb"));
        QCOMPARE(find<QLabel>("Label3")->text(), QStringLiteral("AmuletOfTheFox"));
        // A file of no editor's kind stays where it is, and the page says so.
        window->pages()->setCurrentIndex(tabs::ModMaker);
        doubleClick(rowOf("GameMechanics/Refs.xdb:2"));
        QCOMPARE(window->pages()->currentIndex(), int(tabs::ModMaker));
        QVERIFY(find<QLabel>("checkLabel")->text().contains("GameMechanics/Refs.xdb"));
    }

    void packingAMODWithErrorsAsksFirst()
    {
        useGame();
        work->write("GameMechanics/Refs.xdb", "<Refs>\n<A href=\"/GameMechanics/Missing.xdb\"/>\n</Refs>\n");
        // No: the check's findings are listed, and nothing is packed.
        desktop.answers = {false};
        pack();
        // True although nothing gets packed: the check before the question already counts as
        // packing.
        QVERIFY(ranInBackground);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(desktop.questions.size(), 1);
        // Takes every row other than the two notes for an error, so it holds as long as these
        // files give no warnings. With 5 rows the question would have to say 3.
        const qsizetype errors = listedFiles().size() - 2; // less the two identical copies
        QVERIFY(desktop.questions.first().contains(QStringLiteral("błędy (%1)").arg(errors)));
        QVERIFY(listedFiles().contains("GameMechanics/Refs.xdb:2"));
        QVERIFY(!work->exists("MyMOD.h5m"));
        QVERIFY(desktop.messages.isEmpty());
        // Yes packs it anyway.
        desktop.answers = {true};
        pack();
        // The count runs on from the first pack. The "no" left no archive, so the second question
        // is again about errors and not about replacing.
        QCOMPARE(desktop.questions.size(), 2);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QVERIFY(entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Refs.xdb"));
        // A MOD without errors is packed without a question.
        QDir(work->file("GameMechanics")).removeRecursively();
        QDir(work->file("MapObjects")).removeRecursively();
        work->write("GameMechanics/Base.xdb", "<Base/>\n");
        // Without this the older archive would raise the question of replacing, and the count
        // below would not stay at 2.
        QFile::remove(work->file("MyMOD.h5m"));
        pack();
        QCOMPARE(desktop.questions.size(), 2);
        QVERIFY(work->exists("MyMOD.h5m"));
        QCOMPARE(listedFiles(), (QStringList{"GameMechanics/Base.xdb", "Text/Base.txt"}));
    }

    void identicalCopiesAreRemovedAfterAQuestionThatListsThem()
    {
        auto* remove = find<QPushButton>("removeCopiesButton");
        // Disabled until a check has found copies.
        QVERIFY(!remove->isEnabled());
        useGame();
        // The game has no such file, so it is no copy and must outlast the removal.
        work->write("Text/Other.txt", "mine");
        check();
        QVERIFY(remove->isEnabled());
        // No keeps every file.
        desktop.answers = {false};
        remove->click();
        QCOMPARE(desktop.questions.size(), 1);
        QVERIFY(desktop.questions.first().contains("(2)"));
        // The paths stand at the end of the question, one to a line, so the user sees what will go
        // before agreeing.
        QVERIFY(desktop.questions.first().endsWith("GameMechanics/Base.xdb\nText/Base.txt"));
        QVERIFY(work->exists("GameMechanics/Base.xdb") && work->exists("Text/Base.txt"));
        // Yes removes the copies that are still the game's; one changed since the check stays.
        work->write("Text/Base.txt", "changed since");
        // The check still lists Text/Base.txt as a copy, though its bytes now differ. The removal
        // has to compare again at this moment, or it would delete the user's change.
        desktop.answers = {true};
        // Set up before the click, because the removal itself starts the new check.
        QSignalSpy checked(window->page<ModMakerPage>(), &ModMakerPage::checked);
        remove->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QVERIFY(!work->exists("GameMechanics/Base.xdb"));
        QCOMPARE(work->read("Text/Base.txt"), QByteArray("changed since"));
        QVERIFY(work->exists("Text/Other.txt") && work->exists("GameMechanics/Artifact/Sword.xdb"));
        QCOMPARE(desktop.warnings.size(), 1);
        // Two were listed and one was removed; the other is named with the reason it stayed, as a
        // warning and not an error.
        QVERIFY(desktop.warnings.first().contains(QStringLiteral("Usunięte pliki: 1.")));
        QVERIFY(desktop.warnings.first().contains(QStringLiteral("Text/Base.txt: różni się od kopii gry")));
        // The list is checked again: no copy is left to remove.
        QVERIFY(checked.wait(30000));
        // Base.xdb is gone and Base.txt differs, so the new check finds nothing to remove.
        QVERIFY(!remove->isEnabled());
        QVERIFY(!listedFiles().contains("GameMechanics/Base.xdb"));

        // Findings of another work folder are not kept: nothing is removed from the new one.
        work->write("GameMechanics/Base.xdb", "<Base/>\n");
        check();
        QVERIFY(remove->isEnabled());
        TempFolder next;
        // The same path with the same bytes as the game's. Findings kept from the old folder would
        // fit this file too, and the button could delete it here unchecked.
        next.write("GameMechanics/Base.xdb", "<Base/>\n");
        desktop.folders = {next.path() + '/'};
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, next.path() + '/');
        QCOMPARE(findings()->topLevelItemCount(), 0);
        QVERIFY(!remove->isEnabled());
    }

    void screenshotsOfTheFindings()
    {
        useGame();
        work->write("GameMechanics/Refs.xdb", "<Refs>\n<A href=\"/GameMechanics/Missing.xdb\"/>\n</Refs>\n");
        // The bytes are no valid UTF-8 and have no byte order mark, unlike the other text file.
        work->write("Text/Plain.txt", "\xE9t\xE9");
        window->pages()->setCurrentIndex(tabs::ModMaker);
        check();
        // The ampersand marks the shortcut letter and is not part of the visible caption.
        QCOMPARE(find<QPushButton>("checkButton")->text().remove('&'), QStringLiteral("Sprawdź MOD"));
        QVERIFY(findings()->topLevelItem(rowOf("GameMechanics/Refs.xdb:2"))->text(1).startsWith(QStringLiteral("odwołanie")));
        screenshot(QStringLiteral("look-modcheck-pl"));
        // Switched to English as the language page switches: the findings are found again in it.
        QSignalSpy checked(window->page<ModMakerPage>(), &ModMakerPage::checked);
        // Captions and messages are switched apart: this call handles the widgets' captions, the
        // next one the texts made in code. The wait afterwards is for the check that the switch
        // sets off.
        window->loadEnglishCaptions({});
        text::setEnglish(true);
        QVERIFY(checked.wait(30000));
        QCOMPARE(find<QPushButton>("checkButton")->text().remove('&'), QStringLiteral("Check MOD"));
        QCOMPARE(findings()->headerItem()->text(1), QStringLiteral("Message"));
        // The row is looked up again, since the new check has filled the list with new items.
        QVERIFY(findings()->topLevelItem(rowOf("GameMechanics/Refs.xdb:2"))->text(1).startsWith("reference"));
        QVERIFY(find<QLabel>("checkLabel")->text().startsWith("Errors: "));
        screenshot(QStringLiteral("look-modcheck-en"));
    }
};

// As the class with Q_OBJECT stands in this source file, its generated .moc has to be included
// after it.
KELDORIAN_WIDGET_TEST(ModMakerPageTest)
#include "ModMakerPageTest.moc"
