#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// What one run of keldorian-cli printed and how it ended.
struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs keldorian-cli with args in the given folder (the default program folder)
// and home (so its default work folder lies in a temporary folder too).
inline CliResult runCli(const QStringList& args, const QString& folder, const QString& home)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELDORIAN_CLI), args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}
