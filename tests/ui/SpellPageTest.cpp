/*
 * Checks the spell tab: which folder the type and school selectors list, how a loaded spell fills
 * the fields, and where a save puts it. Each test builds its own WindowHarness and reaches the
 * controls through SpellControls. The selectors only steer the list, while a loaded spell keeps
 * its own path, so list and spell can differ by the time of the save. Several tests load one spell
 * before another on purpose, to catch values left over from the first.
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

const QString spells = QStringLiteral("GameMechanics/Spell/");
// Compared as a whole list, so the order counts as well as the names.
const QStringList adventureSpells{"DimensionDoor.xdb", "SummonBoat.xdb", "TownPortal.xdb"};
constexpr int combatRow = 1;
// The tests pass the dark and summoning rows to the school selector and to the kind selector
// alike, so both must keep these schools at the same positions.
constexpr int darkRow = 0;
constexpr int lightRow = 2;
constexpr int summoningRow = 3;

// The window's spell page, found by its controls' names.
struct SpellControls {
    // Only a reference is kept, so the harness must be declared before the page and outlive it.
    explicit SpellControls(const WindowHarness& h)
        : h(h)
    {
    }
    template <typename T>
    T* find(const char* name) const { return h.find<T>(name, "TabSheet3"); }
    QComboBox* type() const { return find<QComboBox>("ComboBox5"); }
    QComboBox* school() const { return find<QComboBox>("ComboBox6"); }
    QComboBox* level() const { return find<QComboBox>("ComboBox7"); }
    QComboBox* kind() const { return find<QComboBox>("ComboBox8"); }
    QComboBox* element() const { return find<QComboBox>("ComboBox9"); }
    QLineEdit* heroLevel() const { return find<QLineEdit>("Edit31"); }
    QLineEdit* mana() const { return find<QLineEdit>("Edit32"); }
    FileList* list() const { return find<FileList>("FileListBox3"); }
    QPushButton* save() const { return find<QPushButton>("Button6"); }
    // The type has to come first: the school selector is disabled until the combat type is chosen,
    // and the list follows the school only from then on.
    void showSchool(int row) const
    {
        h.choose(type(), combatRow);
        h.choose(school(), row);
    }
    void load(const QString& entry) const { h.choose(list(), entry); }

    const WindowHarness& h;
};

} // namespace

class SpellPageTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheAdventureSpellsWithTheSchoolSelectorOff()
    {
        WindowHarness h;
        SpellControls page(h);
        QCOMPARE(h.window->pages()->tabText(tabs::Spells), QStringLiteral("Zaklęcia"));
        QCOMPARE(selectorItems(page.type()), (QStringList{"Zaklęcia Mapy Przygody", "Zaklęcia Bitewne"}));
        QCOMPARE(page.type()->currentIndex(), 0);
        QVERIFY(!page.school()->isEnabled());
        // Index -1 means no row is selected, so the disabled selector does not suggest a school.
        QCOMPARE(page.school()->currentIndex(), -1);
        QCOMPARE(listEntries(page.list()), adventureSpells);
        QVERIFY(!page.save()->isEnabled());
        // The trailing space in the water row belongs to its text, and later checks on this
        // selector repeat it.
        QCOMPARE(selectorItems(page.element()), (QStringList{"Ziemia", "Ogień", "Powietrze", "Woda ", "Brak"}));
        QCOMPARE(selectorItems(page.level()), (QStringList{"1", "2", "3", "4", "5"}));
    }

    void theSelectorsChooseWhatTheListShows()
    {
        WindowHarness h;
        SpellControls page(h);
        h.choose(page.type(), combatRow);
        QVERIFY(page.school()->isEnabled());
        // No school yet: the list stays on the adventure-map spells.
        QCOMPARE(listEntries(page.list()), adventureSpells);
        h.choose(page.school(), summoningRow);
        QCOMPARE(page.list()->folder(), h.program.file(spells + "Combat_Spells/SummoningMagic"));
        QCOMPARE(listEntries(page.list()), (QStringList{"ArcaneArmour.xdb", "ConjurePhoenix.xdb", "WaspSwarm.xdb"}));
        // Goes straight from one school to another, without passing through the adventure type, so
        // the list must follow the school selector alone.
        h.choose(page.school(), darkRow);
        QCOMPARE(listEntries(page.list()), (QStringList{"Berserk.xdb", "Slow.xdb"}));
        h.choose(page.type(), 0);
        QVERIFY(!page.school()->isEnabled());
        // Going back to the adventure type also drops the chosen school, so the combat type starts
        // without one the next time it is picked.
        QCOMPARE(page.school()->currentIndex(), -1);
        QCOMPARE(listEntries(page.list()), adventureSpells);
        QVERIFY(h.desktop.errors.isEmpty());
    }

    void aLoadShowsTheSpellAndEnablesTheKindOfMagicForCombatSpellsOnly()
    {
        WindowHarness h;
        SpellControls page(h);
        page.load("TownPortal.xdb");
        QCOMPARE(page.find<QLabel>("Label37")->text(), QStringLiteral("TownPortal"));
        QCOMPARE(page.level()->currentText(), QStringLiteral("4"));
        // The stored school of an adventure spell has no row here, so the selector is empty and,
        // unlike for a combat spell, disabled.
        QCOMPARE(page.kind()->currentIndex(), -1);
        QVERIFY(!page.kind()->isEnabled());
        QCOMPARE(page.heroLevel()->text(), QStringLiteral("10"));
        QCOMPARE(page.mana()->text(), QStringLiteral("16"));
        QCOMPARE(page.element()->currentText(), QStringLiteral("Brak"));
        QVERIFY(page.save()->isEnabled());

        // Follows an adventure spell in the same window, so the load of Haste has to enable the
        // kind selector again.
        page.showSchool(lightRow);
        page.load("Haste.xdb");
        QCOMPARE(page.kind()->currentText(), QStringLiteral("Magia Światła"));
        QVERIFY(page.kind()->isEnabled());
        QCOMPARE(page.element()->currentText(), QStringLiteral("Powietrze"));
        page.load("Cleansing.xdb");
        QCOMPARE(page.element()->currentText(), QStringLiteral("Woda "));
    }

    void aSaveWritesWhereTheSpellCameFromWhateverTheSelectorsShow()
    {
        WindowHarness h;
        SpellControls page(h);
        page.showSchool(lightRow);
        page.load("Haste.xdb");
        // Edits the spell's stored school, which is a field in the file. It does not move the
        // file, which stays in LightMagic although it now says MAGIC_SCHOOL_DARK.
        h.choose(page.kind(), darkRow);
        page.mana()->setText("7");
        // The list now shows the summoning folder, where Haste is not an entry. The save must
        // still use the path Haste was loaded from.
        h.choose(page.school(), summoningRow);
        page.save()->click();
        QVERIFY(h.desktop.errors.isEmpty());
        const QByteArray saved = h.saved(spells + "Combat_Spells/LightMagic/Haste.xdb");
        QVERIFY(saved.contains("\t<MagicSchool>MAGIC_SCHOOL_DARK</MagicSchool>\r\n"));
        QVERIFY(saved.contains("\t<TrainedCost>7</TrainedCost>\r\n"));
        QVERIFY(!h.work.exists(spells + "Combat_Spells/SummoningMagic/Haste.xdb"));
        QVERIFY(page.find<QLabel>("TabSheet3Status")->text().contains("LightMagic"));

        // An adventure-map spell saved while the type selector waits for a school is written,
        // its school as it was.
        h.choose(page.type(), 0);
        page.load("TownPortal.xdb");
        // Leaves the type on combat with no school chosen, while TownPortal is still the loaded
        // spell.
        h.choose(page.type(), combatRow);
        page.heroLevel()->setText("12");
        page.save()->click();
        const QByteArray portal = h.saved(spells + "Adventure_Spells/TownPortal.xdb");
        // The kind selector has no row for this school, so the save has to keep the stored text
        // while the hero level changes from 10 to 12.
        QVERIFY(portal.contains("\t<MagicSchool>MAGIC_SCHOOL_ADVENTURE</MagicSchool>\r\n"));
        QVERIFY(portal.contains("\t<RequiredHeroLevel>12</RequiredHeroLevel>\r\n"));
    }

    void aValueNoRowStandsForIsShownAsStoredAndKept()
    {
        WindowHarness h;
        SpellControls page(h);
        // WaspSwarm puts the level selector on a real row first. If the next load left it alone,
        // it would still read 2 and the check for -1 would fail.
        page.showSchool(summoningRow);
        page.load("WaspSwarm.xdb");
        QCOMPARE(page.level()->currentText(), QStringLiteral("2"));
        // Level 6: no row, not the previous spell's.
        page.load("ConjurePhoenix.xdb");
        QCOMPARE(page.level()->currentIndex(), -1);
        // With no row selected, the placeholder carries the stored value, so the user still sees
        // 6. The save below writes that 6 back.
        QCOMPARE(page.level()->placeholderText(), QStringLiteral("6"));
        page.save()->click();
        QVERIFY(h.saved(spells + "Combat_Spells/SummoningMagic/ConjurePhoenix.xdb").contains("\t<Level>6</Level>\r\n"));

        page.load("ArcaneArmour.xdb");
        QCOMPARE(page.kind()->currentIndex(), -1);
        // Index -1 alone does not mean disabled: this is a combat spell with an unlisted school,
        // so the user may still pick a row.
        QVERIFY(page.kind()->isEnabled());
        QCOMPARE(page.kind()->placeholderText(), QStringLiteral("MAGIC_SCHOOL_SPECIAL"));
        page.save()->click();
        QVERIFY(h.saved(spells + "Combat_Spells/SummoningMagic/ArcaneArmour.xdb")
                    .contains("\t<MagicSchool>MAGIC_SCHOOL_SPECIAL</MagicSchool>\r\n"));
        // A row the user picks replaces it.
        h.choose(page.kind(), summoningRow);
        page.save()->click();
        QVERIFY(h.saved(spells + "Combat_Spells/SummoningMagic/ArcaneArmour.xdb")
                    .contains("\t<MagicSchool>MAGIC_SCHOOL_SUMMONING</MagicSchool>\r\n"));
        // A spell whose school has a row must leave no placeholder, or MAGIC_SCHOOL_SPECIAL could
        // reappear for a spell that never had it.
        page.load("WaspSwarm.xdb");
        QCOMPARE(page.kind()->placeholderText(), QString());
    }

    void aFailedLoadKeepsTheSpellShownAndItsSave()
    {
        WindowHarness h;
        SpellControls page(h);
        // Has a level but no MagicSchool line, so the load fails on a field that the message can
        // name.
        h.program.write(spells + "Adventure_Spells/Broken.xdb",
                        "<?xml version=\"1.0\"?>\r\n<Spell>\r\n\t<Level>1</Level>\r\n</Spell>\r\n");
        // The window listed the folder before this file was written, so without a refresh there is
        // no entry to choose.
        page.list()->refresh();
        page.load("SummonBoat.xdb");
        page.load("Broken.xdb");
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY2(h.desktop.errors.first().contains("Broken.xdb"), qPrintable(h.desktop.errors.first()));
        // The doubled backslash matches a literal backslash and t: the message spells the tab out
        // instead of containing one.
        QVERIFY2(h.desktop.errors.first().contains("\\t<MagicSchool>"), qPrintable(h.desktop.errors.first()));
        QCOMPARE(page.list()->selectedName(), QStringLiteral("SummonBoat.xdb"));
        QCOMPARE(page.find<QLabel>("Label37")->text(), QStringLiteral("SummonBoat"));
        // After the failed load, the save still belongs to SummonBoat. Writing Broken.xdb here
        // would put one spell's values under another's name.
        page.save()->click();
        QVERIFY(h.work.exists(spells + "Adventure_Spells/SummonBoat.xdb"));
        QVERIFY(!h.work.exists(spells + "Adventure_Spells/Broken.xdb"));
    }

    void editorModeListsTheWorkFoldersSpellsOrNothing()
    {
        WindowHarness h;
        SpellControls page(h);
        page.showSchool(lightRow);
        page.load("Haste.xdb");
        // Puts Haste into the work folder, the only spell there, so the lists below can hold
        // nothing else.
        page.save()->click();
        h.choose(h.find<QComboBox>("ComboBox42"), 1);
        // Changing the mode puts the selectors back to the adventure type, so the school has to be
        // chosen again before Haste is listed.
        QVERIFY(!page.school()->isEnabled());
        QCOMPARE(listEntries(page.list()), QStringList());
        page.showSchool(lightRow);
        QCOMPARE(listEntries(page.list()), QStringList{"Haste.xdb"});
        // Nothing was saved for this school, so the list must be empty. The last check makes sure
        // this is not reported as an error.
        h.choose(page.school(), summoningRow);
        QCOMPARE(listEntries(page.list()), QStringList());
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
    }
};

KELDORIAN_WIDGET_TEST(SpellPageTest)
#include "SpellPageTest.moc"
