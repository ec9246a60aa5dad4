/*
 * Switches the main window between its two work modes and checks what the lists, the forms and the
 * work folder hold afterwards. Row 1 of ComboBox42 is editor mode, where the lists show saved
 * work, and row 0 is creator mode, where they show the game's folders. Each test drives the window
 * through a WindowHarness of its own, which also carries the program folder, the work folder and a
 * desktop that collects errors and questions. A failed step shows up in that desktop's error list,
 * so the list is read after saves and switches.
 */
#include "support/PageChecks.h"
#include "support/SampleFiles.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {


} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data gives the rows for the slot
// it is named after. The tests share no state, since each harness is a local that goes with its
// slot.
class WorkModeTest : public QObject {
    Q_OBJECT

private slots:
    void editorModeListsSavedWorkSoItCanBeEditedAgain()
    {
        WindowHarness h;
        auto* creatures = h.find<FileList>("FileListBox2", "TabSheet2");
        h.choose(creatures, "Peasant.xdb");
        // Edit9 ends up in <AttackSkill> and Edit10 in <DefenceSkill>. 42 is saved in creator mode
        // and 7 in editor mode, so finding both in one file at the end proves that the second save
        // built on the first.
        h.find<QLineEdit>("Edit9", "TabSheet2")->setText("42");
        h.find<QPushButton>("Button4", "TabSheet2")->click();

        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QCOMPARE(h.window->state().workMode, WorkMode::Editor);
        QCOMPARE(listEntries(creatures), QStringList{"Peasant.xdb"});
        // Nothing saved yet on the artifact page: an empty list, not the file-system root.
        QCOMPARE(listEntries(h.find<FileList>("FileListBox1", "TabSheet1")), QStringList());

        // A switch empties the form, so the creature is picked again, and 42 now has to come from
        // the work folder's copy.
        h.choose(creatures, "Peasant.xdb");
        QCOMPARE(h.find<QLineEdit>("Edit9", "TabSheet2")->text(), QString("42"));
        h.find<QLineEdit>("Edit10", "TabSheet2")->setText("7");
        h.find<QPushButton>("Button4", "TabSheet2")->click();

        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QCOMPARE(h.window->state().workMode, WorkMode::Creator);
        QCOMPARE(creatures->folder(), h.program.file("GameMechanics/Creature/Creatures/Haven"));
        const QByteArray saved = h.saved(peasant);
        QVERIFY(saved.contains("\t<AttackSkill>42</AttackSkill>\r\n"));
        QVERIFY(saved.contains("\t<DefenceSkill>7</DefenceSkill>\r\n"));
    }

    void everyFilePageComesBackToItsSavedWork_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::newRow("spells") << "TabSheet3" << "FileListBox3" << "Button6";
        QTest::newRow("runes") << "TabSheet4" << "FileListBox4" << "Button7";
        QTest::newRow("buildings") << "TabSheet5" << "FileListBox5" << "Button8";
        QTest::newRow("heroes") << "TabSheet11" << "FileListBox6" << "Button16";
    }

    void everyFilePageComesBackToItsSavedWork()
    {
        QFETCH(QString, page);
        QFETCH(QString, list);
        QFETCH(QString, save);
        WindowHarness h;
        // The named array keeps the bytes behind constData() alive for both lookups. The
        // temporaries made from list and save last until the end of their own statement, which is
        // enough for one call each.
        const QByteArray pageName = page.toLatin1();
        auto* files = h.find<FileList>(list.toLatin1().constData(), pageName.constData());
        auto* button = h.find<QPushButton>(save.toLatin1().constData(), pageName.constData());
        const QString first = files->item(0)->text();
        const QString gameFolder = files->folder();
        h.choose(files, first);
        button->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        // The work folder mirrors the tree of the program folder. An entry Peasant.xdb listed from
        // GameMechanics/Creature/Creatures/Haven would be expected under that same relative path
        // in the work folder.
        const QString saved = h.work.file(QDir(h.program.path()).relativeFilePath(gameFolder) + '/' + first);
        QVERIFY2(QFile::exists(saved), qPrintable(saved));

        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QCOMPARE(listEntries(files), QStringList{first});
        h.choose(files, first);
        // In editor mode the file read and the file written are the same copy, and saving it again
        // must raise no error.
        button->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));

        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QCOMPARE(files->folder(), gameFolder);
        QVERIFY(QFile::exists(saved));
    }

    void aSwitchSavesOrDropsTheLoadedCreatureAndEmptiesTheForm()
    {
        WindowHarness h;
        auto* element = h.find<QComboBox>("ComboBox3", "TabSheet2");
        h.choose(h.find<FileList>("FileListBox2", "TabSheet2"), "Bowman.xdb");
        element->setCurrentIndex(3);
        // The answer is queued before the switch because the question about unsaved edits comes up
        // during it.
        h.desktop.choices << shell::Unsaved::Save;
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QCOMPARE(h.desktop.unsavedQuestions.size(), 1);
        QCOMPARE(h.window->state().workMode, WorkMode::Editor);
        QVERIFY(h.saved("GameMechanics/Creature/Creatures/Haven/Bowman.xdb").contains("<First>ELEMENT_WATER</First>"));
        // No file of the other mode stays in the form.
        QCOMPARE(element->currentIndex(), -1);
        QVERIFY(!h.find<QPushButton>("Button4", "TabSheet2")->isEnabled());
    }

    void theCentralTableSelectorsFollowTheirWorkTables()
    {
        WindowHarness h;
        // Qt counts a page as visible only inside a visible window, and a later step depends on a
        // page coming into view.
        h.window->show();
        auto* artifacts = h.find<QComboBox>("ComboBox10", "TabSheet7");
        auto* classes = h.find<QComboBox>("ComboBox24", "TabSheet8");
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY(!artifacts->isEnabled());
        QVERIFY(!classes->isEnabled());
        // The empty pages say why they are empty.
        auto* artifactsNote = h.find<QLabel>("TabSheet7Status");
        auto* classesNote = h.find<QLabel>("TabSheet8Status");
        for (const QLabel* note : {artifactsNote, classesNote}) {
            QVERIFY2(note->text().contains("Folder roboczy nie ma jeszcze pliku") && note->text().contains("Kreator"),
                     qPrintable(note->text()));
        }
        QVERIFY(artifactsNote->text().contains("Artifacts.xdb"));
        QCOMPARE(artifacts->toolTip(), artifactsNote->text());

        // A table made while in editor mode (here by a script) is seen when its page shows.
        h.work.write("GameMechanics/RefTables/HeroClass.xdb", sampleFile("GameMechanics/RefTables/HeroClass.xdb"));
        // Only the hero class table was written, so its selector comes alive while the artifact
        // selector stays disabled.
        h.window->pages()->setCurrentIndex(tabs::HeroClasses);
        QVERIFY(classes->isEnabled());
        QVERIFY(!artifacts->isEnabled());
        QCOMPARE(classesNote->text(), QString());

        // Creator mode reads the game's own tables, so the artifact selector works again although
        // the work folder still has no Artifacts.xdb.
        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QVERIFY(artifacts->isEnabled());
        QVERIFY(classes->isEnabled());
        QCOMPARE(artifactsNote->text(), QString());
        QCOMPARE(artifacts->toolTip(), QString());
    }

    void aMissingGameFolderEmptiesOnlyItsListAndSaysSoOnce()
    {
        WindowHarness h;
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        // The folder goes while the lists show the work folder, so its loss is first met on the
        // way back to creator mode.
        QVERIFY(QDir(h.program.file("GameMechanics/Creature/Creatures/Haven")).removeRecursively());
        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY(h.desktop.errors.first().contains("Haven"));
        QCOMPARE(h.window->state().workMode, WorkMode::Creator);
        QCOMPARE(listEntries(h.find<FileList>("FileListBox2", "TabSheet2")), QStringList());
        QVERIFY(!listEntries(h.find<FileList>("FileListBox1", "TabSheet1")).isEmpty());
    }
};

KELDORIAN_WIDGET_TEST(WorkModeTest)
#include "WorkModeTest.moc"
