/*
 * Drives start-up against program folders and remembered databases laid out in temporary folders,
 * and checks which folder the program settles on. The early tests call checkProgramFolder on the
 * current directory; the later ones start a MainWindow and read its controls. A test queues
 * replies in the scripted desktop, acts, then reads the questions, warnings and errors collected
 * there. Current directory, shell hooks, language and stored settings belong to the whole process,
 * so cleanup resets the first three and tests that store a choice hold a ForgetDatabase.
 */
#include "core/base/Text.h"
#include "core/session/DatabaseChoice.h"
#include "core/session/Settings.h"
#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/ForgetDatabase.h"
#include "support/PageChecks.h"
#include "support/SampleFiles.h"
#include "support/SampleProgram.h"
#include "support/Tabs.h"
#include "support/TempFolder.h"
#include "support/WidgetTests.h"
#include "support/ZipWriter.h"
#include "ui/app/FileList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ProgramFolderCheck.h"
#include "ui/app/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

namespace {

// Lets two spellings of one folder compare equal, for instance when the temporary directory is
// reached through a symbolic link. Qt returns an empty string for a path that does not exist, so
// two missing folders would compare equal as well: pass only folders that exist.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The field shows native separators, so expected values go through QDir::toNativeSeparators before
// they are compared.
QString databaseShown(const MainWindow& window)
{
    return findControl<QLineEdit>(&window, "Edit1")->text();
}

QStringList artifactsListed(const MainWindow& window)
{
    return listEntries(findControl<FileList>(&window, "FileListBox1"));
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
        // One desktop object serves all tests; assigning a new one drops the replies and records
        // left by the test before.
        desktop = Desktop();
        desktop.install();
    }

    void cleanup()
    {
        // Done here and not at the end of each test, because a failed QVERIFY returns from the
        // test at once while cleanup still runs.
        QDir::setCurrent(previousFolder);
        shell::hooks() = shell::Hooks();
        text::setEnglish(false);
    }

    void aProgramFolderWithTheDatabaseAsksNothing()
    {
        const SampleProgram program;
        // False although the database is there: the result tells whether another folder was
        // chosen, not whether the folder is good. A cancelled picker gives false too.
        QVERIFY(!checkProgramFolder()); // nothing chosen: the folder the run was started in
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
        // The question must name the folder in its canonical form, since the program asks about
        // the current directory and not about the path the test passed in.
        for (const QString& told : {QDir::toNativeSeparators(canonical(empty.path())), QString("GameMechanics"),
                                    QString("MapObjects"), QString("keldorian FOLDER")})
            QVERIFY2(desktop.questions.first().contains(told), qPrintable(told));
        QCOMPARE(canonical(QDir::currentPath()), canonical(empty.path()));

        // A chosen folder is checked in turn, until one holds the database.
        desktop.answers = {true, true};
        // The first yes takes the empty folder, which raises question three, about that folder;
        // the second yes takes the sample and ends the round. With the declined question above
        // that makes three in all.
        desktop.folders = {alsoEmpty.path() + '/', sample.path() + '/'};
        QVERIFY(checkProgramFolder());
        QCOMPARE(desktop.questions.size(), 3);
        QVERIFY(desktop.questions.at(2).contains(QDir::toNativeSeparators(canonical(alsoEmpty.path()))));
        QCOMPARE(canonical(QDir::currentPath()), canonical(sample.path()));

        // A cancelled picker keeps the folder.
        QDir::setCurrent(empty.path());
        desktop.answers = {true};
        // An empty optional is a picker closed without a choice. The yes before it leads to the
        // picker, and the check then ends instead of asking again.
        desktop.folders = {std::nullopt};
        QVERIFY(!checkProgramFolder());
        QCOMPARE(canonical(QDir::currentPath()), canonical(empty.path()));
    }

    void theMessageSpeaksTheFoldersLanguage()
    {
        const TempFolder english;
        // The language is read from the folder being checked: cleanup left the texts in Polish, so
        // the English wording can come only from this file.
        english.write("Lang/lang.ini", "EN");
        QDir::setCurrent(english.path());
        checkProgramFolder();
        QCOMPARE(desktop.questions.size(), 1);
        QVERIFY2(desktop.questions.first().contains("holds no database"), qPrintable(desktop.questions.first()));
    }

    void theNamedProgramFolderWinsOverTheRememberedDatabase()
    {
        const ForgetDatabase forget;
        const SampleProgram program;
        TempFolder other;
        other.copySample();
        // Both folders hold the same sample, so this extra file is what tells their lists apart.
        other.write("GameMechanics/Artifact/OnlyInTheOther.xdb", sampleFile(amulet));
        databasechoice::remember(databasechoice::choiceFor(other.path(), GameView::Base));

        MainWindow named;
        named.startUp(MainWindow::Start::NamedProgramFolder);
        QVERIFY2(desktop.errors.isEmpty() && desktop.warnings.isEmpty(),
                 qPrintable((desktop.errors + desktop.warnings).join('\n')));
        QCOMPARE(databaseShown(named), QDir::toNativeSeparators(program.path() + "/GameMechanics"));
        QVERIFY(artifactsListed(named).contains("AmuletOfTheFox.xdb"));
        QVERIFY(!artifactsListed(named).contains("OnlyInTheOther.xdb"));

        // The choice stays for the runs that name no folder.
        const auto remembered = databasechoice::remembered();
        // Compared as QDir, which ignores a trailing slash or other separators that would make the
        // plain strings differ.
        QVERIFY(remembered && QDir(remembered->folder) == QDir(other.path()));
        MainWindow unnamed;
        unnamed.startUp();
        QCOMPARE(databaseShown(unnamed), QDir::toNativeSeparators(other.path() + "/GameMechanics"));
        QVERIFY(artifactsListed(unnamed).contains("OnlyInTheOther.xdb"));
    }

    // The work folder and the database chosen are kept in one file, and a database an earlier
    // version kept under no organisation name is still found.
    void theChoicesShareOneSettingsFile()
    {
        const ForgetDatabase forget;
        const SampleProgram program;
        TempFolder other;
        other.copySample();
        TempFolder work;
        MainWindow w;
        w.startUp();
        // Used up in the order of the clicks below: the database button takes the first folder,
        // the work folder button the second.
        desktop.folders = {other.path(), work.path() + '/'};
        findControl<QPushButton>(&w, "DatabaseButton")->click();
        findControl<QPushButton>(&w, "Button2")->click();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));

        const QString file = settings::userSettings().fileName();
        QVERIFY2(file.endsWith("/Keldorian/keldorian.ini"), qPrintable(file));
        QSettings stored(file, QSettings::IniFormat);
        QCOMPARE(stored.value("workFolder").toString(), work.path() + '/');
        QCOMPARE(QDir(stored.value("database/folder").toString()), QDir(other.path()));
        // Lists the folders beside the one holding the settings file. A choice stored under
        // another organisation name would show up here as a second entry.
        const QStringList written = QDir(QFileInfo(file).absolutePath() + "/..")
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(written, QStringList{"Keldorian"});

        // Removes the whole group, so that the folder found next can come only from the legacy
        // settings.
        settings::userSettings().remove("database");
        QSettings legacy = settings::legacySettings();
        legacy.setValue("database/folder", other.path());
        legacy.setValue("database/game", false);
        legacy.sync();
        const auto remembered = databasechoice::remembered();
        // Cleared only after the lookup has read it. The last check then shows that the lookup
        // also copied the folder into the current settings.
        legacy.clear();
        QVERIFY(remembered && QDir(remembered->folder) == QDir(other.path()));
        QCOMPARE(QDir(settings::userSettings().value("database/folder").toString()), QDir(other.path()));
    }

    void anUnusableRememberedDatabaseIsSaidAndStartUpGoesOn_data()
    {
        QTest::addColumn<QString>("remembered"); // what the remembered folder holds now
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("why");         // how the message says what is wrong
        QTest::newRow("folder gone, Polish") << "gone" << QByteArray("PL") << "nie jest bazą danych";
        QTest::newRow("folder without its subfolders, English") << "bare" << QByteArray("EN") << "does not exist";
        QTest::newRow("folder without its subfolders, Polish") << "bare" << QByteArray("PL") << "nie istnieje";
        QTest::newRow("game without the folders, English") << "game" << QByteArray("EN") << "hold no folder";
    }

    void anUnusableRememberedDatabaseIsSaidAndStartUpGoesOn()
    {
        QFETCH(QString, remembered);
        QFETCH(QByteArray, lang);
        QFETCH(QString, why);
        const bool english = lang == "EN";
        const ForgetDatabase forget;
        const SampleProgram program;
        program.write("Lang/lang.ini", lang);
        const TempFolder database;
        // The "gone" row names a path inside the temporary folder that is never created; the other
        // rows use the folder itself.
        const QString folder = remembered == "gone" ? database.file("Gone") : database.path();
        if (remembered == "bare")
            database.write("GameMechanics/RefTables/Readme.txt", "nothing the editors read");
        // Laid out as a game, with its program and one archive, but the archive holds only a text
        // file and so supplies none of the folders the editors need.
        if (remembered == "game") {
            database.write("bin/H5_Game.exe", "MZ");
            writeZip(database.file("data/data.pak"), {{"Text/Readme.txt", "nothing the editors read"}});
        }
        databasechoice::remember({folder, remembered == "game", GameView::Base});

        MainWindow w;
        w.startUp();
        QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join('\n')));
        // A single warning and no error: an unusable choice is reported once and does not stop
        // start-up.
        QCOMPARE(desktop.warnings.size(), 1);
        const QString told = desktop.warnings.first();
        // The warning has to name the folder refused, the reason, that it cannot be used, and the
        // program folder taken in its place.
        for (const QString& part : {QDir::toNativeSeparators(folder), why,
                                    QString(english ? "cannot be used" : "nie można użyć"),
                                    QDir::toNativeSeparators(program.path() + "/GameMechanics")})
            QVERIFY2(told.contains(part), qPrintable(told + "\nlacks: " + part));

        // Start-up went on with the program folder: its lists, the work folder and the language.
        QCOMPARE(databaseShown(w), QDir::toNativeSeparators(program.path() + "/GameMechanics"));
        // The number of artifacts in the sample program; a file added to that sample changes it.
        QCOMPARE(artifactsListed(w).size(), 12);
        QCOMPARE(w.state().workFolder, program.home().path() + "/Documents/KELDOR/");
        QVERIFY(QDir(w.state().workFolder).exists());
        QCOMPARE(text::english(), english);
        QCOMPARE(w.pages()->tabText(tabs::Artifacts), QString(english ? "Artifacts" : "Artefakty"));
        QCOMPARE(w.pages()->currentIndex(), int(tabs::Artifacts));
        QCOMPARE(program.read("Lang/lang.ini"), lang);
        // A game on a drive not there today may be there tomorrow: the choice stays.
        QVERIFY(databasechoice::remembered());
    }
};

KELDORIAN_WIDGET_TEST(StartFolderTest)
#include "StartFolderTest.moc"
