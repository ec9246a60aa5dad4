/*
 * Drives the window's rune tab through its named controls and checks what they show and what a
 * save writes. Each test builds its own WindowHarness and wraps it in RuneControls. It then picks
 * entries in the file list and compares the fields, the reported errors or the saved bytes. Files
 * a test adds to the program folder are written after the window exists, so the list has to be
 * refreshed before such an entry can be chosen.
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

// Ends in a slash so that an entry name can be appended directly. The folder check chops that
// slash off, because the list reports its folder without one.
const QString runic = QStringLiteral("GameMechanics/Spell/Combat_Spells/RunicMagic/");

// Holds the harness by reference, so the harness must be declared first and outlive it. With no
// constructor, `RuneControls page{h}` fills that one member directly.
struct RuneControls {
    template <typename T>
    T* find(const char* name) const { return h.find<T>(name, "TabSheet4"); }
    FileList* list() const { return find<FileList>("FileListBox4"); }
    QPushButton* save() const { return find<QPushButton>("Button7"); }
    QString text(const char* edit) const { return find<QLineEdit>(edit)->text(); }
    void load(const QString& entry) const { h.choose(list(), entry); }

    const WindowHarness& h;
};

// A rune of the expansion's layout whose level and element no row stands for.
QByteArray oddRune()
{
    QByteArray rune = sampleFile(runic + "RuneOfDragonform.(Spell).xdb");
    // A replace that finds nothing changes nothing. If the sample lost this line, level 5 would
    // select a row and the check for index -1 would fail.
    rune.replace("\t<Level>5</Level>", "\t<Level>7</Level>");
    rune.replace("\t<Element>ELEMENT_NONE</Element>", "\t<Element>ELEMENT_RUNIC</Element>");
    return rune;
}

} // namespace

class RunePageTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheRunicMagicFolder()
    {
        WindowHarness h;
        RuneControls page{h};
        QCOMPARE(h.window->pages()->tabText(tabs::Runes), QStringLiteral("Magia Runiczna"));
        QCOMPARE(page.list()->folder(), h.program.file(runic.chopped(1)));
        QCOMPARE(listEntries(page.list()).size(), 5);
        QVERIFY(!page.save()->isEnabled());
    }

    void runesOfEveryLayoutShowTheirFields()
    {
        WindowHarness h;
        RuneControls page{h};
        const struct {
            const char* entry;
            const char* name;
            const char* level;
            const char* heroLevel;
            const char* element;
            // Same order as Edit34 to Edit41 below: seven resources, then mana in the eighth
            // place. Dragonform's two 2s therefore belong to Edit38 and Edit39.
            QStringList costs; // wood to gold, then mana
        } cases[] = {
            {"RuneOfCharge.(Spell).xdb", "RuneOfCharge", "1", "1", "Powietrze", {"1", "0", "0", "0", "0", "0", "0", "0"}},
            {"RuneOfBerserking.(Spell).xdb", "RuneOfBerserking", "2", "4", "Ogień", {"0", "1", "0", "0", "0", "0", "0", "0"}},
            {"RuneOfDragonform.(Spell).xdb", "RuneOfDragonform", "5", "16", "Brak", {"0", "0", "0", "0", "2", "2", "0", "0"}},
            {"RuneOfMagicControl.(Spell).xdb", "RuneOfMagicControl", "3", "8", "Woda ", {"0", "0", "0", "1", "0", "0", "0", "0"}},
        };
        // One window serves all the cases, so each load must also overwrite what the previous rune
        // left. A 1 remaining in Edit35 from Berserking would fail the Dragonform row.
        for (const auto& c : cases) {
            page.load(c.entry);
            QCOMPARE(page.find<QLabel>("Label47")->text(), QString(c.name));
            QCOMPARE(page.find<QComboBox>("ComboBox11")->currentText(), QString(c.level));
            QCOMPARE(page.text("Edit33"), QString(c.heroLevel));
            // The comparison is exact, and the row text for water ends in a space, so the table
            // keeps that space.
            QCOMPARE(page.find<QComboBox>("ComboBox12")->currentText(), QString::fromUtf8(c.element));
            QStringList costs;
            for (const char* edit : {"Edit34", "Edit35", "Edit36", "Edit37", "Edit38", "Edit39", "Edit40", "Edit41"})
                costs << page.text(edit);
            QCOMPARE(costs, c.costs);
        }
        QVERIFY(h.desktop.errors.isEmpty());
    }

    void aSaveWritesTheFieldsUnderTheRunesOwnName()
    {
        WindowHarness h;
        RuneControls page{h};
        // A valid rune under a name without the ".(Spell)" part, which shows whether the label and
        // the save rely on that suffix being there.
        h.program.write(runic + "Odd.xdb", sampleFile(runic + "RuneOfCharge.(Spell).xdb"));
        page.list()->refresh();
        page.load("Odd.xdb");
        QCOMPARE(page.find<QLabel>("Label47")->text(), QStringLiteral("Odd"));
        page.find<QLineEdit>("Edit40")->setText("300");
        page.find<QLineEdit>("Edit41")->setText("0");
        h.choose(page.find<QComboBox>("ComboBox12"), 0);
        page.save()->click();
        QVERIFY(h.desktop.errors.isEmpty());
        // The save must go back to Odd.xdb, not to a name made from a shortened stem plus the rune
        // suffix.
        QVERIFY(!h.work.exists(runic + "O.(Spell).xdb"));
        const QByteArray saved = h.saved(runic + "Odd.xdb");
        // Tabs and the CRLF are part of the match, so a save that changed the indentation or line
        // ending would fail too.
        QVERIFY(saved.contains("\t\t<Gold>300</Gold>\r\n"));
        QVERIFY(saved.contains("\t<TrainedCost>0</TrainedCost>\r\n"));
        QVERIFY(saved.contains("\t<Element>ELEMENT_EARTH</Element>\r\n"));
    }

    void valuesNoRowStandsForAreKept()
    {
        WindowHarness h;
        RuneControls page{h};
        h.program.write(runic + "RuneOfOdds.(Spell).xdb", oddRune());
        page.list()->refresh();
        // Loaded first so that both selectors hold a row. The -1 checks then prove that the second
        // load cleared them, not that they were never set.
        page.load("RuneOfCharge.(Spell).xdb");
        page.load("RuneOfOdds.(Spell).xdb");
        auto* level = page.find<QComboBox>("ComboBox11");
        auto* element = page.find<QComboBox>("ComboBox12");
        QCOMPARE(level->currentIndex(), -1);
        QCOMPARE(element->currentIndex(), -1);
        QCOMPARE(element->placeholderText(), QStringLiteral("ELEMENT_RUNIC"));
        page.save()->click();
        // Compares the whole file: saving without an edit must give back level 7 and ELEMENT_RUNIC
        // with every other byte unchanged.
        QCOMPARE(h.saved(runic + "RuneOfOdds.(Spell).xdb"), oddRune());
        // Rows count from 0 and levels from 1, so row 4 is level 5, which now replaces the stored
        // 7.
        h.choose(level, 4);
        page.save()->click();
        QVERIFY(h.saved(runic + "RuneOfOdds.(Spell).xdb").contains("\t<Level>5</Level>\r\n"));
    }

    void aFailedLoadKeepsTheRuneShown()
    {
        WindowHarness h;
        RuneControls page{h};
        QByteArray broken = sampleFile(runic + "RuneOfCharge.(Spell).xdb");
        broken.replace("\t<Element>", "\t<Elements>");
        h.program.write(runic + "Broken.(Spell).xdb", broken);
        page.list()->refresh();
        page.load("RuneOfCharge.(Spell).xdb");
        page.load("Broken.(Spell).xdb");
        // QCOMPARE leaves the test on failure, so first() below is not reached with an empty list.
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY2(h.desktop.errors.first().contains("<Element>"), qPrintable(h.desktop.errors.first()));
        // The selection returns to the rune still shown, so the list and the fields keep naming
        // the same file.
        QCOMPARE(page.list()->selectedName(), QStringLiteral("RuneOfCharge.(Spell).xdb"));
        QCOMPARE(page.find<QLabel>("Label47")->text(), QStringLiteral("RuneOfCharge"));
    }
};

KELDORIAN_WIDGET_TEST(RunePageTest)
#include "RunePageTest.moc"
