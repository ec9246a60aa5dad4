#include "core/base/Text.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

class StatusLineTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    // Where the control lies once the layouts have settled: a layout that changes asks its
    // parent's in a later round of events, and a Windows build takes one round more.
    QPoint placeOf(const char* name) const
    {
        const auto* control = h->find<QWidget>(name);
        QPoint place(-1, -1);
        for (int round = 0; round < 10; ++round) {
            QApplication::processEvents();
            const QPoint now = control->mapTo(h->window.get(), QPoint(0, 0));
            if (now == place)
                break;
            place = now;
        }
        return place;
    }

private slots:
    void init()
    {
        text::setEnglish(false);
        h = std::make_unique<WindowHarness>();
        h->window->resize(1280, 680);
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
    }

    void cleanup() { h.reset(); }

    // "Zapisano:" coming and going moves no control of its page.
    void controlsStayWhereTheyAreWhenAStatusComesOrGoes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("status");
        QTest::newRow("artifacts") << int(tabs::Artifacts) << "FileListBox1" << "SwordOfRuin.xdb" << "Button3"
                                   << "Button3" << "TabSheet1Status";
        QTest::newRow("creatures") << int(tabs::Creatures) << "FileListBox2" << "Peasant.xdb" << "Button4"
                                   << "Button5" << "TabSheet2Status";
        QTest::newRow("hero classes") << int(tabs::HeroClasses) << "ComboBox24" << "" << "Button12"
                                      << "Button12" << "TabSheet8Status";
        // A long path on the narrow left strip widens it not, so the values beside stay put.
        QTest::newRow("hero class values") << int(tabs::HeroClasses) << "ComboBox24" << "" << "Button12"
                                           << "PageControl2" << "TabSheet8Status";
    }

    void controlsStayWhereTheyAreWhenAStatusComesOrGoes()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, save);
        QFETCH(QString, watched);
        QFETCH(QString, status);
        // A work folder as deep as users keep theirs: its path is longer than a page's column.
        const QString deep = h->work.path() + "/Dokumenty_gracza/Heroes_of_Might_and_Magic_V/KELDOR/";
        QVERIFY(QDir().mkpath(deep));
        h->window->state().workFolder = deep;
        h->window->pages()->setCurrentIndex(page);
        const auto load = [&] {
            if (entry.isEmpty())
                h->choose(h->find<QComboBox>(qPrintable(list)), 0);
            else
                h->choose(h->find<FileList>(qPrintable(list)), entry);
        };
        load();
        const QPoint before = placeOf(qPrintable(watched));
        const QPoint saveBefore = placeOf(qPrintable(save));
        h->find<QPushButton>(qPrintable(save))->click();
        QVERIFY2(h->find<QLabel>(qPrintable(status))->text().startsWith("Zapisano:"),
                 qPrintable(h->find<QLabel>(qPrintable(status))->text() + h->desktop.errors.join('\n')));
        QCOMPARE(placeOf(qPrintable(watched)), before);
        QCOMPARE(placeOf(qPrintable(save)), saveBefore);
        h->window->state().workMode = WorkMode::Creator;
        load();
        QCOMPARE(placeOf(qPrintable(watched)), before);
    }

    // A save the chances keep from running says why: on the button and beside it, gone again
    // once the chances fit.
    void aDisabledSaveSaysWhy()
    {
        h->window->pages()->setCurrentIndex(tabs::HeroClasses);
        h->choose(h->find<QComboBox>("ComboBox24"), 0);
        auto* save = h->find<QPushButton>("Button12");
        auto* status = h->find<QLabel>("TabSheet8Status");
        QVERIFY(save->isEnabled());
        QCOMPARE(save->toolTip(), QString());
        auto* leadership = h->find<QLineEdit>("Edit60");
        const QString kept = leadership->text();
        leadership->setText("100");
        QVERIFY(!save->isEnabled());
        QVERIFY2(save->toolTip().contains("HERO_CLASS_KNIGHT") && save->toolTip().contains("umiejętności")
                     && save->toolTip().contains("więcej niż 100"),
                 qPrintable(save->toolTip()));
        QCOMPARE(status->text(), save->toolTip());

        h->find<QLineEdit>("Edit73")->setText("100");
        QVERIFY2(save->toolTip().contains("atrybutów"), qPrintable(save->toolTip()));
        h->find<QLineEdit>("Edit73")->setText("0");
        leadership->setText(kept);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->toolTip(), QString());
        QCOMPARE(status->text(), QString());
    }
};

KELDORIAN_WIDGET_TEST(StatusLineTest)
#include "StatusLineTest.moc"
