/*
 * Checks the keyboard side of the main window: how captions read without their marks, whether
 * mnemonic letters clash, and where Ctrl+S, Ctrl+F and Alt with a letter lead. Two free helpers
 * turn a control into its caption and the caption into a letter, and the uniqueness test gathers
 * those letters page by page. The harness is made anew around each test, and the interface
 * language, which is kept outside it, is set back as well. The test that sends keys first brings
 * the window up as the active one.
 */
#include "core/base/Text.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/WindowHarness.h"
#include "ui/app/FileList.h"
#include "ui/app/Keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// The letter after the caption's mnemonic mark, or nothing.
QChar mnemonicOf(const QString& caption)
{
    // Stopping one short of the end keeps i + 1 in range, so a lone & at the end yields no letter.
    // In "Might && &Magic" the pair at 6 is skipped and the & at 9 gives m.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&' && caption[i + 1] == '&')
            ++i;
        else if (caption[i] == '&')
            return caption[i + 1].toLower();
    }
    return {};
}

QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    // Qt acts on a label's mnemonic through its buddy, so a label without one takes up no letter
    // here.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() ? label->text() : QString();
    return {};
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    void showActive()
    {
        // Qt delivers window shortcuts to the active window, so keys sent before this wait ends
        // could go unanswered.
        h->window->show();
        h->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h->window.get()));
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

    void captionsWithoutTheirMarks()
    {
        const struct {
            const char* shown;
            const char* reads;
        } cases[] = {{"&Zapisz Zmiany", "Zapisz Zmiany"}, {"Mora&le:", "Morale:"}, {"Might && &Magic", "Might & Magic"},
                     {"plain", "plain"}, {"", ""}};
        for (const auto& c : cases)
            QCOMPARE(keyboard::withoutMnemonic(QString::fromUtf8(c.shown)), QString::fromUtf8(c.reads));
    }

    // Every page's buttons and labelled controls get a letter of their own, also against the
    // strip, and the save buttons have one, in either language.
    void mnemonicsAreUniqueOnEveryPage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Polish") << false;
        QTest::newRow("English") << true;
    }

    void mnemonicsAreUniqueOnEveryPage()
    {
        QFETCH(bool, english);
        if (english) {
            // Start-up reads the language from this file, so it is written first and a second
            // window is then started.
            h->program.write("Lang/lang.ini", "EN");
            h->window = std::make_unique<MainWindow>();
            h->window->startUp();
            QVERIFY(text::english());
        }
        // These controls are checked along with each page, so they seed its list, and a page
        // letter equal to one of theirs fails.
        QList<QWidget*> strip;
        for (const char* name : {"Button1", "Label1", "Label8", "Label168", "DatabaseViewLabel"})
            strip << h->find<QWidget>(name);
        for (int index = 0; index < tabs::Count; ++index) {
            // Emptied for each page, because two pages may use the same letter.
            QMap<QChar, QString> taken;
            QList<QWidget*> controls = strip;
            controls += h->window->page(index)->findChildren<QWidget*>();
            for (QWidget* control : controls) {
                const QString caption = captionOf(control);
                const QChar letter = mnemonicOf(caption);
                if (letter.isNull())
                    continue;
                QVERIFY2(!taken.contains(letter), qPrintable(caption + " and " + taken.value(letter)));
                taken.insert(letter, caption);
            }
        }
        for (const char* save : {"Button3", "Button4", "Button6", "Button7", "Button8", "Button16"})
            QVERIFY2(!mnemonicOf(h->find<QPushButton>(save)->text()).isNull(), save);
        QCOMPARE(h->find<QPushButton>("Button3")->text(), english ? QString("&Save Changes") : QString("&Zapisz Zmiany"));
        // A field's label names it in messages as it reads.
        QCOMPARE(keyboard::withoutMnemonic(h->find<QLabel>("Label116")->text()),
                 english ? QString("Racial skill:") : QString("Umiejętność Rasowa:"));
    }

    // Ctrl+S presses the shown page's save when it can save, and nothing else; Ctrl+F goes to
    // the shown page's list; the save's mnemonic saves too.
    void keysReachTheShownPage()
    {
        showActive();
        QTabWidget* pages = h->window->pages();
        pages->setCurrentIndex(tabs::Artifacts);
        // No artifact has been chosen yet, so this press must pass without an error message.
        QTest::keyClick(h->window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(h->desktop.errors, QStringList());

        h->choose(h->find<FileList>("FileListBox1"), "SwordOfRuin.xdb");
        h->find<QLineEdit>("Edit3")->setText("9700");
        QTest::keyClick(h->window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(h->saved("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>9700</CostOfGold>"),
                 qPrintable(h->desktop.errors.join('\n')));

        h->find<QLineEdit>("Edit3")->setText("9800");
        QTest::keyClick(h->window.get(), Qt::Key_Z, Qt::AltModifier);
        // A mnemonic presses its button as a click shown on screen, a moment later.
        QTRY_VERIFY(h->saved("GameMechanics/Artifact/SwordOfRuin.xdb").contains("<CostOfGold>9800</CostOfGold>"));

        // Another page's save is not pressed from here.
        pages->setCurrentIndex(tabs::Creatures);
        // Choosing a creature gives its page something to save; a copy in the work folder would
        // then show that Ctrl+S had reached a page not shown.
        h->choose(h->find<FileList>("FileListBox2"), "Peasant.xdb");
        pages->setCurrentIndex(tabs::ModMaker);
        QTest::keyClick(h->window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!h->work.exists("GameMechanics/Creature/Creatures/Haven/Peasant.xdb"));

        pages->setCurrentIndex(tabs::Creatures);
        // Focus starts in another field, so finding it in the filter box afterwards is the work of
        // Ctrl+F.
        h->find<QLineEdit>("Edit9")->setFocus();
        QTest::keyClick(h->window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), h->find<QWidget>("FileListBox2Filter"));
        QCOMPARE(h->desktop.errors, QStringList());
    }
};

KELDORIAN_WIDGET_TEST(KeyboardTest)
#include "KeyboardTest.moc"
