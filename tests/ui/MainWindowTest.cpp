#include "core/app/Text.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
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
    std::unique_ptr<SampleProgram> program;
    Desktop desktop;

    QString documentsWork() const { return program->home().path() + "/Documents/KELDOR/"; }

    void chooseArtifact(MainWindow& w, const QString& entry)
    {
        auto* list = findControl<FileList>(&w, "FileListBox1");
        const auto items = list->findItems(entry, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    }

private slots:
    void init()
    {
        program = std::make_unique<SampleProgram>();
        text::setEnglish(false);
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        shell::hooks() = shell::Hooks();
        program.reset();
    }

    void frameHasElevenPagesAndTheStrip()
    {
        MainWindow w;
        QCOMPARE(w.windowTitle(), QString("Keldorian v2.5"));
        // As wide as the tab bar needs, never narrower than designed.
        QCOMPARE(w.height(), 636);
        QVERIFY(w.width() >= 730);
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const QStringList captions = {"Artefakty", "Artefakty 2", "Stworzenia", "Zaklęcia", "Magia Runiczna",
                                      "Budowle w Miastach", "Umiejętności bohatera", "Bohaterowie",
                                      "MODManager", "MODMaker", "Language\\Język"};
        QTabWidget* pages = w.pages();
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->widget(0)->objectName(), QString("TabSheet1"));
        QCOMPARE(pages->widget(10)->objectName(), QString("TabSheet15"));
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox42")->currentText(), QString("Kreator"));
        QCOMPARE(findControl<QPushButton>(&w, "Button1")->text(), QString("O programie"));
        QCOMPARE(findControl<QPushButton>(&w, "Button2")->text(), QString("..."));
        QVERIFY(findControl<QLineEdit>(&w, "Edit1")->isReadOnly());
        QVERIFY(findControl<QLineEdit>(&w, "Edit2")->isReadOnly());
    }

    void firstRunCreatesLangIniAndOpensOnTheLanguagePage()
    {
        MainWindow w;
        w.startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("PL"));
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Language));
        QCOMPARE(w.state().workFolder, documentsWork());
        QVERIFY(QDir(documentsWork()).exists());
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
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Artifacts));
        QCOMPARE(text::english(), english);
        QCOMPARE(program->read("Lang/lang.ini"), lang);
    }

    void aMissingDatabaseFolderStopsStartUpButLeavesAUsableWindow()
    {
        QVERIFY(QDir(program->file("GameMechanics/Spell")).removeRecursively());
        MainWindow w;
        w.startUp();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors.first().contains("Adventure_Spells"), qPrintable(desktop.errors.first()));
        QVERIFY(!program->exists("Lang/lang.ini"));
        QVERIFY(w.state().workFolder.isEmpty());

        // The artifact list was filled before the failure; a save has nowhere to go.
        chooseArtifact(w, "SwordOfRuin.xdb");
        findControl<QPushButton>(&w, "Button3")->click();
        QCOMPARE(desktop.errors.size(), 2);
        QVERIFY2(desktop.errors.last().contains("folderu roboczego"), qPrintable(desktop.errors.last()));
        QVERIFY(!QDir(program->home().path() + "/Documents").exists());
    }

    void artifactLoadShowsTheFourValues()
    {
        MainWindow w;
        w.startUp();
        auto* save = findControl<QPushButton>(&w, "Button3");
        QVERIFY(!save->isEnabled());
        chooseArtifact(w, "SwordOfRuin.xdb");
        QVERIFY(desktop.errors.isEmpty());
        QVERIFY(save->isEnabled());
        QCOMPARE(findControl<QLabel>(&w, "Label3")->text(), QString("SwordOfRuin"));
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox1")->currentText(), QString("Relikt"));
        QCOMPARE(findControl<QLineEdit>(&w, "Edit3")->text(), QString("9500"));
        QCOMPARE(findControl<QLineEdit>(&w, "Edit4")->text(), QString("9000"));
        QVERIFY(!findControl<QCheckBox>(&w, "CheckBox1")->isChecked());

        chooseArtifact(w, "AmuletOfTheFox.xdb");
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox1")->currentText(), QString("Artefakt Małej Mocy"));
        QVERIFY(findControl<QCheckBox>(&w, "CheckBox1")->isChecked());
    }

    void aMouseClickLoadsTheEntryClickedAndOnlyThat()
    {
        MainWindow w;
        w.startUp();
        auto* list = findControl<FileList>(&w, "FileListBox1");
        auto* name = findControl<QLabel>(&w, "Label3");
        const auto clickRow = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        // Focus makes the first entry current without selecting it, as tabbing into the list does.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(name->text(), QString());

        clickRow(11);
        QCOMPARE(list->selectedName(), QString("WandOfSparks.xdb"));
        QCOMPARE(name->text(), QString("WandOfSparks"));
        clickRow(0);
        QCOMPARE(name->text(), QString("AmuletOfTheFox"));

        // A click on the entry already chosen loads it again, from disk.
        findControl<QLineEdit>(&w, "Edit3")->setText("typed");
        clickRow(0);
        QCOMPARE(findControl<QLineEdit>(&w, "Edit3")->text(), QString("1200"));
        QVERIFY(desktop.errors.isEmpty());
    }

    void artifactSaveWritesTheEditedCopyIntoTheWorkFolder()
    {
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "LanternOfDusk.xdb");
        findControl<QComboBox>(&w, "ComboBox1")->setCurrentIndex(3);
        findControl<QLineEdit>(&w, "Edit3")->setText("4100");
        findControl<QLineEdit>(&w, "Edit4")->setText("");
        findControl<QCheckBox>(&w, "CheckBox1")->setChecked(false);
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));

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

    void anUnknownClassIsKeptAndABrokenFileKeepsThePageOnTheShownFile()
    {
        QByteArray odd = program->read("GameMechanics/Artifact/SwordOfRuin.xdb");
        program->write("GameMechanics/Artifact/Odd.xdb", odd.replace("ARTF_CLASS_RELIC", "ARTF_CLASS_LEGEND"));
        QByteArray broken = program->read("GameMechanics/Artifact/WandOfSparks.xdb");
        program->write("GameMechanics/Artifact/Broken.xdb", broken.replace("<CostOfGold>1400</CostOfGold>", "<CostOfGold>1400"));

        MainWindow w;
        w.startUp();
        chooseArtifact(w, "SwordOfRuin.xdb");
        chooseArtifact(w, "Odd.xdb");
        // No row stands for the stored class: none is shown, and the save writes it back.
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox1")->currentIndex(), -1);
        QCOMPARE(findControl<QLabel>(&w, "Label3")->text(), QString("Odd"));

        chooseArtifact(w, "Broken.xdb");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors.first().contains("Broken.xdb") && desktop.errors.first().contains("10"),
                 qPrintable(desktop.errors.first()));
        QCOMPARE(findControl<QLabel>(&w, "Label3")->text(), QString("Odd"));
        // The list shows the file the page shows, so the save writes what the list says.
        QCOMPARE(findControl<FileList>(&w, "FileListBox1")->selectedName(), QString("Odd.xdb"));

        findControl<QPushButton>(&w, "Button3")->click();
        QCOMPARE(desktop.errors.size(), 1);
        QFile saved(documentsWork() + "GameMechanics/Artifact/Odd.xdb");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("\t<Type>ARTF_CLASS_LEGEND</Type>\r\n"));
        QVERIFY(!QFile::exists(documentsWork() + "GameMechanics/Artifact/Broken.xdb"));
        QVERIFY(findControl<QLabel>(&w, "TabSheet1Status")->text().contains("Odd.xdb"));
    }

    void aFailedFirstLoadLeavesNoSelectionAndNoSave()
    {
        QByteArray broken = program->read("GameMechanics/Artifact/WandOfSparks.xdb");
        program->write("GameMechanics/Artifact/Broken.xdb", broken.replace("<CostOfGold>1400</CostOfGold>", ""));
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "Broken.xdb");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(findControl<FileList>(&w, "FileListBox1")->selectedName().isEmpty());
        QVERIFY(!findControl<QPushButton>(&w, "Button3")->isEnabled());
    }

    void theWorkFolderPickerSetsTheFolderAndCancelKeepsIt()
    {
        MainWindow w;
        w.startUp();
        TempFolder chosen;
        desktop.folders = {chosen.path() + '/'};
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.folderTitles, QStringList{"Wskaż Folder roboczy"});
        QCOMPARE(w.state().workFolder, chosen.path() + '/');
        QCOMPARE(findControl<QLineEdit>(&w, "Edit2")->text(), QDir::toNativeSeparators(chosen.path() + '/'));

        desktop.folders = {std::nullopt};
        text::setEnglish(true);
        findControl<QPushButton>(&w, "Button2")->click();
        QCOMPARE(desktop.folderTitles.last(), QString("Browse for Work directory"));
        QCOMPARE(w.state().workFolder, chosen.path() + '/');

        chooseArtifact(w, "SwordOfRuin.xdb");
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY(chosen.exists("GameMechanics/Artifact/SwordOfRuin.xdb"));
    }

    void theLanguagePageStoresTheChoice()
    {
        MainWindow w;
        w.startUp();
        auto* language = findControl<QComboBox>(&w, "ComboBox41");
        auto* apply = findControl<QPushButton>(&w, "Button23");
        QVERIFY(!apply->isEnabled());

        language->setCurrentIndex(1);
        emit language->activated(1);
        QVERIFY(apply->isEnabled());
        apply->click();
        QCOMPARE(program->read("Lang/lang.ini"), QByteArray("EN"));
        QVERIFY(text::english());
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
        w.pages()->setCurrentIndex(MainWindow::Artifacts);
        QString shownTitle;
        QStringList shownTexts;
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
        QVERIFY(shownTexts.contains("Version: 2.5"));
        QCOMPARE(w.pages()->currentIndex(), int(MainWindow::Artifacts));
        QCOMPARE(w.state().workFolder, documentsWork());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
