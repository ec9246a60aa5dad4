#include "core/mods/ModArchive.h"
#include "support/TempFolder.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Shell.h"
#include "ui/mods/ModMakerPage.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

QStringList entriesOf(const QString& archive)
{
    QProcess list;
    list.start(modarchive::findArchiver(), {"l", "-slt", archive});
    list.waitForFinished(-1);
    QStringList paths;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Path = ") && !line.contains(".h5m"))
            paths << QString::fromUtf8(line.mid(7)).trimmed();
    }
    paths.sort();
    return paths;
}

} // namespace

class ModMakerPageTest : public QObject {
    Q_OBJECT

private:
    template <typename T>
    T* find(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString workFolder() const { return work->path() + '/'; }

    // Presses "Utwórz MOD" and waits for the archiver; the button is off meanwhile.
    void pack()
    {
        find<QPushButton>("Button10")->click();
        ranInBackground = window->modMakerPage()->isPacking();
        if (ranInBackground)
            QVERIFY(!find<QPushButton>("Button10")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->modMakerPage()->isPacking(), 30000);
        QVERIFY(find<QPushButton>("Button10")->isEnabled());
    }

    std::unique_ptr<TempFolder> home, program, work, own;
    std::unique_ptr<MainWindow> window;
    QStringList messages, errors, questions;
    QList<bool> answers;
    bool ranInBackground = false;
    std::optional<QString> folder;
    QString startFolder = QDir::currentPath();

private slots:
    void initTestCase()
    {
        if (modarchive::findArchiver().isEmpty())
            QSKIP("no 7z on this machine");
        home = std::make_unique<TempFolder>();
        qputenv("HOME", home->path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home->file(".config").toLocal8Bit());
    }

    void init()
    {
        program = std::make_unique<TempFolder>();
        program->copySample();
        QDir::setCurrent(program->path());
        work = std::make_unique<TempFolder>();
        work->write("GameMechanics/Artifact/Sword.xdb", "<Artifact/>\r\n");
        work->write("MapObjects/Haven/Hero.xdb", "<Hero/>\r\n");
        own = std::make_unique<TempFolder>();

        messages.clear();
        errors.clear();
        questions.clear();
        auto& hooks = shell::hooks();
        hooks.message = [this](const QString& text, const QString&) { messages << text; };
        hooks.error = [this](const QString& text) { errors << text; };
        hooks.confirm = [this](const QString& text, const QString&) {
            questions << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        hooks.pickFolder = [this](const QString&) { return folder; };

        window = std::make_unique<MainWindow>();
        window->startUp();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(find<QLineEdit>("Edit51")->text(), window->state().workFolder);
        folder = workFolder();
        find<QPushButton>("Button2")->click();
        QCOMPARE(window->state().workFolder, workFolder());
    }

    void cleanup()
    {
        window.reset();
        shell::hooks() = shell::Hooks();
        QDir::setCurrent(startFolder);
        program.reset();
        work.reset();
        own.reset();
    }

    void defaultsPackTheWorkFolderAsMyMOD()
    {
        pack();
        QVERIFY(ranInBackground);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(work->file("MyMOD.h5m")));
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
        folder = std::nullopt;
        Button9->click();
        QCOMPARE(Edit51->text(), preset);
        folder = own->path() + '/';
        Button9->click();
        QCOMPARE(Edit51->text(), own->path() + '/');

        find<QLineEdit>("Edit50")->setText("Mój \"MOD\" v2");
        pack();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(QDir(own->path()).entryList(QDir::Files), QStringList{"Mój \"MOD\" v2.h5m"});
        QVERIFY(!work->exists("Mój \"MOD\" v2.h5m"));

        find<QRadioButton>("RadioButton1")->click();
        QVERIFY(!Edit51->isEnabled() && !Button9->isEnabled());
        QCOMPARE(Edit51->text(), own->path() + '/');
    }

    void anExistingArchiveIsReplacedOnlyOnYes()
    {
        work->write("GameMechanics/Artifact/Gone.xdb", "<Artifact/>");
        pack();
        QFile::remove(work->file("GameMechanics/Artifact/Gone.xdb"));
        const QByteArray before = work->read("MyMOD.h5m");

        answers = {false};
        pack();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().contains(work->file("MyMOD.h5m")));
        QCOMPARE(work->read("MyMOD.h5m"), before);

        answers = {true};
        pack();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY(!entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Gone.xdb"));
        QVERIFY(entriesOf(work->file("MyMOD.h5m")).contains("GameMechanics/Artifact/Sword.xdb"));
    }

    void failuresAreToldNotHidden()
    {
        QFile::remove(work->file("MapObjects/Haven/Hero.xdb"));
        QDir(work->file("MapObjects")).removeRecursively();
        pack();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains("MapObjects"));
        QVERIFY(messages.isEmpty());

        find<QLineEdit>("Edit50")->setText("../Escaped");
        pack();
        QCOMPARE(errors.size(), 2);
        QVERIFY(!QFileInfo::exists(work->file("../Escaped.h5m")));
    }
};

QTEST_MAIN(ModMakerPageTest)
#include "ModMakerPageTest.moc"
