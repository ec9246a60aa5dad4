/*
 * Builds the variables that redirect a home folder and, in the constructor, writes them into the
 * process environment, where they stay: destroying an OwnHome removes its folder but restores no
 * variable.
 */
#include "support/OwnHome.h"

#include <QDir>
#include <QtGlobal>
#include <stdexcept>

QList<std::pair<const char*, QByteArray>> homeVariables(const QString& home)
{
    // With home /tmp/a, XDG_DATA_HOME becomes /tmp/a/.local/share.
    const QDir folder(home);
    return {
        {"HOME", home.toLocal8Bit()},
        {"XDG_CONFIG_HOME", folder.filePath(".config").toLocal8Bit()},
        {"XDG_DATA_HOME", folder.filePath(".local/share").toLocal8Bit()},
        {"XDG_CACHE_HOME", folder.filePath(".cache").toLocal8Bit()},
#ifdef Q_OS_WIN
        {"KELDORIAN_TEST_HOME", QDir::toNativeSeparators(home).toLocal8Bit()},
#endif
    };
}

OwnHome::OwnHome()
{
    if (!home_.isValid())
        throw std::runtime_error("cannot make a home folder for the tests");
    for (const auto& [name, value] : homeVariables(home_.path()))
        qputenv(name, value);
}
