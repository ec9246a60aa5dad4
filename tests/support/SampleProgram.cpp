/*
 * Switches the process to a copied sample folder and a temporary home on construction, and
 * switches it back on destruction.
 */
#include "support/SampleProgram.h"

#include "support/OwnHome.h"

#include <QDir>
#include <QtGlobal>

namespace {

// An unset variable gives nullopt, distinct from one set to empty, so restore() knows to unset it.
std::optional<QByteArray> variable(const char* name)
{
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

SampleProgram::SampleProgram() : previousFolder_(QDir::currentPath())
{
    copySample();
    for (const auto& [name, value] : homeVariables(home_.path())) {
        // Saved before qputenv overwrites it.
        previousHome_.append({name, variable(name)});
        qputenv(name, value);
    }
    QDir::setCurrent(path());
}

SampleProgram::~SampleProgram()
{
    // Leave the program folder before it is removed.
    QDir::setCurrent(previousFolder_);
    for (const auto& [name, value] : previousHome_)
        restore(name, value);
}
