#include "core/base/Text.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The rows of the combo box's open list that can be seen, whole or in part.
int visibleRows(QComboBox* box)
{
    // The list is laid out at its real height only while it is open, so the rows are measured
    // between showPopup and hidePopup.
    box->showPopup();
    const QAbstractItemView* view = box->view();
    int rows = 0;
    for (int row = 0; row < box->count(); ++row) {
        // Both rectangles are in viewport coordinates, so a row scrolled out lies outside the
        // viewport's. With 64 rows and a viewport twenty rows high, rows 0 to 19 count and row 20,
        // starting just below the edge, does not.
        if (view->viewport()->rect().intersects(view->visualRect(box->model()->index(row, 0))))
            ++rows;
    }
    box->hidePopup();
    return rows;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private:
    // Usable only between init and cleanup, while window holds an object.
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }

    std::unique_ptr<SampleProgram> program;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;

private slots:
    void init()
    {
        // The sample program comes before the window and, in cleanup, goes after it, so the window
        // never outlives the folder it works on.
        program = std::make_unique<SampleProgram>();
        // A fresh value drops whatever the previous test recorded or queued, and the hooks are
        // installed before the window can call them.
        desktop = Desktop();
        desktop.install();
        window = std::make_unique<MainWindow>();
        window->show();
        // Visibility and geometry mean little until the window is on screen. If this fails, Qt
        // Test skips the test function itself.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // The window goes while the hooks are still installed, so a call made during its
        // destruction still reaches the desktop.
        window.reset();
        shell::hooks() = shell::Hooks();
        // The language is global; without this, a test that applies English would change the
        // captions of the next window.
        text::setEnglish(false);
        program.reset();
    }

    void everyTabCaptionShowsWhole_data()
    {
        QTest::addColumn<QStringList>("captions");
        // An empty list means the captions the window made itself: the loop that sets captions
        // then runs zero times.
        QTest::newRow("Polish") << QStringList();
        // The position in this list is the page index, so the order must follow the pages.
        QTest::newRow("English") << QStringList{"Artifacts",   "Artifacts 2", "Creatures",  "Spells",
                                                "Runic Magic", "Town Buildings", "Hero Skills", "Heroes",
                                                "MODManager",  "MODMaker",    "Language\\Język"};
    }

    // On a screen 1280 pixels wide every caption shows whole, with marks of unsaved edits on a
    // few pages;
    // the marks never widen the window, and a narrower window scrolls its tabs instead.
    void everyTabCaptionShowsWhole()
    {
        QFETCH(QStringList, captions);
        QTabWidget* pages = window->pages();
        for (int i = 0; i < captions.size(); ++i)
            pages->setTabText(i, captions.at(i));
        // A first run opens on the last page.
        pages->setCurrentIndex(tabs::Language);
        window->resize(1260, 660);
        QApplication::processEvents();

        const QSize smallest = window->minimumSizeHint();
        QTabBar* bar = pages->tabBar();
        QCOMPARE(bar->count(), int(tabs::Count));
        const auto checkWhole = [&] {
            QCOMPARE(bar->tabRect(0).left(), 0);
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
                QVERIFY2(tab.right() < pages->width(), qPrintable(bar->tabText(i)));
                QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) < tab.width(),
                         qPrintable(bar->tabText(i)));
            }
            for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
                QVERIFY(!arrow->isVisible());
        };
        checkWhole();
        if (QTest::currentTestFailed())
            return;
        for (int i : {int(tabs::Artifacts), int(tabs::Buildings), int(tabs::Heroes)})
            pages->setTabText(i, pages->tabText(i) + " *");
        QApplication::processEvents();
        checkWhole();
        QCOMPARE(window->size(), QSize(1260, 660));
        QCOMPARE(window->minimumSizeHint(), smallest);

        window->resize(700, 500);
        QApplication::processEvents();
        QCOMPARE(window->width(), 700);
        QVERIFY(bar->tabRect(0).left() < 0 || bar->tabRect(bar->count() - 1).right() >= pages->width());
    }

    // The window's smallest size fits a 1280x720 screen (with room for a title bar and a
    // panel), whatever the desktop's font: a page taller or wider than the window scrolls.
    // At 1280x660 no page needs sideways scrolling, and a page that shows more (the mod
    // conflicts) never makes the window larger.
    void theWindowFitsASmallScreen_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("the desktop's font") << 0;
        QTest::newRow("a large desktop font") << 13;
    }

    void theWindowFitsASmallScreen()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
            window = std::make_unique<MainWindow>();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        window->startUp();
        const QSize smallest = window->minimumSizeHint();
        QVERIFY2(smallest.width() <= 1280 && smallest.height() <= 640,
                 qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
        window->resize(1280, 660);
        QTabWidget* pages = window->pages();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            auto* scroll = qobject_cast<QScrollArea*>(pages->widget(i));
            QVERIFY(scroll);
            QVERIFY2(pointSize > 0 || !scroll->horizontalScrollBar()->isVisible(),
                     qPrintable(scroll->widget()->objectName()));
        }
        QCOMPARE(window->size(), QSize(1280, 660));
        QCOMPARE(window->minimumSizeHint(), smallest);
        QApplication::setFont(before);
    }

    void listsAndFormsGrowWithTheWindow()
    {
        window->pages()->setCurrentIndex(0);
        window->resize(1000, 640);
        QApplication::processEvents();
        const QWidget* artifacts = find<QWidget>("FileListBox1");
        const QWidget* workFolder = find<QWidget>("Edit2");
        const QSize listAtSmallest = artifacts->size();
        const int folderAtSmallest = workFolder->width();
        // No smaller than the window may be on this system's fonts.
        const int heightAtSmallest = window->height();
        // Larger than the smallest window on any system's fonts.
        const QSize larger = window->minimumSize().expandedTo(QSize(1000, 600)) + QSize(600, 400);
        window->resize(larger);
        QApplication::processEvents();
        // The list takes nearly all the height the window gains.
        QVERIFY(artifacts->height() - listAtSmallest.height() > (larger.height() - heightAtSmallest) * 9 / 10);
        QVERIFY(artifacts->width() > listAtSmallest.width());
        QVERIFY(workFolder->width() > folderAtSmallest);
        // The strip stays under the pages, within the window.
        QVERIFY(find<QWidget>("Button1")->geometry().right() < window->width());
        QVERIFY(find<QWidget>("Edit2")->mapTo(window.get(), QPoint(0, 0)).y() > window->pages()->geometry().bottom());
    }

    void dropDownListsShowAtMostTwentyRows()
    {
        // As long as the spell dialog's list of 64 spells.
        QStringList spells;
        for (int i = 0; i < 64; ++i)
            spells << QStringLiteral("SPELL_%1").arg(i);
        QComboBox* longList = makeSelector("LongList", spells, window.get());
        // A child added to a window that is already shown stays hidden until it is shown itself.
        longList->show();
        // With 64 entries the list is longer than the limit, so the count must equal the limit and
        // not just stay below it.
        QCOMPARE(visibleRows(longList), selectorRows);
        delete longList;

        // Every drop-down list of every page.
        QTabWidget* pages = window->pages();
        for (int page = 0; page < pages->count(); ++page) {
            // Only the current page's boxes are visible, so each page is brought to the front
            // before its boxes are opened.
            pages->setCurrentIndex(page);
            for (QComboBox* box : pages->widget(page)->findChildren<QComboBox*>()) {
                if (box->isVisible())
                    QVERIFY2(visibleRows(box) <= selectorRows, qPrintable(box->objectName()));
            }
        }
    }

    void applyLeavesTheFocusOnTheLanguageList()
    {
        window->startUp();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->pages()->setCurrentIndex(tabs::Language);
        auto* ComboBox41 = find<QComboBox>("ComboBox41");
        auto* Button23 = find<QPushButton>("Button23");
        ComboBox41->setFocus();
        QTest::keyClick(ComboBox41, Qt::Key_Down);
        QVERIFY(Button23->isEnabled());
        Button23->setFocus();
        QTest::keyClick(Button23, Qt::Key_Space);
        QVERIFY(!Button23->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ComboBox41);
    }
};

KELDORIAN_WIDGET_TEST(WindowLayoutTest)
#include "WindowLayoutTest.moc"
