#include "core/mods/GameLaunch.h"

#include "core/Error.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace launching {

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

void startWithWine(const QString& wine, const QString& exe)
{
    const QFileInfo program(exe);
    QProcess process;
    process.setProgram(wine);
    process.setArguments({program.absoluteFilePath()});
    process.setWorkingDirectory(program.absolutePath());
    if (!process.startDetached()) {
        throw KeldorianError(text::pick(QStringLiteral("Nie uruchomiono \"%1\": Wine (\"%2\") nie daje się uruchomić: %3"),
                                        QStringLiteral("\"%1\" was not started: Wine (\"%2\") cannot be started: %3"))
                                 .arg(QDir::toNativeSeparators(exe), QDir::toNativeSeparators(wine),
                                      process.errorString()));
    }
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

} // namespace launching
