/*
 * Checks the page that edits the records of one table, Artifacts.xdb, in a window made anew for
 * each test. Most tests pick a record, change fields on TabSheet7, press the save button and
 * compare single lines of the table in the work folder. They follow the signs kept apart from
 * their numbers, edits that add up within a run, the question asked before an earlier run's table
 * is replaced, and the mode that starts from the work folder's table.
 */
#include "core/base/Text.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString artifactTable = QStringLiteral("GameMechanics/RefTables/Artifacts.xdb");

// The record's line of tag after its <ID> line, in bytes saved to the work folder.
QByteArray recordLine(const QByteArray& table, const QByteArray& id, const QByteArray& tag)
{
    // Finds the first such tag after the ID line and does not stop at the record's end, so the tag
    // has to be one that the record holds below its ID.
    const qsizetype start = table.indexOf("<ID>" + id + "</ID>");
    // The tag is matched without its closing bracket, so a longer name that begins the same way
    // would match too.
    const qsizetype at = table.indexOf("<" + tag, start);
    // Trimming drops the indentation and the CR before the line break, so callers compare the bare
    // element.
    return table.mid(at, table.indexOf('\n', at) - at).trimmed();
}

} // namespace

class ArtifactTablePageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    template <typename T>
    T* find(const char* name) const
    {
        return h->find<T>(name, "TabSheet7");
    }
    // Goes through the harness's choose, which also sends the activated signal. An entry that is
    // not in the list gives row -1, which picks nothing.
    void pick(const QString& entry) const
    {
        auto* list = find<QComboBox>("ComboBox10");
        h->choose(list, list->findText(entry));
    }
    void save() const { find<QPushButton>("Button11")->click(); }
    QString status() const { return find<QLabel>("TabSheet7Status")->text(); }

private slots:
    void init()
    {
        // Set before the window is built, since the tests expect Polish labels and status lines.
        text::setEnglish(false);
        h = std::make_unique<WindowHarness>();
    }
    void cleanup() { h.reset(); }

    void startsWithTheFixedListAndNothingToSave()
    {
        auto* list = find<QComboBox>("ComboBox10");
        // 87 entries, so index 86 below is the last one.
        QCOMPARE(list->count(), 87);
        QCOMPARE(list->itemText(86), QStringLiteral("TAROT_DECK"));
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->isEnabled());
        QVERIFY(!find<QPushButton>("Button11")->isEnabled());
        // The six boxes hold the signs of the record's numbers; the fields beside them show the
        // number without its minus.
        for (const char* sign : {"ComboBox18", "ComboBox19", "ComboBox20", "ComboBox21", "ComboBox22", "ComboBox23"}) {
            auto* box = find<QComboBox>(sign);
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("+"));
            QCOMPARE(box->itemText(1), QStringLiteral("-"));
        }
        QCOMPARE(find<QComboBox>("ComboBox17")->count(), 10);
        QCOMPARE(find<QComboBox>("ComboBox17")->itemText(8), QStringLiteral("Sakwa"));
    }

    void aPickShowsTheRecordWithItsSigns()
    {
        pick("SWORD_OF_RUINS");
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QVERIFY(find<QPushButton>("Button11")->isEnabled());
        QCOMPARE(find<QComboBox>("ComboBox16")->currentText(), QStringLiteral("Artefakt Małej Mocy"));
        QCOMPARE(find<QComboBox>("ComboBox17")->currentText(), QStringLiteral("Miecz"));
        QCOMPARE(find<QLineEdit>("Edit52")->text(), QStringLiteral("1000"));
        QCOMPARE(find<QLineEdit>("Edit53")->text(), QStringLiteral("1500"));
        QVERIFY(find<QCheckBox>("CheckBox2")->isChecked());
        // Attack 3, defence -2, knowledge 0.
        QCOMPARE(find<QComboBox>("ComboBox18")->currentText(), QStringLiteral("+"));
        QCOMPARE(find<QLineEdit>("Edit54")->text(), QStringLiteral("3"));
        QCOMPARE(find<QComboBox>("ComboBox19")->currentText(), QStringLiteral("-"));
        QCOMPARE(find<QLineEdit>("Edit55")->text(), QStringLiteral("2"));
        // Zero counts as positive and is shown as "+" and "0".
        QCOMPARE(find<QComboBox>("ComboBox21")->currentText(), QStringLiteral("+"));
        QCOMPARE(find<QLineEdit>("Edit57")->text(), QStringLiteral("0"));

        // Edit59 is the luck field, as the next test's save shows. Here it is empty, unlike the
        // knowledge of 0 above, and its sign is still "+".
        pick("FOUR_LEAF_CLOVER");
        QCOMPARE(find<QComboBox>("ComboBox23")->currentText(), QStringLiteral("+"));
        QCOMPARE(find<QLineEdit>("Edit59")->text(), QString());
    }

    void recordsSavedOneAfterAnotherAddUpInTheWorkTable()
    {
        pick("SWORD_OF_RUINS");
        find<QLineEdit>("Edit59")->setText("4");
        // Row 1 is "-", so the 4 typed above is saved as -4.
        h->choose(find<QComboBox>("ComboBox23"), 1);
        save();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QVERIFY(status().startsWith(QStringLiteral("Zapisano: ")));

        pick("TAROT_DECK");
        // Row 9 is saved as INVENTORY, as the Slot line below shows.
        h->choose(find<QComboBox>("ComboBox17"), 9);
        find<QLineEdit>("Edit56")->setText("7"); // spell power, below knowledge in the file
        save();
        // Both records are checked after the second save: had it started from the game's table
        // again, the luck of -4 would be lost. The untouched defence shows that sign and number
        // are joined again as they were read.
        const QByteArray saved = h->saved(artifactTable);
        QCOMPARE(recordLine(saved, "SWORD_OF_RUINS", "Luck"), QByteArray("<Luck>-4</Luck>"));
        QCOMPARE(recordLine(saved, "SWORD_OF_RUINS", "Defence"), QByteArray("<Defence>-2</Defence>"));
        QCOMPARE(recordLine(saved, "TAROT_DECK", "Slot"), QByteArray("<Slot>INVENTORY</Slot>"));
        QCOMPARE(recordLine(saved, "TAROT_DECK", "SpellPower"), QByteArray("<SpellPower>7</SpellPower>"));
        QCOMPARE(recordLine(saved, "TAROT_DECK", "Knowledge"), QByteArray("<Knowledge>1</Knowledge>"));

        // A later pick shows this run's saved values.
        pick("SWORD_OF_RUINS");
        QCOMPARE(find<QComboBox>("ComboBox23")->currentText(), QStringLiteral("-"));
        QCOMPARE(find<QLineEdit>("Edit59")->text(), QStringLiteral("4"));
        // Saves go to the work folder; the program's own table still equals the sample.
        QCOMPARE(h->program.read(artifactTable), sampleFile(artifactTable));
    }

    void aMinusSignWithANegativeNumberIsRefused()
    {
        pick("SWORD_OF_RUINS");
        find<QLineEdit>("Edit55")->setText("-2"); // the sign already says "-"
        save();
        QCOMPARE(h->desktop.errors.size(), 1);
        // The field is named as the page labels it.
        QVERIFY2(h->desktop.errors.first().contains("\"Obrona\""), qPrintable(h->desktop.errors.first()));
        // The refusal comes before anything is written, so the work folder has no table at all.
        QVERIFY(!h->work.exists(artifactTable));
    }

    void aSaveOverAnEarlierRunsEditsAsksFirst()
    {
        QByteArray earlier = sampleFile(artifactTable);
        earlier.replace("<CostOfGold>5250<", "<CostOfGold>1<"); // TAROT_DECK, by an earlier run
        // Written straight to disk and not by this window's save, so to the window the table is
        // someone else's.
        h->work.write(artifactTable, earlier);

        pick("SWORD_OF_RUINS");
        find<QLineEdit>("Edit52")->setText("2");
        // The answer waits in the queue for the question that save brings up.
        h->desktop.answers << false;
        save();
        QCOMPARE(h->desktop.questions.size(), 1);
        QVERIFY(h->desktop.questions.first().contains("Artifacts.xdb"));
        // After "no" the earlier table is left byte for byte.
        QCOMPARE(h->saved(artifactTable), earlier);
        QVERIFY(status().startsWith(QStringLiteral("Nic nie zapisano")));

        h->desktop.answers << true;
        save();
        QCOMPARE(h->desktop.questions.size(), 2);
        const QByteArray saved = h->saved(artifactTable);
        QCOMPARE(recordLine(saved, "SWORD_OF_RUINS", "CostOfGold"), QByteArray("<CostOfGold>2</CostOfGold>"));
        // The earlier run's 1 is gone and 5250 is back: the save agreed to starts from the game's
        // table, not from the one it replaces. That loss is why it asks.
        QCOMPARE(recordLine(saved, "TAROT_DECK", "CostOfGold"), QByteArray("<CostOfGold>5250</CostOfGold>"));

        // The run now owns the table: a second save asks nothing.
        pick("MOONBLADE");
        save();
        QCOMPARE(h->desktop.questions.size(), 2);
        QVERIFY(h->desktop.errors.isEmpty());
    }

    void editorModeReadsTheWorkTableAndNeedsOne()
    {
        // The mode box is looked up in the whole window, not on TabSheet7.
        auto* mode = h->find<QComboBox>("ComboBox42");
        h->choose(mode, 1);
        // Row 1 reads the work folder's table, and there is none yet, so no record can be picked.
        QVERIFY(!find<QComboBox>("ComboBox10")->isEnabled());
        h->choose(mode, 0);
        QVERIFY(find<QComboBox>("ComboBox10")->isEnabled());

        QByteArray earlier = sampleFile(artifactTable);
        earlier.replace("<CostOfGold>5250<", "<CostOfGold>1<");
        // The table appears while row 0 is chosen; going back to row 1 looks for it again.
        h->work.write(artifactTable, earlier);
        h->choose(mode, 1);
        QVERIFY(find<QComboBox>("ComboBox10")->isEnabled());
        pick("TAROT_DECK");
        // The work table's value; the game's table has 5250.
        QCOMPARE(find<QLineEdit>("Edit52")->text(), QStringLiteral("1"));
        pick("SWORD_OF_RUINS");
        find<QLineEdit>("Edit52")->setText("2");
        save();
        // No question this time: the save starts from the work table itself, so the earlier run's
        // edit is kept, as the next line checks.
        QVERIFY(h->desktop.questions.isEmpty());
        QCOMPARE(recordLine(h->saved(artifactTable), "TAROT_DECK", "CostOfGold"), QByteArray("<CostOfGold>1</CostOfGold>"));
    }

    void anotherWorkFolderStartsANewRun()
    {
        pick("SWORD_OF_RUINS");
        find<QLineEdit>("Edit52")->setText("2");
        save();
        TempFolder other;
        // Queued as the answer to the folder dialog that Button2 opens.
        h->desktop.folders << other.path() + '/';
        h->find<QPushButton>("Button2")->click();
        QCOMPARE(h->window->state().workFolder, other.path() + '/');

        pick("TAROT_DECK");
        save();
        // The cost is the game's 1000, not the 2 saved before: edits made for the first work
        // folder do not follow into the second.
        QCOMPARE(recordLine(other.read(artifactTable), "SWORD_OF_RUINS", "CostOfGold"),
                 QByteArray("<CostOfGold>1000</CostOfGold>"));
        QVERIFY(h->desktop.errors.isEmpty());
    }
};

KELDORIAN_WIDGET_TEST(ArtifactTablePageTest)
#include "ArtifactTablePageTest.moc"
