/*
 * Drives the creature page of a real main window through its widgets and checks what the page
 * shows and what it writes to disk. Each test picks a town, then a creature file in the list,
 * edits fields or adds spells in the modal dialog, and saves with Button4. Sample files are read
 * from the harness's program folder, and saved copies are looked for under the same relative path
 * in its work folder. Errors and answers to questions go through the harness's desktop object, so
 * a test queues an answer before the step that asks for it.
 */
#include "support/PageChecks.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/SpellListDialog.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Ends in a slash so that a town folder or a "Town/File.xdb" path can be appended directly; the
// result is relative and serves both the program and the work folder.
const QString creatures = QStringLiteral("GameMechanics/Creature/Creatures/");

// Flattens the table to one "spell|level" string per row, so a single QCOMPARE checks texts, order
// and row count together. A cell without an item gives an empty part instead of a null
// dereference.
QStringList tableRows(const QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* spell = table->item(row, 0);
        const QTableWidgetItem* level = table->item(row, 1);
        rows << (spell ? spell->text() : QString()) + '|' + (level ? level->text() : QString());
    }
    return rows;
}

} // namespace

// Qt Test runs every private slot as a test, apart from init, cleanup and the _data function,
// which feeds rows to the test of the same name. Helpers therefore belong in the plain private
// section.
class CreaturePageTest : public QObject {
    Q_OBJECT

private:
    // Searches the creature page unless another parent is given. Lookups in the dialog have to
    // pass it: "ComboBox2" is the town selector on the page but the level selector in the dialog.
    template <typename T>
    T* find(const char* name, QWidget* in = nullptr) const
    {
        return findControl<T>(in ? in : page(), name);
    }
    QWidget* page() const { return h->window->page<CreaturePage>(); }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    FileList* list() const { return find<FileList>("FileListBox2"); }
    SpellListDialog* dialog() const { return h->window->page<CreaturePage>()->spellDialog(); }

    // setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the user,
    // so the signal is emitted by hand. It also goes out when the row is already current, as with
    // chooseTown(0) on a fresh window.
    void chooseTown(int row)
    {
        auto* towns = find<QComboBox>("ComboBox2");
        towns->setCurrentIndex(row);
        emit towns->activated(row);
    }
    // The name includes the ".xdb" suffix. The check comes before first(), which must not be
    // called on an empty result, and a name listed twice fails as well.
    void chooseCreature(const QString& name)
    {
        const auto found = list()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        list()->setCurrentItem(found.first());
    }
    // Opens the spell dialog with "Dodaj...", lets act work in it while it is
    // modal, then closes it with its title-bar button.
    void inDialog(const std::function<void(SpellListDialog*)>& act)
    {
        bool ran = false;
        // Queued before the click, because click() does not return while the dialog is open; the
        // timer fires in the event loop that runs meanwhile. The captures by reference stay valid
        // for the same reason.
        QTimer::singleShot(0, this, [&] {
            auto* shown = qobject_cast<SpellListDialog*>(QApplication::activeModalWidget());
            if (shown) {
                ran = true;
                act(shown);
                shown->close();
            }
        });
        find<QPushButton>("Button5")->click();
        // Fails when no SpellListDialog was the active modal widget as the timer fired, in which
        // case act never ran and the caller's results mean nothing.
        QVERIFY(ran);
        QVERIFY(!dialog()->isVisible());
    }
    // Spell and level are row numbers in the dialog's selectors: 26 and 0 add "Kula
    // Ognia|Podstawowy". The selectors stay on these rows afterwards.
    void addSpell(SpellListDialog* shown, int spell, int level)
    {
        find<QComboBox>("ComboBox1", shown)->setCurrentIndex(spell);
        find<QComboBox>("ComboBox2", shown)->setCurrentIndex(level);
        find<QPushButton>("Button1", shown)->click();
    }
    // Splits at the line feed only, so each line of a CRLF file keeps its trailing "\r" and
    // expected values must include it. Indexes count from 0, and value() past the end gives an
    // empty array, which fails the comparison rather than the program.
    QList<QByteArray> savedLines(const QString& relative) const
    {
        return h->work.read(creatures + relative).split('\n');
    }

    std::unique_ptr<WindowHarness> h;

private slots:
    // Runs before each test and each data row, so every one starts with a new window and harness
    // and nothing saved or queued earlier carries over.
    void init() { h = std::make_unique<WindowHarness>(); }
    void cleanup() { h.reset(); }

    void startsOnHavenWithButtonsOff()
    {
        QCOMPARE(h->window->page(tabs::Creatures), page());
        QCOMPARE(h->window->pages()->tabText(tabs::Creatures), QStringLiteral("Stworzenia"));
        QCOMPARE(find<QComboBox>("ComboBox2")->currentText(), QStringLiteral("Przystań"));
        QCOMPARE(list()->folder(), h->program.file(creatures + "Haven"));
        QCOMPARE(listEntries(list()), (QStringList{"Bowman.xdb", "Peasant.xdb"}));
        QVERIFY(!find<QPushButton>("Button4")->isEnabled());
        QVERIFY(!find<QPushButton>("Button5")->isEnabled());
        // No creature is loaded yet, so the element selector stands on no row.
        QCOMPARE(find<QComboBox>("ComboBox3")->currentIndex(), -1);
    }

    void townChoiceRepointsTheList_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Sylwan") << 1 << QStringList{"Sprite.xdb", "Treant.xdb"};
        QTest::newRow("Inferno") << 2 << QStringList{"Hellhound.xdb", "Imp.xdb"};
        QTest::newRow("Neutrals") << 7 << QStringList{"WaterElemental.xdb", "Wolf.xdb"};
        // This town's folder lies inside Haven's, as Haven/Renegates, yet its files are absent
        // from Haven's own list in startsOnHavenWithButtonsOff.
        QTest::newRow("Renegates") << 8 << QStringList{"Champion.xdb", "Zealot.xdb"};
    }
    void townChoiceRepointsTheList()
    {
        QFETCH(int, row);
        QFETCH(QStringList, names);
        chooseTown(row);
        QCOMPARE(listEntries(list()), names);
        // Switching towns must not leave a file selected, since a selection stands for a loaded
        // creature.
        QCOMPARE(list()->selectedName(), QString());
    }

    void editorModeWithoutTheTownShowsAnEmptyList()
    {
        // A valid creature file in the root of the program folder: the empty list below also
        // proves that this root is not listed in place of the missing town folder.
        h->program.write("Stray.xdb", sampleFile(creatures + "Neutrals/Wolf.xdb"));
        // Set before the town is chosen, because that choice is what fills the list again, now
        // from the work folder.
        h->window->state().workMode = WorkMode::Editor;
        chooseTown(7);
        QCOMPARE(list()->folder(), h->work.file(creatures + "Neutrals"));
        QCOMPARE(listEntries(list()), QStringList());
        QVERIFY(h->desktop.errors.isEmpty());
    }

    void loadShowsEveryField()
    {
        chooseTown(5);
        chooseCreature("Mage.xdb");
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QCOMPARE(find<QLabel>("Label10")->text(), QStringLiteral("Mage"));
        const struct {
            const char* edit;
            const char* value;
        } expected[] = {{"Edit9", "10"},  {"Edit10", "10"}, {"Edit11", "3"},  {"Edit12", "7"},  {"Edit13", "7"},
                        {"Edit14", "4"},  {"Edit15", "10"}, {"Edit16", "18"}, {"Edit20", "25"}, {"Edit21", "0"},
                        {"Edit22", "0"},  {"Edit23", "4"},  {"Edit24", "0"},  {"Edit30", "290"}};
        for (const auto& e : expected)
            QCOMPARE(edit(e.edit)->text(), QString::fromLatin1(e.value));
        // The trailing space is part of the row's text and is compared too.
        QCOMPARE(find<QComboBox>("ComboBox3")->currentText(), QStringLiteral("Wiatr "));
        QCOMPARE(find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("Ogień"));
        QVERIFY(find<QPushButton>("Button4")->isEnabled());
        QVERIFY(find<QPushButton>("Button5")->isEnabled());
    }

    void zeroShotsAndGateGreyOut()
    {
        chooseCreature("Peasant.xdb");
        QVERIFY(!edit("Edit11")->isEnabled());
        QVERIFY(!find<QLabel>("Label13")->isEnabled());
        QVERIFY(!edit("Edit22")->isEnabled());
        QVERIFY(!find<QLabel>("Label21")->isEnabled());

        chooseCreature("Bowman.xdb");
        QLineEdit* shots = edit("Edit11");
        QVERIFY(shots->isEnabled());
        QVERIFY(find<QLabel>("Label13")->isEnabled());
        // Typing: "0" disables at once; "05" and "10" do not.
        shots->selectAll();
        QTest::keyClick(shots, Qt::Key_Backspace);
        QVERIFY(shots->isEnabled());
        QTest::keyClicks(shots, "0");
        QVERIFY(!shots->isEnabled());
        QVERIFY(!find<QLabel>("Label13")->isEnabled());
        // The field is disabled when the loop starts, so "05" also shows that a new text enables
        // it again. Only the exact text "0" disables: a leading zero, an empty text or a leading
        // space does not.
        for (const char* text : {"05", "10", "", " 0"}) {
            shots->setText(QString::fromLatin1(text));
            QVERIFY2(shots->isEnabled(), text);
        }

        // Queued before the town changes, because the edited shots make that change ask about
        // unsaved work.
        h->desktop.choices << shell::Unsaved::Discard; // the shots typed above
        chooseTown(2);
        chooseCreature("Hellhound.xdb");
        QVERIFY(edit("Edit22")->isEnabled());
        edit("Edit22")->setText("0");
        QVERIFY(!edit("Edit22")->isEnabled());
        QVERIFY(!find<QLabel>("Label21")->isEnabled());

        // A greyed-out field is saved like the others.
        find<QPushButton>("Button4")->click();
        QCOMPARE(savedLines("Inferno/Hellhound.xdb").value(14), QByteArray("\t<SpellPoints2>0</SpellPoints2>\r"));
    }

    void unknownElementIsKeptUntilARowIsChosen()
    {
        // Built from a valid file so that only the two elements differ. The tag and the closing
        // "<" in the patterns confine each replacement to a whole value.
        QByteArray odd = sampleFile(creatures + "Dwarf/Runepriest.xdb");
        odd.replace("<First>ELEMENT_FIRE<", "<First>ELEMENT_LIGHT<");
        odd.replace("<Second>ELEMENT_WATER<", "<Second>ELEMENT_DARK<");
        // Written before the town is chosen, so that the list filled by that choice includes it.
        h->program.write(creatures + "Dwarf/Odd.xdb", odd);
        chooseTown(6);

        // No row stands for the stored element: none is shown, and the save writes it back.
        chooseCreature("Runepriest.xdb");
        chooseCreature("Odd.xdb");
        QCOMPARE(find<QComboBox>("ComboBox3")->currentIndex(), -1);
        QCOMPARE(find<QComboBox>("ComboBox4")->currentIndex(), -1);
        find<QPushButton>("Button4")->click();
        QVERIFY(h->work.read(creatures + "Dwarf/Odd.xdb").contains("\t\t<First>ELEMENT_LIGHT</First>\r\n"));

        // A row the user picks is written in its place.
        find<QComboBox>("ComboBox3")->setCurrentIndex(1);
        find<QPushButton>("Button4")->click();
        QVERIFY(h->work.read(creatures + "Dwarf/Odd.xdb").contains("\t\t<First>ELEMENT_FIRE</First>\r\n"));
        QVERIFY(h->work.read(creatures + "Dwarf/Odd.xdb").contains("\t\t<Second>ELEMENT_DARK</Second>\r\n"));
    }

    void dialogSessionAddsSpellsAndTheSaveWritesThem()
    {
        chooseCreature("Peasant.xdb");
        edit("Edit9")->setText("7");
        edit("Edit30")->setText("16");

        // Results are collected here while the dialog is open and compared once it has closed.
        QStringList rowsAtStart, rowsAfter;
        int spellCount = 0, visible = 0;
        bool modal = false;
        QString title;
        // No QCOMPARE in here: a failure would leave the modal dialog open.
        inDialog([&](SpellListDialog* shown) {
            modal = shown->isModal();
            title = shown->windowTitle();
            spellCount = find<QComboBox>("ComboBox1", shown)->count();
            visible = find<QComboBox>("ComboBox1", shown)->maxVisibleItems();
            rowsAtStart = tableRows(find<QTableWidget>("ValueListEditor1", shown));
            // Added as fireball, slow, magic fist; each goes to the top, so the list reads magic
            // fist, slow, fireball.
            addSpell(shown, 26, 0);
            addSpell(shown, 55, 3);
            addSpell(shown, 38, 1);
            rowsAfter = tableRows(find<QTableWidget>("ValueListEditor1", shown));
        });
        QVERIFY(modal);
        QCOMPARE(title, QStringLiteral("Zaklęcia"));
        QCOMPARE(spellCount, 64);
        QCOMPARE(visible, 20);
        // The list shows the spells the creature knows, in the file's order: the newest first.
        QCOMPARE(rowsAtStart, QStringList());
        QCOMPARE(rowsAfter, (QStringList{"Pięść Gniewu|Zaawansowany", "Spowolnienie|Ekspercki",
                                         "Kula Ognia|Podstawowy"}));

        // Shown again: the same selections and list.
        int spellRow = -1, levelRow = -1;
        QStringList rowsAgain;
        inDialog([&](SpellListDialog* shown) {
            spellRow = find<QComboBox>("ComboBox1", shown)->currentIndex();
            levelRow = find<QComboBox>("ComboBox2", shown)->currentIndex();
            rowsAgain = tableRows(find<QTableWidget>("ValueListEditor1", shown));
        });
        // The last addSpell call used row 38 and level 1, and closing the dialog does not reset
        // them.
        QCOMPARE(spellRow, 38);
        QCOMPARE(levelRow, 1);
        QCOMPARE(rowsAgain, rowsAfter);

        find<QPushButton>("Button4")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        const QList<QByteArray> lines = savedLines("Haven/Peasant.xdb");
        QCOMPARE(lines.value(2), QByteArray("\t<AttackSkill>7</AttackSkill>\r"));
        // Each spell takes four lines and the first entry starts at index 12, so the spell names
        // fall on 13, 17 and 21 and the closing tag on 12 + 3 * 4 = 24.
        QCOMPARE(lines.value(13), QByteArray("\t\t\t<Spell>SPELL_MAGIC_FIST</Spell>\r"));
        QCOMPARE(lines.value(14), QByteArray("\t\t\t<Mastery>MASTERY_ADVANCED</Mastery>\r"));
        QCOMPARE(lines.value(17), QByteArray("\t\t\t<Spell>SPELL_SLOW</Spell>\r"));
        QCOMPARE(lines.value(21), QByteArray("\t\t\t<Spell>SPELL_FIREBALL</Spell>\r"));
        QCOMPARE(lines.value(24), QByteArray("\t</KnownSpells>\r"));
        QCOMPARE(lines.value(25), QByteArray("\t<SpellPoints>0</SpellPoints>\r"));
        QCOMPARE(lines.value(47), QByteArray("\t\t<Gold>16</Gold>\r"));
        QCOMPARE(tableRows(find<QTableWidget>("ValueListEditor1", dialog())), rowsAfter);
    }

    void dialogRefusesASpellTheCreatureKnowsAndRemovesTheChosenOne()
    {
        chooseCreature("Peasant.xdb");
        QStringList rows;
        // Starts as true so that the check below fails unless the dialog really reported the
        // button as disabled.
        bool removeEnabledAtStart = true;
        inDialog([&](SpellListDialog* shown) {
            addSpell(shown, 26, 0);
            addSpell(shown, 55, 3);
            // The level differs from the first entry's, so the refusal goes by the spell alone.
            addSpell(shown, 26, 2); // Kula Ognia again: refused with a message
            // Two spells are listed by now but no row is selected, which keeps the button off.
            removeEnabledAtStart = find<QPushButton>("RemoveSpellButton", shown)->isEnabled();
            auto* known = find<QTableWidget>("ValueListEditor1", shown);
            // The slow spell was added later and took row 0, pushing this one to row 1.
            known->selectRow(1); // Kula Ognia
            find<QPushButton>("RemoveSpellButton", shown)->click();
            rows = tableRows(known);
        });
        QCOMPARE(h->desktop.errors.size(), 1);
        QVERIFY2(h->desktop.errors.first().contains("SPELL_FIREBALL"), qPrintable(h->desktop.errors.first()));
        QVERIFY(!removeEnabledAtStart);
        QCOMPARE(rows, QStringList{"Spowolnienie|Ekspercki"});

        find<QPushButton>("Button4")->click();
        const QList<QByteArray> lines = savedLines("Haven/Peasant.xdb");
        QCOMPARE(lines.value(13), QByteArray("\t\t\t<Spell>SPELL_SLOW</Spell>\r"));
        // With one spell of four lines left, the closing tag moves up to 12 + 4 = 16.
        QCOMPARE(lines.value(16), QByteArray("\t</KnownSpells>\r"));

        // The last one taken away: the creature's own empty element is back.
        inDialog([&](SpellListDialog* shown) {
            find<QTableWidget>("ValueListEditor1", shown)->selectRow(0);
            find<QPushButton>("RemoveSpellButton", shown)->click();
            rows = tableRows(find<QTableWidget>("ValueListEditor1", shown));
        });
        QCOMPARE(rows, QStringList());
        find<QPushButton>("Button4")->click();
        // Compared byte for byte with the program's file: adding and removing spells must leave no
        // trace, not even in whitespace.
        QCOMPARE(h->work.read(creatures + "Haven/Peasant.xdb"), h->program.read(creatures + "Haven/Peasant.xdb"));
    }

    void saveFollowsTheTownFolder()
    {
        chooseTown(8);
        chooseCreature("Champion.xdb");
        find<QPushButton>("Button4")->click();
        QVERIFY(h->work.exists(creatures + "Haven/Renegates/Champion.xdb"));
        // The Renegates folder is below Haven's, so a save that used the parent folder would show
        // up here.
        QVERIFY(!h->work.exists(creatures + "Haven/Champion.xdb"));

        // Choosing another town after the load empties the form: the creature is never
        // saved into that town's folder.
        chooseTown(0);
        chooseCreature("Peasant.xdb");
        // Saving first leaves nothing unsaved, so the next change of town needs no queued answer.
        find<QPushButton>("Button4")->click();
        chooseTown(2);
        QVERIFY(!find<QPushButton>("Button4")->isEnabled());
        QCOMPARE(find<QLabel>("Label10")->text(), QString());
        QVERIFY(h->work.exists(creatures + "Haven/Peasant.xdb"));
        QVERIFY(!h->work.exists(creatures + "Inferno/Peasant.xdb"));
        QVERIFY(h->desktop.messages.isEmpty());
    }

    void loadOnAnotherPageNeverReachesTheCreature()
    {
        chooseCreature("Bowman.xdb");
        inDialog([&](SpellListDialog* shown) { addSpell(shown, 30, 2); });
        // This list is on another page, so it is looked up from the main window instead of through
        // find().
        auto* artifacts = findControl<FileList>(h->window.get(), "FileListBox1");
        artifacts->setCurrentRow(0);
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        find<QPushButton>("Button4")->click();
        const QList<QByteArray> lines = savedLines("Haven/Bowman.xdb");
        // The root element must still be the creature's, with its own record number, after the
        // artifact was loaded; the spell added before that load must be saved too.
        QCOMPARE(lines.value(1), QByteArray("<Creature ObjectRecordID=\"2\">\r"));
        QCOMPARE(lines.value(13), QByteArray("\t\t\t<Spell>SPELL_HASTE</Spell>\r"));
    }

    void fileWithoutSpellPointsShowsOneErrorAndKeepsTheFields()
    {
        // Well-formed XML with the right root but none of the creature's fields, so the load fails
        // on content and not on parsing.
        h->program.write(creatures + "Haven/Broken.xdb", "<?xml version=\"1.0\"?>\r\n<Creature>\r\n</Creature>\r\n");
        chooseTown(0);
        // Loads a good creature first: its name and its 10 shots must survive the failed load,
        // which an empty form could not show.
        chooseCreature("Bowman.xdb");
        chooseCreature("Broken.xdb");
        QCOMPARE(h->desktop.errors.size(), 1);
        QVERIFY2(h->desktop.errors.first().contains("Broken.xdb"), qPrintable(h->desktop.errors.first()));
        QCOMPARE(find<QLabel>("Label10")->text(), QStringLiteral("Bowman"));
        QCOMPARE(edit("Edit11")->text(), QStringLiteral("10"));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated .moc included after the class, so
// the include below has to stay and keep this file's name.
KELDORIAN_WIDGET_TEST(CreaturePageTest)
#include "CreaturePageTest.moc"
