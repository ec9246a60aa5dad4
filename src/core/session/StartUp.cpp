#include "core/session/StartUp.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

Workspace stateFor(const QString& programFolder, const QString& workFolder)
{
    Workspace state;
    state.programFolder = QDir(programFolder).absolutePath();
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    state.workFolder = workFolder.isEmpty() ? folders::defaultWorkFolder()
                                            : folders::withTrailingSlash(QDir(workFolder).absolutePath());
    if (!workfolder::unsafeWorkFolder(state.workFolder, state.programFolder).isEmpty())
        state.workFolder.clear();
    return state;
}

void checkDatabase(const Workspace& state)
{
    // The artifact table must be readable before anything else is set up.
    state.game()->document(QStringLiteral("GameMechanics/RefTables/Artifacts.xdb"));
}

} // namespace startup
