#pragma once

#include "support/OwnHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// What one run of keldorian-cli printed and how it ended: exitCode is -1 when
// it crashed or did not end within a minute.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// This process's environment with home in place of the user's, so that the
// default work folder lies in a temporary folder too.
inline QProcessEnvironment environmentWithHome(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : homeVariables(home))
        environment.insert(QString::fromLatin1(name), QString::fromLocal8Bit(value));
    return environment;
}

// How long a run may take and how much memory it may map, for runs that must stay bounded
// whatever they meet (a pipe, an endless device): one past them fails instead of hanging the
// suite or filling the machine's memory.
struct CliBounds {
    int timeoutMs = 60000;
    qint64 addressSpace = 0; // bytes; 0 for no limit
};

// Runs keldorian-cli with args in environment; folder, when given, is its
// current folder (the default program folder), else it inherits ours.
inline CliResult runCli(const QStringList& args,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                        const QString& folder = QString(), const CliBounds& bounds = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
#ifdef Q_OS_UNIX
    if (bounds.addressSpace > 0) {
        process.setChildProcessModifier([limit = bounds.addressSpace] {
            const rlimit most{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_AS, &most);
        });
    }
#endif
    process.start(QStringLiteral(KELDORIAN_CLI), args);
    const bool finished = process.waitForFinished(bounds.timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const bool ended = finished && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
