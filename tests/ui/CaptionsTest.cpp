/*
 * Checks that the caption table, the shipped English files and the controls on screen agree, in
 * Polish and in English. captionedControls() groups the table by control, shownBy() reads what a
 * control displays, and compareWithTable() matches the two; shownCaptions() takes a snapshot of a
 * whole window so that two states can be compared. English arrives by two routes: restart() with a
 * language file, or applyEnglish() on the running window, which keeps loaded objects. The language
 * flag behind text::english() is shared by the tests, so it is set back to Polish around each one.
 */
#include "core/base/Text.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/Keyboard.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/SpellListDialog.h"
#include "ui/lang/CaptionLoader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The designed labels and the captions of the objects' names and descriptions after them.
constexpr int labelCount = 181;
// The language page's own label is bilingual: its line is not used.
constexpr int languageLabel = 167;

// Lists whose rows are identifiers written to files (10, 27, 34, 35, 38, 40), record
// numbers (36, 37, 39) or bilingual (41): they keep their rows in English.
const QSet<int> untranslatedLists{10, 27, 34, 35, 36, 37, 38, 39, 40, 41};

// Captions that read the same in both languages.
const QSet<QString> sameInBoth{"...", "Slot:", "Morale:", "MODManager", "MODMaker", "Heroes of Might and Magic V", "+", "-", "%", "0",
                               "1", "2", "3", "4", "5", "Inferno", "Necropolis", "Mana:", "Imp", "Druid",
                               "Zombie", "Gremlin", "Minotaur", "Hydra", "Berserker"};

// A control without the property gives an invalid QVariant, which reads as false, so a control
// counts as captioned unless it is marked. Lists are passed in here as well as labels.
bool isRuntimeText(const QObject* label)
{
    return label->property("runtimeText").toBool();
}

// The number N of a control named prefix + N, or 0.
int numberOf(const QObject* control, const QString& prefix)
{
    // The digits must end the name and the prefix must be the whole part before them. With prefix
    // "ComboBox", "ComboBox15" gives 15 and "Label15" gives 0; with prefix "TabSheet",
    // "TabSheet5Status" gives 0 because text follows the digit.
    static const QRegularExpression digits(QStringLiteral("^(\\D+)(\\d+)$"));
    const auto match = digits.match(control->objectName());
    return match.hasMatch() && match.captured(1) == prefix ? match.captured(2).toInt() : 0;
}

bool onLanguagePage(const QWidget* control)
{
    // The walk starts at the control itself, so the page counts as being on itself; the tab check
    // in shownCaptions() relies on that.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("TabSheet15"))
            return true;
    }
    return false;
}

// Every caption a user reads in a window, keyed by control: labels, buttons, frames, tabs,
// list rows, grid titles, menu items and the window's title. Runtime texts, the language
// page and lists of identifiers are left out.
QMap<QString, QString> shownCaptions(const QWidget* window)
{
    // Pages must exist before their children can be found. For the spell dialog the cast gives
    // null and this step is skipped.
    if (auto* main = qobject_cast<MainWindow*>(const_cast<QWidget*>(window)))
        makeEveryPage(*main);
    QMap<QString, QString> shown;
    shown.insert(QStringLiteral("title"), window->windowTitle());
    // Controls without a name are numbered in the order findChildren returns them. Two snapshots
    // can therefore be compared key by key as long as both windows create their children in the
    // same order.
    int unnamed = 0;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (onLanguagePage(control))
            continue;
        const QString name = control->objectName().isEmpty() ? QStringLiteral("unnamed %1").arg(++unnamed)
                                                              : control->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // A runtime text is the name of a loaded object or a message, not a caption, so it
            // would differ between snapshots for reasons unrelated to language.
            if (!isRuntimeText(label))
                shown.insert(name + QStringLiteral(" label"), keyboard::withoutMnemonic(label->text()));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            shown.insert(name, keyboard::withoutMnemonic(button->text()));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
            shown.insert(name, group->title());
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(control)) {
            // The key comes from the page's object name, not from the tab's position, so it
            // matches the names used in the caption table.
            for (int i = 0; i < tabs->count(); ++i) {
                // A main window's tab holds its page in a scroll area.
                const auto* main = qobject_cast<const MainWindow*>(window);
                // For the window's own tabs the widget behind a tab is the scroll area, so the
                // page is asked for by index; nested tab widgets give their page directly.
                const QWidget* page = main && tabs == main->pages() ? const_cast<MainWindow*>(main)->page(i) : tabs->widget(i);
                if (!onLanguagePage(page))
                    shown.insert(page->objectName() + QStringLiteral(" tab"), tabs->tabText(i));
            }
        } else if (const auto* list = qobject_cast<const QComboBox*>(control)) {
            // The numbers in untranslatedLists belong to the main window, TForm1. A list with the
            // same number in the spell dialog is translated, so it is still read.
            if (!untranslatedLists.contains(numberOf(list, QStringLiteral("ComboBox"))) || window->objectName() != "TForm1") {
                for (int row = 0; row < list->count(); ++row)
                    shown.insert(QStringLiteral("%1 row %2").arg(name).arg(row), list->itemText(row));
            }
        } else if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                // A column that was never given a title has no header item, and is left out of the
                // snapshot.
                if (const QTableWidgetItem* title = grid->horizontalHeaderItem(column))
                    shown.insert(QStringLiteral("%1 title %2").arg(name).arg(column), title->text());
            }
        } else if (const auto* menu = qobject_cast<const QMenu*>(control)) {
            const QList<QAction*> items = menu->actions();
            for (qsizetype i = 0; i < items.size(); ++i)
                shown.insert(QStringLiteral("%1 item %2").arg(name).arg(i), items[i]->text());
        }
    }
    return shown;
}

// The title of the About box, read while "O programie" shows it.
QString aboutTitle(const WindowHarness& h)
{
    QString title;
    // The timer has to be set before the click, because click() does not return while the modal
    // box is open. The zero timer fires inside the box's own event loop, reads the title and
    // closes the box, which lets click() return. If no modal box is active when it fires, the
    // title stays empty.
    QTimer::singleShot(0, [&title] {
        QWidget* box = QApplication::activeModalWidget();
        if (box) {
            title = box->windowTitle();
            box->close();
        }
    });
    h.find<QPushButton>("Button1")->click();
    return title;
}

// The caption a control shows: a label's or button's text, a frame's title, a page's tab.
QString captionOf(const QWidget* control)
{
    // A control of none of the three types tested first, such as a page, falls through to the
    // search for the tab it sits on.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return keyboard::withoutMnemonic(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return keyboard::withoutMnemonic(button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    // Climbs to the nearest tab widget and stops there, so a control on a nested tab gets the
    // inner tab's text, not the outer one's.
    for (const QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (const auto* tabs = qobject_cast<const QTabWidget*>(parent)) {
            for (int index = 0; index < tabs->count(); ++index) {
                // Being inside the tab's widget is enough, because a page of the main window sits
                // in a scroll area and is not itself the widget of the tab.
                if (tabs->widget(index) == control || tabs->widget(index)->isAncestorOf(control))
                    return tabs->tabText(index);
            }
            return QString();
        }
    }
    return QString();
}

// What a control shows for the caption-table lines that name it: a list its rows, a grid its
// column titles, a menu its items, any other control its caption.
QStringList shownBy(const QWidget* control)
{
    QStringList shown;
    if (const auto* list = qobject_cast<const QComboBox*>(control)) {
        for (int row = 0; row < list->count(); ++row)
            shown << list->itemText(row);
    } else if (const auto* grid = qobject_cast<const QTableWidget*>(control)) {
        // Expects a header item in every column, so the grid must already have been given its
        // titles.
        for (int column = 0; column < grid->columnCount(); ++column)
            shown << grid->horizontalHeaderItem(column)->text();
    } else if (const auto* menu = qobject_cast<const QMenu*>(control)) {
        for (const QAction* item : menu->actions())
            shown << item->text();
    } else {
        // Gives exactly one entry, even for an empty caption, so the result lines up with a
        // control that has one line in the table.
        shown << captionOf(control);
    }
    return shown;
}

// The caption table's lines of each control, file by file, in the table's order.
struct Captioned {
    QString file;
    QString control;
    // The two lists run in parallel: entry i of both comes from the same table line.
    QStringList polish;
    QStringList english;
};

QList<Captioned> captionedControls()
{
    QList<Captioned> out;
    for (const captions::Line& line : captions::table()) {
        // Lines that name no control have nothing on screen to compare with. They still take up a
        // line in their file, which everyLineReachesItsControl() checks.
        if (line.control.isEmpty())
            continue;
        // File and control together make the key, because control names repeat between windows:
        // Button1 is "O programie" in the main window and "Dodaj" in the dialog.
        auto same = std::find_if(out.begin(), out.end(), [&line](const Captioned& c) {
            return c.file == line.file && c.control == line.control;
        });
        if (same == out.end()) {
            out << Captioned{line.file, line.control, {}, {}};
            // Appending can move the list's storage and invalidate iterators, so the position of
            // the new entry is taken afresh after the insert.
            same = out.end() - 1;
        }
        same->polish << line.polish;
        same->english << line.english;
    }
    return out;
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private:
    static QStringList lines(const WindowHarness& h, const QString& file)
    {
        // Splitting "A\nB\n" gives "A", "B" and an empty string, and the last is dropped. This
        // relies on the file ending in a line break, which everyCaptionFileShipsAsTextLines()
        // checks; without one, a real caption would be lost.
        QStringList out = QString::fromUtf8(h.program.read("Lang/ENG/" + file)).split('\n');
        out.removeLast(); // after the final line break
        return out;
    }

    // Starts the window again on the same program folder, as a later run does.
    static void restart(WindowHarness& h, const QByteArray& lang)
    {
        // The language file has to be in place before the new window starts up. Errors collected
        // by the harness are not cleared here, so a test that counts them across a restart must
        // clear them itself.
        h.program.write("Lang/lang.ini", lang);
        // Destroys the old window before building the new one. Assigning alone would construct the
        // new window while the old one was still alive.
        h.window.reset();
        h.window = std::make_unique<MainWindow>();
        h.window->startUp();
        // The new window has its own state, so it must be pointed at the harness's work folder
        // again, with the closing slash.
        h.window->state().workFolder = h.work.path() + '/';
    }

    // Goes through the language page as a user does, without rebuilding the window, so loaded
    // objects, chosen rows and control pointers held by a test stay in use.
    static void applyEnglish(const WindowHarness& h)
    {
        h.choose(h.find<QComboBox>("ComboBox41"), 1);
        h.find<QPushButton>("Button23")->click();
    }

    // Asks the current window each time: after restart() the old window is gone, and a dialog
    // pointer kept from before must not be used.
    static QWidget* dialog(const WindowHarness& h) { return h.window->page<CreaturePage>()->spellDialog(); }

    // Every control the caption table names shows the table's caption in the language shown.
    static void compareWithTable(const WindowHarness& h, bool english)
    {
        makeEveryPage(*h.window);
        for (const Captioned& captioned : captionedControls()) {
            // A copy, because the lines wanted for a grid may be cut down below.
            QStringList wanted = english ? captioned.english : captioned.polish;
            const QString where = captioned.file + ": " + captioned.control;
            QStringList shown;
            // findChild searches below a window and never returns the window itself, so the titles
            // of the dialog and the About box are read separately.
            if (captioned.control == QLatin1String("TForm2")) {
                shown << dialog(h)->windowTitle();
            } else if (captioned.control == QLatin1String("TForm3")) {
                shown << aboutTitle(h);
            } else {
                // The file name decides which window to search, since the same control name can
                // exist in both: names ending in "_2.ini" belong to the spell dialog, the rest to
                // the main window.
                const QWidget* window = captioned.file.endsWith("_2.ini") ? dialog(h) : h.window.get();
                const auto* control = window->findChild<QWidget*>(captioned.control);
                const bool blank = wanted.join(QString()).isEmpty();
                // A caption for a control that is absent or filled at run time would never be
                // seen, so such a line must be blank in the language being checked.
                if (!control || isRuntimeText(control)) {
                    // A line for a label the pages fill, or a number no control carries.
                    QVERIFY2(blank, qPrintable(where + ": a caption for no captioned control"));
                    continue;
                }
                // A blank English line fails here, while a blank Polish one goes on to the
                // comparison and passes if the control shows nothing.
                QVERIFY2(!english || !blank, qPrintable(where + ": no English caption"));
                shown = shownBy(control);
                // The table may have more lines than the grid has columns. With one column and two
                // lines, the second line must be blank and the first is compared with the title.
                if (qobject_cast<const QTableWidget*>(control)) {
                    // A one-column grid shows the first title only.
                    QVERIFY2(wanted.mid(shown.size()).join(QString()).isEmpty(), qPrintable(where));
                    wanted = wanted.mid(0, shown.size());
                }
            }
            QVERIFY2(shown == wanted, qPrintable(QStringLiteral("%1 shows \"%2\", the table says \"%3\"")
                                                     .arg(where, shown.join("|"), wanted.join("|"))));
        }
    }

private slots:
    // Runs before each test and each data row. The flag outlives the window, so a test that
    // switched to English, or failed halfway, would otherwise change how the next one starts.
    void init() { text::setEnglish(false); }
    void cleanup() { text::setEnglish(false); }

    void everyCaptionFileShipsAsTextLines()
    {
        WindowHarness h;
        // Both lists are sorted because their order does not matter; a missing file and a surplus
        // one both fail the comparison.
        QStringList shipped = QDir(h.program.file("Lang/ENG")).entryList(QDir::Files);
        QStringList expected = captions::fileNames();
        shipped.sort();
        expected.sort();
        QCOMPARE(shipped, expected);
        for (const QString& file : expected) {
            const QByteArray bytes = h.program.read("Lang/ENG/" + file);
            QVERIFY2(bytes.endsWith('\n'), qPrintable(file));
            QVERIFY2(!bytes.contains('\r'), qPrintable(file));
            // Invalid UTF-8 is decoded to replacement characters, which encode to different bytes,
            // so a damaged file does not survive the round trip.
            QVERIFY2(QString::fromUtf8(bytes).toUtf8() == bytes, qPrintable(file));
        }
    }

    // Line by line, file by file: each line reaches its control, and a control the loader
    // captions gets a line.
    void everyLineReachesItsControl()
    {
        WindowHarness h;
        restart(h, "EN");
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QVERIFY(text::english());

        // Each file is the table's English column, line by line.
        for (const QString& file : captions::fileNames()) {
            QStringList english;
            // Takes in lines without a control too, because the files are read by position:
            // leaving one out would shift the lines after it.
            for (const captions::Line& line : captions::table()) {
                if (line.file == file)
                    english << line.english;
            }
            QCOMPARE(lines(h, file), english);
        }
        compareWithTable(h, true);
        // A failed QVERIFY2 inside compareWithTable() returns from that helper, not from this
        // test, so the failure has to be asked for here.
        if (QTest::currentTestFailed())
            return;

        // Lists: exactly their rows, in place; the untranslated ones have no file.
        const auto checkLists = [&h](const QWidget* window, const QString& suffix, bool main) {
            for (const QComboBox* list : window->findChildren<QComboBox*>()) {
                if (isRuntimeText(list))
                    continue; // captioned by the program itself, in either language
                const int n = numberOf(list, QStringLiteral("ComboBox"));
                // A list's number and its window's suffix make the file name: ComboBox15 in the
                // main window is read from "ComboBox15_1.ini".
                const QString file = QStringLiteral("ComboBox%1%2").arg(n).arg(suffix);
                // The main flag is needed because the dialog has its own numbering, where none of
                // these numbers is exempt.
                if (main && untranslatedLists.contains(n)) {
                    QVERIFY2(!h.program.exists("Lang/ENG/" + file), qPrintable(file));
                    continue;
                }
                QStringList rows;
                for (int row = 0; row < list->count(); ++row)
                    rows << list->itemText(row);
                // Compares whole lists, so a missing row, a surplus row and two swapped rows all
                // fail.
                QCOMPARE(rows, lines(h, file));
            }
        };
        checkLists(h.window.get(), "_1.ini", true);
        checkLists(dialog(h), "_2.ini", false);
    }

    // The loader puts the table's Polish column on the window as it is built, so the English
    // lines translate the captions the user sees.
    void theTableHoldsThePolishCaptions()
    {
        // The harness starts in Polish, so what is compared is what the window shows with no
        // language file applied by the test.
        WindowHarness h;
        QVERIFY(!text::english());
        compareWithTable(h, false);
    }

    // The Polish lines reach their controls as the English ones do, each window its own; a
    // blank Polish cell and a label the page fills leave the text there, and a list keeps its
    // chosen row.
    void thePolishCaptionsFollowTheLoadingPlan()
    {
        // Bare widgets stand in for the real windows, so the text each control holds before the
        // call is known and a change can be put down to putPolish().
        QWidget main;
        QWidget dialog;
        QWidget about;
        main.setWindowTitle("Keldorian");
        dialog.setObjectName("TForm2");
        about.setObjectName("TForm3");
        // Giving the control a parent also hands over ownership: the windows on the stack delete
        // their children when the test ends.
        const auto make = [](auto* control, QWidget* parent, const char* name) {
            control->setParent(parent);
            control->setObjectName(name);
            return control;
        };
        auto* filled = make(new QLabel("Haven"), &main, "Label3");
        // Label44 has a Polish caption in the table, "Artefakt:", so it is the runtime mark that
        // keeps "Duncan" here. Label3 above is kept for the other reason, a blank cell.
        auto* runtime = make(new QLabel("Duncan"), &main, "Label44");
        captions::markRuntimeText(runtime);
        auto* database = make(new QLabel, &main, "Label1");
        auto* aboutButton = make(new QPushButton, &main, "Button1");
        auto* addButton = make(new QPushButton, &dialog, "Button1");
        auto* mode = make(new QComboBox, &main, "ComboBox42");
        // Two empty rows wait for two captions. Row 1 is chosen so that the check further down can
        // tell a kept selection from one reset to 0.
        mode->addItems({QString(), QString()});
        mode->setCurrentIndex(1);
        // A new grid has a column but no header item, so putPolish() has to create the title and
        // not just change its text.
        auto* perks = make(new QTableWidget(0, 1), &main, "ValueListEditor1");
        auto* menu = make(new QMenu, &main, "PopupMenu2");
        menu->addAction(QString());
        menu->addAction(QString());
        auto* pages = new QTabWidget(&main);
        // The tab starts without text and the tab widget has no name, so the page's object name is
        // what leads the caption to the tab.
        pages->addTab(make(new QWidget, nullptr, "TabSheet2"), QString());

        // The windows go in as main, dialog, about. The order matters, as main and dialog both
        // hold a Button1 that must get different captions.
        captions::putPolish({&main, &dialog, &about});

        QCOMPARE(filled->text(), QString("Haven"));
        QCOMPARE(runtime->text(), QString("Duncan"));
        QCOMPARE(database->text(), QString("Baza Danych:"));
        QCOMPARE(aboutButton->text(), QString("O programie"));
        QCOMPARE(addButton->text(), QString("Dodaj"));
        QCOMPARE(mode->itemText(0), QString("Kreator"));
        QCOMPARE(mode->itemText(1), QString("Edytor"));
        QCOMPARE(mode->currentIndex(), 1);
        QCOMPARE(perks->horizontalHeaderItem(0)->text(), QString("Talenty"));
        QCOMPARE(menu->actions()[0]->text(), QString("Zmień Nazwę"));
        QCOMPARE(menu->actions()[1]->text(), QString("Usuń"));
        QCOMPARE(pages->tabText(0), QString("Stworzenia"));
        QCOMPARE(dialog.windowTitle(), QString("Zaklęcia"));
        QCOMPARE(about.windowTitle(), QString("O programie"));
        QCOMPARE(main.windowTitle(), QString("Keldorian"));
    }

    void everyLabelCarriesItsOwnNumber()
    {
        WindowHarness h;
        makeEveryPage(*h.window);
        // Counts the labels that use each number. A number nobody uses gets no entry, so gaps
        // pass; two labels called Label44 would give a count of 2 and fail.
        QMap<int, int> uses;
        for (const QLabel* label : h.window->findChildren<QLabel*>()) {
            const int n = numberOf(label, QStringLiteral("Label"));
            if (n == 0) {
                // A picture, or a line the page fills with messages.
                QVERIFY2(label->objectName().startsWith("Image") || isRuntimeText(label),
                         qPrintable(QStringLiteral("a label without a number: \"%1\" (%2)").arg(label->text(), label->objectName())));
                continue;
            }
            QVERIFY2(n <= labelCount, qPrintable(label->objectName()));
            ++uses[n];
        }
        for (auto it = uses.cbegin(); it != uses.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("Label%1 %2 times").arg(it.key()).arg(it.value())));
        QCOMPARE(uses.value(languageLabel), 1);
    }

    // Every caption of the main window and the spell dialog changes, but for the few
    // that read the same in both languages.
    void startingInEnglishLeavesNoPolishCaption()
    {
        WindowHarness h;
        // The Polish snapshots are taken before restart() destroys this window; they hold copies
        // of the texts, so they stay valid afterwards.
        const QMap<QString, QString> polish = shownCaptions(h.window.get());
        const QMap<QString, QString> polishDialog = shownCaptions(dialog(h));
        const QString polishAbout = aboutTitle(h);
        restart(h, "EN");
        QVERIFY(text::english());
        const QMap<QString, QString> english = shownCaptions(h.window.get());
        const QMap<QString, QString> englishDialog = shownCaptions(dialog(h));

        QStringList unchanged;
        const auto compare = [&unchanged](const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                if (it.key() == QLatin1String("title") && it.value().startsWith("Keldorian"))
                    continue; // the main window's title is the program's name
                // A caption counts as unchanged if the same key has the same text in both
                // snapshots. A key missing from the later one reads as empty and so counts as
                // changed. "Imp" is the same in both but is listed in sameInBoth, so it passes.
                if (!it.value().trimmed().isEmpty() && after.value(it.key()) == it.value() && !sameInBoth.contains(it.value()))
                    unchanged << it.key() + ": " + it.value();
            }
        };
        compare(polish, english);
        compare(polishDialog, englishDialog);
        QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join('\n')));
        // The About box belongs to neither snapshot, so its title is compared on its own.
        QVERIFY(aboutTitle(h) != polishAbout);

        // A few as a user reads them, one or more per page.
        const struct {
            const char* name;
            const char* english;
        } samples[] = {
            {"Label1", "Database:"},     {"Label168", "Work mode:"},        {"Button1", "About"},
            {"TabSheet1", "Artifacts"},  {"Label44", "Artifact:"},          {"Button3", "Save Changes"},
            {"TabSheet2", "Creatures"},  {"Label21", "Gate (Inferno only):"}, {"Button5", "Add..."},
            {"TabSheet3", "Spells"},     {"Label35", "Spell type:"},        {"TabSheet4", "Runic Magic"},
            {"Label45", "Rune:"},        {"TabSheet5", "Town Buildings"},   {"Label73", "The building lets you recruit:"},
            {"TabSheet6", "MODMaker"},   {"RadioButton2", "Own folder"},    {"Button10", "Create MOD"},
            {"TabSheet13", "MODManager"}, {"Label160", "Active extensions"}, {"Button21", "Install new MOD"},
            {"TabSheet7", "Artifacts 2"}, {"Label5", "Artifact:"},          {"Label83", "The artifact's bonus for its hero:"},
            {"TabSheet8", "Hero Skills"}, {"TabSheet10", "Attributes"},     {"Label116", "Racial skill:"},
            {"TabSheet11", "Heroes"},    {"GroupBox15", "Appearance"},      {"TabSheet16", "Skills 2"},
            {"Label144", "Skill:"},      {"RadioButton8", "Remove"},        {"Button15", "Execute"},
        };
        // captionOf() lets one table mix kinds of controls: a label or button gives its text, a
        // GroupBox its title, and a TabSheet the text of the tab it is on.
        for (const auto& sample : samples)
            QCOMPARE(captionOf(h.find<QWidget>(sample.name)), QString::fromUtf8(sample.english));
        QCOMPARE(h.find<QComboBox>("ComboBox42")->itemText(1), QString("Editor"));
        QCOMPARE(h.find<QComboBox>("ComboBox2")->itemText(0), QString("Haven"));
        QCOMPARE(h.find<QComboBox>("ComboBox15")->itemText(13), QString("Angel"));
        QCOMPARE(h.find<QComboBox>("ComboBox17")->itemText(9), QString("Inventory"));
        QCOMPARE(h.find<QComboBox>("ComboBox31")->itemText(7), QString("Duncan (Knight)"));
        QCOMPARE(h.find<QTableWidget>("ValueListEditor2")->horizontalHeaderItem(0)->text(), QString("Skill"));
        // Identifiers written to files stay as they are.
        QCOMPARE(h.find<QComboBox>("ComboBox35")->itemText(0), QString("MASTERY_BASIC"));
        // Bilingual, never replaced.
        QCOMPARE(captionOf(h.find<QPushButton>("Button23")), QString("Apply\\Zastosuj"));
        QCOMPARE(h.window->windowTitle(), QString("Keldorian v2.5"));
    }

    // Covers a file one line short, one line long and missing altogether, and puts one of the
    // faults in the dialog's own file.
    void aCaptionFileThatDoesNotFitKeepsThePolishCaptions_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("change"); // "drop", "add" or "remove"
        QTest::newRow("a label line missing") << "Labels_1.ini" << QByteArray("drop");
        QTest::newRow("a creature too many") << "ComboBox15_1.ini" << QByteArray("add");
        QTest::newRow("the dialog's spells short") << "ComboBox1_2.ini" << QByteArray("drop");
        QTest::newRow("no window titles") << "Forms.ini" << QByteArray("remove");
    }

    void aCaptionFileThatDoesNotFitKeepsThePolishCaptions()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, change);
        WindowHarness h;
        const QString path = "Lang/ENG/" + file;
        QByteArray bytes = h.program.read(path);
        // Cuts off the last line but keeps the break before it. For "A\nB\n", size 4, the search
        // starts at index 2 to skip the final break and finds the one at 1; chopping 4 - 1 - 1 = 2
        // bytes leaves "A\n".
        if (change == "drop")
            bytes.chop(bytes.size() - 1 - bytes.lastIndexOf('\n', bytes.size() - 2));
        else if (change == "add")
            bytes += "One more\n";
        else
            QVERIFY(QFile::remove(h.program.file(path)));
        // Writing after a removal would bring the file back and undo the case.
        if (change != "remove")
            h.program.write(path, bytes);

        // One bad file must keep the whole interface Polish, not just its own part, so this
        // samples a button, a tab, a label, a list, the dialog and the language flag.
        const auto staysPolish = [&h] {
            QCOMPARE(captionOf(h.find<QPushButton>("Button3")), QString("Zapisz Zmiany"));
            QCOMPARE(h.window->pages()->tabText(0), QString("Artefakty"));
            QCOMPARE(captionOf(h.find<QLabel>("Label44")), QString("Artefakt:"));
            QCOMPARE(h.find<QComboBox>("ComboBox2")->itemText(0), QString("Przystań"));
            QCOMPARE(findControl<QPushButton>(dialog(h), "Button1")->text(), QString("Dodaj"));
            QVERIFY(!text::english());
        };

        // At start-up.
        restart(h, "EN");
        // Exactly one error is expected, and it must name the file, so that the user can tell
        // which one to replace.
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY2(h.desktop.errors.first().contains(file), qPrintable(h.desktop.errors.first()));
        staysPolish();

        // And applied on the language page: the button stays usable for another try.
        restart(h, "PL");
        // The error from the start-up try is still in the list, and restart() does not remove it;
        // after clearing, a count of 1 can come from applying the language alone.
        h.desktop.errors.clear();
        applyEnglish(h);
        QCOMPARE(h.desktop.errors.size(), 1);
        QVERIFY2(h.desktop.errors.first().contains(file), qPrintable(h.desktop.errors.first()));
        staysPolish();
        QVERIFY(h.find<QPushButton>("Button23")->isEnabled());
    }

    // English applied with an artifact and a creature loaded: both keep their names and
    // selected rows, and their next saves write what they wrote before.
    void englishMidSessionChangesNoSavedValue()
    {
        WindowHarness h;
        h.choose(h.find<FileList>("FileListBox1"), "SwordOfRuin.xdb");
        auto* artifactClass = h.find<QComboBox>("ComboBox1");
        h.choose(artifactClass, 2);
        h.find<QPushButton>("Button3")->click();
        const QString artifactFile = "GameMechanics/Artifact/SwordOfRuin.xdb";
        // Kept as the reference: the save made later in English must produce the same bytes.
        const QByteArray artifactSaved = h.saved(artifactFile);
        QVERIFY(artifactSaved.contains("ARTF_CLASS_RELIC"));

        h.choose(h.find<FileList>("FileListBox2"), "Peasant.xdb");
        auto* element1 = h.find<QComboBox>("ComboBox3");
        auto* element2 = h.find<QComboBox>("ComboBox4");
        h.choose(element1, 1);
        h.choose(element2, 3);
        h.find<QPushButton>("Button4")->click();
        const QString creatureFile = "GameMechanics/Creature/Creatures/Haven/Peasant.xdb";
        const QByteArray creatureSaved = h.saved(creatureFile);
        QVERIFY(creatureSaved.contains("ELEMENT_FIRE"));
        QVERIFY(creatureSaved.contains("ELEMENT_WATER"));
        QVERIFY(h.desktop.errors.isEmpty());

        applyEnglish(h);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QVERIFY(text::english());
        // The row stays chosen while its text is translated. The text differs between languages,
        // so a save that looked values up by caption would go wrong here.
        QCOMPARE(artifactClass->currentText(), QString("Relic"));
        QCOMPARE(element1->currentText(), QString("Fire"));
        QCOMPARE(element2->currentText(), QString("Water"));
        QCOMPARE(h.find<QComboBox>("ComboBox2")->currentText(), QString("Haven"));
        QCOMPARE(h.find<QLabel>("Label3")->text(), QString("SwordOfRuin"));
        QCOMPARE(h.find<QLabel>("Label10")->text(), QString("Peasant"));

        // The earlier saves are deleted first. Otherwise a button that wrote nothing would leave
        // the old files in place and the comparison would still pass.
        QFile::remove(h.work.file(artifactFile));
        QFile::remove(h.work.file(creatureFile));
        h.find<QPushButton>("Button3")->click();
        h.find<QPushButton>("Button4")->click();
        QCOMPARE(h.saved(artifactFile), artifactSaved);
        QCOMPARE(h.saved(creatureFile), creatureSaved);
    }

    // Labels that show a loaded object's name keep it; loading twice changes nothing more.
    void runtimeLabelsKeepTheLoadedNames_data()
    {
        // Each row names a list, the entry to pick, the label that shows the loaded object and the
        // name expected there. The name ends at the first dot: "RuneOfCharge.(Spell).xdb" is shown
        // as "RuneOfCharge".
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("artifact") << "FileListBox1" << "SwordOfRuin.xdb" << "Label3" << "SwordOfRuin";
        QTest::newRow("creature") << "FileListBox2" << "Bowman.xdb" << "Label10" << "Bowman";
        QTest::newRow("spell") << "FileListBox3" << "TownPortal.xdb" << "Label37" << "TownPortal";
        QTest::newRow("rune") << "FileListBox4" << "RuneOfCharge.(Spell).xdb" << "Label47" << "RuneOfCharge";
        QTest::newRow("building") << "FileListBox5" << "PeasantHut.xdb" << "Label63" << "PeasantHut";
        QTest::newRow("hero") << "FileListBox6" << "Duncan.(AdvMapHeroShared).xdb" << "Label136" << "Duncan";
    }

    void runtimeLabelsKeepTheLoadedNames()
    {
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QFETCH(QString, name);
        WindowHarness h;
        h.choose(h.find<FileList>(qPrintable(list)), entry);
        QCOMPARE(h.find<QLabel>(qPrintable(label))->text(), name);
        applyEnglish(h);
        QVERIFY2(h.desktop.errors.isEmpty(), qPrintable(h.desktop.errors.join('\n')));
        QCOMPARE(h.find<QLabel>(qPrintable(label))->text(), name);

        // Takes the snapshot after the first switch and expects the second to change nothing.
        // Runtime labels are left out of snapshots, which is why the loaded name is checked
        // separately above.
        const QMap<QString, QString> once = shownCaptions(h.window.get());
        applyEnglish(h);
        QCOMPARE(shownCaptions(h.window.get()), once);
    }
};

KELDORIAN_WIDGET_TEST(CaptionsTest)
#include "CaptionsTest.moc"
