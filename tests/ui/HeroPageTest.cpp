/*
 * Works the hero page through its controls and checks the files it saves byte by byte. A test
 * builds its own HeroWindow, loads a hero by town row and file name, changes fields or lists, and
 * saves. The list buttons change only the loaded hero; the file appears in the work folder when
 * the save button is pressed. The expected bytes come from the sample hero with a few lines
 * replaced, so a change anywhere else in the file fails the test too.
 */
#include "support/PageChecks.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const char* const page = "TabSheet11";

// The path is relative, so the same string finds the hero in the program folder, the work folder
// and the samples. Haven and Duncan give "MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb".
QString heroFile(const char* town, const char* hero)
{
    return QStringLiteral("MapObjects/%1/%2.(AdvMapHeroShared).xdb").arg(town, hero);
}

QByteArray withCrLf(QByteArray bytes)
{
    // Existing pairs are reduced to a line feed first; replacing line feeds directly would turn
    // "\r\n" into "\r\r\n". A sample with either line ending can thus be compared with a save,
    // which is expected to use "\r\n".
    return bytes.replace("\r\n", "\n").replace("\n", "\r\n");
}

// The window on the hero page, with a hero of a town loaded.
struct HeroWindow : WindowHarness {
    HeroWindow()
    {
        window->pages()->setCurrentWidget(find<QWidget>(page));
    }
    template <typename T>
    T* at(const char* name) const
    {
        return find<T>(name, page);
    }
    void load(int townRow, const char* hero)
    {
        // The town comes first because the file list shows the heroes of the chosen town. A file
        // that a test adds to the program folder is therefore written before this call.
        choose(at<QComboBox>("ComboBox25"), townRow);
        choose(at<FileList>("FileListBox6"), QString::fromLatin1(hero) + ".(AdvMapHeroShared).xdb");
    }
    // "Dodaj" or "Usuń" of a list, then "Wykonaj".
    void execute(const char* modeButton, const char* executeButton)
    {
        // The mode is set first, because one button both adds and removes. click() has no effect
        // on a disabled radio button, so a remove needs a list that holds an entry.
        at<QRadioButton>(modeButton)->click();
        at<QPushButton>(executeButton)->click();
    }
    void save() { at<QPushButton>("Button16")->click(); }
    // The lines keep their "\r", as those of sampleLines() do, so both can be compared directly
    // and expected lines must end with it.
    QList<QByteArray> savedLines(const QString& relative) const { return saved(relative).split('\n'); }
};

QList<QByteArray> sampleLines(const QString& relative)
{
    return withCrLf(sampleFile(relative)).split('\n');
}

} // namespace

class HeroPageTest : public QObject {
    Q_OBJECT

private slots:
    void loadingFillsEveryControl()
    {
        HeroWindow h;
        // With no hero loaded, the three list buttons and the save button are all off; the first
        // load turns them on together.
        for (const char* button : {"Button13", "Button14", "Button15", "Button16"})
            QVERIFY2(!h.at<QPushButton>(button)->isEnabled(), button);
        h.load(0, "Duncan");
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        for (const char* button : {"Button13", "Button14", "Button15", "Button16"})
            QVERIFY2(h.at<QPushButton>(button)->isEnabled(), button);
        QCOMPARE(h.at<QLabel>("Label142")->text(), QString("Duncan"));
        QCOMPARE(h.at<QLabel>("Label136")->text(), QString("Duncan"));
        QCOMPARE(h.at<QComboBox>("ComboBox26")->currentText(), QString("Rycerz"));
        QCOMPARE(h.at<QComboBox>("ComboBox30")->currentText(), QString("Przystań"));
        QCOMPARE(h.at<QComboBox>("ComboBox27")->currentText(), QString("HERO_SPEC_WAR_MACHINES"));
        QCOMPARE(h.at<QComboBox>("ComboBox28")->currentText(), QString("Kontratak"));
        QCOMPARE(h.at<QComboBox>("ComboBox29")->currentText(), QString("Podstawowy"));
        QCOMPARE(h.at<QLineEdit>("Edit77")->text(), QString("2"));
        QCOMPARE(h.at<QLineEdit>("Edit80")->text(), QString("1"));
        QVERIFY(h.at<QCheckBox>("CheckBox3")->isChecked()); // stored as "True"
        QVERIFY(!h.at<QCheckBox>("CheckBox4")->isChecked());
        QVERIFY(h.at<QCheckBox>("CheckBox5")->isChecked());
        QCOMPARE(h.at<QComboBox>("ComboBox31")->currentText(), QString("Duncan (Rycerz)"));
        QCOMPARE(h.at<QComboBox>("ComboBox32")->currentText(), QString("Rycerz"));
        QCOMPARE(h.at<QComboBox>("ComboBox33")->currentText(), QString("Rycerz"));
        auto* skills = h.at<QTableWidget>("ValueListEditor2");
        QCOMPARE(tableColumn(skills, 0), (QStringList{"HERO_SKILL_WAR_MACHINES", "HERO_SKILL_LEADERSHIP"}));
        QCOMPARE(tableColumn(skills, 1), (QStringList{"MASTERY_ADVANCED", "MASTERY_BASIC"}));
        QCOMPARE(tableColumn(h.at<QTableWidget>("ValueListEditor1"), 0),
                 (QStringList{"HERO_SKILL_BALLISTA", "HERO_SKILL_RECRUITMENT"}));
        QCOMPARE(h.at<QTableWidget>("ValueListEditor3")->rowCount(), 0);
        // The record selectors number the entries from 1: two skills give "1" and "2", while the
        // empty spell list gives no rows and a disabled remove button.
        QCOMPARE(selectorItems(h.at<QComboBox>("ComboBox36")), (QStringList{"1", "2"}));
        QCOMPARE(selectorItems(h.at<QComboBox>("ComboBox39")), QStringList());
        QVERIFY(!h.at<QRadioButton>("RadioButton8")->isEnabled());

        // The face texture names the hero; Nikolay is named by his file.
        h.load(0, "Isabel");
        QCOMPARE(h.at<QLabel>("Label142")->text(), QString("Isabel"));
        h.load(3, "Nikolay");
        QCOMPARE(h.at<QLabel>("Label142")->text(), QString("Nikolay"));
        QCOMPARE(h.at<QComboBox>("ComboBox31")->currentText(), QString("Nikolay (Nekromanta)"));
        QCOMPARE(h.at<QComboBox>("ComboBox30")->currentText(), QString("Nekropolis"));
    }

    // A war-machine box and a script's value for it write the same bytes: Duncan's ballista,
    // stored as "True", keeps that spelling when ticked again, and becomes "false" when cleared.
    void aWarMachineBoxWritesWhatTheCommandLineWrites_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ticked again") << true << QByteArray("\t\t<Ballista>True</Ballista>");
        QTest::newRow("cleared") << false << QByteArray("\t\t<Ballista>false</Ballista>");
    }

    void aWarMachineBoxWritesWhatTheCommandLineWrites()
    {
        QFETCH(bool, ticked);
        QFETCH(QByteArray, line);
        HeroWindow h;
        h.load(0, "Duncan");
        auto* ballista = h.at<QCheckBox>("CheckBox3");
        // The box is loaded ticked, and setting a state it already has signals nothing. Going
        // through the opposite state makes sure that "ticked again" is a real change: off, then
        // on.
        ballista->setChecked(!ticked);
        ballista->setChecked(ticked);
        h.save();
        const QString duncan = heroFile("Haven", "Duncan");
        const QByteArray fromPage = h.saved(duncan);
        QVERIFY2(fromPage.contains(line + "\r\n"), fromPage.constData());

        TempFolder work;
        QProcess cli;
        // The command line reads the same program folder but writes to a folder of its own. Both
        // results start from the same hero, and neither can overwrite the other before they are
        // compared.
        cli.start(QStringLiteral(KELDORIAN_CLI),
                  {"--program-folder", h.program.path(), "--work-folder", work.path(), "set", "hero",
                   "Haven/Duncan.(AdvMapHeroShared).xdb", ticked ? "ballista=true" : "ballista=false"});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(work.read(duncan), fromPage);
    }

    void everySampleHeroIsSavedUnchanged()
    {
        HeroWindow h;
        auto* towns = h.at<QComboBox>("ComboBox25");
        auto* list = h.at<FileList>("FileListBox6");
        int heroes = 0;
        for (int town = 0; town < towns->count(); ++town) {
            h.choose(towns, town);
            for (int row = 0; row < list->count(); ++row) {
                // The folder is taken from the list, so the test needs no table of town folders
                // that must match the order of the selector.
                const QString relative = QDir(h.program.path()).relativeFilePath(list->folder()) + '/'
                                       + list->item(row)->text();
                h.choose(list, list->item(row)->text());
                // Nothing was edited, yet the save writes the whole file, which shows that loading
                // and saving alone change no byte apart from the line endings.
                h.save();
                QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
                QCOMPARE(h.saved(relative), withCrLf(sampleFile(relative)));
                ++heroes;
            }
        }
        // Without this count the test would also pass if the lists were empty and the loops never
        // ran.
        QCOMPARE(heroes, 18);
    }

    void unknownValuesShowNoRowAndAreKept()
    {
        HeroWindow h;
        h.load(5, "Nathir");
        // These three values match no row of their selectors. The save must not write an empty
        // choice over them: the comparison below allows only the Offence line to change, from 1 to
        // 5.
        QCOMPARE(h.at<QComboBox>("ComboBox26")->currentIndex(), -1);
        QCOMPARE(h.at<QComboBox>("ComboBox27")->currentIndex(), -1);
        QCOMPARE(h.at<QComboBox>("ComboBox31")->currentIndex(), -1);
        h.at<QLineEdit>("Edit77")->setText("5");
        h.save();
        const QString nathir = heroFile("Academy", "Nathir");
        QByteArray expected = withCrLf(sampleFile(nathir));
        expected.replace("\t\t<Offence>1</Offence>", "\t\t<Offence>5</Offence>");
        QCOMPARE(h.saved(nathir), expected);
        QCOMPARE(h.at<QLabel>("TabSheet11Status")->text(),
                 QString("Zapisano: %1").arg(QDir::toNativeSeparators(h.work.file(nathir))));
    }

    void eachListAddsAndRemovesOnlyItsEntry_data()
    {
        QTest::addColumn<int>("town");
        QTest::addColumn<QString>("hero");
        QTest::addColumn<QString>("entry");  // what the grid shows after the add
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("added"); // the lines where the list stood
        QTest::addColumn<QByteArray>("before");       // the list's line in the file as loaded
        // names: entry selector, its row to add, "Dodaj", "Usuń", record selector, "Wykonaj", grid
        QTest::newRow("skills, empty form") << 1 << "Talanar" << "HERO_SKILL_GATING"
            << QStringList{"ComboBox34", "13", "RadioButton4", "RadioButton5", "ComboBox36", "Button14", "ValueListEditor2"}
            << QList<QByteArray>{"\t\t<skills>", "\t\t\t<Item>", "\t\t\t\t<Mastery>MASTERY_BASIC</Mastery>",
                                 "\t\t\t\t<SkillID>HERO_SKILL_GATING</SkillID>", "\t\t\t</Item>", "\t\t</skills>"}
            << QByteArray("\t\t<skills />");
        QTest::newRow("perks, empty form") << 0 << "Isabel" << "HERO_SKILL_FIRST_AID"
            << QStringList{"ComboBox40", "3", "RadioButton3", "RadioButton6", "ComboBox37", "Button13", "ValueListEditor1"}
            << QList<QByteArray>{"\t\t<perkIDs>", "\t\t\t<Item>HERO_SKILL_FIRST_AID</Item>", "\t\t</perkIDs>"}
            << QByteArray("\t\t<perkIDs />");
        QTest::newRow("spells, open block") << 2 << "Agrael" << "SPELL_HASTE"
            << QStringList{"ComboBox38", "21", "RadioButton7", "RadioButton8", "ComboBox39", "Button15", "ValueListEditor3"}
            << QList<QByteArray>{"\t\t<spellIDs>", "\t\t\t<Item>SPELL_HASTE</Item>", "\t\t</spellIDs>"}
            << QByteArray("\t\t<spellIDs>");
    }

    void eachListAddsAndRemovesOnlyItsEntry()
    {
        QFETCH(int, town);
        QFETCH(QString, hero);
        QFETCH(QString, entry);
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, added);
        QFETCH(QByteArray, before);
        // Returns the bytes by value, so a pointer taken from them is good only until the end of
        // the statement that uses it.
        const auto name = [&](int i) { return names[i].toLatin1(); };

        HeroWindow h;
        h.load(town, hero.toLatin1().constData());
        auto* grid = h.at<QTableWidget>(name(6).constData());
        QCOMPARE(grid->rowCount(), 0);
        // The row number travels as text in the same list as the control names, hence the
        // conversion: "13" selects HERO_SKILL_GATING.
        h.at<QComboBox>(name(0).constData())->setCurrentIndex(names[1].toInt());
        h.execute(name(2).constData(), name(5).constData());
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text(), entry);
        QCOMPARE(selectorItems(h.at<QComboBox>(name(4).constData())), QStringList{"1"});
        QVERIFY(h.at<QRadioButton>(name(3).constData())->isEnabled());

        // The edit stays in the hero across the inner pages until the save writes it.
        auto* inner = h.at<QTabWidget>("PageControl3");
        // Steps to the next of three inner pages and wraps round, so that from index 2 it goes to
        // 0.
        inner->setCurrentIndex((inner->currentIndex() + 1) % 3);
        h.save();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        const QString relative = QDir(h.program.path()).relativeFilePath(h.at<FileList>("FileListBox6")->folder()) + '/'
                               + hero + ".(AdvMapHeroShared).xdb";
        const QList<QByteArray> original = sampleLines(relative);
        // indexOf() gives -1 when the line is missing, so the check below stops the test before a
        // wrong index is used to build the expected file.
        const int at = static_cast<int>(original.indexOf(before + '\r'));
        QVERIFY(at > 0);
        QList<QByteArray> expected = original;
        // A self-closing tag has no room for an entry, so the whole block takes its place: for the
        // skills one line goes and six come. An open block already has both tags, so only the
        // entry, added[1], is put in after the first.
        if (before.endsWith("/>")) {
            expected.removeAt(at);
            for (int i = 0; i < added.size(); ++i)
                expected.insert(at + i, added[i] + '\r');
        } else {
            expected.insert(at + 1, added[1] + '\r');
        }
        QCOMPARE(h.savedLines(relative), expected);

        h.execute(name(3).constData(), name(5).constData());
        QCOMPARE(grid->rowCount(), 0);
        // With nothing left to remove, the list is back to adding.
        QVERIFY(h.at<QRadioButton>(name(2).constData())->isChecked());
        QVERIFY(!h.at<QRadioButton>(name(3).constData())->isEnabled());
        h.save();
        // Removing the only entry must also bring back the list's first form, "<skills />" or an
        // open empty block, not just an empty list.
        QCOMPARE(h.savedLines(relative), original);
    }

    void aListEditAsksBeforeItIsDropped_data()
    {
        QTest::addColumn<QString>("mode");    // "Dodaj" or "Usuń" of the list
        QTest::addColumn<QString>("execute"); // its "Wykonaj"
        QTest::addColumn<QString>("remove");  // the list's "Usuń", which takes an added entry back
        QTest::addColumn<QString>("grid");
        // The remove rows leave the third name empty. The test reads that both as "expect no rows"
        // and as "skip the step that takes an added entry back".
        QTest::newRow("add a perk") << "RadioButton3" << "Button13" << "RadioButton6" << "ValueListEditor1";
        QTest::newRow("remove a perk") << "RadioButton6" << "Button13" << "" << "ValueListEditor1";
        QTest::newRow("add a skill") << "RadioButton4" << "Button14" << "RadioButton5" << "ValueListEditor2";
        QTest::newRow("remove a skill") << "RadioButton5" << "Button14" << "" << "ValueListEditor2";
        QTest::newRow("add a spell") << "RadioButton7" << "Button15" << "RadioButton8" << "ValueListEditor3";
        QTest::newRow("remove a spell") << "RadioButton8" << "Button15" << "" << "ValueListEditor3";
    }

    void aListEditAsksBeforeItIsDropped()
    {
        QFETCH(QString, mode);
        QFETCH(QString, execute);
        QFETCH(QString, remove);
        QFETCH(QString, grid);
        HeroWindow h;
        QTabWidget* tabs = h.window->pages();
        // A star at the end of the tab's title is how the page shows that the hero has unsaved
        // changes.
        const auto marked = [&] { return tabs->tabText(tabs::Heroes).endsWith(" *"); };
        // Vittorio holds one entry in each list.
        h.load(0, "Vittorio");
        QVERIFY(!marked());
        h.execute(mode.toLatin1().constData(), execute.toLatin1().constData());
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        const int rows = h.at<QTableWidget>(grid.toLatin1().constData())->rowCount();
        // Starting from one entry, an add gives 2 rows and a remove gives 0.
        QCOMPARE(rows, remove.isEmpty() ? 0 : 2);
        QVERIFY(marked());

        // Another hero asks first; Cancel keeps the edited hero as it is.
        auto* list = h.at<FileList>("FileListBox6");
        h.choose(list, "Duncan.(AdvMapHeroShared).xdb");
        QCOMPARE(h.desktop.unsavedQuestions.size(), 1);
        QVERIFY(h.desktop.unsavedQuestions.first().contains("Vittorio"));
        QCOMPARE(h.at<QLabel>("Label136")->text(), QString("Vittorio"));
        QCOMPARE(h.at<QTableWidget>(grid.toLatin1().constData())->rowCount(), rows);
        QVERIFY(marked());
        // So does closing the window.
        QVERIFY(!h.window->close());
        QCOMPARE(h.desktop.unsavedQuestions.size(), 2);

        // An added entry taken back leaves nothing to save, as a field typed back does.
        if (!remove.isEmpty()) {
            h.execute(remove.toLatin1().constData(), execute.toLatin1().constData());
            // The mark goes only if the hero is again as it was loaded, so the remove must have
            // taken the added entry and not Vittorio's own. The add is then repeated to leave the
            // save below something to write.
            QVERIFY(!marked());
            h.execute(mode.toLatin1().constData(), execute.toLatin1().constData());
            QVERIFY(marked());
        }
        // A save leaves nothing to ask about.
        h.save();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QVERIFY(!marked());
        h.choose(list, "Duncan.(AdvMapHeroShared).xdb");
        // Still 2: after the save, changing to Duncan asks no third question.
        QCOMPARE(h.desktop.unsavedQuestions.size(), 2);
        QCOMPARE(h.at<QLabel>("Label136")->text(), QString("Duncan"));
    }

    void removingAPerkPastLine200TakesOnlyItsLine()
    {
        HeroWindow h;
        h.load(4, "Yrbeth");
        const QString yrbeth = heroFile("Dungeon", "Yrbeth");
        const QList<QByteArray> original = sampleLines(yrbeth);
        const int arcane = static_cast<int>(original.indexOf("\t\t\t<Item>HERO_SKILL_ARCANE_TRAINING</Item>\r"));
        // Makes sure the sample really has the perk beyond that line; a missing perk would give -1
        // and fail here as well.
        QVERIFY(arcane > 200);
        h.at<QRadioButton>("RadioButton6")->click();
        auto* records = h.at<QComboBox>("ComboBox37");
        QVERIFY(records->isEnabled());
        // The last of the three records is selected at first. Row 1 is record "2", a middle one,
        // so removing the first or the last entry instead would show up in the grid.
        QCOMPARE(records->currentText(), QString("3"));
        records->setCurrentIndex(1);
        h.at<QPushButton>("Button13")->click();
        QCOMPARE(tableColumn(h.at<QTableWidget>("ValueListEditor1"), 0),
                 (QStringList{"HERO_SKILL_MASTER_OF_MIND", "HERO_SKILL_EMPOWERED_SPELLS"}));
        QCOMPARE(selectorItems(records), (QStringList{"1", "2"}));
        // The records are numbered afresh after the remove: the old third entry is now "2", and it
        // is selected.
        QCOMPARE(records->currentText(), QString("2"));
        h.save();
        QList<QByteArray> expected = original;
        expected.removeAt(arcane);
        QCOMPARE(h.savedLines(yrbeth), expected);
    }

    void aRemoveWithoutARecordDoesNothing()
    {
        HeroWindow h;
        h.load(0, "Duncan");
        h.at<QRadioButton>("RadioButton5")->click();
        // The remove mode is on, but no record is selected. The click must leave both skills in
        // place and raise no error.
        h.at<QComboBox>("ComboBox36")->setCurrentIndex(-1);
        h.at<QPushButton>("Button14")->click();
        QCOMPARE(h.at<QTableWidget>("ValueListEditor2")->rowCount(), 2);
        QVERIFY(h.desktop.errors.isEmpty());
    }

    void theLevelLimitKeepsTheHighestMasteryForRacialSkills()
    {
        HeroWindow h;
        auto* skill = h.at<QComboBox>("ComboBox34");
        auto* level = h.at<QComboBox>("ComboBox35");
        QCOMPARE(skill->count(), 19);
        QCOMPARE(level->currentText(), QString("MASTERY_BASIC"));
        h.choose(skill, 0); // HERO_SKILL_LOGISTICS
        // Row 3 is the highest mastery. A common skill may not have it, so the selector falls back
        // to MASTERY_EXPERT, while with the racial skill the same row stays.
        h.choose(level, 3);
        QCOMPARE(level->currentText(), QString("MASTERY_EXPERT"));
        h.choose(skill, 13); // HERO_SKILL_GATING
        h.choose(level, 3);
        QCOMPARE(level->currentText(), QString("MASTERY_EXTRA_EXPERT"));
        h.choose(skill, 11); // back to a common skill
        // Nothing touched the level this time: changing the skill alone must lower a mastery that
        // the new skill may not have.
        QCOMPARE(level->currentText(), QString("MASTERY_EXPERT"));
    }

    void skillCellsTypedByHandAreChecked()
    {
        HeroWindow h;
        h.load(0, "Duncan");
        auto* grid = h.at<QTableWidget>("ValueListEditor2");
        // Column 1 holds the mastery and column 0 the skill. A known mastery typed into the grid
        // is accepted without an error and reaches the file.
        grid->item(1, 1)->setText("MASTERY_EXTRA_EXPERT");
        QVERIFY(h.desktop.errors.isEmpty());
        grid->item(0, 0)->setText("HERO_SKILL_FLYING");
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY(h.desktop.errors.first().contains("HERO_SKILL_FLYING"));
        // The old text may come back only after the edit has been handled, so the check lets
        // events run and tries again until it matches or time runs out.
        QTRY_COMPARE(grid->item(0, 0)->text(), QString("HERO_SKILL_WAR_MACHINES"));
        h.save();
        const QByteArray saved = h.saved(heroFile("Haven", "Duncan"));
        // The mastery stands on the line before its skill, so matching both lines together proves
        // that it was written to the leadership entry.
        QVERIFY(saved.contains("\t\t\t\t<Mastery>MASTERY_EXTRA_EXPERT</Mastery>\r\n\t\t\t\t<SkillID>HERO_SKILL_LEADERSHIP"));
        QVERIFY(saved.contains("<SkillID>HERO_SKILL_WAR_MACHINES</SkillID>"));
    }

    void appearanceSelectorsWriteTheirRowsWholeAndLeaveTheRestAlone()
    {
        HeroWindow h;
        h.load(0, "Duncan");
        // The counts fix the size of the three selectors, because the rows chosen below are given
        // by number: 8 and 6 are the last rows of theirs.
        QCOMPARE(h.at<QComboBox>("ComboBox31")->count(), 29);
        QCOMPARE(h.at<QComboBox>("ComboBox32")->count(), 9);
        QCOMPARE(h.at<QComboBox>("ComboBox33")->count(), 7);
        h.choose(h.at<QComboBox>("ComboBox31"), 0);
        h.choose(h.at<QComboBox>("ComboBox32"), 8);
        h.choose(h.at<QComboBox>("ComboBox33"), 6);
        h.save();
        const QString duncan = heroFile("Haven", "Duncan");
        QList<QByteArray> expected = sampleLines(duncan);
        // The raw strings need the x delimiter because the text itself contains a bracket followed
        // by a quote, which would end a plain raw string. The look selector writes five lines,
        // indexes 2, 3, 11, 12 and 13; the stand and the trace write one each.
        expected[2] = R"x(<Model href="/_(Model)/Heroes/Knight_LOD.(Model).xdb#xpointer(/Model)"/>)x" "\r";
        expected[3] = R"x(<AnimSet href="/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb#xpointer(/AnimSet)"/>)x" "\r";
        expected[11] = R"x(<HeroCharacterArena href="/Characters/Heroes/Knight.(Character).xdb#xpointer(/Character)"/>)x" "\r";
        expected[12] = R"x(<HeroCharacterAdventure href="/Characters/Heroes/Knight_LOD.(Character).xdb#xpointer(/Character)"/>)x" "\r";
        expected[13] = R"x(<CombatVisual href="/GameMechanics/CreatureVisual/Heroes/Knight.xdb#xpointer(/CreatureVisual)"/>)x" "\r";
        expected[14] = "\t<Selection/>\r";
        expected[15] = R"x(	<Trace href="/MapObjects/_(AdvMapHeroTraceSet)/Fortress.(AdvMapHeroTraceSet).xdb#xpointer(/AdvMapHeroTraceSet)"/>)x" "\r";
        QCOMPARE(h.savedLines(duncan), expected);

        // A look the load did not know stays as it is; a stand without a key is "Bez Podstawki".
        h.load(1, "Talanar");
        QCOMPARE(h.at<QComboBox>("ComboBox31")->currentIndex(), -1);
        QCOMPARE(h.at<QComboBox>("ComboBox32")->currentText(), QString("Bez Podstawki"));
        h.choose(h.at<QComboBox>("ComboBox33"), 2);
        h.save();
        const QString talanar = heroFile("Preserve", "Talanar");
        const QList<QByteArray> saved = h.savedLines(talanar);
        const QList<QByteArray> original = sampleLines(talanar);
        // Equal sizes are checked first, so the loop can use one index for both files.
        QCOMPARE(saved.size(), original.size());
        for (int i = 0; i < saved.size(); ++i) {
            // Only the trace was chosen here, so every other line, including those of the unknown
            // look, must be the same as in the sample.
            if (original[i].startsWith("\t<Trace"))
                QVERIFY(saved[i].contains("/Academy.xdb#"));
            else
                QCOMPARE(saved[i], original[i]);
        }
    }

    void aMisspeltRacialSkillLineIsRefused()
    {
        HeroWindow h;
        QByteArray misspelt = sampleFile(heroFile("Haven", "Vittorio"));
        // Both the opening and the closing tag are changed, so the file is still well-formed XML
        // and it is the unknown tag name that has to be noticed.
        misspelt.replace("\t\t<SkillID>HERO_SKILL_TRAINING</SkillID>", "\t\t<SkilID>HERO_SKILL_TRAINING</SkilID>");
        const QString relative = heroFile("Haven", "Misspelt");
        // Written before the town is chosen, so that the file is in the list when the test picks
        // it.
        h.program.write(relative, misspelt);
        h.load(0, "Duncan");
        h.choose(h.at<FileList>("FileListBox6"), "Misspelt.(AdvMapHeroShared).xdb");
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY2(h.desktop.errors.first().contains("Misspelt.(AdvMapHeroShared).xdb")
                     && h.desktop.errors.first().contains("<SkilID>"),
                 qPrintable(h.desktop.errors.first()));
        // The page still shows the hero it had, and a save writes that one alone.
        QCOMPARE(h.at<QLabel>("Label136")->text(), QString("Duncan"));
        // The selection in the list goes back to Duncan too, so the list and the page name the
        // same hero after the refusal.
        QCOMPARE(h.at<FileList>("FileListBox6")->selectedName(), QString("Duncan.(AdvMapHeroShared).xdb"));
        h.save();
        QVERIFY(h.work.exists(heroFile("Haven", "Duncan")));
        QVERIFY(!h.work.exists(relative));
        QCOMPARE(h.program.read(relative), misspelt);
    }

    void aFailedLoadKeepsTheActionsAsTheyWere()
    {
        HeroWindow h;
        // This file is well-formed, but its root is not the hero the page expects. No hero was
        // loaded before it, so after the error the four buttons must still be off.
        h.program.write("MapObjects/Haven/Broken.(AdvMapHeroShared).xdb", "<?xml version=\"1.0\"?>\r\n<Hero/>\r\n");
        h.choose(h.at<QComboBox>("ComboBox25"), 0);
        h.choose(h.at<FileList>("FileListBox6"), "Broken.(AdvMapHeroShared).xdb");
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY(h.desktop.errors.first().contains("Broken.(AdvMapHeroShared).xdb"));
        for (const char* button : {"Button13", "Button14", "Button15", "Button16"})
            QVERIFY2(!h.at<QPushButton>(button)->isEnabled(), button);
    }
};

KELDORIAN_WIDGET_TEST(HeroPageTest)
#include "HeroPageTest.moc"
