/*
 * Turns the work folder into one mod archive: a plan is made, the archiver runs, and the result is
 * compared with the game for warnings. packCommand takes its options and checks the leftovers
 * before packMod starts. A refusal or failure leaves packMod as KeldorianError, while warnings are
 * only said and the archive's path is still returned.
 */
#include "cli/PackCommand.h"

#include "cli/CommandRun.h"
#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/StandardStreams.h"
#include "core/database/Database.h"
#include "core/database/GameDatabase.h"
#include "core/database/GameIndex.h"
#include "core/database/Workspace.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "core/mods/PackingWarnings.h"

#include <QDir>

QString packMod(const Workspace& state, const QString& modName, const QString& targetFolder, bool replace)
{
    const QString target = targetFolder.isEmpty() ? state.workFolder
                                                  : folders::withTrailingSlash(QDir(targetFolder).absolutePath());
    const PackPlan plan = modpacking::planPacking(target, modName, state.workFolder);
    // Decided on the plan alone, before the archiver is looked for or run.
    if (plan.replaces && !replace) {
        throw KeldorianError(QStringLiteral("The archive \"%1\" already exists; give --replace to replace it.")
                                 .arg(QDir::toNativeSeparators(plan.archivePath)));
    }
    const ModPacking::Result result = ModPacking(modarchive::findArchiver(), plan).run();
    if (!result.ok())
        throw KeldorianError(result.message);
    if (result.outcome == ModPacking::Outcome::PackedWithWarning)
        cli::say("warning: " + result.message);
    // The game this run opened as it is played is not read again.
    const auto game = state.database ? state.database->gameIndex() : nullptr;
    // An opened game serves here only when its view is Played; with no game, or one in another
    // view, knownGame supplies what to compare with.
    const PackingWarnings warnings = game && game->view() == GameView::Played
        ? packing::warnings(*game, state.workFolder, result.archivePath)
        : packing::warnings(packing::knownGame(state), state.workFolder, result.archivePath);
    if (!warnings.isEmpty())
        cli::say("warning: " + warnings.message());
    return result.archivePath;
}

int packCommand(CommandRun& run)
{
    const QString name = run.args.option(QStringLiteral("--name")).value_or(QStringLiteral("MyMOD"));
    const QString target = run.args.option(QStringLiteral("--target")).value_or(QString());
    const bool replace = run.args.flag(QStringLiteral("--replace"));
    // Called after the three options are taken, so that they do not count as leftovers.
    run.args.noneLeft();
    cli::checkWorkFolder(run.state);
    cli::out(QDir::toNativeSeparators(packMod(run.state, name, target, replace)).toUtf8() + '\n');
    return 0;
}
