/*
 * Runs the main window through its life: the bare frame, first and later starts, pages made on
 * demand, a failed start, the choice of work folder and language, and the About box. Tests build a
 * window on the sample program folder and mostly call startUp() themselves, so files can be
 * prepared before it reads them. The desktop object answers folder dialogs from a queue and
 * records errors, warnings and messages, which the tests then count. Its hooks and the language
 * flag are global, so they are set before each test, and the hooks are cleared after it.
 */
#include "core/base/Text.h"
#include "core/session/Settings.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "support/Tabs.h"
#include "support/UnwritableFolder.h"
#include "support/WidgetTests.h"
#include "support/WindowsLacks.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/HeroPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <memory>

// Every test starts the window in a fresh copy of the sample program folder,
// with a home folder of its own, and answers dialogs through the shell hooks.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SampleProgram> program;
    Desktop desktop;

    // Ends in a slash because the window's state keeps the work folder in that form, and the tests
    // compare the two as strings.
    QString documentsWork() const { return program->home().path() + "/Documents/KELDOR/"; }

    void chooseArtifact(MainWindow& w, const QString& entry)
    {
        auto* list = findControl<FileList>(&w, "FileListBox1");
        const auto items = list->findItems(entry, Qt::MatchExactly);
        // Calling first() on an empty list is not allowed, so a missing entry must fail here and
        // not on the next line.
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    }

private slots:
    void init()
    {
        program = std::make_unique<SampleProgram>();
        text::setEnglish(false);
        // A fresh object drops the answers and records of the last test before its hooks are
        // installed.
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        // Hooks are put back to their defaults so that nothing recorded for this test is called
        // once it is over.
        shell::hooks() = shell::Hooks();
        program.reset();
    }

    void frameHasElevenPagesAndTheStrip()
    {
        // No start-up follows, so these texts come from building the window alone, in the Polish
        // set by init().
        MainWindow w;
        QCOMPARE(w.windowTitle(), QString("Keldorian v2.5"));
        // It opens as designed, or as large as the pages ask, within the screen; it can be
        // resized and maximized.
        const QSize screen = w.screen()->availableGeometry().size();
        // The lower bound gives way on small screens: at 1920 wide it is min(730, 1728) = 730, at
        // 800 wide min(730, 720) = 720.
        QVERIFY(w.width() >= qMin(730, screen.width() * 9 / 10) && w.width() <= screen.width());
        QVERIFY(w.height() >= qMin(636, screen.height() * 9 / 10) && w.height() <= screen.height());
        // Qt's default maximum is far above 4000, so a window of fixed size would fail here.
        QVERIFY(w.maximumWidth() > 4000 && w.maximumHeight() > 4000);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const QStringList captions = {"Artefakty", "Artefakty 2", "Stworzenia", "Zaklęcia", "Magia Runiczna",
                                      "Budowle w Miastach", "Umiejętności bohatera", "Bohaterowie",
                                      "MODManager", "MODMaker", "Language\\Język"};
        QTabWidget* pages = w.pages();
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);
        // Object names do not follow the tab index: page 10 is TabSheet15.
        QCOMPARE(w.page(0)->objectName(), QString("TabSheet1"));
        QCOMPARE(w.page(10)->objectName(), QString("TabSheet15"));
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox42")->currentText(), QString("Kreator"));
        QCOMPARE(findControl<QPushButton>(&w, "Button1")->text(), QString("&O programie"));
        QCOMPARE(findControl<QPushButton>(&w, "Button2")->text(), QString("..."));
        QVERIFY(findControl<QLineEdit>(&w, "Edit1")->isReadOnly());
        QVERIFY(findControl<QLineEdit>(&w, "Edit2")->isReadOnly());
    }

    void firstRunCreatesLangIniAndOpensOnTheLanguagePage()
    {
        MainWindow w;
        w.startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // Start-up finds no language file in the sample folder, writes PL there itself and takes
        // that as the sign of a first run.
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("PL"));
        QCOMPARE(w.pages()->currentIndex(), int(tabs::Language));
        QCOMPARE(w.state().workFolder, documentsWork());
        QVERIFY(QDir(documentsWork()).exists());
        // Fields show paths with the platform's separators while the state keeps forward slashes,
        // so the expected text is converted before comparing.
        QCOMPARE(findControl<QLineEdit>(&w, "Edit1")->text(),
                 QDir::toNativeSeparators(program->path() + "/GameMechanics"));
        QCOMPARE(findControl<QLineEdit>(&w, "Edit2")->text(), QDir::toNativeSeparators(documentsWork()));
        QCOMPARE(findControl<FileList>(&w, "FileListBox1")->count(), 12);
        QVERIFY(!text::english());
    }

    void laterRunsOpenOnArtifactsInTheStoredLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("english");
        QTest::newRow("PL") << QByteArray("PL") << false;
        QTest::newRow("EN") << QByteArray("EN") << true;
        // A line break after the code is accepted, but the comparison minds case, so "en" falls
        // back to Polish. An empty file also gives Polish, yet it still counts as a later run
        // because it exists.
        QTest::newRow("EN with break") << QByteArray("EN\r\n") << true;
        QTest::newRow("lower case") << QByteArray("en") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void laterRunsOpenOnArtifactsInTheStoredLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, english);
        program->write("Lang/lang.ini", lang);
        MainWindow w;
        w.startUp();
        QVERIFY(desktop.errors.isEmpty());
        QCOMPARE(w.pages()->currentIndex(), int(tabs::Artifacts));
        QCOMPARE(text::english(), english);
        // Start-up must leave an existing file byte for byte as it was, including a line break or
        // an unknown value.
        QCOMPARE(program->read("Lang/lang.ini"), lang);
    }

    // A page is made when its tab is first shown, and then holds what it would have held
    // from the start: its first list, the language in use, and no larger than the window.
    void aPageIsMadeWhenFirstShownAsItWouldHaveBeen()
    {
        program->write("Lang/lang.ini", "EN");
        MainWindow w;
        w.startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // madePage() returns null for a page not yet made and does not create it, so asking leaves
        // the window as it was.
        QVERIFY(w.madePage<CreaturePage>() == nullptr);
        QVERIFY(w.madePage<HeroPage>() == nullptr);
        QCOMPARE(w.pages()->tabText(tabs::Creatures), QString("Creatures"));

        // The size is set before the page is made, so any growth caused by adding the page would
        // show in the check below.
        w.resize(900, 600);
        w.pages()->setCurrentIndex(tabs::Creatures);
        auto* creatures = w.madePage<CreaturePage>();
        QVERIFY(creatures != nullptr);
        QCOMPARE(findControl<QComboBox>(creatures, "ComboBox2")->currentIndex(), 0);
        QVERIFY(findControl<FileList>(creatures, "FileListBox2")->count() > 0);
        // The mnemonic mark is removed so that the check does not depend on which letter carries
        // it.
        QCOMPARE(findControl<QPushButton>(creatures, "Button4")->text().remove('&'), QString("Save Changes"));
        // A window the user sized keeps its size.
        QCOMPARE(w.size(), QSize(900, 600));
        QVERIFY(w.madePage<HeroPage>() == nullptr);
        QVERIFY(desktop.errors.isEmpty());
    }

    void aMissingDatabaseFolderStopsStartUpButLeavesAUsableWindow()
    {
        // Without this folder start-up reports one error and stops before it writes the language
        // file or sets a work folder, as the next checks show.
        QVERIFY(QDir(program->file("GameMechanics/Spell")).removeRecursively());
        MainWindow w;
        w.startUp();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors.first().contains("Adventure_Spells"), qPrintable(desktop.errors.first()));
        QVERIFY(!program->exists("Lang/lang.ini"));
        QVERIFY(w.state().workFolder.isEmpty());

        // The artifact list was filled before the failure; a save has nowhere to go.
        chooseArtifact(w, "SwordOfRuin.xdb");
        // With an empty work folder the save must end in a second error, and no Documents folder
        // may be made in its place.
        findControl<QPushButton>(&w, "Button3")->click();
        QCOMPARE(desktop.errors.size(), 2);
        QVERIFY2(desktop.errors.last().contains("folderu roboczego"), qPrintable(desktop.errors.last()));
        QVERIFY(!QDir(program->home().path() + "/Documents").exists());
    }

    void theWorkFolderPickerSetsTheFolderAndCancelKeepsIt()
    {
        MainWindow w;
        w.startUp();
        TempFolder chosen;
        // Each opening of the picker uses one queued answer; an empty optional, as used further
        // down, stands for cancelling.
        desktop.folders = {chosen.path() + '/'};
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.folderTitles, QStringList{"Wskaż Folder roboczy"});
        QCOMPARE(w.state().workFolder, chosen.path() + '/');
        QCOMPARE(findControl<QLineEdit>(&w, "Edit2")->text(), QDir::toNativeSeparators(chosen.path() + '/'));

        desktop.folders = {std::nullopt};
        // Switching the language on a running window shows that the picker's title is chosen when
        // it opens, not when the window is built.
        text::setEnglish(true);
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.folderTitles.last(), QString("Browse for Work directory"));
        QCOMPARE(w.state().workFolder, chosen.path() + '/');

        // Saving an artifact proves that the folder picked is really used, and that the copy keeps
        // its path below GameMechanics.
        chooseArtifact(w, "SwordOfRuin.xdb");
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY(chosen.exists("GameMechanics/Artifact/SwordOfRuin.xdb"));
    }

    void aWorkFolderAmongTheGameFilesIsRefused()
    {
        MainWindow w;
        w.startUp();
        const QString before = w.state().workFolder;
        // This folder lies inside the program's own GameMechanics, so the choice must bring one
        // error and leave the earlier folder in force.
        desktop.folders = {program->file("GameMechanics/Artifact") + '/'};
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.errors.size(), 1);
        QCOMPARE(w.state().workFolder, before);
    }

    // A folder that cannot be written is refused where it is chosen, with the reason; start-up
    // refuses it as a remembered folder in the same way.
    void aWorkFolderThatCannotBeWrittenIsRefused()
    {
        QSKIP_WHERE_WINDOWS_LACKS(folderPermissions);
        MainWindow w;
        w.startUp();
        const QString before = w.state().workFolder;
        const UnwritableFolder folder;
        desktop.folders = {folder.path() + '/'};
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors.first().contains("nie można zapisywać")
                     && desktop.errors.first().contains(QDir::toNativeSeparators(folder.path())),
                 qPrintable(desktop.errors.first()));
        QCOMPARE(w.state().workFolder, before);
        // A refused folder must not be stored either, or the next start would meet it again.
        QVERIFY(!settings::rememberedWorkFolder());

        // Stored directly, past the picker's check, so that start-up has to deal with it. It falls
        // back to the earlier folder and reports a warning, where the picker gave an error.
        settings::rememberWorkFolder(folder.path() + '/');
        MainWindow again;
        again.startUp();
        QCOMPARE(again.state().workFolder, before);
        QCOMPARE(desktop.warnings.size(), 1);
    }

    void theLanguagePageStoresTheChoice()
    {
        MainWindow w;
        w.startUp();
        auto* language = findControl<QComboBox>(&w, "ComboBox41");
        auto* apply = findControl<QPushButton>(&w, "Button23");
        QVERIFY(!apply->isEnabled());

        language->setCurrentIndex(1);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it by hand to stand for that choice.
        emit language->activated(1);
        QVERIFY(apply->isEnabled());
        apply->click();
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("EN"));
        QVERIFY(text::english());
        // Going from Polish to English brings no message, while the way back below brings exactly
        // one, about a restart.
        QVERIFY(desktop.messages.isEmpty());
        QVERIFY(!apply->isEnabled());

        language->setCurrentIndex(0);
        emit language->activated(0);
        apply->click();
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("PL"));
        QVERIFY(!text::english());
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(desktop.messages.first().startsWith("Język programu zostanie zmieniony po restarcie aplikacji"));

        // The next start shows the stored choice.
        program->write("Lang/lang.ini", "EN");
        MainWindow again;
        again.startUp();
        QCOMPARE(findControl<QComboBox>(&again, "ComboBox41")->currentIndex(), 1);
    }

    void theAboutBoxShowsOurTextsAndChangesNothing()
    {
        MainWindow w;
        w.startUp();
        w.pages()->setCurrentIndex(tabs::Artifacts);
        QString shownTitle;
        QStringList shownTexts;
        // The click below does not return while the modal box is open, so the timer is queued
        // first and fires inside the box's own event loop. It reads the texts and closes the box;
        // without that close the test would wait for ever.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            shownTitle = box->windowTitle();
            for (auto* label : box->findChildren<QLabel*>())
                shownTexts << label->text();
            box->close();
        });
        findControl<QPushButton>(&w, "Button1")->click();
        QCOMPARE(shownTitle, QString("O programie"));
        QVERIFY(shownTexts.contains("Keldorian"));
        QVERIFY(shownTexts.contains("Wersja: 2.5"));
        QCOMPARE(w.pages()->currentIndex(), int(tabs::Artifacts));
        QCOMPARE(w.state().workFolder, documentsWork());

        // The version line speaks the interface's language.
        text::setEnglish(true);
        // Texts from the first box must go, or the Polish version line would still be found by the
        // last check.
        shownTexts.clear();
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            for (auto* label : box->findChildren<QLabel*>())
                shownTexts << label->text();
            box->close();
        });
        findControl<QPushButton>(&w, "Button1")->click();
        // Polish is restored before the checks, because a failing QVERIFY returns from the test at
        // once.
        text::setEnglish(false);
        QVERIFY(shownTexts.contains("Version: 2.5"));
        QVERIFY(!shownTexts.contains("Wersja: 2.5"));
    }
};

KELDORIAN_WIDGET_TEST(MainWindowTest)
#include "MainWindowTest.moc"
