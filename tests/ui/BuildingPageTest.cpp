/*
 * Drives the town-building page of the main window through its own controls, then checks what the
 * page shows and what a save writes. BuildingControls wraps the WindowHarness of the running test:
 * a town and a kind decide which folder the file list shows, and picking an entry there loads that
 * building. Saved files are read back through the harness, and failures are seen in the errors its
 * desktop collects.
 */
#include "support/PageChecks.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Ends in a slash so that a town and building folder can be appended directly, as in buildings +
// "Haven/Dwelling_1".
const QString buildings = QStringLiteral("GameMechanics/TownBuildingSharedStats/");
// These are row numbers in the town selector, passed to choose() as they stand; if its rows are
// reordered, the numbers must follow.
constexpr int haven = 0;
constexpr int preserve = 1;
constexpr int inferno = 2;
constexpr int academy = 5;
constexpr int dwarves = 6;
// Rows of the kind selector, which has 21 of them, so townHall = 20 is the last one.
constexpr int magicGuild = 10;
constexpr int shipyard = 12;
constexpr int special2 = 14;
constexpr int townHall = 20;

// Keeps no control pointers: each accessor looks its control up again when called. It is a plain
// aggregate, so BuildingControls page{h} binds the harness directly.
struct BuildingControls {
    template <typename T>
    T* find(const char* name) const { return h.find<T>(name, "TabSheet5"); }
    QComboBox* town() const { return find<QComboBox>("ComboBox14"); }
    QComboBox* kind() const { return find<QComboBox>("ComboBox13"); }
    QComboBox* creature() const { return find<QComboBox>("ComboBox15"); }
    FileList* list() const { return find<FileList>("FileListBox5"); }
    QPushButton* save() const { return find<QPushButton>("Button8"); }
    // Picks no list entry, so a building loaded earlier stays loaded and remains the target of a
    // save.
    void show(int townRow, int kindRow) const
    {
        h.choose(town(), townRow);
        h.choose(kind(), kindRow);
    }
    // The entry has to come last: choosing a town or a kind changes the folder the list shows, and
    // the entry is looked for in that list.
    void load(int townRow, int kindRow, const QString& entry) const
    {
        show(townRow, kindRow);
        h.choose(list(), entry);
    }

    // A reference, not a copy: the harness must outlive this object, which is why tests declare it
    // first.
    const WindowHarness& h;
};

} // namespace

class BuildingPageTest : public QObject {
    Q_OBJECT

private slots:
    // Touches no selector before checking, so the expected values are the page's state right after
    // start-up.
    void startsOnHavensFirstDwelling()
    {
        WindowHarness h;
        BuildingControls page{h};
        QCOMPARE(h.window->pages()->tabText(tabs::Buildings), QStringLiteral("Budowle w Miastach"));
        QCOMPARE(page.town()->currentText(), QStringLiteral("Przystań"));
        QCOMPARE(page.kind()->currentText(), QStringLiteral("Generator Istot 1 poziomu"));
        QCOMPARE(page.kind()->count(), 21);
        QCOMPARE(page.list()->folder(), h.program.file(buildings + "Haven/Dwelling_1"));
        QCOMPARE(listEntries(page.list()), QStringList{"PeasantHut.xdb"});
        // With no building loaded there is nothing to save, and the creature selector is enabled
        // but has no row chosen (-1).
        QVERIFY(!page.save()->isEnabled());
        QVERIFY(page.creature()->isEnabled());
        QCOMPARE(page.creature()->currentIndex(), -1);
        QCOMPARE(page.creature()->count(), 116);
        QCOMPARE(page.creature()->maxVisibleItems(), 20);
    }

    // The exceptions are Preserve/MagicGuild and Inferno/TownHall, spelled without an underscore.
    // Academy/Magic_Guild and Haven/Town_Hall stand beside them to show the usual spelling for the
    // same kinds.
    void eachPairListsItsFolderWithTheTwoExceptions_data()
    {
        QTest::addColumn<int>("town");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Sylwan mages' guild") << preserve << magicGuild << "Preserve/MagicGuild" << QStringList{"MagicGuild.xdb"};
        QTest::newRow("Akademia mages' guild") << academy << magicGuild << "Academy/Magic_Guild" << QStringList{"MagicGuild.xdb"};
        QTest::newRow("Przystań town hall") << haven << townHall << "Haven/Town_Hall" << QStringList{"TownHall.xdb"};
        QTest::newRow("Inferno town hall") << inferno << townHall << "Inferno/TownHall" << QStringList{"TownHall.xdb"};
        QTest::newRow("Twierdza special 2") << dwarves << special2 << "Dwarves/Special_2" << QStringList{"Hearth.xdb"};
        // A town without a shipyard: an empty list and no error.
        QTest::newRow("Akademia shipyard") << academy << shipyard << "Academy/Shipyard" << QStringList();
    }
    void eachPairListsItsFolderWithTheTwoExceptions()
    {
        QFETCH(int, town);
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        WindowHarness h;
        BuildingControls page{h};
        page.show(town, kind);
        QCOMPARE(page.list()->folder(), h.program.file(buildings + folder));
        QCOMPARE(listEntries(page.list()), names);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
    }

    // Here the town changes while the kind stays, so the folder must be worked out again from
    // both: Preserve/MagicGuild has to become Haven/Magic_Guild, not Haven/MagicGuild.
    void changingTheTownCorrectsTheGuildsFolder()
    {
        WindowHarness h;
        BuildingControls page{h};
        page.show(preserve, magicGuild);
        QCOMPARE(page.list()->folder(), h.program.file(buildings + "Preserve/MagicGuild"));
        h.choose(page.town(), haven);
        QCOMPARE(page.list()->folder(), h.program.file(buildings + "Haven/Magic_Guild"));
        QCOMPARE(listEntries(page.list()), QStringList());
        QVERIFY(h.desktop.errors.isEmpty());
    }

    // Loads three buildings in a row on one page: one that recruits, one that does not, and one
    // that does again. The last load shows that the selector is switched back on.
    void theCreatureSelectorIsOffForABuildingThatRecruitsNothing()
    {
        WindowHarness h;
        BuildingControls page{h};
        // No show() is needed, because the page opens on the folder that holds this file.
        h.choose(page.list(), "PeasantHut.xdb");
        QCOMPARE(page.creature()->currentText(), QStringLiteral("Chłop"));
        QVERIFY(page.creature()->isEnabled());
        QCOMPARE(page.find<QLineEdit>("Edit42")->text(), QStringLiteral("5"));
        QCOMPARE(page.find<QLineEdit>("Edit48")->text(), QStringLiteral("300"));

        page.load(haven, townHall, "TownHall.xdb");
        QCOMPARE(page.creature()->currentText(), QStringLiteral("Brak"));
        QVERIFY(!page.creature()->isEnabled());
        // Changes one field so the save has something new to write; the Creature line checked
        // below shows that the disabled row "Brak" is written as CREATURE_UNKNOWN.
        page.find<QLineEdit>("Edit49")->setText("5");
        page.save()->click();
        const QByteArray hall = h.saved(buildings + "Haven/Town_Hall/TownHall.xdb");
        QVERIFY(hall.contains("\t<Creature>CREATURE_UNKNOWN</Creature>\r\n"));
        QVERIFY(hall.contains("\t<DevLevelNeeded>5</DevLevelNeeded>\r\n"));

        page.load(inferno, 0, "ImpCrucible.xdb");
        QVERIFY(page.creature()->isEnabled());
        // Row 15 "Imp" stands for CREATURE_FAMILIAR.
        QCOMPARE(page.creature()->currentIndex(), 15);
        QCOMPARE(page.creature()->currentText(), QStringLiteral("Imp"));
    }

    // The order is the point: load and edit the hut, move both selectors elsewhere, then save. The
    // save must follow the loaded file's path, not the folder on display.
    void aSaveWritesWhereTheBuildingCameFromWhateverTheSelectorsShow()
    {
        WindowHarness h;
        BuildingControls page{h};
        h.choose(page.list(), "PeasantHut.xdb");
        page.find<QLineEdit>("Edit48")->setText("450");
        h.choose(page.creature(), 2);
        page.show(inferno, townHall);
        page.save()->click();
        QVERIFY(h.desktop.errors.isEmpty());
        const QByteArray hut = h.saved(buildings + "Haven/Dwelling_1/PeasantHut.xdb");
        QVERIFY(hut.contains("\t\t<Gold>450</Gold>\r\n"));
        QVERIFY(hut.contains("\t<Creature>CREATURE_MILITIAMAN</Creature>\r\n"));
        // Checks for the whole town folder, so a stray file under any Inferno building would fail
        // the test.
        QVERIFY(!h.work.exists(buildings + "Inferno"));
        QVERIFY(page.find<QLabel>("TabSheet5Status")->text().contains("PeasantHut.xdb"));
    }

    void anUnknownCreatureIsKeptUntilARowIsPicked()
    {
        WindowHarness h;
        BuildingControls page{h};
        // Loading the hut first leaves a real row chosen, so the -1 below proves that the next
        // load clears the selection and does not just find it empty.
        h.choose(page.list(), "PeasantHut.xdb");
        page.load(dwarves, special2, "Hearth.xdb");
        QCOMPARE(page.creature()->currentIndex(), -1);
        QVERIFY(page.creature()->isEnabled());
        QCOMPARE(page.creature()->placeholderText(), QStringLiteral("CREATURE_SNOW_APE"));
        // Saved without an edit, the file must equal the sample byte for byte, so an identifier
        // that has no row survives the save.
        page.save()->click();
        const QString hearth = buildings + "Dwarves/Special_2/Hearth.xdb";
        QCOMPARE(h.saved(hearth), sampleFile(hearth));
        h.choose(page.creature(), 85);
        page.save()->click();
        QVERIFY(h.saved(hearth).contains("\t<Creature>CREATURE_DEFENDER</Creature>\r\n"));
    }

    void aFailedLoadSaysWhatIsMissingAndKeepsTheBuildingShown()
    {
        WindowHarness h;
        BuildingControls page{h};
        QByteArray broken = sampleFile(buildings + "Haven/Dwelling_1/PeasantHut.xdb");
        // The extra tab puts the Creature line one level too deep, and loading the file is
        // expected to fail on that line.
        broken.replace("\t<Creature>", "\t\t<Creature>");
        h.program.write(buildings + "Haven/Dwelling_1/Broken.xdb", broken);
        // Broken.xdb was written after the window was built, so the list is read again before the
        // entry is picked.
        page.list()->refresh();
        h.choose(page.list(), "PeasantHut.xdb");
        h.choose(page.list(), "Broken.xdb");
        QCOMPARE(h.desktop.errors.size(), 1);
        // The literal holds a backslash followed by the letter t: the message must spell the tab
        // out, not contain a real one.
        QVERIFY2(h.desktop.errors.first().contains("\\t<Creature>"), qPrintable(h.desktop.errors.first()));
        // After the failed load the list selection goes back to the building that is still shown,
        // so list and page agree.
        QCOMPARE(page.list()->selectedName(), QStringLiteral("PeasantHut.xdb"));
        QCOMPARE(page.find<QLabel>("Label63")->text(), QStringLiteral("PeasantHut"));
    }
};

KELDORIAN_WIDGET_TEST(BuildingPageTest)
#include "BuildingPageTest.moc"
