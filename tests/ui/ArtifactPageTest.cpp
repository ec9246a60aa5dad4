/*
 * Checks the artifact page of the main window: loading an entry from the file list, editing its
 * values and saving the copy under Documents/KELDOR in the test's home folder. Each test makes its
 * own window on the program folder that init prepared, picks entries by click or through
 * chooseArtifact, and reads the controls by object name. Errors the window reports are collected
 * in desktop.errors, which the tests count or require to be empty.
 */
#include "core/base/Text.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "support/WidgetTests.h"
#include "support/WindowsLacks.h"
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
#include <QTest>
#include <QTimer>
#include <memory>

// Every test starts the window in a fresh copy of the sample program folder,
// with a home folder of its own, and answers dialogs through the shell hooks.
class ArtifactPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SampleProgram> program;
    Desktop desktop;

    QString documentsWork() const { return program->home().path() + "/Documents/KELDOR/"; }

    // Making the item current loads it. QVERIFY returns from this helper alone: a missing entry
    // marks the test as failed, but the calling test goes on to its next line.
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
        // The tests compare Polish texts, such as "Relikt".
        text::setEnglish(false);
        // Qt Test runs all the functions on one object, so without a new Desktop the errors and
        // questions of the test before would still be counted.
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        // The window was a local of the test and is gone by now, so nothing of it is left to call
        // the hooks or use the folder.
        shell::hooks() = shell::Hooks();
        program.reset();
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

        // The second load has to replace what the first one showed: the check box goes from clear
        // to checked.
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
            // The viewport is what receives a list's mouse events, and visualItemRect gives its
            // rectangle in the viewport's coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        // Focus makes the first entry current without selecting it, as tabbing into the list does.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        // An entry that is current but not selected has loaded nothing.
        QCOMPARE(name->text(), QString());

        // Row 0 is still the current one here; the page must load row 11, which was clicked.
        clickRow(11);
        QCOMPARE(list->selectedName(), QString("WandOfSparks.xdb"));
        QCOMPARE(name->text(), QString("WandOfSparks"));
        clickRow(0);
        QCOMPARE(name->text(), QString("AmuletOfTheFox"));

        // A click on the entry already chosen loads it again, from disk, once the typed
        // edit is given up.
        findControl<QLineEdit>(&w, "Edit3")->setText("typed");
        // Queued before the click, because the question comes up while the click is handled.
        desktop.choices << shell::Unsaved::Discard;
        clickRow(0);
        QCOMPARE(desktop.unsavedQuestions.size(), 1);
        // 1200 is the file's value, so the typed text was dropped and the file loaded again.
        QCOMPARE(findControl<QLineEdit>(&w, "Edit3")->text(), QString("1200"));
        QVERIFY(desktop.errors.isEmpty());
    }

    void artifactSaveWritesTheEditedCopyIntoTheWorkFolder()
    {
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "LanternOfDusk.xdb");
        // Row 3 stands for ARTF_CLASS_GRAIL, as the expected bytes below show.
        findControl<QComboBox>(&w, "ComboBox1")->setCurrentIndex(3);
        findControl<QLineEdit>(&w, "Edit3")->setText("4100");
        findControl<QLineEdit>(&w, "Edit4")->setText("0");
        findControl<QCheckBox>(&w, "CheckBox1")->setChecked(false);
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));

        // The expected file is the game's own with four values replaced, so the comparison also
        // proves that the save left everything else as it was. The line breaks are changed last,
        // from the sample's LF to the CR LF that a save writes.
        QByteArray expected = program->read("GameMechanics/Artifact/LanternOfDusk.xdb");
        expected.replace("ARTF_CLASS_MAJOR", "ARTF_CLASS_GRAIL")
            .replace("<CostOfGold>3800<", "<CostOfGold>4100<")
            .replace("<AIValue>2900<", "<AIValue>0<")
            .replace("<CanBeGeneratedToSell>true<", "<CanBeGeneratedToSell>false<")
            .replace("\n", "\r\n");
        QFile saved(documentsWork() + "GameMechanics/Artifact/LanternOfDusk.xdb");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
    }

    // Copies of one game path in two cases (an older version's): the save writes the first by
    // name, makes no third, and its status line says so.
    void aSaveWritesTheCopyInAnotherCaseAndNamesTheOthers()
    {
        QSKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
        // Unedited: the game's file as a save writes it, with CR LF line breaks.
        const QByteArray game = program->read("GameMechanics/Artifact/LanternOfDusk.xdb").replace("\n", "\r\n");
        QDir().mkpath(documentsWork() + "GameMechanics/Artifact");
        // Neither name is spelled like the game's LanternOfDusk.xdb, so a save that looked for the
        // exact name would make a third file.
        for (const char* name : {"LANTERNOFDUSK.xdb", "lanternofdusk.xdb"}) {
            QFile copy(documentsWork() + "GameMechanics/Artifact/" + name);
            QVERIFY(copy.open(QIODevice::WriteOnly));
            // The file closes at the end of each pass, so both copies are complete on disk before
            // the window starts.
            copy.write(game);
        }
        MainWindow w;
        w.startUp();
        chooseArtifact(w, "LanternOfDusk.xdb");
        findControl<QLineEdit>(&w, "Edit3")->setText("4100");
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // The status is in Polish: "pisowniach" means "spellings".
        const QString status = findControl<QLabel>(&w, "TabSheet1Status")->text();
        QVERIFY2(status.contains("LANTERNOFDUSK.xdb") && status.contains("lanternofdusk.xdb")
                     && status.contains("pisowniach"),
                 qPrintable(status));
        QCOMPARE(QDir(documentsWork() + "GameMechanics/Artifact").entryList(QDir::Files, QDir::Name),
                 (QStringList{"LANTERNOFDUSK.xdb", "lanternofdusk.xdb"}));
        QFile written(documentsWork() + "GameMechanics/Artifact/LANTERNOFDUSK.xdb");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("<CostOfGold>4100<"));
    }

    void anUnknownClassIsKeptAndABrokenFileKeepsThePageOnTheShownFile()
    {
        QByteArray odd = program->read("GameMechanics/Artifact/SwordOfRuin.xdb");
        // replace changes the array in place and returns it, so the new file differs from
        // SwordOfRuin in its class alone.
        program->write("GameMechanics/Artifact/Odd.xdb", odd.replace("ARTF_CLASS_RELIC", "ARTF_CLASS_LEGEND"));
        QByteArray broken = program->read("GameMechanics/Artifact/WandOfSparks.xdb");
        // Without the closing tag the file is no longer well-formed XML. The next test removes the
        // whole element instead, which leaves good XML that lacks a value.
        program->write("GameMechanics/Artifact/Broken.xdb", broken.replace("<CostOfGold>1400</CostOfGold>", "<CostOfGold>1400"));

        MainWindow w;
        w.startUp();
        // A known class is shown first, so the -1 below means that the box was cleared, not that
        // it was never set.
        chooseArtifact(w, "SwordOfRuin.xdb");
        chooseArtifact(w, "Odd.xdb");
        // No row stands for the stored class: none is shown, and the save writes it back.
        QCOMPARE(findControl<QComboBox>(&w, "ComboBox1")->currentIndex(), -1);
        QCOMPARE(findControl<QLabel>(&w, "Label3")->text(), QString("Odd"));

        chooseArtifact(w, "Broken.xdb");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors.first().contains("Broken.xdb") && desktop.errors.first().contains("10"),
                 qPrintable(desktop.errors.first()));
        // The failed load left the page as it was, still on the file before.
        QCOMPARE(findControl<QLabel>(&w, "Label3")->text(), QString("Odd"));
        // The list shows the file the page shows, so the save writes what the list says.
        QCOMPARE(findControl<FileList>(&w, "FileListBox1")->selectedName(), QString("Odd.xdb"));

        findControl<QPushButton>(&w, "Button3")->click();
        // Still the one error from Broken.xdb: the save added none.
        QCOMPARE(desktop.errors.size(), 1);
        QFile saved(documentsWork() + "GameMechanics/Artifact/Odd.xdb");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The unknown class comes back in its own line, with the tab before it and CR LF after it.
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
        // The first pick of this window, so there is no earlier file for the list to return to,
        // and saving has to stay disabled.
        chooseArtifact(w, "Broken.xdb");
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(findControl<FileList>(&w, "FileListBox1")->selectedName().isEmpty());
        QVERIFY(!findControl<QPushButton>(&w, "Button3")->isEnabled());
    }

};

// A class with Q_OBJECT declared in a .cpp file needs its .moc included after it, as the next line
// does.
KELDORIAN_WIDGET_TEST(ArtifactPageTest)
#include "ArtifactPageTest.moc"
