#include "core/app/Text.h"
#include "support/WidgetTests.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The rows of the combo box's open list that can be seen, whole or in part.
int visibleRows(QComboBox* box)
{
    box->showPopup();
    const QAbstractItemView* view = box->view();
    int rows = 0;
    for (int row = 0; row < box->count(); ++row) {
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
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }

    std::unique_ptr<SampleProgram> program;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;

private slots:
    void initTestCase()
    {
        // The interface font the program sets.
        QFont font = QApplication::font();
        font.setPixelSize(11);
        QApplication::setFont(font);
    }

    void init()
    {
        program = std::make_unique<SampleProgram>();
        desktop = Desktop();
        desktop.install();
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        shell::hooks() = shell::Hooks();
        text::setEnglish(false);
        program.reset();
    }

    void everyTabCaptionShowsWhole_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("Polish") << QStringList();
        QTest::newRow("English") << QStringList{"Artifacts",   "Artifacts 2", "Creatures",  "Spells",
                                                "Runic Magic", "Town Buildings", "Hero Skills", "Heroes",
                                                "MODManager",  "MODMaker",    "Language\\Język"};
    }

    void everyTabCaptionShowsWhole()
    {
        QFETCH(QStringList, captions);
        QTabWidget* pages = window->pages();
        for (int i = 0; i < captions.size(); ++i)
            pages->setTabText(i, captions.at(i));
        // A first run opens on the last page.
        pages->setCurrentIndex(MainWindow::Language);
        QApplication::processEvents();

        QTabBar* bar = pages->tabBar();
        QCOMPARE(bar->count(), int(MainWindow::PageCount));
        QCOMPARE(bar->tabRect(0).left(), 0);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
            QVERIFY2(tab.right() < pages->width(), qPrintable(bar->tabText(i)));
            QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) < tab.width(), qPrintable(bar->tabText(i)));
        }
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            QVERIFY(!arrow->isVisible());

        // At its smallest the window still shows every caption whole.
        window->resize(1, 1);
        QApplication::processEvents();
        QVERIFY(window->width() >= bar->sizeHint().width());
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->tabRect(i).right() < pages->width(), qPrintable(bar->tabText(i)));
    }

    void listsAndFormsGrowWithTheWindow()
    {
        window->pages()->setCurrentIndex(0);
        window->resize(window->minimumSize());
        QApplication::processEvents();
        const QWidget* artifacts = find<QWidget>("FileListBox1");
        const QWidget* workFolder = find<QWidget>("Edit2");
        const QSize listAtSmallest = artifacts->size();
        const int folderAtSmallest = workFolder->width();
        // Larger than the smallest window on any system's fonts.
        const QSize larger = window->minimumSize().expandedTo(QSize(1000, 600)) + QSize(600, 400);
        window->resize(larger);
        QApplication::processEvents();
        // The list takes nearly all the height the window gains.
        QVERIFY(artifacts->height() - listAtSmallest.height()
                > (larger.height() - window->minimumSizeHint().height()) * 9 / 10);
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
        longList->show();
        QCOMPARE(visibleRows(longList), selectorRows);
        delete longList;

        // Every drop-down list of every page.
        QTabWidget* pages = window->pages();
        for (int page = 0; page < pages->count(); ++page) {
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
        window->pages()->setCurrentIndex(MainWindow::Language);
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
