#include "core/base/StandardStreams.h"
#include "core/base/Version.h"
#include "core/database/IndexCache.h"
#include "core/session/Settings.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ProgramFolderCheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <utility>
#include <cstring>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

const char* const helpText =
    "Usage: keldorian [PROGRAM_FOLDER]\n"
    "\n"
    "Keldorian edits the rule data of Heroes of Might and Magic V and packs the\n"
    "edits into mods. It works on the game files of its program folder.\n"
    "\n"
    "  PROGRAM_FOLDER  the folder that holds the game's GameMechanics and\n"
    "                  MapObjects folders (default: the current folder)\n"
    "  --no-cache      index an installed game's archives anew, neither reading\n"
    "                  nor writing the index kept in the user's cache folder\n"
    "  -h, --help      show this help and exit\n"
    "  -v, --version   show the version and exit\n";

bool isOption(const char* arg, const char* shortName, const char* longName)
{
    return std::strcmp(arg, shortName) == 0 || std::strcmp(arg, longName) == 0;
}

#ifdef Q_OS_WIN
// Under Wine, Qt's Windows font engine leaves the text of edit fields undrawn; FreeType draws
// it. A platform the user chose stays as chosen.
void drawTextWithFreeTypeUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const bool underWine = ntdll && ::GetProcAddress(ntdll, "wine_get_version");
    if (underWine && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}
#endif

// Runs start-up once the window is first on screen and painted, so that the window shows at
// once and start-up's errors have an owner; a window kept off screen (started minimized)
// starts up after a second all the same. KELDORIAN_QUIT_WHEN_SHOWN ends the run there instead
// ("started": once start-up is done): how the benchmark times the first window. An
// environment variable, not an option, since no user needs it.
class StartWhenShown : public QObject {
public:
    StartWhenShown(QWidget* window, std::function<void()> startUp)
        : QObject(window), startUp_(std::move(startUp)), quit_(quitWhen())
    {
        window->windowHandle()->installEventFilter(this);
        if (window->windowHandle()->isExposed())
            shown(window->windowHandle());
        if (quit_ != Quit::Shown)
            QTimer::singleShot(1000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            shown(watched);
        return false;
    }

private:
    enum class Quit { Never, Shown, Started };
    static Quit quitWhen()
    {
        if (!qEnvironmentVariableIsSet("KELDORIAN_QUIT_WHEN_SHOWN"))
            return Quit::Never;
        return qEnvironmentVariable("KELDORIAN_QUIT_WHEN_SHOWN") == QLatin1String("started") ? Quit::Started
                                                                                           : Quit::Shown;
    }
    void shown(QObject* window)
    {
        window->removeEventFilter(this);
        // Queued, so that the window's first paint comes first.
        QTimer::singleShot(0, this, [this] { quit_ == Quit::Shown ? QCoreApplication::quit() : run(); });
    }
    void run()
    {
        if (std::exchange(started_, true))
            return;
        startUp_();
        if (quit_ == Quit::Started)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    std::function<void()> startUp_;
    Quit quit_;
    bool started_ = false;
};

int usageError(const QString& problem)
{
    standardstreams::printLine(stderr, "keldorian: " + problem + '\n');
    standardstreams::write(stderr, helpText);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    standardstreams::useBinaryMode();
    // These two need no display, so they are answered before the application starts.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (isOption(argv[i], "-v", "--version")) {
            std::printf("keldorian %s\n", keldorian::version);
            return 0;
        }
        if (isOption(argv[i], "-h", "--help")) {
            std::fputs(helpText, stdout);
            return 0;
        }
    }

    settings::keepInFiles();
#ifdef Q_OS_WIN
    drawTextWithFreeTypeUnderWine();
#endif
    QApplication app(argc, argv);
    settings::nameApplication();
    QApplication::setApplicationVersion(QString::fromLatin1(keldorian::version));

    // What is left once Qt has taken its own options.
    QStringList folders;
    bool optionsEnded = false;
    for (const QString& arg : QApplication::arguments().mid(1)) {
        if (!optionsEnded && arg == QStringLiteral("--"))
            optionsEnded = true;
        else if (!optionsEnded && arg == QStringLiteral("--no-cache"))
            indexcache::setEnabled(false);
        else if (!optionsEnded && arg.startsWith('-'))
            return usageError(QStringLiteral("unknown option \"%1\"").arg(arg));
        else
            folders << arg;
    }
    if (folders.size() > 1)
        return usageError(QStringLiteral("give one program folder, not %1").arg(folders.size()));
    // The program folder is the current folder, as start-up expects.
    if (!folders.isEmpty()) {
        const QString folder = folders.first();
        if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder))
            return usageError(QStringLiteral("\"%1\" is not a folder that can be opened").arg(folder));
    }

    // A folder the user names, here or when asked, is the one this run edits, whatever
    // database was chosen last.
    const bool named = checkProgramFolder() || !folders.isEmpty();

    MainWindow window;
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    new StartWhenShown(&window, [&window, named] {
        window.startUp(named ? MainWindow::Start::NamedProgramFolder : MainWindow::Start::RememberedDatabase);
    });
    return app.exec();
}
