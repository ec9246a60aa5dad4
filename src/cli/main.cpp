// keldorian-cli: the editor's core for scripts and batch edits.

#include "cli/CheckCommand.h"
#include "cli/CommandRun.h"
#include "cli/Commands.h"
#include "cli/ConflictsCommand.h"
#include "cli/DiffCommand.h"
#include "cli/EditScript.h"
#include "cli/PackCommand.h"
#include "cli/RefsCommand.h"
#include "core/base/Error.h"
#include "core/base/StandardStreams.h"
#include "core/base/Text.h"
#include "core/base/Version.h"
#include "core/database/GameDatabase.h"
#include "core/database/IndexCache.h"
#include "core/database/Workspace.h"
#include "core/document/SystemFiles.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "core/mods/Differences.h"
#include "core/mods/ModCheck.h"
#include "core/session/Settings.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A closed standard output would hand its number to the next file opened (a save's
// temporary): it gets a stand-in that takes nothing, and the run says so at its end.
bool keepStandardOutputSlot()
{
#ifdef Q_OS_UNIX
    // A reader that went away (| head) is reported at the end, not fatal after the edits.
    std::signal(SIGPIPE, SIG_IGN);
    // Asking for the descriptor's flags changes nothing and fails with EBADF when the descriptor
    // is not open.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
        // open() gives the lowest free number. With standard input open that is 1, and the slot is
        // filled already; with both closed it is 0, so the descriptor is copied to 1 and 0 is
        // released again.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0 && null != STDOUT_FILENO) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        // False even though the slot is now filled: whatever is printed goes nowhere, and
        // reported() must say so.
        return false;
    }
#endif
    return true;
}

// The exit status once the command ran: what it printed must have reached its reader.
int reported(int status, bool outputOpen)
{
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (outputOpen && written)
        return status;
    const QString why = !outputOpen ? QStringLiteral("standard output is closed")
                                    : systemfile::errorText(errno);
    cli::say(QStringLiteral("the report could not be printed (%1); the command itself ran to its end.").arg(why));
    return status == 0 ? 3 : status;
}

} // namespace

int main(int argc, char* argv[])
{
    standardstreams::useBinaryMode();
    const bool outputOpen = keepStandardOutputSlot();
    // The arguments as the system gives them (on Windows the wide command line, not argv's
    // ANSI code page), and what pack's archiver, a QProcess, needs.
    const QCoreApplication application(argc, argv);
    const QStringList words = QCoreApplication::arguments().mid(1);
    text::setEnglish(true);
    settings::nameApplication(); // the editor's cache folder is the command line's too
    if (words == QStringList{QStringLiteral("--version")}) {
        cli::out(QByteArray("keldorian-cli ") + keldorian::version + '\n');
        return reported(0, outputOpen);
    }
    if (words.isEmpty() || CommandArguments(words, valueOptions()).asksForHelp()) {
        cli::out(usageText());
        return reported(words.isEmpty() ? 2 : 0, outputOpen);
    }
    try {
        return reported(runCommand(words), outputOpen);
    } catch (const UsageError& failure) {
        cli::say(failure.message());
        standardstreams::printLine(stderr, QStringLiteral("Run keldorian-cli --help for the verbs, kinds and keys."));
        return 2;
    } catch (const KeldorianError& failure) {
        cli::say(failure.message());
        return 1;
    } catch (const std::exception& failure) {
        cli::say(QString::fromLocal8Bit(failure.what()));
        return 1;
    } catch (...) {
        cli::say(QStringLiteral("unexpected failure"));
        return 1;
    }
}
