/*
 * Checks what happens at start when the current folder does or does not hold the game's database.
 * Each test sets the process's current folder, calls checkProgramFolder, then looks at the
 * questions recorded by Desktop, which stands in for the real dialogs, and at the folder the
 * process ends up in. Current folder, shell hooks and language are process-wide, so init and
 * cleanup put them in order around each test.
 */
#include "core/app/Text.h"
#include "support/WidgetTests.h"
#include "support/Desktop.h"
#include "support/SampleProgram.h"
#include "support/TempFolder.h"
#include "ui/app/ProgramFolderCheck.h"
#include "ui/app/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Resolves links and relative parts, since a temporary folder can be reached by more than one
// spelling. Qt returns an empty string for a path that does not exist, so both sides of a
// comparison must be existing folders.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class StartFolderTest : public QObject {
    Q_OBJECT

private:
    Desktop desktop;
    QString previousFolder;

private slots:
    void init()
    {
        previousFolder = QDir::currentPath();
        // A new Desktop drops the questions and queued answers of the test before.
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        // The tests leave the process inside a temporary folder, so it is led back to where it
        // started.
        QDir::setCurrent(previousFolder);
        shell::hooks() = shell::Hooks();
        text::setEnglish(false);
    }

    void aProgramFolderWithTheDatabaseAsksNothing()
    {
        const SampleProgram program;
        checkProgramFolder();
        QVERIFY(desktop.questions.isEmpty());
        QCOMPARE(canonical(QDir::currentPath()), canonical(program.path()));
    }

    void aFolderWithoutTheDatabaseSaysWhatItMustHoldAndOffersAnother()
    {
        const TempFolder empty, alsoEmpty, sample;
        sample.copySample();
        QDir::setCurrent(empty.path());

        // Declined: the program opens on this folder all the same.
        desktop.answers = {false};
        checkProgramFolder();
        QCOMPARE(desktop.questions.size(), 1);
        for (const QString& told : {QDir::toNativeSeparators(canonical(empty.path())), QString("GameMechanics"),
                                    QString("MapObjects"), QString("keldorian FOLDER")})
            QVERIFY2(desktop.questions.first().contains(told), qPrintable(told));
        QCOMPARE(canonical(QDir::currentPath()), canonical(empty.path()));

        // A chosen folder is checked in turn, until one holds the database.
        desktop.answers = {true, true};
        desktop.folders = {alsoEmpty.path() + '/', sample.path() + '/'};
        checkProgramFolder();
        // The count goes on from the 1 above: one question for the first empty folder, one for the
        // second, none for the sample. That makes 3, and index 2 is the question about the second
        // folder.
        QCOMPARE(desktop.questions.size(), 3);
        QVERIFY(desktop.questions.at(2).contains(QDir::toNativeSeparators(canonical(alsoEmpty.path()))));
        QCOMPARE(canonical(QDir::currentPath()), canonical(sample.path()));

        // A cancelled picker keeps the folder.
        QDir::setCurrent(empty.path());
        desktop.answers = {true};
        desktop.folders = {std::nullopt};
        checkProgramFolder();
        QCOMPARE(canonical(QDir::currentPath()), canonical(empty.path()));
    }

    void theMessageSpeaksTheFoldersLanguage()
    {
        const TempFolder english;
        // The folder has a language file but no database, so the question is asked, and in
        // English, although nothing here switches the language by hand.
        english.write("Lang/lang.ini", "EN");
        QDir::setCurrent(english.path());
        checkProgramFolder();
        QCOMPARE(desktop.questions.size(), 1);
        QVERIFY2(desktop.questions.first().contains("holds no database"), qPrintable(desktop.questions.first()));
    }
};

KELDORIAN_WIDGET_TEST(StartFolderTest)
#include "StartFolderTest.moc"
