/*
 * Opens altered files in the main window and checks which controls are marked as differing from
 * the game's own file, what the marks say, and that the game's value can be put back. Each test
 * gets a new window and, where needed, writes its work copies before it turns to editor mode. A
 * right click is sent straight to a control or a list row; the helper returns the menu's restore
 * entry with the menu still open, and restoreFromMenu then triggers it and closes the menu. Two
 * tests end with a save that must match the sample byte for byte.
 */
#include "core/base/Text.h"
#include "support/SampleFiles.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/GameValueMarks.h"
#include "ui/editors/SpellListDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const QString vittorio = QStringLiteral("MapObjects/Haven/Vittorio.(AdvMapHeroShared).xdb");

// The context menu's entry that puts the game's value back, as a right click on control opens
// it; null when the menu has none.
QAction* restoreEntry()
{
    // An open menu is a top-level window, so it is looked for here and not among the control's
    // children. Hidden menus from earlier clicks are passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("RestoreGameValue"))
                return action;
        }
        // A menu without the entry is closed at once, or it would still be open at the next
        // search. A menu that has the entry stays open for the caller.
        menu->close();
    }
    return nullptr;
}

// A null entry fails the test, but QVERIFY returns from this helper only, so the caller's next
// lines still run.
void restoreFromMenu(QAction* entry)
{
    QVERIFY(entry);
    // Looked up first, so that the entry is not touched again once its handler has run. Triggering
    // an action from code does not close its menu.
    auto* menu = qobject_cast<QMenu*>(entry->parent());
    entry->trigger();
    if (menu)
        menu->close();
}

QAction* rightClick(QWidget* control)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    // Delivered at once, without the event queue. The menu has to open without blocking, since the
    // search for it begins only when this call returns.
    QApplication::sendEvent(control, &event);
    return restoreEntry();
}

QAction* rightClickRow(QTableWidget* grid, int row)
{
    // Sends the signal itself instead of an event. The position is in viewport coordinates, at the
    // middle of the row's first cell, which must have an item.
    emit grid->customContextMenuRequested(grid->visualItemRect(grid->item(row, 0)).center());
    return restoreEntry();
}

} // namespace

// A field or list entry that differs from the game's own file is marked on its page, says the
// game's value, and can take it back.
class GameValueMarksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowHarness> h;

    template <typename T>
    T* find(const char* name, const char* page) const
    {
        return h->find<T>(name, page);
    }
    // The page is itself the widget looked for, so no page is given to search in.
    const FieldMarks* marksOf(const char* page) const { return find<EditorPage>(page, nullptr)->gameMarks(); }
    bool marked(const char* control, const char* page) const
    {
        return marksOf(page)->isMarked(find<QWidget>(control, page));
    }
    // Row 1 is editor mode, which opens the work copies; row 0 is creator mode, which opens the
    // game's own files.
    void toEditorMode() const { h->choose(h->find<QComboBox>("ComboBox42"), 1); }
    // The star stands for edits not yet saved, not for differences from the game.
    bool tabMarked(int tab) const { return h->window->pages()->tabText(tab).endsWith(" *"); }

private slots:
    void init()
    {
        // Set before the window is built, so that its captions come out in Polish whatever ran
        // before.
        text::setEnglish(false);
        h = std::make_unique<WindowHarness>();
    }
    void cleanup() { h.reset(); }

    void aWorkCopysChangedFieldAndAddedSpellAreMarkedAndPutBack()
    {
        QByteArray copy = sampleFile(peasant);
        copy.replace("<AttackSkill>1<", "<AttackSkill>5<");
        copy.replace("\t<KnownSpells/>", "\t<KnownSpells>\r\n\t\t<Item>\r\n\t\t\t<Spell>SPELL_BLESS</Spell>\r\n\t\t\t"
                                        "<Mastery>MASTERY_BASIC</Mastery>\r\n\t\t</Item>\r\n\t</KnownSpells>");
        h->work.write(peasant, copy);
        // A creature the game lacks, new in the mod: nothing to compare it with.
        h->work.write("GameMechanics/Creature/Creatures/Haven/Newcomer.xdb", copy);
        toEditorMode();
        h->window->pages()->setCurrentIndex(tabs::Creatures);
        h->window->show();
        // The geometry of the bar is checked below, which needs a window that has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
        auto* list = find<FileList>("FileListBox2", "TabSheet2");
        h->choose(list, "Newcomer.xdb");
        // The file has the same bytes as the changed Peasant.xdb, attack 5 and one spell, so only
        // the lack of a game file explains the missing marks.
        QVERIFY(!marked("Edit9", "TabSheet2"));
        QVERIFY(!marked("Button5", "TabSheet2"));

        h->choose(list, "Peasant.xdb");
        auto* attack = find<QLineEdit>("Edit9", "TabSheet2");
        QCOMPARE(attack->text(), QStringLiteral("5"));
        QVERIFY(marked("Edit9", "TabSheet2"));
        QVERIFY2(attack->toolTip().contains("1"), qPrintable(attack->toolTip()));
        QVERIFY(!marked("Edit10", "TabSheet2")); // defence is the game's
        // The bar lies in the gap before the field and moves nothing.
        const QWidget* bar = marksOf("TabSheet2")->barOf(attack);
        // Bar and field share a parent, so their geometries are in the same coordinates and can be
        // compared directly.
        QVERIFY(bar && !bar->isHidden() && bar->parentWidget() == attack->parentWidget());
        QVERIFY(bar->geometry().right() < attack->geometry().left());
        // The form still shows what the work copy holds, so it differs from the game without
        // having an unsaved edit.
        QVERIFY(!tabMarked(tabs::Creatures));
        // The spells' button says the list differs; the dialog marks the spell the game lacks.
        QVERIFY(marked("Button5", "TabSheet2"));
        auto* dialog = find<CreaturePage>("TabSheet2", nullptr)->spellDialog();
        // The dialog is not opened here, so it is filled by hand before its rows are read.
        dialog->refresh();
        auto* spells = findControl<QTableWidget>(dialog, "ValueListEditor1");
        QCOMPARE(spells->rowCount(), 1);
        // Bold marks an entry that the game's list does not have.
        QVERIFY(spells->item(0, 0)->font().bold());

        // Put back from the context menus: the field's value and the spell list are the game's.
        restoreFromMenu(rightClick(attack));
        QCOMPARE(attack->text(), QStringLiteral("1"));
        QVERIFY(!marked("Edit9", "TabSheet2"));
        // Putting a value back is an edit like any other: the form says 1, the work copy still 5.
        QVERIFY(tabMarked(tabs::Creatures));
        // The game's list has no such spell, so putting the row back removes it, and with the
        // lists equal the button loses its mark.
        restoreFromMenu(rightClickRow(spells, 0));
        QCOMPARE(spells->rowCount(), 0);
        QVERIFY(!marked("Button5", "TabSheet2"));
        // A field the game holds as shown offers nothing to put back.
        QVERIFY(!rightClick(find<QLineEdit>("Edit10", "TabSheet2")));

        find<QPushButton>("Button4", "TabSheet2")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        // The whole file must be the game's again, with the empty list back as a single tag and
        // the line ends kept.
        QCOMPARE(h->saved(peasant), sampleFile(peasant));
    }

    void aHerosRemovedPerkIsNamedAndPutBackWithItsChangedAttribute()
    {
        QByteArray copy = sampleFile(vittorio);
        copy.replace("<Offence>2<", "<Offence>7<");
        copy.replace("\t\t<perkIDs>\r\n\t\t\t<Item>HERO_SKILL_ARCHERY</Item>\r\n\t\t</perkIDs>", "\t\t<perkIDs/>");
        h->work.write(vittorio, copy);
        toEditorMode();
        h->choose(find<FileList>("FileListBox6", "TabSheet11"), "Vittorio.(AdvMapHeroShared).xdb");
        QVERIFY(marked("Edit77", "TabSheet11"));
        QVERIFY(!marked("Edit78", "TabSheet11"));
        auto* perks = find<QTableWidget>("ValueListEditor1", "TabSheet11");
        // A removed entry has no row that could be marked, so a label beside the list names what
        // the game has and the copy lacks.
        auto* missing = find<QLabel>("ValueListEditor1GameEntries", "TabSheet11");
        QCOMPARE(perks->rowCount(), 0);
        QVERIFY2(missing->text().contains("HERO_SKILL_ARCHERY"), qPrintable(missing->text()));
        // This list was not changed, so its label has nothing to name.
        QVERIFY(find<QLabel>("ValueListEditor3GameEntries", "TabSheet11")->text().isEmpty());

        // Stands in for a click on the link. The target "0" picks the first missing entry, here
        // the only one.
        emit missing->linkActivated(QStringLiteral("0"));
        QCOMPARE(perks->rowCount(), 1);
        QCOMPARE(perks->item(0, 0)->text(), QStringLiteral("HERO_SKILL_ARCHERY"));
        // The perk is back as the game has it, so its row is no longer bold.
        QVERIFY(!perks->item(0, 0)->font().bold());
        QVERIFY(missing->text().isEmpty());
        restoreFromMenu(rightClick(find<QLineEdit>("Edit77", "TabSheet11")));
        QCOMPARE(find<QLineEdit>("Edit77", "TabSheet11")->text(), QStringLiteral("2"));
        find<QPushButton>("Button16", "TabSheet11")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        // The perk list written as one empty tag has to open up into the same lines as in the
        // sample.
        QCOMPARE(h->saved(vittorio), sampleFile(vittorio));
    }

    // Creator mode shows the game's own file: nothing differs until the form does.
    void inCreatorModeTheMarksFollowTheEdits()
    {
        h->choose(find<FileList>("FileListBox1", "TabSheet1"), "AmuletOfTheFox.xdb");
        auto* price = find<QLineEdit>("Edit3", "TabSheet1");
        const QString game = price->text();
        QVERIFY(!marked("Edit3", "TabSheet1"));
        // A price of 1200 becomes 12000. setText does not emit textEdited, so the mark has to
        // follow changes made by code as well.
        price->setText(game + "0");
        QVERIFY(marked("Edit3", "TabSheet1"));
        QVERIFY2(price->toolTip().contains(game), qPrintable(price->toolTip()));
        // A selector's mark names the game's row by its caption and identifier.
        auto* kind = find<QComboBox>("ComboBox1", "TabSheet1");
        const int row = kind->currentIndex();
        // Any other row will do, but it has to be another one, since setting the current row again
        // changes nothing.
        kind->setCurrentIndex(row == 0 ? 1 : 0);
        QVERIFY(marked("ComboBox1", "TabSheet1"));
        QVERIFY2(kind->toolTip().contains(kind->itemText(row)), qPrintable(kind->toolTip()));
        restoreFromMenu(rightClick(kind));
        QCOMPARE(kind->currentIndex(), row);
        price->setText(game);
        QVERIFY(!marked("Edit3", "TabSheet1") && !marked("ComboBox1", "TabSheet1"));
        // Back at the loaded values the star goes too: the page compares values and does not count
        // edits.
        QVERIFY(!tabMarked(tabs::Artifacts));
        // The marks go with the file, and the control's tooltip with them.
        price->setText(game + "0");
        // Queued before the switch, which asks about the unsaved price. Discard lets the mode
        // change go through.
        h->desktop.choices << shell::Unsaved::Discard;
        toEditorMode();
        QVERIFY(!marked("Edit3", "TabSheet1"));
        QVERIFY(price->toolTip().isEmpty());
    }

    // For a look at the marks: KELDORIAN_SHOTS names the folder for the pictures in both
    // languages, at the smallest screen the window fits and maximized on a full-HD one.
    void lookAtTheMarks()
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
        if (folder.isEmpty())
            QSKIP("KELDORIAN_SHOTS names no folder for pictures");
        QByteArray creature = sampleFile(peasant);
        creature.replace("<AttackSkill>1<", "<AttackSkill>5<").replace("<Speed>4<", "<Speed>6<");
        h->work.write(peasant, creature);
        QByteArray hero = sampleFile(vittorio);
        hero.replace("<Offence>2<", "<Offence>7<");
        hero.replace("\t\t<perkIDs>\r\n\t\t\t<Item>HERO_SKILL_ARCHERY</Item>\r\n\t\t</perkIDs>", "\t\t<perkIDs/>");
        // Swapping one skill for another shows both kinds of difference at once, an entry the game
        // lacks and a missing one the game has.
        hero.replace("HERO_SKILL_OFFENCE", "HERO_SKILL_LEADERSHIP");
        h->work.write(vittorio, hero);
        h->window->show();
        // Polish comes first, as init sets it; the second round changes the language through the
        // window's own page.
        for (const bool english : {false, true}) {
            if (english) {
                h->window->pages()->setCurrentIndex(tabs::Language);
                h->choose(h->find<QComboBox>("ComboBox41"), 1);
                h->find<QPushButton>("Button23")->click();
            }
            toEditorMode();
            h->choose(find<FileList>("FileListBox2", "TabSheet2"), "Peasant.xdb");
            h->choose(find<FileList>("FileListBox6", "TabSheet11"), "Vittorio.(AdvMapHeroShared).xdb");
            for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
                h->window->resize(size);
                for (const int page : {int(tabs::Creatures), int(tabs::Heroes)}) {
                    h->window->pages()->setCurrentIndex(page);
                    // Turns the hero page to its second inner tab. In the creatures round this
                    // changes a page that is not in the picture.
                    find<QTabWidget>("PageControl3", "TabSheet11")->setCurrentIndex(1);
                    // Gives the event loop time to lay out and paint the new size and page before
                    // the grab.
                    QTest::qWait(50);
                    // Language, page number and width make each name distinct, so the eight
                    // pictures do not overwrite one another.
                    h->window->grab().save(QStringLiteral("%1/marks-%2-%3-%4.png")
                                               .arg(folder, english ? "en" : "pl")
                                               .arg(page)
                                               .arg(size.width()));
                }
            }
            // Back to creator mode, so that the second round enters editor mode anew and opens
            // both files in the other language.
            h->choose(h->find<QComboBox>("ComboBox42"), 0);
        }
    }
};

KELDORIAN_WIDGET_TEST(GameValueMarksTest)
#include "GameValueMarksTest.moc"
