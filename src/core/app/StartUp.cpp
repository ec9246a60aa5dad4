/*
 * Turns the folders given at the start into an AppState, then proves its database usable by
 * loading one table from it. stateFor() comes first, since checkDatabase() reads through the state
 * it returns.
 */
#include "core/app/StartUp.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/database/Database.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

AppState stateFor(const QString& programFolder, const QString& workFolder)
{
    AppState state;
    state.programFolder = QDir(programFolder).absolutePath();
    // Asked of the half-filled state, so programFolder has to be set before this.
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    state.workFolder = workFolder.isEmpty() ? folders::defaultWorkFolder()
                                            : folders::withTrailingSlash(QDir(workFolder).absolutePath());
    if (!folders::unsafeWorkFolder(state.workFolder, state.programFolder).isEmpty())
        state.workFolder.clear();
    return state;
}

void checkDatabase(const AppState& state)
{
    // The artifact table must be readable before anything else is set up.
    state.game()->document(QStringLiteral("GameMechanics/RefTables/Artifacts.xdb"));
}

} // namespace startup
