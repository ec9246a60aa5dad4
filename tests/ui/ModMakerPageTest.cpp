#include "core/mods/ModArchive.h"
#include "support/Tabs.h"
#include "support/WidgetTests.h"
#include "support/ArchiveEntries.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "support/StandInProgram.h"
#include "support/WindowsLacks.h"
#include "ui/app/MainWindow.h"
#include "ui/mods/ModManagerPage.h"
#include "ui/app/Shell.h"
#include "ui/mods/ModMakerPage.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

class ModMakerPageTest : public QObject {
    Q_OBJECT

private:
    template <typename T>
    T* find(const char* name) const { return findControl<T>(window.get(), name); }
    QStringList entriesOf(const QString& archive) const { return archiveEntries(modarchive::findArchiver(), archive); }
    QString workFolder() const { return work->path() + '/'; }

    // Presses "Utwórz MOD" and waits for the archiver; the button is off meanwhile.
    void pack()
    {
        find<QPushButton>("Button10")->click();
        ranInBackground = window->page<ModMakerPage>()->isPacking();
        if (ranInBackground)
            QVERIFY(!find<QPushButton>("Button10")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->page<ModMakerPage>()->isPacking(), 30000);
        QVERIFY(find<QPushButton>("Button10")->isEnabled());
    }

    std::unique_ptr<SampleProgram> program;
    std::unique_ptr<TempFolder> work, own;
    std::unique_ptr<MainWindow> window;
    Desktop desktop;
    bool ranInBackground = false;

private slots:
    void initTestCase()
    {
        if (modarchive::findArchiver().isEmpty())
            QSKIP("no 7z on this machine");
    }

    void init()
    {
        program = std::make_unique<SampleProgram>();
        work = std::make_unique<TempFolder>();
        work->write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work->write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
        own = std::make_unique<TempFolder>();

        desktop = Desktop();
        desktop.install();

        window = std::make_unique<MainWindow>();
        window->startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(find<QLineEdit>("Edit51")->text(), QDir::toNativeSeparators(window->state().workFolder));
        desktop.folders = {workFolder()};
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, workFolder());
    }

    void cleanup()
    {
        window.reset();
        shell::hooks() = shell::Hooks();
        program.reset();
        work.reset();
        own.reset();
    }

    void defaultsPackTheWorkFolderAsMyMOD()
    {
        pack();
        QVERIFY(ranInBackground);
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(desktop.messages.size(), 1);
        QVERIFY(desktop.messages.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        QCOMPARE(entriesOf(work->file("MyMOD.h5m")),
                 (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                              "MapObjects", "MapObjects/Haven", "MapObjects/Haven/Hero.xdb"}));
    }

    void ownFolderIsChosenAndKept()
    {
        auto* Edit51 = find<QLineEdit>("Edit51");
        auto* Button9 = find<QPushButton>("Button9");
        QVERIFY(!Edit51->isEnabled() && !Button9->isEnabled());
        find<QRadioButton>("RadioButton2")->click();
        QVERIFY(Edit51->isEnabled() && Button9->isEnabled());

        const QString preset = Edit51->text();
        desktop.folders = {std::nullopt};
        Button9->click();
        QCOMPARE(Edit51->text(), preset);
        desktop.folders = {own->path() + '/'};
        Button9->click();
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));

        find<QLineEdit>("Edit50")->setText("Mój 'MOD' v2");
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(QDir(own->path()).entryList(QDir::Files), QStringList{"Mój 'MOD' v2.h5m"});
        QVERIFY(!work->exists("Mój 'MOD' v2.h5m"));

        find<QRadioButton>("RadioButton1")->click();
        QVERIFY(!Edit51->isEnabled() && !Button9->isEnabled());
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));
    }

    // The own folder follows the work folder until the user picks one; the mod manager's
    // install dialog opens where the last mod was packed; the note on Windows' administrator
    // rights shows on Windows alone.
    void theOwnFolderFollowsTheWorkFolderAndInstallingStartsWherePacked()
    {
        auto* Edit51 = find<QLineEdit>("Edit51");
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(workFolder()));
        TempFolder next;
        desktop.folders = {next.path() + '/'};
        find<QPushButton>("Button2")->click();
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(next.path() + '/'));

        find<QRadioButton>("RadioButton2")->click();
        desktop.folders = {own->path() + '/', workFolder()};
        find<QPushButton>("Button9")->click();
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, workFolder());
        QCOMPARE(Edit51->text(), QDir::toNativeSeparators(own->path() + '/'));

        window->page<ModManagerPage>()->Button21Click();
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        window->page<ModManagerPage>()->Button21Click();
        QCOMPARE(desktop.fileFolders.size(), 2);
        QCOMPARE(QDir(desktop.fileFolders.last()), QDir(own->path()));

#ifdef Q_OS_WIN
        const bool shown = true;
#else
        const bool shown = false;
#endif
        window->pages()->setCurrentIndex(tabs::ModMaker);
        window->show();
        QCOMPARE(find<QLabel>("Label77")->isVisible(), shown);
        QCOMPARE(find<QLabel>("Label78")->isVisible(), shown);
    }

    void anExistingArchiveIsReplacedOnlyOnYes()
    {
        work->write("GameMechanics/Artifact/Gone.xdb", "<Artifact/>");
        pack();
        QFile::remove(work->file("GameMechanics/Artifact/Gone.xdb"));
        const QByteArray before = work->read("MyMOD.h5m");

        desktop.answers = {false};
        pack();
        QCOMPARE(desktop.questions.size(), 1);
        QVERIFY(desktop.questions.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        QCOMPARE(work->read("MyMOD.h5m"), before);

        desktop.answers = {true};
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QVERIFY(!entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Gone.xdb"));
        QVERIFY(entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Sword.xdb"));
    }

    void oneTreeIsPackedAndNoTreeIsRefused()
    {
        // The usual mod: edited rule files, no map objects.
        QDir(work->file("MapObjects")).removeRecursively();
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QVERIFY(desktop.warnings.isEmpty());
        QCOMPARE(desktop.messages.size(), 1);
        QCOMPARE(entriesOf(work->file("MyMOD.h5m")),
                 (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb"}));

        QDir(work->file("GameMechanics")).removeRecursively();
        find<QLineEdit>("Edit50")->setText("Empty");
        pack();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("GameMechanics"));
        QVERIFY(!work->exists("Empty.h5m"));
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MyMOD.h5m"});
    }

    void aWarningOfTheArchiverIsAWarning()
    {
        QSKIP_WHERE_WINDOWS_LACKS(unixPrograms);
        const TempFolder tools;
        writeStandIn(tools, "7z", "printf archive > \"$3\"\necho 'WARNING: Permission denied'\nexit 1\n");
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        pack();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QCOMPARE(desktop.warnings.size(), 1);
        QVERIFY(desktop.warnings.first().contains(QDir::toNativeSeparators(work->file("MyMOD.h5m"))));
        QVERIFY(desktop.warnings.first().contains("Permission denied"));
        QCOMPARE(work->read("MyMOD.h5m"), QByteArray("archive"));
    }

    void replacingKeepsTheOlderArchiveWhenPackingFails()
    {
        QSKIP_WHERE_WINDOWS_LACKS(unixPrograms);
        work->write("MyMOD.h5m", "the older archive");
        const TempFolder tools;
        writeStandIn(tools, "7z", "printf part > \"$3\"\necho 'ERROR: not enough space on the disk'\nexit 2\n");
        const ScopedVariable path("PATH", tools.path().toLocal8Bit());
        desktop.answers = {true};
        pack();
        QCOMPARE(desktop.questions.size(), 1);
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(desktop.errors.first().contains("not enough space"));
        QCOMPARE(work->read("MyMOD.h5m"), QByteArray("the older archive"));
        QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MyMOD.h5m"});
    }

    void aNameWithAPathIsRefused()
    {
        find<QLineEdit>("Edit50")->setText("../Escaped");
        pack();
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY(!QFileInfo::exists(work->file("../Escaped.h5m")));
        // Names Windows forbids or keeps for a device, and an empty one, are refused with the reason.
        for (const char* refused : {"My:MOD", "why?", "a*b", "a|b", "<b>", "", "CON", "aux.h5m"}) {
            desktop.errors.clear();
            find<QLineEdit>("Edit50")->setText(QString::fromUtf8(refused));
            pack();
            QCOMPARE(desktop.errors.size(), 1);
            QVERIFY2(desktop.errors.first().contains("nazwę MODa"), qPrintable(desktop.errors.first()));
        }
        QCOMPARE(QDir(work->path()).entryList({"*.h5m"}, QDir::Files), QStringList());
    }

    void focusStaysOnThePageWhilePacking()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->pages()->setCurrentIndex(tabs::ModMaker);
        auto* Button10 = find<QPushButton>("Button10");
        Button10->setFocus();
        QVERIFY(Button10->hasFocus());
        Button10->click();
        QVERIFY(window->page<ModMakerPage>()->isPacking());
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("Edit50"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->page<ModMakerPage>()->isPacking(), 30000);
        QCOMPARE(QApplication::focusWidget(), Button10);
    }
};

KELDORIAN_WIDGET_TEST(ModMakerPageTest)
#include "ModMakerPageTest.moc"
