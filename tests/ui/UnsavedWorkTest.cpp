/*
 * Replays ways of losing edits in a MainWindow held by a WindowHarness, and checks that the
 * program asks first and keeps what it was told to keep. Tests load an entry, change a field, then
 * save, leave or restart, and compare the work folder's files with the form, the tab's star and
 * the questions recorded. Overwriting an earlier copy is a yes or no question fed from the
 * desktop's answers; leaving unsaved edits is a three-way one fed from its choices. With nothing
 * queued, both act as a refusal.
 */
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "support/SampleFiles.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/SpellListDialog.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Relative to the program folder and to the work folder alike: a saved copy keeps the path of the
// file it came from.
const QString sprite = QStringLiteral("GameMechanics/Creature/Creatures/Preserve/Sprite.xdb");
const QString heroClasses = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");

} // namespace

// The three ways a modder lost work, replayed: each now asks or refuses and loses nothing.
class UnsavedWorkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowHarness> h;

    // Looks the control up afresh on each call. Tests replace h->window, which destroys the old
    // window and its controls, so a pointer kept across restart() would dangle.
    template <typename T>
    T* find(const char* name, const char* page) const
    {
        return h->find<T>(name, page);
    }
    QLineEdit* price() const { return find<QLineEdit>("Edit3", "TabSheet1"); }
    QLineEdit* aiValue() const { return find<QLineEdit>("Edit4", "TabSheet1"); }
    FileList* artifacts() const { return find<FileList>("FileListBox1", "TabSheet1"); }
    void saveArtifact() const { find<QPushButton>("Button3", "TabSheet1")->click(); }
    // Finds the tab by its page's object name and not by position. An unknown name gives an empty
    // string, which a negated endsWith(" *") check would let pass, so the name must be spelt
    // exactly.
    QString tabText(const char* page) const
    {
        QTabWidget* tabs = h->window->pages();
        for (int index = 0; index < tabs->count(); ++index) {
            if (h->window->page(index) && h->window->page(index)->objectName() == QLatin1String(page))
                return tabs->tabText(index);
        }
        return QString();
    }
    // A window started again on the same program and work folder, as after a restart.
    std::unique_ptr<MainWindow> restart() const
    {
        // The new window starts while the harness still holds the old one; the old one is
        // destroyed when the caller assigns the result to h->window.
        auto window = std::make_unique<MainWindow>();
        window->startUp();
        // Set after startUp, which picks a work folder of its own and would overwrite an earlier
        // value.
        window->state().workFolder = h->work.path() + '/';
        // The lists were marked while start-up's work folder was in force; without this they would
        // not show the copies in the harness's folder.
        for (FileList* list : window->findChildren<FileList*>())
            list->refreshMarks();
        return window;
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

    void creatorModeAsksBeforeReplacingAnEarlierRunsCopy()
    {
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        price()->setText("1500");
        saveArtifact();
        // Kept byte for byte, so that a refused save can later be shown to have left the file
        // alone.
        const QByteArray earlier = h->saved(amulet);
        QVERIFY(earlier.contains("<CostOfGold>1500<"));
        // The list marks the file that now has an edited copy, and only that one.
        QVERIFY(artifacts()->isMarked("AmuletOfTheFox.xdb"));
        QVERIFY(!artifacts()->isMarked("BootsOfTheRoad.xdb"));
        QVERIFY(!artifacts()->findItems("AmuletOfTheFox.xdb", Qt::MatchExactly).first()->toolTip().isEmpty());
        // Saving again what this load built on asks nothing.
        saveArtifact();
        QVERIFY(h->desktop.questions.isEmpty());

        // After a restart, the game's file again: its save would lose the 1500.
        h->window = restart();
        QVERIFY(artifacts()->isMarked("AmuletOfTheFox.xdb"));
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        // The form shows the game's own price and not the 1500 saved before: this load did not
        // read the work folder's copy, which is why saving over it must ask.
        QCOMPARE(price()->text(), QStringLiteral("1200"));
        aiValue()->setText("950");
        saveArtifact();
        // No answer is queued, so the question counts as refused and the checks below expect the
        // old copy, a status that says so, and the edit still in its field.
        QCOMPARE(h->desktop.questions.size(), 1);
        const QString question = h->desktop.questions.first();
        QVERIFY2(question.contains(QDir::toNativeSeparators(h->work.file(amulet))), qPrintable(question));
        QVERIFY2(question.contains("zapisaną"), qPrintable(question)); // when it was saved
        QCOMPARE(h->saved(amulet), earlier);
        QVERIFY(find<QLabel>("TabSheet1Status", "TabSheet1")->text().startsWith("Nic nie zapisano"));
        QCOMPARE(aiValue()->text(), QStringLiteral("950")); // the edit is still there to save

        // With a yes the copy is rebuilt from the game's file plus the new edit: the price is back
        // at 1200, the other value is 950, and the 1500 is given up knowingly.
        h->desktop.answers << true;
        saveArtifact();
        QCOMPARE(h->desktop.questions.size(), 2);
        QVERIFY(h->saved(amulet).contains("<CostOfGold>1200<"));
        QVERIFY(h->saved(amulet).contains("<AIValue>950<"));
        QVERIFY(h->desktop.errors.isEmpty());
    }

    void aCreaturesAddedSpellIsNotReplacedSilently()
    {
        auto* creatures = find<FileList>("FileListBox2", "TabSheet2");
        auto* page = qobject_cast<CreaturePage*>(h->find<QWidget>("TabSheet2"));
        h->choose(find<QComboBox>("ComboBox2", "TabSheet2"), 1); // Preserve
        h->choose(creatures, "Sprite.xdb");
        // Called directly on the dialog, without opening it. It changes the creature's spell list
        // and no field of the page, the kind of edit that is easily missed.
        page->spellDialog()->Button1Click();
        QVERIFY(page->hasUnsavedEdits()); // a list edit counts
        find<QPushButton>("Button4", "TabSheet2")->click();
        const QByteArray earlier = h->saved(sprite);

        h->window = restart();
        h->choose(find<QComboBox>("ComboBox2", "TabSheet2"), 1);
        h->choose(find<FileList>("FileListBox2", "TabSheet2"), "Sprite.xdb");
        // A different edit on a fresh load, which lacks the spell. Saving it would replace the
        // earlier copy and drop the spell, so the unanswered question must leave the file as it
        // was.
        find<QLineEdit>("Edit9", "TabSheet2")->setText("9");
        find<QPushButton>("Button4", "TabSheet2")->click();
        QCOMPARE(h->desktop.questions.size(), 1);
        QCOMPARE(h->saved(sprite), earlier);
    }

    void leavingAnEditedFileAsksSaveDiscardOrCancel_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("another file") << "file";
        QTest::newRow("the work mode") << "mode";
        QTest::newRow("closing the window") << "close";
    }

    void leavingAnEditedFileAsksSaveDiscardOrCancel()
    {
        QFETCH(QString, leave);
        // A function and not a pointer, because the test replaces the window twice and the combo
        // box goes with it.
        const auto mode = [this] { return h->find<QComboBox>("ComboBox42"); };
        const auto tryLeaving = [&] {
            if (leave == "file")
                h->choose(artifacts(), "BootsOfTheRoad.xdb");
            else if (leave == "mode")
                h->choose(mode(), 1);
            else
                h->window->close();
        };
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        tryLeaving(); // nothing changed: nothing asks
        QVERIFY(h->desktop.unsavedQuestions.isEmpty());
        // In these two rows the attempt above really left: the mode was switched or the window
        // closed. A new window gives the rest of the test the same start as the "file" row.
        if (leave != "file") {
            h->window = restart();
            h->desktop.unsavedQuestions.clear();
        }
        // Row 0 is Creator mode and row 1 Editor, as the workMode checks below show.
        h->choose(mode(), 0);
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        price()->setText("1500");
        QVERIFY(tabText("TabSheet1").endsWith(" *"));

        // Cancel must undo the attempt completely: the value, the selected entry, the mode and the
        // star stay, and nothing is written.
        h->desktop.choices << shell::Unsaved::Cancel;
        tryLeaving();
        QCOMPARE(h->desktop.unsavedQuestions.size(), 1);
        QVERIFY2(h->desktop.unsavedQuestions.first().contains("AmuletOfTheFox"),
                 qPrintable(h->desktop.unsavedQuestions.first()));
        QCOMPARE(price()->text(), QStringLiteral("1500"));
        QCOMPARE(artifacts()->selectedName(), QStringLiteral("AmuletOfTheFox.xdb"));
        QCOMPARE(mode()->currentIndex(), 0);
        QCOMPARE(h->window->state().workMode, WorkMode::Creator);
        QVERIFY(tabText("TabSheet1").endsWith(" *"));
        QVERIFY(!h->work.exists(amulet));

        // The edits survived the cancel, so the same attempt asks again. Discard lets it through
        // without writing a file.
        h->desktop.choices << shell::Unsaved::Discard;
        tryLeaving();
        QVERIFY(!h->work.exists(amulet));
        // The "close" row has no check of its own here; for it, the file not being written is what
        // counts.
        if (leave == "file")
            QCOMPARE(find<QLabel>("Label3", "TabSheet1")->text(), QStringLiteral("BootsOfTheRoad"));
        if (leave == "mode")
            QCOMPARE(h->window->state().workMode, WorkMode::Editor);

        // Once more with Save: the file is written before the page leaves it.
        h->window = restart();
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        price()->setText("1500");
        h->desktop.choices << shell::Unsaved::Save;
        tryLeaving();
        QVERIFY(h->saved(amulet).contains("<CostOfGold>1500<"));
        // Readable in the "close" row too: closing hides the window, but the harness still owns
        // it.
        QVERIFY(!tabText("TabSheet1").endsWith(" *"));
        QVERIFY(h->desktop.errors.isEmpty());
    }

    // A click on another entry and an arrow key each ask once, whatever the answer.
    void eachChangeOfTheChosenEntryAsksOnce()
    {
        // Simulated clicks need real item positions, so the page has to be in front and the window
        // on screen.
        h->window->pages()->setCurrentIndex(tabs::Artifacts);
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
        FileList* list = artifacts();
        // The rectangle is in viewport coordinates, which is why the clicks go to list->viewport()
        // and not to the list.
        const auto rectOf = [list](const QString& name) {
            return list->visualItemRect(list->findItems(name, Qt::MatchExactly).first());
        };
        h->choose(list, "AmuletOfTheFox.xdb");
        price()->setText("1500");

        struct Step {
            const char* how;
            shell::Unsaved answer;
            const char* shownAfter;
        };
        // Two refusals come first, one by mouse and one by key, so the edit is still pending when
        // the third step discards it. Each step aims at the boots, the entry below the amulet.
        const Step steps[] = {
            {"mouse", shell::Unsaved::Cancel, "AmuletOfTheFox"},
            {"keys", shell::Unsaved::Cancel, "AmuletOfTheFox"},
            {"mouse", shell::Unsaved::Discard, "BootsOfTheRoad"},
        };
        qsizetype asked = 0;
        for (const Step& step : steps) {
            h->desktop.choices << step.answer;
            if (QByteArrayView(step.how) == "mouse") {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rectOf("BootsOfTheRoad.xdb").center());
            } else {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down);
            }
            // The count must rise by exactly one per step: 1, 2, 3. A list that asked once for the
            // press and again for the selection change would already give 2 in the first step.
            QCOMPARE(h->desktop.unsavedQuestions.size(), ++asked);
            QCOMPARE(find<QLabel>("Label3", "TabSheet1")->text(), QString::fromLatin1(step.shownAfter));
            QCOMPARE(list->selectedName(), QString::fromLatin1(step.shownAfter) + ".xdb");
        }
        // Every queued choice was used, so no step passed without its question.
        QVERIFY(h->desktop.choices.isEmpty());
        // The arrow key moves on from the entry kept, not from the one refused.
        h->desktop.choices << shell::Unsaved::Cancel;
        // The discard left the boots loaded without changes; this edit makes the form unsaved
        // again for the key presses below.
        price()->setText("1600");
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(h->desktop.unsavedQuestions.size(), ++asked);
        QCOMPARE(list->selectedName(), QStringLiteral("BootsOfTheRoad.xdb"));
        h->desktop.choices << shell::Unsaved::Discard;
        // From the boots, one step up is the amulet. Had the refused key press moved the list's
        // current row, this one would start from the amulet and land elsewhere.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(h->desktop.unsavedQuestions.size(), ++asked);
        QCOMPARE(list->selectedName(), QStringLiteral("AmuletOfTheFox.xdb"));
        // The amulet was loaded and not edited, so going back to the boots asks nothing and the
        // count stays at 5.
        h->choose(list, "BootsOfTheRoad.xdb");
        // A click on the entry shown loads it again and asks nothing: nothing changed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rectOf("BootsOfTheRoad.xdb").center());
        QCOMPARE(h->desktop.unsavedQuestions.size(), asked);
        QVERIFY(h->desktop.errors.isEmpty());
    }

    void aCancelledSelectorChangeKeepsTheRowTheFormAndTheStatus()
    {
        // The creature town.
        auto* towns = find<QComboBox>("ComboBox2", "TabSheet2");
        h->choose(find<FileList>("FileListBox2", "TabSheet2"), "Peasant.xdb");
        find<QLineEdit>("Edit9", "TabSheet2")->setText("42");
        // Nothing is queued, so the question is answered with Cancel and the combo box has to
        // return to row 0 by itself.
        h->choose(towns, 1);
        QCOMPARE(towns->currentIndex(), 0);
        QCOMPARE(find<QLineEdit>("Edit9", "TabSheet2")->text(), QStringLiteral("42"));
        QCOMPARE(find<FileList>("FileListBox2", "TabSheet2")->selectedName(), QStringLiteral("Peasant.xdb"));
        // Given up, the town changes and the form empties.
        h->desktop.choices << shell::Unsaved::Discard;
        h->choose(towns, 1);
        QCOMPARE(find<QLabel>("Label10", "TabSheet2")->text(), QString());
        QVERIFY(!find<QPushButton>("Button4", "TabSheet2")->isEnabled());

        // The hero class, away and back.
        auto* classes = find<QComboBox>("ComboBox24", "TabSheet8");
        h->choose(classes, 0);
        find<QLineEdit>("Edit72", "TabSheet8")->setText("9");
        h->choose(classes, 1);
        QCOMPARE(classes->currentIndex(), 0);
        QCOMPARE(find<QLineEdit>("Edit72", "TabSheet8")->text(), QStringLiteral("9"));
        h->desktop.choices << shell::Unsaved::Save;
        h->choose(classes, 1);
        QCOMPARE(classes->currentIndex(), 1);
        QVERIFY(h->saved(heroClasses).contains("9<"));
        // The status line speaks of the record shown, not of the one saved before.
        QCOMPARE(find<QLabel>("TabSheet8Status", "TabSheet8")->text(), QString());
        // Two for the town, refused then discarded, and two for the class, refused then saved.
        // Resetting a combo box after a refusal must not ask again.
        QCOMPARE(h->desktop.unsavedQuestions.size(), 4);
    }

    void theModeSwitchEmptiesEveryForm()
    {
        h->choose(find<QComboBox>("ComboBox2", "TabSheet2"), 1);
        h->choose(find<FileList>("FileListBox2", "TabSheet2"), "Sprite.xdb");
        // Saving leaves a status text and no unsaved edits, so the switch below goes through
        // unasked and the empty status afterwards proves a reset.
        find<QPushButton>("Button4", "TabSheet2")->click();
        QVERIFY(!find<QLabel>("TabSheet2Status", "TabSheet2")->text().isEmpty());
        h->choose(find<QComboBox>("ComboBox24", "TabSheet8"), 2);

        h->choose(h->find<QComboBox>("ComboBox42"), 1);
        QCOMPARE(find<QLabel>("Label10", "TabSheet2")->text(), QString());
        QCOMPARE(find<QLineEdit>("Edit9", "TabSheet2")->text(), QString());
        QVERIFY(!find<QPushButton>("Button4", "TabSheet2")->isEnabled());
        QCOMPARE(find<QLabel>("TabSheet2Status", "TabSheet2")->text(), QString());
        // No class is selected at all, which differs from falling back to the first one.
        QCOMPARE(find<QComboBox>("ComboBox24", "TabSheet8")->currentIndex(), -1);
        QVERIFY(!find<QPushButton>("Button12", "TabSheet8")->isEnabled());
        QCOMPARE(find<QLineEdit>("Edit72", "TabSheet8")->text(), QString());
        QVERIFY(h->desktop.errors.isEmpty());
    }

    void theMarkOfUnsavedEditsOutlivesALanguageSwitch()
    {
        h->choose(artifacts(), "AmuletOfTheFox.xdb");
        price()->setText("1500");
        // Loading captions sets the tab texts anew, so the star has to be added again to the new
        // caption.
        h->window->loadEnglishCaptions({});
        QCOMPARE(tabText("TabSheet1"), QStringLiteral("Artifacts *"));
        saveArtifact();
        QCOMPARE(tabText("TabSheet1"), QStringLiteral("Artifacts"));
    }

    void theChosenWorkFolderIsUsedAgainUntilItIsGone()
    {
        TempFolder chosen;
        h->desktop.folders << chosen.path() + '/';
        h->find<QPushButton>("Button2")->click();
        // Built by hand, because restart() would overwrite the work folder this test wants to see
        // remembered.
        auto again = std::make_unique<MainWindow>();
        again->startUp();
        QCOMPARE(again->state().workFolder, chosen.path() + '/');
        QVERIFY(h->desktop.warnings.isEmpty());

        const QString gone = chosen.path() + '/';
        QDir(chosen.path()).removeRecursively();
        again = std::make_unique<MainWindow>();
        again->startUp();
        // With the stored folder deleted, start-up falls back to the default one and warns once,
        // naming the folder it missed.
        QCOMPARE(again->state().workFolder, folders::defaultWorkFolder());
        QCOMPARE(h->desktop.warnings.size(), 1);
        QVERIFY2(h->desktop.warnings.first().contains(QDir::toNativeSeparators(gone)),
                 qPrintable(h->desktop.warnings.first()));
    }
};

KELDORIAN_WIDGET_TEST(UnsavedWorkTest)
#include "UnsavedWorkTest.moc"
