#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

const QString peasant = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Peasant.xdb");

QStringList entries(const FileList* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

class WorkModeTest : public QObject {
    Q_OBJECT

private slots:
    void editorModeListsSavedWorkSoItCanBeEditedAgain()
    {
        WindowHarness h;
        auto* creatures = h.find<FileList>("FileListBox2", "TabSheet2");
        h.choose(creatures, "Peasant.xdb");
        h.find<QLineEdit>("Edit9", "TabSheet2")->setText("42");
        h.find<QPushButton>("Button4", "TabSheet2")->click();

        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QCOMPARE(h.window->state().workMode, WorkMode::Editor);
        QCOMPARE(entries(creatures), QStringList{"Peasant.xdb"});
        // Nothing saved yet on the artifact page: an empty list, not the file-system root.
        QCOMPARE(entries(h.find<FileList>("FileListBox1", "TabSheet1")), QStringList());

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

    void aSwitchLeavesTheLoadedCreatureAndItsDestinationAlone()
    {
        WindowHarness h;
        auto* element = h.find<QComboBox>("ComboBox3", "TabSheet2");
        h.choose(h.find<FileList>("FileListBox2", "TabSheet2"), "Bowman.xdb");
        element->setCurrentIndex(3);
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QCOMPARE(element->currentIndex(), 3);
        h.find<QPushButton>("Button4", "TabSheet2")->click();
        QVERIFY(h.saved("GameMechanics/Creature/Creatures/Haven/Bowman.xdb").contains("<First>ELEMENT_WATER</First>"));
    }

    void theCentralTableSelectorsFollowTheirWorkTables()
    {
        WindowHarness h;
        h.window->show();
        auto* artifacts = h.find<QComboBox>("ComboBox10", "TabSheet7");
        auto* classes = h.find<QComboBox>("ComboBox24", "TabSheet8");
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY(!artifacts->isEnabled());
        QVERIFY(!classes->isEnabled());

        // A table made while in editor mode (here by a script) is seen when its page shows.
        h.work.write("GameMechanics/RefTables/HeroClass.xdb", sampleFile("GameMechanics/RefTables/HeroClass.xdb"));
        h.window->pages()->setCurrentIndex(MainWindow::HeroClasses);
        QVERIFY(classes->isEnabled());
        QVERIFY(!artifacts->isEnabled());

        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QVERIFY(artifacts->isEnabled());
        QVERIFY(classes->isEnabled());
    }

    void aMissingGameFolderEmptiesOnlyItsListAndSaysSoOnce()
    {
        WindowHarness h;
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        QVERIFY(QDir(h.program.file("GameMechanics/Creature/Creatures/Haven")).removeRecursively());
        h.choose(h.find<QComboBox>("ComboBox42"), 0);
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY(h.desktop.errors.first().contains("Haven"));
        QCOMPARE(h.window->state().workMode, WorkMode::Creator);
        QCOMPARE(entries(h.find<FileList>("FileListBox2", "TabSheet2")), QStringList());
        QVERIFY(!entries(h.find<FileList>("FileListBox1", "TabSheet1")).isEmpty());
    }
};

QTEST_MAIN(WorkModeTest)
#include "WorkModeTest.moc"
