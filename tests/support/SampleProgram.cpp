/*
 * Moves the process into a temporary program folder and home while the object lives, then puts the
 * saved folder and variables back.
 */
#include "support/SampleProgram.h"

#include <QDir>
#include <QtGlobal>

namespace {

std::optional<QByteArray> variable(const char* name)
{
    // An unset variable gives nullopt and an empty one an empty value, so restore() can tell
    // whether to unset it or set it to empty.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restore(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

SampleProgram::SampleProgram()
    : previousFolder_(QDir::currentPath()), previousHome_(variable("HOME")),
      previousConfig_(variable("XDG_CONFIG_HOME"))
{
    copySample();
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.file(".config").toLocal8Bit());
    QDir::setCurrent(path());
}

SampleProgram::~SampleProgram()
{
    // Leave the program folder before it is removed.
    QDir::setCurrent(previousFolder_);
    restore("HOME", previousHome_);
    restore("XDG_CONFIG_HOME", previousConfig_);
}
