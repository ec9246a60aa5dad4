/*
 * Builds the Workspace a run starts from. Both stateFor and open begin with folderState, which
 * settles the folders. stateFor then clears an unsafe work folder, while open keeps it, adds the
 * work mode and, when asked, opens the installed game as the database.
 */
#include "core/session/StartUp.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolder.h"
#include "core/session/DatabaseChoice.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

namespace {

Workspace folderState(const QString& programFolder, const QString& workFolder)
{
    Workspace state;
    state.programFolder = QDir(programFolder).absolutePath();
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    // Emptiness is tested before QDir is used, because QDir turns an empty path into the current
    // folder.
    state.workFolder = workFolder.isEmpty() ? folders::defaultWorkFolder()
                                            : folders::withTrailingSlash(QDir(workFolder).absolutePath());
    return state;
}

} // namespace

Workspace stateFor(const QString& programFolder, const QString& workFolder)
{
    Workspace state = folderState(programFolder, workFolder);
    // A text from unsafeWorkFolder means the folder is unsafe; an empty one lets it stay.
    if (!workfolder::unsafeWorkFolder(state.workFolder, state.programFolder).isEmpty())
        state.workFolder.clear();
    return state;
}

void checkDatabase(const Workspace& state)
{
    // The artifact table must be readable before anything else is set up.
    state.game()->document(QStringLiteral("GameMechanics/RefTables/Artifacts.xdb"));
}

Workspace open(const RunChoice& choice)
{
    Workspace state = folderState(choice.folder, choice.workFolder);
    state.workMode = choice.workMode;
    // Without a game, the extracted files under programFolder are used and no database is opened
    // here.
    if (!choice.game)
        return state;
    // Checked before databasechoice::open, whose own error also speaks of extracted files, which
    // do not count once a game was asked for.
    if (!GameIndex::isGame(state.programFolder)) {
        throw KeldorianError(text::pick(QStringLiteral("\"%1\" nie jest zainstalowaną grą: nie ma w nim bin/H5_Game.exe."),
                                        QStringLiteral("\"%1\" is not an installed game: it has no bin/H5_Game.exe."))
                                 .arg(QDir::toNativeSeparators(state.programFolder)));
    }
    state.database = databasechoice::open({state.programFolder, true, choice.view});
    return state;
}

} // namespace startup
