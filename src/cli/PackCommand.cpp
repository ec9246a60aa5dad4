#include "cli/PackCommand.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/StandardStreams.h"
#include "core/database/GameDatabase.h"
#include "core/database/Workspace.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "core/mods/PackingWarnings.h"

#include <QDir>
#include <cstdio>

QString packMod(const Workspace& state, const QString& modName, const QString& targetFolder, bool replace)
{
    const QString target = targetFolder.isEmpty() ? state.workFolder
                                                  : folders::withTrailingSlash(QDir(targetFolder).absolutePath());
    const PackPlan plan = modpacking::planPacking(target, modName, state.workFolder);
    if (plan.replaces && !replace) {
        throw KeldorianError(QStringLiteral("The archive \"%1\" already exists; give --replace to replace it.")
                                 .arg(QDir::toNativeSeparators(plan.archivePath)));
    }
    const ModPacking::Result result = ModPacking(modarchive::findArchiver(), plan).run();
    if (!result.ok())
        throw KeldorianError(result.message);
    if (result.outcome == ModPacking::Outcome::PackedWithWarning)
        standardstreams::printLine(stderr, "keldorian-cli: warning: " + result.message);
    // The game this run opened as it is played is not read again.
    const auto* game = dynamic_cast<const GameDatabase*>(state.database.get());
    const PackingWarnings warnings = game && game->index().view() == GameView::Played
        ? packing::warnings(game->index(), state.workFolder, result.archivePath)
        : packing::warnings(packing::knownGame(state), state.workFolder, result.archivePath);
    if (!warnings.isEmpty())
        standardstreams::printLine(stderr, "keldorian-cli: warning: " + warnings.message());
    return result.archivePath;
}
