/*
 * Runs a Windows program through Wine and turns an early failure into a message in the interface's
 * language. A start object owns the process and a temporary file that takes its standard error;
 * the launcher fills in the program and starts it. From then on the event loop drives it: either
 * the watch runs out first and later exits go unreported, or the process ends first and the file's
 * tail is read into the failure signal. A Wine that cannot be launched at all is thrown instead.
 */
#include "core/mods/GameLaunch.h"

#include "core/base/Error.h"
#include "core/base/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace gamelaunch {

QString findWine(const QStringList& searchPaths)
{
#ifdef Q_OS_WIN
    // Windows runs the game itself.
    Q_UNUSED(searchPaths);
    return {};
#else
    return QStandardPaths::findExecutable(QStringLiteral("wine"), searchPaths);
#endif
}

WineStart::WineStart(const QString& exe, int watchMs) : exe_(exe)
{
    process_ = new QProcess(this);
    errors_ = new QTemporaryFile(QDir(QDir::tempPath()).filePath(QStringLiteral("keldorian-wine-XXXXXX.txt")), this);
    // Files, not pipes: a game that outlives the editor never writes into a pipe nobody reads.
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The file has a name to hand to the process only once it is open.
    if (errors_->open())
        process_->setStandardErrorFile(errors_->fileName());
    else
        process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        ended(exitCode, status == QProcess::CrashExit);
    });
    QTimer::singleShot(watchMs, this, [this] { stopWatching(); });
}

WineStart::~WineStart() = default;

void WineStart::ended(int exitCode, bool crashed)
{
    if (watching_ && (crashed || exitCode != 0)) {
        // Read before the watch stops, since stopping it removes the file.
        const QString said = saidByWine();
        const QString why = crashed ? text::pick(QStringLiteral("Wine przerwał pracę"), QStringLiteral("Wine crashed"))
                                    : text::pick(QStringLiteral("Wine zakończył pracę z kodem %1"),
                                                 QStringLiteral("Wine ended with exit code %1"))
                                          .arg(exitCode);
        // Both values go in with one call, so a "%2" inside the path is not taken for a
        // placeholder.
        QString message = text::pick(QStringLiteral("Nie uruchomiono \"%1\": %2"), QStringLiteral("\"%1\" did not start: %2"))
                              .arg(QDir::toNativeSeparators(exe_), why);
        message += said.isEmpty() ? text::pick(QStringLiteral(" i nic nie napisał."), QStringLiteral(" and said nothing."))
                                  : text::pick(QStringLiteral(". Wine napisał:\n"), QStringLiteral(". Wine said:\n")) + said;
        emit failed(message);
    }
    stopWatching();
    // Deletion is deferred because this runs inside a signal of the process, which this object
    // owns.
    deleteLater();
}

void WineStart::stopWatching()
{
    watching_ = false;
    // A game that runs on writes into the file it has open; its name is gone, and its room
    // with the game.
    errors_->remove();
}

QString WineStart::saidByWine()
{
    if (!errors_->isOpen())
        return {};
    const qint64 size = errors_->size();
    // With 10000 bytes written, reading starts at 5904; with 300, the negative offset is raised to
    // 0.
    errors_->seek(qMax<qint64>(0, size - shownBytes));
    QString said = QString::fromLocal8Bit(errors_->read(shownBytes)).trimmed();
    said.remove('\r');
    // A cut text probably starts mid-line, so everything up to its first line break is dropped;
    // without a break, indexOf gives -1 and the whole piece stays.
    if (size > shownBytes)
        said = QStringLiteral("…") + said.mid(said.indexOf('\n') + 1);
    return said;
}

WineStart* startWithWine(const QString& wine, const QString& exe, int watchMs)
{
    const QFileInfo program(exe);
    // Created without a parent, so no owner destroys it at exit: destroying a running QProcess
    // kills its program.
    auto* start = new WineStart(exe, watchMs);
    QProcess* process = start->process_;
    process->setProgram(wine);
    // The path must be absolute, as a relative one would be looked up from the new working folder.
    process->setArguments({program.absoluteFilePath()});
    process->setWorkingDirectory(program.absolutePath());
    process->start();
    if (!process->waitForStarted()) {
        // Copied before the delete, which takes the process with it. A process that failed to
        // start emits no finished signal, so the object would not delete itself.
        const QString reason = process->errorString();
        delete start;
        throw KeldorianError(text::pick(QStringLiteral("Nie uruchomiono \"%1\": Wine (\"%2\") nie daje się uruchomić: %3"),
                                        QStringLiteral("\"%1\" was not started: Wine (\"%2\") cannot be started: %3"))
                                 .arg(QDir::toNativeSeparators(exe), QDir::toNativeSeparators(wine), reason));
    }
    return start;
}

QString nothingCanStart(const QString& exe)
{
#ifdef Q_OS_WIN
    return text::pick(QStringLiteral("Nie uruchomiono \"%1\": system Windows nie zdołał go uruchomić."),
                      QStringLiteral("\"%1\" was not started: Windows could not start it."))
        .arg(QDir::toNativeSeparators(exe));
#else
    return text::pick(QStringLiteral("Nie uruchomiono \"%1\": to program systemu Windows, a nie ma programu wine "
                                     "w PATH ani programu, któremu pulpit przekazuje pliki .exe. Zainstaluj Wine "
                                     "(w Debianie pakiet wine) i spróbuj ponownie."),
                      QStringLiteral("\"%1\" was not started: it is a Windows program, and there is no wine on the "
                                     "PATH nor a program the desktop hands .exe files to. Install Wine (Debian "
                                     "package wine) and try again."))
        .arg(QDir::toNativeSeparators(exe));
#endif
}

} // namespace gamelaunch
