#include "core/base/Text.h"
#include "core/editors/EditedFile.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "support/WidgetTests.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

// A page's save and a command-line run writing the same copy at once: the page holds the work
// folder's lock from its check of the copy to its write, so the run waits, then finds the
// page's copy and refuses to replace it; neither loses its edits without a word.
class SaveAgainstAnotherRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SampleProgram> program;
    Desktop desktop;

    QString documentsWork() const { return program->home().path() + "/Documents/KELDOR/"; }

private slots:
    void init()
    {
        program = std::make_unique<SampleProgram>();
        text::setEnglish(false);
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        EditedFile::betweenCheckAndWriteForTesting({});
        shell::hooks() = shell::Hooks();
        program.reset();
    }

    void aRunStartedWhileThePageSavesWaitsAndThenKeepsThePagesCopy()
    {
        MainWindow w;
        w.startUp();
        auto* list = findControl<FileList>(&w, "FileListBox1");
        list->setCurrentItem(list->findItems("WandOfSparks.xdb", Qt::MatchExactly).value(0));
        QVERIFY(desktop.errors.isEmpty());
        findControl<QLineEdit>(&w, "Edit3")->setText("4100");

        // Between the page's check (no copy yet) and its write, the run starts and is given
        // time to write; it must still be waiting when the page writes.
        QProcess cli;
        bool waitedForThePage = false;
        EditedFile::betweenCheckAndWriteForTesting([&] {
            EditedFile::betweenCheckAndWriteForTesting({});
            cli.start(QStringLiteral(KELDORIAN_CLI), {"--program-folder", program->path(), "--work-folder",
                                                      documentsWork(), "set", "artifact", "WandOfSparks.xdb",
                                                      "price=2000"});
            waitedForThePage = !cli.waitForFinished(500);
        });
        findControl<QPushButton>(&w, "Button3")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        QVERIFY(waitedForThePage);
        QVERIFY(cli.waitForFinished(60000));

        const QString copy = documentsWork() + "GameMechanics/Artifact/WandOfSparks.xdb";
        const QString refusal = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(refusal.contains(QDir::toNativeSeparators(copy)) && refusal.contains("--replace")
                     && refusal.contains("--editor-mode"),
                 qPrintable(refusal));
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray written = saved.readAll();
        QVERIFY(written.contains("<CostOfGold>4100<"));
        QVERIFY(findControl<QLabel>(&w, "TabSheet1Status")->text().contains(QDir::toNativeSeparators(copy)));
    }
};

KELDORIAN_WIDGET_TEST(SaveAgainstAnotherRunTest)
#include "SaveAgainstAnotherRunTest.moc"
