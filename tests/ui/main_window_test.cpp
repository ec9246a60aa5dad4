/*
 * Drives the main window through its real controls and checks the result in widgets, window state
 * and files: first and later starts, loading and saving artifacts, the work folder picker, the
 * language choice and the about box. The current directory, HOME and the configuration folder are
 * redirected before a window is built, which keeps its reading and writing inside temporary
 * folders. A typical test builds the window, calls startUp, picks a list entry, edits fields and
 * clicks a button, while the hooks record what the window reported or asked.
 */
#include "core/app/Text.h"
#include "support/TempFolder.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

// Every test starts the window in a fresh copy of the sample program folder,
// with a home folder of its own, and answers dialogs through the shell hooks.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Also the process's current directory during a test.
    std::unique_ptr<TempFolder> program;
    std::unique_ptr<TempFolder> home;
    QStringList errors;
    QStringList pickerTitles;
    // What the folder picker returns; no value stands for a cancelled dialog.
    std::optional<QString> pickerAnswer;

    // Never returns null: a wrong name ends the run with that name in the message, where a null
    // pointer would crash without saying which control was meant.
    template <typename W>
    W* find(QWidget& window, const char* name)
    {
        W* widget = window.findChild<W*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // Ends in a slash, as the work folder in the window state does, so relative paths can be
    // appended directly.
    QString documentsWork() const { return home->path() + "/Documents/KELDOR/"; }

    // Setting the current item is what loads the file. The QVERIFY returns only from this helper,
    // so the calling test continues after a missing entry.
    void chooseArtifact(MainWindow& w, const QString& entry)
    {
        auto* list = find<FileList>(w, "FileListBox1");
        const auto items = list->findItems(entry, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    }

private slots:
    void init()
    {
        // Assigning here deletes the folders of the previous test; cleanup has already moved the
        // current directory out of them.
        program = std::make_unique<TempFolder>();
        home = std::make_unique<TempFolder>();
        program->copySample();
        // The window is given no path, so it finds the program folder through the current
        // directory.
        QDir::setCurrent(program->path());
        // On Linux the Documents folder is found under HOME, but a user-dirs file in the
        // configuration folder can point elsewhere, so both variables are redirected.
        qputenv("HOME", home->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home->path() + "/.config").toLocal8Bit());
        errors.clear();
        pickerTitles.clear();
        pickerAnswer.reset();
        text::setEnglish(false);
        // The hooks are global. Clearing them also drops a message hook left by the language test,
        // whose lambda refers to a list that no longer exists.
        shell::hooks() = {};
        shell::hooks().error = [this](const QString& message) { errors << message; };
        // Recording the title and returning a prepared answer keeps a real dialog from opening and
        // blocking the run.
        shell::hooks().pickFolder = [this](const QString& title) {
            pickerTitles << title;
            return pickerAnswer;
        };
    }

    // Steps out of the temporary program folder so that it can be deleted; some systems refuse to
    // remove a current directory.
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void frameHasElevenPagesAndTheStrip()
    {
        // startUp is not called here, so these are the captions and texts that the constructor
        // sets by itself.
        MainWindow w;
        QCOMPARE(w.windowTitle(), QString("Keldorian v2.5"));
        QCOMPARE(w.size(), QSize(730, 636));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // In page order, since the loop compares by index.
        const QStringList captions = {"Artefakty", "Artefakty 2", "Stworzenia", "Zaklęcia", "Magia Runiczna",
                                      "Budowle w Miastach", "Umiejętności bohatera", "Bohaterowie",
                                      "MODManager", "MODMaker", "Language\\Język"};
        QTabWidget* pages = w.pages();
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->widget(0)->objectName(), QString("TabSheet1"));
        // Object names do not count along with the pages: the eleventh page, index 10, is
        // TabSheet15.
        QCOMPARE(pages->widget(10)->objectName(), QString("TabSheet15"));
        QCOMPARE(find<QComboBox>(w, "ComboBox42")->currentText(), QString("Kreator"));
        QCOMPARE(find<QPushButton>(w, "Button1")->text(), QString("O programie"));
        QCOMPARE(find<QPushButton>(w, "Button2")->text(), QString("..."));
        QVERIFY(find<QLineEdit>(w, "Edit1")->isReadOnly());
        QVERIFY(find<QLineEdit>(w, "Edit2")->isReadOnly());
    }

    void firstRunCreatesLangIniAndOpensOnTheLanguagePage()
    {
        MainWindow w;
        // The sample has no Lang/lang.ini, and its absence is what makes this a first run.
        w.startUp();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        // Just the two letters, with no line break after them.
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("PL"));
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Language));
        QCOMPARE(w.state().workFolder, documentsWork());
        // The default work folder is created on disk, not merely remembered.
        QVERIFY(QDir(documentsWork()).exists());
        QCOMPARE(find<QLineEdit>(w, "Edit1")->text(), QDir::toNativeSeparators(program->path() + "/GameMechanics"));
        QCOMPARE(find<QLineEdit>(w, "Edit2")->text(), QDir::toNativeSeparators(documentsWork()));
        QCOMPARE(find<FileList>(w, "FileListBox1")->count(), 12);
        QVERIFY(!text::english());
    }

    void laterRunsOpenOnArtifactsInTheStoredLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("english");
        QTest::newRow("PL") << QByteArray("PL") << false;
        QTest::newRow("EN") << QByteArray("EN") << true;
        // A trailing line break is ignored, but case is not: "en" below, like an empty file, means
        // Polish.
        QTest::newRow("EN with break") << QByteArray("EN\r\n") << true;
        QTest::newRow("lower case") << QByteArray("en") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void laterRunsOpenOnArtifactsInTheStoredLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, english);
        // The file's existence, even when empty, makes this a later run, so the window opens on
        // the artifacts.
        program->write("Lang/lang.ini", lang);
        MainWindow w;
        w.startUp();
        QVERIFY(errors.isEmpty());
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Artifacts));
        QCOMPARE(text::english(), english);
        // Start-up reads the setting without rewriting it: "EN\r\n" must keep its line break.
        QCOMPARE(program->read("Lang/lang.ini"), lang);
    }

    void aMissingDatabaseFolderStopsStartUpButLeavesAUsableWindow()
    {
        // The error names Adventure_Spells, a folder lost along with its parent here.
        QVERIFY(QDir(program->file("GameMechanics/Spell")).removeRecursively());
        MainWindow w;
        w.startUp();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Adventure_Spells"), qPrintable(errors.first()));
        // Start-up stopped before it stored a language or set a work folder, so the next start
        // still counts as a first run.
        QVERIFY(!program->exists("Lang/lang.ini"));
        QVERIFY(w.state().workFolder.isEmpty());

        // The artifact list was filled before the failure; a save has nowhere to go.
        chooseArtifact(w, "SwordOfRuin.xdb");
        // The loaded artifact enables the button, but the work folder is empty, so the click must
        // end in a second error.
        find<QPushButton>(w, "Button3")->click();
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.last().contains("folderu roboczego"), qPrintable(errors.last()));
        // The refused save must not create the default folder on its own.
        QVERIFY(!QDir(home->path() + "/Documents").exists());
    }

    void artifactLoadShowsTheFourValues()
    {
        MainWindow w;
        w.startUp();
        auto* save = find<QPushButton>(w, "Button3");
        // Saving is off until a file is loaded, so nothing can be written from an empty form.
        QVERIFY(!save->isEnabled());
        chooseArtifact(w, "SwordOfRuin.xdb");
        QVERIFY(errors.isEmpty());
        QVERIFY(save->isEnabled());
        QCOMPARE(find<QLabel>(w, "Label3")->text(), QString("SwordOfRuin"));
        QCOMPARE(find<QComboBox>(w, "ComboBox1")->currentText(), QString("Relikt"));
        QCOMPARE(find<QLineEdit>(w, "Edit3")->text(), QString("9500"));
        QCOMPARE(find<QLineEdit>(w, "Edit4")->text(), QString("9000"));
        QVERIFY(!find<QCheckBox>(w, "CheckBox1")->isChecked());

        // A second load must replace what the first left: the check box goes from off to on and
        // the class from Relikt to the minor one.
        chooseArtifact(w, "AmuletOfTheFox.xdb");
        QCOMPARE(find<QComboBox>(w, "ComboBox1")->currentText(), QString("Artefakt Małej Mocy"));
        QVERIFY(find<QCheckBox>(w, "CheckBox1")->isChecked());
    }

    void artifactSaveWritesTheEditedCopyIntoTheWorkFolder()
    {
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "LanternOfDusk.xdb");
        // Row 3 is written as ARTF_CLASS_GRAIL, as the expected text below shows.
        find<QComboBox>(w, "ComboBox1")->setCurrentIndex(3);
        find<QLineEdit>(w, "Edit3")->setText("4100");
        // An empty number is allowed and leaves the element with nothing between its tags.
        find<QLineEdit>(w, "Edit4")->setText("");
        find<QCheckBox>(w, "CheckBox1")->setChecked(false);
        find<QPushButton>(w, "Button3")->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        // The expected bytes come from the game's own file with only the four fields and the line
        // ends changed, so a save that touched another line would fail the comparison.
        QByteArray expected = program->read("GameMechanics/Artifact/LanternOfDusk.xdb");
        expected.replace("ARTF_CLASS_MAJOR", "ARTF_CLASS_GRAIL")
            .replace("<CostOfGold>3800<", "<CostOfGold>4100<")
            .replace("<AIValue>2900<", "<AIValue><")
            .replace("<CanBeGeneratedToSell>true<", "<CanBeGeneratedToSell>false<")
            .replace("\n", "\r\n");
        QFile saved(documentsWork() + "GameMechanics/Artifact/LanternOfDusk.xdb");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
    }

    void anUnknownClassLeavesTheSelectorAndABrokenFileKeepsTheFields()
    {
        // Both files are written before the window is built, so its list includes them.
        QByteArray odd = program->read("GameMechanics/Artifact/SwordOfRuin.xdb");
        program->write("GameMechanics/Artifact/Odd.xdb", odd.replace("ARTF_CLASS_RELIC", "ARTF_CLASS_LEGEND"));
        QByteArray broken = program->read("GameMechanics/Artifact/WandOfSparks.xdb");
        // A self-closed element has no text between tags to read or replace, so the load must be
        // refused.
        program->write("GameMechanics/Artifact/Broken.xdb", broken.replace("<CostOfGold>1400</CostOfGold>", "<CostOfGold/>"));

        MainWindow w;
        w.startUp();
        // Loaded first to give the selector a known row; the unknown class of the next file must
        // then leave it there.
        chooseArtifact(w, "SwordOfRuin.xdb");
        chooseArtifact(w, "Odd.xdb");
        QCOMPARE(find<QComboBox>(w, "ComboBox1")->currentText(), QString("Relikt"));
        // The load itself succeeded: the name changes although the selector does not.
        QCOMPARE(find<QLabel>(w, "Label3")->text(), QString("Odd"));

        chooseArtifact(w, "Broken.xdb");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Broken.xdb") && errors.first().contains("10"), qPrintable(errors.first()));
        // A refused load changes neither the name nor the file that a save will write.
        QCOMPARE(find<QLabel>(w, "Label3")->text(), QString("Odd"));

        // The save still writes the artifact that was loaded last.
        find<QPushButton>(w, "Button3")->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(QFile::exists(documentsWork() + "GameMechanics/Artifact/Odd.xdb"));
        QVERIFY(!QFile::exists(documentsWork() + "GameMechanics/Artifact/Broken.xdb"));
    }

    void noClassEverSelectedSavesAnEmptyClass()
    {
        QByteArray odd = program->read("GameMechanics/Artifact/SwordOfRuin.xdb");
        // The class is matched exactly, so "relic" selects no row.
        program->write("GameMechanics/Artifact/Odd.xdb", odd.replace("ARTF_CLASS_RELIC", "relic"));
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "Odd.xdb");
        // No earlier load has set a row, so the selector stays at -1 and the save writes an empty
        // class where the file had "relic".
        QCOMPARE(find<QComboBox>(w, "ComboBox1")->currentIndex(), -1);
        find<QPushButton>(w, "Button3")->click();
        QFile saved(documentsWork() + "GameMechanics/Artifact/Odd.xdb");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("\t<Type></Type>\r\n"));
    }

    void theWorkFolderPickerSetsTheFolderAndCancelKeepsIt()
    {
        MainWindow w;
        w.startUp();
        TempFolder chosen;
        // Given with a slash at its end; the window state must hold the same single slash.
        pickerAnswer = chosen.path() + '/';
        find<QPushButton>(w, "Button2")->click();
        QCOMPARE(pickerTitles, QStringList{"Wskaż Folder roboczy"});
        QCOMPARE(w.state().workFolder, chosen.path() + '/');
        QCOMPARE(find<QLineEdit>(w, "Edit2")->text(), QDir::toNativeSeparators(chosen.path() + '/'));

        pickerAnswer.reset();
        // The title is chosen at the moment of the click, so changing the language on a running
        // window is enough.
        text::setEnglish(true);
        find<QPushButton>(w, "Button2")->click();
        QCOMPARE(pickerTitles.last(), QString("Browse for Work directory"));
        // A cancelled picker leaves the earlier choice, and the save below must still go there.
        QCOMPARE(w.state().workFolder, chosen.path() + '/');

        chooseArtifact(w, "SwordOfRuin.xdb");
        find<QPushButton>(w, "Button3")->click();
        QVERIFY(chosen.exists("GameMechanics/Artifact/SwordOfRuin.xdb"));
    }

    void theLanguagePageStoresTheChoice()
    {
        QStringList messages;
        // Refers to the local list above, which outlives both windows of this test.
        shell::hooks().message = [&](const QString& text, const QString&) { messages << text; };
        MainWindow w;
        w.startUp();
        auto* language = find<QComboBox>(w, "ComboBox41");
        auto* apply = find<QPushButton>(w, "Button23");
        QVERIFY(!apply->isEnabled());

        language->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which stands for a choice by the user, so the
        // test emits it.
        emit language->activated(1);
        QVERIFY(apply->isEnabled());
        apply->click();
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("EN"));
        QVERIFY(text::english());
        // Changing from Polish to English gives no message; the change back below gives exactly
        // one, about restarting.
        QVERIFY(messages.isEmpty());
        QVERIFY(!apply->isEnabled());

        language->setCurrentIndex(0);
        emit language->activated(0);
        apply->click();
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("PL"));
        QVERIFY(!text::english());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith("Język programu zostanie zmieniony po restarcie aplikacji"));

        // The next start shows the stored choice.
        program->write("Lang/lang.ini", "EN");
        // The last choice stored was Polish, so row 1 can only come from the EN just written to
        // the file.
        MainWindow again;
        again.startUp();
        QCOMPARE(find<QComboBox>(again, "ComboBox41")->currentIndex(), 1);
    }

    void theAboutBoxShowsOurTextsAndChangesNothing()
    {
        MainWindow w;
        w.startUp();
        // A first run opens on the language page; moving away makes a page change caused by the
        // about box noticeable.
        w.pages()->setCurrentIndex(MainWindow::Artifacts);
        QString shownTitle;
        QStringList shownTexts;
        // The about box is modal, so the click below does not return until it closes. The timer is
        // therefore set first and fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            shownTitle = box->windowTitle();
            // Texts are copied before the close, because the labels may be gone once the click
            // returns.
            for (auto* label : box->findChildren<QLabel*>())
                shownTexts << label->text();
            box->close();
        });
        find<QPushButton>(w, "Button1")->click();
        QCOMPARE(shownTitle, QString("O programie"));
        QVERIFY(shownTexts.contains("Keldorian"));
        QVERIFY(shownTexts.contains("Version: 2.5"));
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Artifacts));
        QCOMPARE(w.state().workFolder, documentsWork());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
