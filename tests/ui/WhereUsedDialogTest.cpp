/*
 * Opens the dialog that lists which game files refer to the file shown, and checks its rows, title
 * and status text in Polish and in English. The test plants referring files in the sample program,
 * openFor selects an entry, clicks the page's button and waits for the search to finish, and the
 * rows are then compared. The window must be on screen before openFor is called.
 */
#include "core/base/Text.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/editors/WhereUsedDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

} // namespace

class WhereUsedDialogTest : public QObject {
    Q_OBJECT

    // The dialog the page's "Where used" opened, once it is filled.
    WhereUsedDialog* openFor(WindowHarness& h, tabs::Tab page, const char* list, const QString& entry)
    {
        h.window->pages()->setCurrentIndex(page);
        h.choose(h.find<FileList>(list), entry);
        QPushButton* whereUsed = nullptr;
        for (QPushButton* button : h.window->page(page)->findChildren<QPushButton*>()) {
            // The buttons share only the end of their names, so the suffix finds the right one on
            // whichever page is asked for.
            if (button->objectName().endsWith("WhereUsed"))
                whereUsed = button;
        }
        // isVisible is false as long as the window itself is hidden. The null result fails the
        // caller's QVERIFY instead of crashing here.
        if (!whereUsed || !whereUsed->isVisible())
            return nullptr;
        whereUsed->click();
        auto* dialog = h.window->findChild<WhereUsedDialog*>();
        // The list is filled after the click, while events run; until then the status ends in an
        // ellipsis. The wait handles events and gives up after Qt's default timeout.
        if (!dialog || !QTest::qWaitFor([dialog] { return !dialog->findChild<QLabel*>("whereUsedStatus")->text().endsWith("…"); }))
            return nullptr;
        return dialog;
    }

    // Saved where KELDORIAN_SHOTS points, for a person to look at; nothing otherwise.
    static void screenshot(QWidget* dialog, const QString& name)
    {
        const QString folder = qEnvironmentVariable("KELDORIAN_SHOTS");
        if (!folder.isEmpty())
            dialog->grab().save(folder + '/' + name + ".png");
    }

private slots:
    void cleanup() { text::setEnglish(false); }

    void listsTheFilesReferringToTheFileShown()
    {
        for (const bool english : {false, true}) {
            WindowHarness h;
            text::setEnglish(english); // the window starts in the language of its lang.ini
            h.program.write("GameMechanics/Misc/Uses.xdb",
                            "<A href=\"/GameMechanics/Artifact/SwordOfRuin.xdb#xpointer(/AdvMapArtifactShared)\"/>\n");
            // Written relative, with a backslash and in other letter case. From Artifact/Sub it
            // leads up to Artifact/swordofruin.XDB, which must count as SwordOfRuin.xdb.
            h.program.write("GameMechanics/Artifact/Sub/Relative.xdb", "<A href=\"..\\swordofruin.XDB\"/>\n");
            h.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));

            WhereUsedDialog* dialog = openFor(h, tabs::Artifacts, "FileListBox1", "SwordOfRuin.xdb");
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(rows(dialog->findChild<QListWidget*>("whereUsedList")),
                     (QStringList{"GameMechanics/Artifact/Sub/Relative.xdb", "GameMechanics/Misc/Uses.xdb"}));
            QCOMPARE(dialog->windowTitle(), english ? QString("Where used") : QString("Gdzie użyty"));
            screenshot(dialog, english ? "where-used-en" : "where-used-pl");
            // Deleted before the next openFor, whose findChild could otherwise return this old
            // dialog with its rows.
            delete dialog;

            // A file none refers to says so; the index built for the first is asked again.
            dialog = openFor(h, tabs::Creatures, "FileListBox2", "Peasant.xdb");
            QVERIFY(dialog);
            QVERIFY(rows(dialog->findChild<QListWidget*>("whereUsedList")).isEmpty());
            QCOMPARE(dialog->findChild<QLabel*>("whereUsedStatus")->text(),
                     english ? QString("No file of the game refers to this file.")
                             : QString("Żaden plik gry nie odwołuje się do tego pliku."));
            delete dialog;
            QVERIFY(h.desktop.errors.isEmpty());
        }
    }
};

KELDORIAN_WIDGET_TEST(WhereUsedDialogTest)
#include "WhereUsedDialogTest.moc"
