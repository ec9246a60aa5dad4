#include "core/app/Text.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"

#include <QApplication>
#include <QComboBox>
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

    QPoint placeOf(const char* name) const
    {
        QApplication::processEvents();
        const auto* control = h->find<QWidget>(name);
        return control->mapTo(h->window.get(), QPoint(0, 0));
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
    }

    void controlsStayWhereTheyAreWhenAStatusComesOrGoes()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, save);
        QFETCH(QString, watched);
        QFETCH(QString, status);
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
