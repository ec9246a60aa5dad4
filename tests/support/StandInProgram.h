#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Writes a shell script that stands in for a program (7z, wine) and makes it
// executable; returns its path.
inline QString writeStandIn(const TempFolder& folder, const QString& name, const QByteArray& script)
{
    folder.write(name, "#!/bin/sh\n" + script);
    QFile(folder.file(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder.file(name);
}

// A wine that writes down, into record, the folder it ran in, its arguments
// one a line and the WINEPREFIX it saw. The record appears whole, at once.
inline QString writeRecordingWine(const TempFolder& folder, const QString& record)
{
    const QByteArray path = record.toLocal8Bit();
    return writeStandIn(folder, "wine",
                        "PATH=/usr/bin:/bin\n"
                        "{ pwd; printf '%s\\n' \"$@\"; printf 'prefix=%s\\n' \"$WINEPREFIX\"; } > '" + path
                            + ".part'\nmv '" + path + ".part' '" + path + "'\n");
}

// Sets an environment variable of this process for one scope, then puts the
// old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};
