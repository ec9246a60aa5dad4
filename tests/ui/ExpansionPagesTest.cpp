#include "core/base/Text.h"
#include "support/PageChecks.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString expansionCreatures = QStringLiteral("GameMechanics/Creature/Creatures/");
const QString expansionClassTable = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");
const QString hero4File = QStringLiteral("MapObjects/Stronghold/Hero4/Hero4.(AdvMapHeroShared).xdb");

// Rows of the town selectors and of the class list, as the sample program folder has them.
constexpr int academyTownRow = 5;
constexpr int dungeonTownRow = 4;
constexpr int orcsTownRow = 9;
constexpr int strongholdTownRow = 7;
constexpr int barbarianClassRow = 7;
constexpr int shamanClassRow = 8;

QByteArray crLfOf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n").replace("\n", "\r\n");
}

} // namespace

// The pages on the files of the second expansion and its mods: the Stronghold's expansionCreatures and
// heroes, files in folders under a town's folder, a hero class table of more than seven classes
// and identifiers no table of the editor holds.
class ExpansionPagesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    template <typename T>
    T* find(const char* name, const char* page) const
    {
        return h->find<T>(name, page);
    }
    void showPage(const char* page) const
    {
        h->window->show();
        for (int i = 0; i < tabs::Count; ++i) {
            if (h->window->page(i) == h->find<QWidget>(page))
                h->window->pages()->setCurrentIndex(i);
        }
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
    }
    // The window as the user sees it, into the folder KELDORIAN_SHOTS names.
    void shoot(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
        QApplication::processEvents(); // the layouts follow what the page now shows
        if (!folder.isEmpty())
            h->window->grab().save(folder + '/' + name + (text::english() ? "-en" : "-pl") + ".png");
    }

private slots:
    void init()
    {
        text::setEnglish(false);
        h = std::make_unique<WindowHarness>();
    }
    void cleanup()
    {
        h.reset();
        text::setEnglish(false);
    }

    void theStrongholdsCreaturesAndAThirdFolderListLoadAndSaveWhereTheyLie()
    {
        auto* towns = find<QComboBox>("ComboBox2", "TabSheet2");
        auto* list = find<FileList>("FileListBox2", "TabSheet2");
        QCOMPARE(towns->itemText(orcsTownRow), QString::fromUtf8("Twierdza orków"));
        h->choose(towns, orcsTownRow);
        QCOMPARE(listEntries(list), (QStringList{"Centaur.xdb", "Cyclop.xdb", "Goblin.xdb"}));

        // A town's own files first, then those of the folders under it, named by their path there.
        h->choose(towns, academyTownRow);
        QCOMPARE(listEntries(list), (QStringList{"Gremlin.xdb", "Mage.xdb", "3rd/CombatMage.xdb"}));
        h->choose(list, "3rd/CombatMage.xdb");
        QCOMPARE(find<QLabel>("Label10", "TabSheet2")->text(), QStringLiteral("CombatMage"));
        find<QLineEdit>("Edit9", "TabSheet2")->setText("12");
        find<QPushButton>("Button4", "TabSheet2")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        const QString mage = expansionCreatures + "Academy/3rd/CombatMage.xdb";
        QCOMPARE(h->saved(mage), crLfOf(sampleFile(mage)).replace("<AttackSkill>11<", "<AttackSkill>12<"));
        QVERIFY(find<QLabel>("TabSheet2Status", "TabSheet2")->text().contains(QDir::toNativeSeparators(mage)));
        QVERIFY(list->isMarked("3rd/CombatMage.xdb"));
        QCOMPARE(list->selectedName(), QStringLiteral("3rd/CombatMage.xdb"));

        // Editor mode lists the copy under the same path and opens it.
        h->choose(h->find<QComboBox>("ComboBox42"), 1);
        h->choose(towns, academyTownRow);
        QCOMPARE(listEntries(list), QStringList{"3rd/CombatMage.xdb"});
        h->choose(list, "3rd/CombatMage.xdb");
        QCOMPARE(find<QLineEdit>("Edit9", "TabSheet2")->text(), QStringLiteral("12"));
    }

    void aStrongholdHeroInAFolderOfItsOwnTakesAnyClassOfTheTable()
    {
        const char* page = "TabSheet11";
        auto* list = find<FileList>("FileListBox6", page);
        h->choose(find<QComboBox>("ComboBox25", page), strongholdTownRow);
        QCOMPARE(listEntries(list),
                 (QStringList{"Gorshak.(AdvMapHeroShared).xdb", "Hero4/Hero4.(AdvMapHeroShared).xdb"}));
        h->choose(list, "Hero4/Hero4.(AdvMapHeroShared).xdb");
        QCOMPARE(find<QLabel>("Label136", page)->text(), QStringLiteral("Hero4"));
        // The class rows, then the table's other classes by their identifiers.
        auto* classes = find<QComboBox>("ComboBox26", page);
        QCOMPARE(selectorItems(classes).mid(7), (QStringList{"HERO_CLASS_BARBARIAN", "HERO_CLASS_SHAMAN",
                                                             "HERO_CLASS_WARDEN", "HERO_CLASS_RANGERA"}));
        QCOMPARE(classes->currentText(), QStringLiteral("HERO_CLASS_SHAMAN"));
        QCOMPARE(find<QComboBox>("ComboBox30", page)->currentText(), QString::fromUtf8("Twierdza orków"));
        QCOMPARE(find<QComboBox>("ComboBox28", page)->currentText(), QString::fromUtf8("Szał Krwi"));

        h->choose(classes, barbarianClassRow);
        find<QPushButton>("Button16", page)->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QCOMPARE(h->saved(hero4File), crLfOf(sampleFile(hero4File)).replace("HERO_CLASS_SHAMAN", "HERO_CLASS_BARBARIAN"));

        // A hero file named without ".(AdvMapHeroShared)" is the hero of its name.
        h->choose(find<QComboBox>("ComboBox25", page), dungeonTownRow);
        h->choose(list, "Ranleth.xdb");
        QCOMPARE(find<QLabel>("Label136", page)->text(), QStringLiteral("Ranleth"));
        find<QPushButton>("Button16", page)->click();
        QCOMPARE(h->saved("MapObjects/Dungeon/Ranleth.xdb"), sampleFile("MapObjects/Dungeon/Ranleth.xdb"));
    }

    // A stored identifier no row stands for shows greyed in the empty selector and has a row of
    // its own, marked, that picks it again after another row was tried.
    void anIdentifierNoTableHoldsHasARowOfItsOwnAndIsKept()
    {
        const char* page = "TabSheet11";
        h->choose(find<QComboBox>("ComboBox25", page), academyTownRow);
        h->choose(find<FileList>("FileListBox6", page), "Nathir.(AdvMapHeroShared).xdb");
        auto* classes = find<QComboBox>("ComboBox26", page);
        QCOMPARE(classes->currentIndex(), -1);
        QCOMPARE(classes->placeholderText(), QStringLiteral("HERO_CLASS_ELEMENTALIST"));
        const int own = classes->count() - 1;
        QCOMPARE(classes->itemText(own), QStringLiteral("HERO_CLASS_ELEMENTALIST (nie ma go w tabeli)"));
        QCOMPARE(classes->itemText(own - 1), QStringLiteral("HERO_CLASS_RANGERA"));

        h->choose(classes, 0);
        QVERIFY(h->window->pages()->tabText(tabs::Heroes).endsWith('*'));
        h->choose(classes, own);
        QVERIFY(!h->window->pages()->tabText(tabs::Heroes).endsWith('*'));
        find<QPushButton>("Button16", page)->click();
        const QString nathir = QStringLiteral("MapObjects/Academy/Nathir.(AdvMapHeroShared).xdb");
        QCOMPARE(h->saved(nathir), crLfOf(sampleFile(nathir)));

        // Another hero's selector has no such row.
        h->choose(find<FileList>("FileListBox6", page), "Zehir.(AdvMapHeroShared).xdb");
        QCOMPARE(classes->count(), 11);
        QCOMPARE(classes->placeholderText(), QString());
        QCOMPARE(classes->currentText(), QString::fromUtf8("Czarodziej"));
    }

    void theArtifactTableNamesItsArtifactsAndKeepsTheirRecords()
    {
        const char* page = "TabSheet7";
        auto* records = find<QComboBox>("ComboBox10", page);
        showPage(page);
        const int ring = records->findText("RING_OF_MAGI", Qt::MatchEndsWith);
        QCOMPARE(records->itemText(ring), QStringLiteral("Ring of Magi — RING_OF_MAGI"));
        // The row still opens its record: the name is only how it is shown.
        h->choose(records, ring);
        QCOMPARE(find<QLineEdit>("Edit52", page)->text(), QStringLiteral("1000"));
    }

    void everyClassOfTheTableIsListedAndEditedOnceThePageShows()
    {
        const char* page = "TabSheet8";
        auto* classes = find<QComboBox>("ComboBox24", page);
        showPage(page);
        // The table's other classes by their in-game names and identifiers.
        QCOMPARE(selectorItems(classes).mid(6),
                 (QStringList{QString::fromUtf8("Kapłan Runów"), "Barbarian — HERO_CLASS_BARBARIAN",
                              "Shaman — HERO_CLASS_SHAMAN", "Warden — HERO_CLASS_WARDEN",
                              "Rangera — HERO_CLASS_RANGERA"}));
        h->choose(classes, barbarianClassRow);
        QCOMPARE(find<QLabel>("Label116", page)->text(), QString::fromUtf8("Szał Krwi:"));
        QCOMPARE(find<QLineEdit>("Edit72", page)->text(), QStringLiteral("12"));
        QCOMPARE(find<QLabel>("Label130", page)->text(), QStringLiteral("100"));

        // A class the editor does not know: no racial skill, every skill under its own row.
        h->choose(classes, shamanClassRow);
        QCOMPARE(find<QLabel>("Label116", page)->text(), QString::fromUtf8("Umiejętność Rasowa:"));
        QVERIFY(!find<QLineEdit>("Edit72", page)->isEnabled());
        auto* rage = find<QLineEdit>("SkillChanceEdit_demonic-rage", page);
        QVERIFY(rage->isVisible());
        QCOMPARE(find<QLabel>("SkillChanceLabel_demonic-rage", page)->text(), QString::fromUtf8("Szał Krwi:"));
        QCOMPARE(rage->text(), QStringLiteral("8"));
        rage->setText("6");
        find<QPushButton>("Button12", page)->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QList<QByteArray> expected = crLfOf(sampleFile(expansionClassTable)).split('\n');
        const qsizetype shaman = expected.indexOf("\t\t\t<ID>HERO_CLASS_SHAMAN</ID>\r");
        const qsizetype skill = expected.indexOf("\t\t\t\t\t\t<SkillID>HERO_SKILL_DEMONIC_RAGE</SkillID>\r", shaman);
        QVERIFY(shaman > 0 && skill > shaman);
        expected[skill + 1] = "\t\t\t\t\t\t<Prob>6</Prob>\r";
        QCOMPARE(h->saved(expansionClassTable), expected.join('\n'));
    }

    // For a look at the three pages in both languages: KELDORIAN_SHOTS names the folder.
    void lookAtThePages()
    {
        if (qEnvironmentVariable("KELDORIAN_SHOTS").isEmpty())
            QSKIP("KELDORIAN_SHOTS names no folder for pictures");
        h->window->resize(1100, 640);
        for (const bool english : {false, true}) {
            if (english) {
                h->choose(h->find<QComboBox>("ComboBox41"), 1);
                h->find<QPushButton>("Button23")->click();
                QVERIFY(text::english());
            }
            showPage("TabSheet2");
            h->choose(find<QComboBox>("ComboBox2", "TabSheet2"), academyTownRow);
            h->choose(find<FileList>("FileListBox2", "TabSheet2"), "3rd/CombatMage.xdb");
            shoot("creature-3rd");
            showPage("TabSheet11");
            h->choose(find<QComboBox>("ComboBox25", "TabSheet11"), strongholdTownRow);
            h->choose(find<FileList>("FileListBox6", "TabSheet11"), "Gorshak.(AdvMapHeroShared).xdb");
            shoot("hero-stronghold");
            find<QTabWidget>("PageControl3", "TabSheet11")->setCurrentIndex(2);
            shoot("hero-stronghold-skills2");
            find<QTabWidget>("PageControl3", "TabSheet11")->setCurrentIndex(0);
            showPage("TabSheet8");
            h->choose(find<QComboBox>("ComboBox24", "TabSheet8"), barbarianClassRow);
            shoot("hero-class-barbarian");
            h->choose(find<QComboBox>("ComboBox24", "TabSheet8"), shamanClassRow);
            shoot("hero-class-shaman");
            // The pages with an object's name and description in the game's texts, in a window
            // as tall as the creature page asks for.
            h->window->resize(1100, 720);
            showPage("TabSheet1");
            h->choose(find<FileList>("FileListBox1", "TabSheet1"), "AmuletOfTheFox.xdb");
            shoot("artifact-texts");
            h->choose(find<FileList>("FileListBox1", "TabSheet1"), "WandOfSparks.xdb");
            shoot("artifact-no-name");
            showPage("TabSheet2");
            h->choose(find<QComboBox>("ComboBox2", "TabSheet2"), 0);
            h->choose(find<FileList>("FileListBox2", "TabSheet2"), "Peasant.xdb");
            shoot("creature-texts");
            showPage("TabSheet3");
            h->choose(find<QComboBox>("ComboBox5", "TabSheet3"), 1);
            h->choose(find<QComboBox>("ComboBox6", "TabSheet3"), 1);
            h->choose(find<FileList>("FileListBox3", "TabSheet3"), "Fireball.xdb");
            shoot("spell-texts");
            showPage("TabSheet4");
            h->choose(find<FileList>("FileListBox4", "TabSheet4"), "RuneOfCharge.(Spell).xdb");
            shoot("rune-texts");
            showPage("TabSheet7");
            auto* records = find<QComboBox>("ComboBox10", "TabSheet7");
            h->choose(records, records->findText("RING_OF_MAGI", Qt::MatchEndsWith));
            shoot("artifact-record-texts");
            h->window->resize(1100, 640);
        }
    }
};

KELDORIAN_WIDGET_TEST(ExpansionPagesTest)
#include "ExpansionPagesTest.moc"
