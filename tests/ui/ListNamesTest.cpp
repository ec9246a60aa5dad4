/*
 * Drives the editor lists through a window harness and checks the captions built from in-game
 * names, the filter above each list, and how filtering leaves the selection and unsaved edits
 * alone. An entry's own text stays its file name, which is what lookups and selection go by, while
 * the caption is asked for separately. The filter hides rows instead of removing them, so the
 * tests compare the rows still shown. Each test builds its own harness, and only the language flag
 * has to be reset between them.
 */
#include "core/base/Text.h"
#include "support/GameTexts.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

// The editor lists show each entry's in-game name before its file name and have a filter box
// above them, on the sample program's game files and texts.
class ListNamesTest : public QObject {
    Q_OBJECT

private:
    // The entries the filter leaves shown.
    static QStringList shown(const FileList* list)
    {
        // Hidden rows still count in the list, so each row is asked in turn. The result holds file
        // names in list order, not captions, which is why the expected lists name files.
        QStringList names;
        for (int row = 0; row < list->count(); ++row) {
            if (!list->item(row)->isHidden())
                names << list->item(row)->text();
        }
        return names;
    }

    static void restart(WindowHarness& h, const QByteArray& lang)
    {
        // The order matters: the language file must be in place before start-up reads it, and the
        // old window is gone before the new one is built. Start-up picks a work folder itself, so
        // the harness's folder is set last, with the closing slash that paths are joined to.
        h.program.write("Lang/lang.ini", lang);
        h.window.reset();
        h.window = std::make_unique<MainWindow>();
        h.window->startUp();
        h.window->state().workFolder = h.work.path() + '/';
    }

private slots:
    // The language flag is global and outlives the harness, so it is set to Polish before a window
    // takes its captions from it.
    void init() { text::setEnglish(false); }
    void cleanup() { text::setEnglish(false); }

    void entriesShowTheirNamesAndANamelessOneSaysWhy()
    {
        WindowHarness h;
        QTabWidget* pages = h.window->pages();

        pages->setCurrentIndex(tabs::Artifacts);
        auto* artifacts = h.find<FileList>("FileListBox1");
        QCOMPARE(artifacts->caption("SwordOfRuin.xdb"), QString("Sword of Ruin — SwordOfRuin.xdb"));
        QCOMPARE(artifacts->gameName("SwordOfRuin.xdb"), QString("Sword of Ruin"));
        // Underneath the entry is still its file: found, chosen and loaded by it.
        h.choose(artifacts, "SwordOfRuin.xdb");
        QCOMPARE(artifacts->selectedName(), QString("SwordOfRuin.xdb"));
        // A filled cost field shows that choosing the entry loaded the file behind it.
        QCOMPARE(h.find<QLineEdit>("Edit3")->text().isEmpty(), false);
        QCOMPARE(h.desktop.errors, QStringList());

        // A reference to a text no source holds: the file name alone, and the reason.
        QCOMPARE(artifacts->caption("WandOfSparks.xdb"), QString("WandOfSparks.xdb"));
        // The exact match succeeds on the bare file name even where the caption differs. The tool
        // tip must name the text that was not found, and the next check wants it empty for an
        // entry that has its name.
        const QString whyNot = artifacts->findItems("WandOfSparks.xdb", Qt::MatchExactly).first()->toolTip();
        QVERIFY2(whyNot.contains("WandOfSparks/Name.txt"), qPrintable(whyNot));
        QVERIFY(artifacts->findItems("SwordOfRuin.xdb", Qt::MatchExactly).first()->toolTip().isEmpty());

        // A creature names its text through its visual file; heroes, spells and runes directly.
        pages->setCurrentIndex(tabs::Creatures);
        auto* creatures = h.find<FileList>("FileListBox2");
        QCOMPARE(creatures->caption("Peasant.xdb"), QString("Peasant — Peasant.xdb"));
        QCOMPARE(creatures->caption("Bowman.xdb"), QString("Bowman.xdb"));
        QVERIFY(!creatures->findItems("Bowman.xdb", Qt::MatchExactly).first()->toolTip().isEmpty());
        pages->setCurrentIndex(tabs::Heroes);
        QCOMPARE(h.find<FileList>("FileListBox6")->caption("Isabel.(AdvMapHeroShared).xdb"),
                 QString("Isabel — Isabel.(AdvMapHeroShared).xdb"));
        QCOMPARE(h.find<FileList>("FileListBox4")->caption("RuneOfCharge.(Spell).xdb"),
                 QString("Rune of Charge — RuneOfCharge.(Spell).xdb"));

        // An edited copy keeps its mark after the name.
        pages->setCurrentIndex(tabs::Artifacts);
        // Saving puts the changed file in the work folder, and the caption then gains its suffix:
        // name, dash, file name, two spaces and [kopia].
        h.find<QLineEdit>("Edit3")->setText("9700");
        h.find<QPushButton>("Button3")->click();
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QVERIFY(h.saved("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>9700</CostOfGold>"));
        QCOMPARE(artifacts->caption("SwordOfRuin.xdb"), QString("Sword of Ruin — SwordOfRuin.xdb  [kopia]"));
    }

    void theFilterMatchesNameOrFileNameWithoutCaseOrPolishMarks()
    {
        WindowHarness h;
        // The text changes after the window has opened, so the list is refilled below before its
        // names are read.
        h.program.write("Text/Game/Artifacts/SwordOfRuin/Name.txt", gameText(QString::fromUtf8("Miecz Żółtej Łuny")));
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        auto* list = h.find<FileList>("FileListBox1");
        list->refresh();
        QCOMPARE(list->gameName("SwordOfRuin.xdb"), QString::fromUtf8("Miecz Żółtej Łuny"));
        auto* filter = h.find<QLineEdit>("FileListBox1Filter");
        QVERIFY(filter->isClearButtonEnabled());
        QCOMPARE(filter->placeholderText(), QString("Szukaj"));

        // Taken with an empty filter, this is the full list that clearing the filter must bring
        // back, in the same order.
        const QStringList all = shown(list);
        const QStringList theFox{"AmuletOfTheFox.xdb"};
        const struct {
            const char* typed;
            QStringList wanted;
        } cases[] = {
            {"łuny", {"SwordOfRuin.xdb"}},
            {"LUNY", {"SwordOfRuin.xdb"}},
            {"zolTej", {"SwordOfRuin.xdb"}},
            {"ŻÓŁ", {"SwordOfRuin.xdb"}},
            {"swordofruin", {"SwordOfRuin.xdb"}},
            {"sparks", {"WandOfSparks.xdb"}}, // a nameless entry by its file name
            {"of the f", theFox},              // by name only: file names hold no spaces
            {"OfTheF", theFox},                // by file name only
            {"  fox ", theFox},
            {"no such thing", {}},
            {"", all},
        };
        // Each text replaces the one before on the same list, so rows hidden by one case must
        // return for the next. Both sides are folded: "zolTej" finds "Żółtej" with ż, ó and ł read
        // as z, o and l. The letter ł has no Unicode decomposition, so dropping combining marks
        // alone would not let "LUNY" find "Łuny". Outer spaces are ignored, as in "  fox ", but
        // those inside "of the f" count.
        for (const auto& c : cases) {
            filter->setText(QString::fromUtf8(c.typed));
            QCOMPARE(shown(list), c.wanted);
        }

        // A new fill keeps the filter typed.
        filter->setText("fox");
        list->refresh();
        QCOMPARE(shown(list), theFox);
        filter->clear();
        QCOMPARE(shown(list), all);
    }

    void theFilterNeverChangesTheSelectionNorLosesEdits()
    {
        WindowHarness h;
        h.window->pages()->setCurrentIndex(tabs::Artifacts);
        auto* list = h.find<FileList>("FileListBox1");
        auto* filter = h.find<QLineEdit>("FileListBox1Filter");
        h.choose(list, "SwordOfRuin.xdb");
        auto* cost = h.find<QLineEdit>("Edit3");
        // Left unsaved on purpose, so that any change of selection would raise the question about
        // unsaved changes.
        cost->setText("9701");

        // Still matching, still chosen; hidden, still chosen with its edits, and nothing asked.
        filter->setText("ruin");
        QCOMPARE(list->selectedName(), QString("SwordOfRuin.xdb"));
        // This hides the chosen row itself. The selection, the typed cost and the empty list of
        // questions together show that hiding did not count as choosing something else.
        filter->setText("amulet");
        QCOMPARE(shown(list), QStringList{"AmuletOfTheFox.xdb"});
        QCOMPARE(list->selectedName(), QString("SwordOfRuin.xdb"));
        QCOMPARE(cost->text(), QString("9701"));
        QCOMPARE(h.desktop.unsavedQuestions, QStringList());

        // Choosing a shown entry asks as ever; cancelled, the edited entry stays.
        h.choose(list, "AmuletOfTheFox.xdb");
        QCOMPARE(h.desktop.unsavedQuestions.size(), 1);
        QCOMPARE(list->selectedName(), QString("SwordOfRuin.xdb"));
        QCOMPARE(cost->text(), QString("9701"));
        filter->clear();
        QCOMPARE(list->selectedName(), QString("SwordOfRuin.xdb"));
        // The cancelled choice went back to a row that was hidden at the time, so the row is
        // checked for being visible again, beyond its name being selected.
        QVERIFY(list->currentItem() && !list->currentItem()->isHidden());
        QCOMPARE(h.desktop.errors, QStringList());
    }

    void ctrlFGoesToTheFilterAndTheArrowOnToTheList()
    {
        WindowHarness h;
        h.window->show();
        // QApplication::focusWidget() gives null while no window of the program is active, so the
        // focus checks below depend on this.
        QApplication::setActiveWindow(h.window.get());
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.window->pages()->setCurrentIndex(tabs::Spells);
        QTest::keyClick(h.window.get(), Qt::Key_F, Qt::ControlModifier);
        auto* filter = h.find<QLineEdit>("FileListBox3Filter");
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, "PORTAL");
        const auto* list = h.find<FileList>("FileListBox3");
        QCOMPARE(shown(list), QStringList{"TownPortal.xdb"});
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(h.desktop.errors, QStringList());
    }

    void everyEditorListHasAFilterCaptionedInTheInterfaceLanguage()
    {
        WindowHarness h;
        const char* lists[] = {"FileListBox1", "FileListBox2", "FileListBox3",
                               "FileListBox4", "FileListBox5", "FileListBox6"};
        for (const char* name : lists) {
            // The filter's object name is the list's name with Filter added, as in
            // FileListBox1Filter. The temporary string lives until the end of the full expression,
            // so the pointer from qPrintable holds for the call.
            auto* filter = h.find<QLineEdit>(qPrintable(QString(name) + "Filter"));
            QCOMPARE(filter->placeholderText(), QString("Szukaj"));
            QVERIFY(filter->isClearButtonEnabled());
        }
        restart(h, "EN");
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        // The filters are looked up again because the restart destroyed the first window along
        // with its controls.
        for (const char* name : lists)
            QCOMPARE(h.find<QLineEdit>(qPrintable(QString(name) + "Filter"))->placeholderText(), QString("Search"));
    }
};

KELDORIAN_WIDGET_TEST(ListNamesTest)
#include "ListNamesTest.moc"
