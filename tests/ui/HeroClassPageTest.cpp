/*
 * Drives the hero class page through its own widgets: a test picks a class, reads the chances,
 * sums and colours back, types new chances and presses the save button. The harness holds two
 * folders under the same relative paths: the program folder supplies the table, and saves go to
 * the work folder and leave the first as it was. A test that needs a special table writes it
 * before its pick. The harness is built anew around each test, so only the language setting could
 * carry over.
 */
#include "core/base/Text.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/Keyboard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString heroClassTable = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");
// A sum of exactly 100 is green, a lower one olive and a higher one red. Only red stops the save:
// 99 can still be saved, 101 cannot.
const QColor green(0, 128, 0);
const QColor olive(128, 128, 0);
const QColor red(255, 0, 0);

QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class HeroClassPageTest : public QObject {
    Q_OBJECT

private:
    // Filled by init() and released by cleanup(), so the helpers below work only inside a test.
    std::unique_ptr<WindowHarness> h;

    template <typename T>
    T* find(const char* name) const
    {
        return h->find<T>(name, "TabSheet8");
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    void pick(int row) const { h->choose(find<QComboBox>("ComboBox24"), row); }
    bool canSave() const { return find<QPushButton>("Button12")->isEnabled(); }
    // The sum label, its "%" label and the colour both show.
    void checkSum(const char* sum, const char* percent, const QString& shown, const QColor& colour) const
    {
        // A failed QCOMPARE returns from this helper alone, so the calling test goes on to its
        // next line, although the failure is recorded.
        QCOMPARE(find<QLabel>(sum)->text(), shown);
        QCOMPARE(textColour(find<QLabel>(sum)), colour);
        QCOMPARE(textColour(find<QLabel>(percent)), colour);
    }

private slots:
    void init()
    {
        // The language is set before the window is built, because the starting captions are
        // compared in Polish.
        text::setEnglish(false);
        h = std::make_unique<WindowHarness>();
    }
    void cleanup()
    {
        h.reset();
        // cleanup() also runs after a test that stopped at a failed check, so a switch to English
        // never reaches the next test.
        text::setEnglish(false);
    }

    void startsWithNoClassAndNothingToSave()
    {
        auto* classes = find<QComboBox>("ComboBox24");
        QCOMPARE(classes->count(), 7);
        QCOMPARE(classes->itemText(6), QStringLiteral("Kapłan Runów"));
        QCOMPARE(classes->currentIndex(), -1);
        QCOMPARE(keyboard::withoutMnemonic(find<QLabel>("Label116")->text()), QStringLiteral("Umiejętność Rasowa:"));
        QVERIFY(find<QLabel>("Label116")->font().bold());
        QVERIFY(!canSave());
        // Before a pick there is no sum to judge, so its label has the same colour as the plain
        // label beside it in this check.
        QCOMPARE(textColour(find<QLabel>("Label130")), textColour(find<QLabel>("Label128")));
        auto* sheets = find<QTabWidget>("PageControl2");
        QCOMPARE(sheets->tabText(0), QStringLiteral("Umiejętności"));
        QCOMPARE(sheets->tabText(1), QStringLiteral("Skille"));
        QCOMPARE(find<QProgressBar>("ProgressBar17")->maximum(), 100);
    }

    void aPickShowsChancesBarsAndSumsByTheirColour_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("racial");
        QTest::addColumn<QString>("skillSum");
        QTest::addColumn<QColor>("skillColour");
        QTest::addColumn<bool>("saves");
        // The three classes sit on both sides of the limit with the sample's own numbers: 100, one
        // below and one above. Their attribute sums are all 100, so the skill sum alone decides
        // the save.
        QTest::newRow("knight, 100") << 0 << "Kontratak:" << "100" << green << true;
        QTest::newRow("ranger, 99") << 1 << "Mściciel:" << "99" << olive << true;
        QTest::newRow("wizard, 101") << 2 << "Rzemieślnik:" << "101" << red << false;
    }
    void aPickShowsChancesBarsAndSumsByTheirColour()
    {
        QFETCH(int, row);
        QFETCH(QString, racial);
        QFETCH(QString, skillSum);
        QFETCH(QColor, skillColour);
        QFETCH(bool, saves);
        pick(row);
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        QCOMPARE(keyboard::withoutMnemonic(find<QLabel>("Label116")->text()), racial);
        checkSum("Label130", "Label131", skillSum, skillColour);
        checkSum("Label132", "Label133", "100", green);
        QCOMPARE(canSave(), saves);
        QCOMPARE(edit("Edit72")->text(), QStringLiteral("10"));
        QCOMPARE(find<QProgressBar>("ProgressBar13")->value(), 10);
    }

    void eitherSumAbove100StopsTheSave()
    {
        pick(2); // the wizard: skills 101, attributes 100
        QVERIFY(!canSave());
        // Lowering the attributes does not help while the skills are red.
        edit("Edit73")->setText("0");
        // Edit73 held 10, so clearing it takes the attributes from 100 to 90. The save stays off
        // because the skills still add up to 101.
        checkSum("Label132", "Label133", "90", olive);
        QVERIFY(!canSave());
        edit("Edit72")->setText("9"); // racial: skills 100
        checkSum("Label130", "Label131", "100", green);
        QVERIFY(canSave());
        // Edit76 held 40. With Edit73 at 0 the attributes stand at 90, so 51 adds 11 and gives
        // 101; putting 40 back returns them to 90, which may be saved.
        edit("Edit76")->setText("51"); // attributes 101
        checkSum("Label132", "Label133", "101", red);
        QVERIFY(!canSave());
        edit("Edit76")->setText("40");
        QVERIFY(canSave());
    }

    void aChanceAbove100BecomesHundredAndOtherTextIsShownWrong()
    {
        pick(3); // demon lord: attack 100
        QCOMPARE(find<QProgressBar>("ProgressBar14")->value(), 100);
        // A number that is too high is replaced in the field itself, whereas -5 below stays as
        // typed, is marked wrong and counts as 0 on the bar.
        edit("Edit60")->setText("150");
        QCOMPARE(edit("Edit60")->text(), QStringLiteral("100"));
        QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 100);
        QVERIFY(!canSave());

        edit("Edit60")->setText("-5");
        QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(edit("Edit60")->property("wrong").toBool());
        QVERIFY(h->desktop.errors.isEmpty()); // no box while typing
        // click() does nothing on a disabled button, so the one error also proves that a wrong
        // text leaves the button enabled. The message names the field, and no file is written.
        find<QPushButton>("Button12")->click();
        QCOMPARE(h->desktop.errors.size(), 1);
        QVERIFY2(h->desktop.errors.first().contains("\"Dowodzenie\""), qPrintable(h->desktop.errors.first()));
        QVERIFY(!h->work.exists(heroClassTable));

        edit("Edit60")->setText("");
        QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 0);
        edit("Edit60")->setText("8");
        QVERIFY(!edit("Edit60")->property("wrong").toBool());
    }

    void aSkillTheClassLacksIsShownDisabled()
    {
        pick(5); // the warlock, without light magic
        // A missing skill gives an empty, disabled field. That emptiness is not marked wrong and
        // does not stop the save, and the next class that has the skill fills and enables the
        // field again.
        QVERIFY(!edit("Edit65")->isEnabled());
        QCOMPARE(edit("Edit65")->text(), QString());
        QVERIFY(!edit("Edit65")->property("wrong").toBool());
        QVERIFY(canSave());
        pick(6);
        QVERIFY(edit("Edit65")->isEnabled());
        QCOMPARE(edit("Edit65")->text(), QStringLiteral("8"));
    }

    void classesSavedOneAfterAnotherAddUp()
    {
        pick(0);
        edit("Edit72")->setText("9");
        edit("Edit60")->setText("13");
        find<QPushButton>("Button12")->click();
        pick(6);
        edit("Edit72")->setText("11");
        edit("Edit71")->setText("9");
        find<QPushButton>("Button12")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        // Splitting at the line feed leaves the carriage return on each line, and the indexes
        // count from 0. Both changes must be in the one file: the second save has to build on the
        // first, not on the untouched program table.
        const QList<QByteArray> lines = h->saved(heroClassTable).split('\n');
        QCOMPARE(lines[31], QByteArray("\t\t\t\t\t\t<Prob>9</Prob>\r"));
        QCOMPARE(lines[427], QByteArray("\t\t\t\t\t\t<Prob>11</Prob>\r"));
        pick(0);
        QCOMPARE(edit("Edit60")->text(), QStringLiteral("13"));
        QCOMPARE(h->program.read(heroClassTable), sampleFile(heroClassTable));
    }

    void aSaveOverAnEarlierRunsEditsAsksFirst()
    {
        QByteArray earlier = sampleFile(heroClassTable);
        QList<QByteArray> lines = earlier.split('\n');
        // The earlier edit belongs to the last class, while the class picked below is the first,
        // so a save that started again from the program table would lose the 5.
        lines[427] = "\t\t\t\t\t\t<Prob>5</Prob>\r";
        h->work.write(heroClassTable, lines.join('\n'));
        pick(0);
        // The answer is queued before the click, because the question is asked while the click is
        // being handled. With false, the earlier file keeps its 5.
        h->desktop.answers << false;
        find<QPushButton>("Button12")->click();
        QCOMPARE(h->desktop.questions.size(), 1);
        QVERIFY(h->saved(heroClassTable).contains("<Prob>5</Prob>"));
    }

    void aRecordWithTwoSkillsOfOtherClassesShowsAndSavesThem()
    {
        // The wizard holds training and gating in place of luck and sorcery, as a published mod's does.
        QByteArray table = sampleFile(heroClassTable);
        // The search starts at the wizard's record, so the same skills in the records before it
        // are not renamed.
        const qsizetype wizard = table.indexOf("HERO_CLASS_WIZARD");
        for (const auto& [from, to] : {std::pair<QByteArray, QByteArray>{"HERO_SKILL_LUCK", "HERO_SKILL_TRAINING"},
                                       {"HERO_SKILL_SORCERY", "HERO_SKILL_GATING"}})
            table.replace(table.indexOf(from, wizard), from.size(), to);
        h->program.write(heroClassTable, table);
        pick(2);

        const auto shownRow = [this](const char* key) {
            // isVisibleTo() asks whether the row would show if its sheet did, so the answer does
            // not depend on which sheet is open. The joined name is a temporary that lives until
            // the find call returns.
            return find<QLineEdit>(("SkillChanceEdit_" + QByteArray(key)).constData())->isVisibleTo(find<QWidget>("TabSheet9"));
        };
        QVERIFY(shownRow("training"));
        QVERIFY(shownRow("gating"));
        QVERIFY(!shownRow("artificier")); // the wizard's own skill is its racial row
        QVERIFY(!shownRow("necromancy"));
        QCOMPARE(find<QLabel>("SkillChanceLabel_training")->text(), QStringLiteral("Kontratak:"));
        QVERIFY(!edit("Edit66")->isEnabled()); // luck: not in this record
        const QString training = edit("SkillChanceEdit_training")->text();
        const QString gating = edit("SkillChanceEdit_gating")->text();
        QVERIFY(!training.isEmpty() && !gating.isEmpty());
        // Only the skill names were swapped, not their chances, so the sum is still the wizard's
        // 101.
        checkSum("Label130", "Label131", "101", red);

        // Every skill adds to the sum; the two are saved at their own lines.
        edit("SkillChanceEdit_gating")->setText("0");
        edit("SkillChanceEdit_training")->setText("1");
        // The old chances come out and the new 1 and 0 go in. If training held 10 and gating 8,
        // the sum would be 101 - 10 + 1 - 8 = 84, shown in olive.
        const int sum = 101 - training.toInt() + 1 - gating.toInt();
        checkSum("Label130", "Label131", QString::number(sum), sum == 100 ? green : sum < 100 ? olive : red);
        find<QPushButton>("Button12")->click();
        QVERIFY2(h->desktop.errors.isEmpty(), qPrintable(h->desktop.errors.join('\n')));
        const QByteArray saved = h->saved(heroClassTable);
        QVERIFY(saved.contains("<SkillID>HERO_SKILL_TRAINING</SkillID>\r\n\t\t\t\t\t\t<Prob>1</Prob>"));
        QVERIFY(saved.contains("<SkillID>HERO_SKILL_GATING</SkillID>\r\n\t\t\t\t\t\t<Prob>0</Prob>"));

        // Another class hides the rows again.
        pick(0);
        QVERIFY(!shownRow("training"));
        QVERIFY(!shownRow("gating"));
    }

    void hugeStoredChancesShowAsTheyAreAndTheirSumNeverWraps()
    {
        QByteArray table = sampleFile(heroClassTable);
        qsizetype prob = table.indexOf("HERO_CLASS_KNIGHT");
        for (int i = 0; i < 3; ++i) {
            // The 6 skips the tag itself, so prob points at the first digit and the next round
            // finds the following chance. The first three chances after the knight's name are
            // replaced.
            prob = table.indexOf("<Prob>", prob) + 6;
            table.replace(prob, table.indexOf('<', prob) - prob, "999999999");
        }
        h->program.write(heroClassTable, table);
        pick(0);
        QCOMPARE(edit("Edit60")->text(), QStringLiteral("999999999"));
        // Three times 999999999 is 2999999997, above the 2147483647 a signed 32-bit number can
        // hold. The other chances come on top, hence the strict comparison. A stored value is
        // shown whole, unlike a typed 150, which becomes 100.
        QVERIFY(find<QLabel>("Label130")->text().toLongLong() > 2999999997LL);
        QCOMPARE(textColour(find<QLabel>("Label130")), red);
        QVERIFY(!canSave());
    }

    void theRacialCaptionFollowsTheLanguage()
    {
        // The window already exists in Polish here, so the caption has to be chosen at the pick.
        text::setEnglish(true);
        pick(5);
        QCOMPARE(keyboard::withoutMnemonic(find<QLabel>("Label116")->text()), QStringLiteral("Irresistible Magic:"));
    }
};

KELDORIAN_WIDGET_TEST(HeroClassPageTest)
#include "HeroClassPageTest.moc"
