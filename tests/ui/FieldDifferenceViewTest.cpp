/*
 * Writes a game folder whose archives hold differing copies of the same files and checks how the
 * view sets these copies side by side. A GameIndex is built over the folder once its archives are
 * written, and showPath then fills one of three outputs: a table of fields with a column for each
 * copy, a text of changed lines, or a note when there is nothing to compare. Field captions are
 * taken from the main window, so the tests that check them open one, and they change language
 * through its own controls.
 */
#include "core/base/Text.h"
#include "core/database/GameIndex.h"
#include "support/PageChecks.h"
#include "support/SampleFiles.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "support/ZipWriter.h"
#include "ui/mods/FieldDifferenceView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {


// Gives the sample creature with the attack set to the given text and, with curse, one spell in
// place of the empty list. The replacements look for exact bytes, CRLF line ends included, and a
// pattern that is not found changes nothing without a word.
QByteArray peasantWith(const char* attack, bool curse = false)
{
    QByteArray bytes = sampleFile(peasant).replace("<AttackSkill>1<", QByteArray("<AttackSkill>") + attack + '<');
    if (curse) {
        bytes.replace("\t<KnownSpells/>\r\n", "\t<KnownSpells>\r\n\t\t<Item>\r\n\t\t\t<Spell>SPELL_CURSE</Spell>\r\n"
                                              "\t\t\t<Mastery>MASTERY_BASIC</Mastery>\r\n\t\t</Item>\r\n\t</KnownSpells>\r\n");
    }
    return bytes;
}

// The sample game with a text file, a mod in Maps/ changing both, and a newer one in
// UserMODs/ that overrides it.
QString writeGame(const TempFolder& game)
{
    writeSampleGame(game.path());
    writeZip(game.file("data/texts.pak"), {{"Text/Notes.txt", "first\nsecond\nthird\n"}});
    ZipMember modPeasant{peasant.toUtf8(), peasantWith("5")};
    ZipMember modNotes{"Text/Notes.txt", "first\nSECOND\nthird\n"};
    // The years set the order of the copies: the sample's own is from 2006, the mod's from 2008
    // and the newer one from 2009. Month and day are the same in all three headers checked below.
    modPeasant.year = modNotes.year = 2008;
    writeZip(game.file("Maps/Mod.h5m"), {modPeasant, modNotes});
    ZipMember newer{peasant.toUtf8(), peasantWith("9", true)};
    newer.year = 2009;
    writeZip(game.file("UserMODs/Newer.h5u"), {newer});
    return game.path();
}

// Each row needs a header item, since verticalHeaderItem returns null for a row without one.
QStringList rowCaptions(const QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->verticalHeaderItem(r)->text();
    return out;
}

// The view grabbed into the folder KELDORIAN_SHOTS names, when it names one.
void shoot(FieldDifferenceView& view, const QString& name)
{
    const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
    if (folder.isEmpty())
        return;
    // With pictures on, the view stays shown at this size afterwards, so a test that measures the
    // layout has to set its own size.
    view.resize(900, 420);
    view.show();
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    view.grab().save(folder + '/' + name + ".png");
}

} // namespace

class FieldDifferenceViewTest : public QObject {
    Q_OBJECT

private slots:
    // The language is shared by the whole process. Qt Test calls this after each test, a failed
    // one too, so a switch to English does not reach the next test.
    void cleanup() { text::setEnglish(false); }

    void showsTheDifferingFieldsOfEveryCopyWithTheEditorsCaptions()
    {
        WindowHarness h;
        const TempFolder game;
        const GameIndex index(writeGame(game), GameView::Played);
        FieldDifferenceView view;
        // The captions come from the window's editors, so a row bears the same name here as on the
        // page where the field is edited.
        view.setCaptions(FieldDifferenceView::captionsOf(h.window.get()));
        view.showPath(index, peasant);

        const auto* table = view.findChild<QTableWidget*>("FieldDifferenceTable");
        // The view itself has not been shown, so isVisible would be false for both children.
        // isVisibleTo tells whether a child would appear along with the view.
        QVERIFY(table->isVisibleTo(&view));
        QVERIFY(!view.findChild<QPlainTextEdit*>("FieldDifferenceLines")->isVisibleTo(&view));
        // One column for each archive that has the path. data/texts.pak lacks it and gets none.
        QCOMPARE(table->columnCount(), 3);
        QVERIFY(table->horizontalHeaderItem(0)->text().startsWith("data/data.pak\n2006-10-13"));
        QVERIFY(table->horizontalHeaderItem(1)->text().startsWith("Maps/Mod.h5m\n2008-10-13"));
        // The newest copy is the one the game loads.
        QVERIFY(table->horizontalHeaderItem(2)->text().startsWith("UserMODs/Newer.h5u\n2009-10-13"));
        QVERIFY(table->horizontalHeaderItem(2)->text().endsWith("✔ wczytuje ją gra"));
        QVERIFY(!table->horizontalHeaderItem(1)->text().contains("✔"));
        QVERIFY(table->horizontalHeaderItem(2)->font().bold());
        // Only what differs: the attack, and the spell the newest copy teaches.
        QCOMPARE(rowCaptions(table), (QStringList{"Atak", "Zaklęcia"}));
        // A row stands in the table as soon as one copy differs. The spells are empty in the first
        // two copies and differ in the third alone, yet every column gets a cell, with a
        // placeholder for the empty list.
        QCOMPARE(tableColumn(table, 0), (QStringList{"1", "(brak)"}));
        QCOMPARE(tableColumn(table, 1), (QStringList{"5", "(brak)"}));
        QCOMPARE(tableColumn(table, 2), (QStringList{"9", "SPELL_CURSE:MASTERY_BASIC"}));
        shoot(view, "field-difference-polish");

        // In English, the captions and the marks are English.
        h.choose(h.find<QComboBox>("ComboBox41"), 1);
        // Choosing the language is not enough; the button applies it.
        h.find<QPushButton>("Button23")->click();
        QVERIFY(text::english());
        // The captions are not set a second time, so those given earlier must follow the language
        // in force when the path is shown. The same table widget is filled again, which keeps the
        // pointer above valid.
        view.showPath(index, peasant);
        QCOMPARE(rowCaptions(table), (QStringList{"Attack", "Spells"}));
        QCOMPARE(tableColumn(table, 0), (QStringList{"1", "(none)"}));
        QVERIFY(table->horizontalHeaderItem(2)->text().endsWith("✔ the game loads it"));
        shoot(view, "field-difference-english");
    }

    // Every copy stands in the view's width, the winner's too, and a long value wraps in its cell.
    void theCopiesShareTheWidthAndLongValuesWrap()
    {
        WindowHarness h;
        const TempFolder game;
        writeGame(game);
        // Made without the curse, because the replacement below looks for the empty spell list.
        QByteArray many = peasantWith("9");
        QByteArray spells;
        for (const char* spell : {"SPELL_CURSE", "SPELL_BLESS", "SPELL_HASTE", "SPELL_SLOW", "SPELL_STONESKIN"})
            spells += QByteArray("\t\t<Item>\r\n\t\t\t<Spell>") + spell + "</Spell>\r\n\t\t\t<Mastery>MASTERY_EXPERT</Mastery>\r\n\t\t</Item>\r\n";
        many.replace("\t<KnownSpells/>\r\n", "\t<KnownSpells>\r\n" + spells + "\t</KnownSpells>\r\n");
        ZipMember newest{peasant.toUtf8(), many};
        // Newer than the 2009 copy, so this one becomes the fourth column and the winner.
        newest.year = 2010;
        writeZip(game.file("UserMODs/Newest With A Long Name.h5u"), {newest});
        // Built after the last archive is written, so that the fourth copy is in it.
        const GameIndex index(game.path(), GameView::Played);
        FieldDifferenceView view;
        view.showPath(index, peasant);
        view.resize(620, 400);
        view.show();
        // Column widths and row heights are measured below, which needs a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* table = view.findChild<QTableWidget*>("FieldDifferenceTable");
        QCOMPARE(table->columnCount(), 4);
        const int last = table->columnCount() - 1;
        QVERIFY(table->horizontalHeaderItem(last)->text().endsWith("✔ wczytuje ją gra"));
        // A scroll range of zero means that the columns together are no wider than the table's
        // viewport.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        QVERIFY(table->columnViewportPosition(last) + table->columnWidth(last) <= table->viewport()->width());
        // The five spells wrap: their row is taller than the attack's.
        QVERIFY2(table->rowHeight(1) > 2 * table->rowHeight(0), qPrintable(QString::number(table->rowHeight(1))));
        // Wider or narrower, the copies still fill the width.
        view.resize(900, 400);
        QCoreApplication::processEvents();
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // The last column may stop up to two pixels short of the edge. With the empty scroll range
        // this holds its right side to the viewport's.
        QVERIFY(table->columnViewportPosition(last) + table->columnWidth(last) >= table->viewport()->width() - 2);
    }

    void namesAHerosListsAsTheHeroPageDoes()
    {
        WindowHarness h;
        const TempFolder game;
        writeSampleGame(game.path());
        const QString duncan = QStringLiteral("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb");
        QByteArray changed = sampleFile(duncan);
        // One list keeps its length and changes a value, the other loses an entry, so both ways
        // for a list to differ are covered.
        changed.replace("<Mastery>MASTERY_ADVANCED</Mastery>", "<Mastery>MASTERY_EXPERT</Mastery>");
        // The tabs and the line end go too, so no blank line is left in the list.
        changed.replace("\t\t\t<Item>HERO_SKILL_RECRUITMENT</Item>\r\n", "");
        ZipMember mod{duncan.toUtf8(), changed};
        mod.year = 2008;
        writeZip(game.file("Maps/Hero.h5m"), {mod});
        const GameIndex index(game.path(), GameView::Played);
        FieldDifferenceView view;
        view.setCaptions(FieldDifferenceView::captionsOf(h.window.get()));
        view.showPath(index, duncan);
        const auto* table = view.findChild<QTableWidget*>("FieldDifferenceTable");
        QCOMPARE(rowCaptions(table), (QStringList{"Zdolności", "Talenty"}));
        shoot(view, "field-difference-hero");
        // Column 1 is the mod of 2008, after the game's own copy. Entries of a list are joined by
        // a comma, and a skill carries its mastery after a colon.
        QCOMPARE(tableColumn(table, 1), (QStringList{"HERO_SKILL_WAR_MACHINES:MASTERY_EXPERT, "
                                                     "HERO_SKILL_LEADERSHIP:MASTERY_BASIC",
                                                     "HERO_SKILL_BALLISTA"}));

        h.choose(h.find<QComboBox>("ComboBox41"), 1);
        h.find<QPushButton>("Button23")->click();
        view.showPath(index, duncan);
        QCOMPARE(rowCaptions(table), (QStringList{"Skills", "Perks"}));
    }

    void showsOtherFilesAsChangedLinesAndSaysWhatItCannotCompare()
    {
        const TempFolder game;
        const GameIndex index(writeGame(game), GameView::Played);
        FieldDifferenceView view;
        // Asked in another case than the archives use, so the lookup must not depend on case. No
        // window is needed, as changed lines use no field captions.
        view.showPath(index, "text/notes.TXT");
        const auto* lines = view.findChild<QPlainTextEdit*>("FieldDifferenceLines");
        QVERIFY(lines->isVisibleTo(&view));
        QVERIFY(!view.findChild<QTableWidget*>("FieldDifferenceTable")->isVisibleTo(&view));
        // Old and new text stand one after the other, each with its line number.
        QVERIFY2(lines->toPlainText().contains("  - 2: second\n  + 2: SECOND\n"), qPrintable(lines->toPlainText()));
        QVERIFY(lines->toPlainText().startsWith("Maps/Mod.h5m, 2008-10-13"));
        // The path as the archives spell it, whatever case it was asked in.
        QCOMPARE(view.findChild<QLabel*>("FieldDifferenceTitle")->text(), QStringLiteral("Text/Notes.txt"));
        shoot(view, "field-difference-lines");

        const auto* note = view.findChild<QLabel*>("FieldDifferenceNote");
        // A single copy leaves nothing to compare, so the note speaks instead.
        view.showPath(index, "GameMechanics/Artifact/SwordOfRuin.xdb");
        QCOMPARE(note->text(), QStringLiteral("Tylko jedno archiwum ma ten plik."));
        view.showPath(index, "Absent.txt");
        QCOMPARE(note->text(), QStringLiteral("Żadne archiwum nie ma tego pliku."));
        // The lines of the file shown earlier must not stay on screen beside the note.
        QVERIFY(!lines->isVisibleTo(&view));
    }
};

KELDORIAN_WIDGET_TEST(FieldDifferenceViewTest)
#include "FieldDifferenceViewTest.moc"
