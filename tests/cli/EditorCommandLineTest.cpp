/*
 * Starts the editor as a separate process and checks the runs that the command line alone decides:
 * version, help and usage errors. The tests go through runEditor, which gathers the exit code and
 * both output streams into an EditorRun for the assertions.
 */
#include "core/base/Version.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct EditorRun {
    // Stays -1 when the run times out or crashes, so it can match neither the 0 nor the 2 that the
    // tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the editor (beside keldorian-cli) with args; only runs that end before
// a window opens are asked for here, without a display.
EditorRun runEditor(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QFileInfo(QStringLiteral(KELDORIAN_CLI)).dir().filePath(QStringLiteral("keldorian")), args);
    // An editor that cannot be started also lands here. After a timeout the second wait lets the
    // killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // exitCode() has a meaning only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(EditorCommandLine, VersionAndHelpNeedNoWindow)
{
    for (const char* option : {"--version", "-v"}) {
        const EditorRun run = runEditor({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.out, QStringLiteral("keldorian %1\n").arg(QString::fromLatin1(keldorian::version)));
    }
    const EditorRun help = runEditor({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: keldorian [PROGRAM_FOLDER]")) << help.out.toStdString();
}

TEST(EditorCommandLine, AWrongCommandLineIsAUsageError)
{
    TempFolder one, two;
    // In each case told must appear on stderr beside the usage text. The path "missing" is never
    // created.
    const struct {
        QStringList args;
        const char* told;
    } cases[] = {
        {{one.path(), two.path()}, "one program folder"},
        {{"--bogus"}, "--bogus"},
        {{one.file("missing")}, "missing"},
    };
    for (const auto& c : cases) {
        const EditorRun run = runEditor(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.told;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.told))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Usage: keldorian")) << run.err.toStdString();
    }
}
