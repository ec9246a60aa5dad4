/*
 * Builds the AppState a run starts with, from a program folder and a work folder. Both stateFor
 * and open begin with folderState, which makes the paths absolute; stateFor then vets the work
 * folder, while open sets the mode and, for a game, attaches its database. Without choice.game the
 * state comes back with no database opened here.
 */
#include "core/app/StartUp.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/database/Database.h"
#include "core/database/DatabaseChoice.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

namespace {

AppState folderState(const QString& programFolder, const QString& workFolder)
{
    AppState state;
    state.programFolder = QDir(programFolder).absolutePath();
    // inProgram builds on programFolder, which must be set by now.
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    // The empty case is split off because QDir would turn an empty path into the current
    // directory.
    state.workFolder = workFolder.isEmpty() ? folders::defaultWorkFolder()
                                            : folders::withTrailingSlash(QDir(workFolder).absolutePath());
    return state;
}

} // namespace

AppState stateFor(const QString& programFolder, const QString& workFolder)
{
    AppState state = folderState(programFolder, workFolder);
    // An unsuitable folder is dropped without a message: the caller sees it as an empty
    // workFolder.
    if (!folders::unsafeWorkFolder(state.workFolder, state.programFolder).isEmpty())
        state.workFolder.clear();
    return state;
}

void checkDatabase(const AppState& state)
{
    // The artifact table must be readable before anything else is set up.
    state.game()->document(QStringLiteral("GameMechanics/RefTables/Artifacts.xdb"));
}

AppState open(const RunChoice& choice)
{
    AppState state = folderState(choice.folder, choice.workFolder);
    state.workMode = choice.workMode;
    if (!choice.game)
        return state;
    if (!GameIndex::isGame(state.programFolder)) {
        throw KeldorianError(text::pick(QStringLiteral("\"%1\" nie jest zainstalowaną grą: nie ma w nim bin/H5_Game.exe."),
                                        QStringLiteral("\"%1\" is not an installed game: it has no bin/H5_Game.exe."))
                                 .arg(QDir::toNativeSeparators(state.programFolder)));
    }
    state.database = databases::open({state.programFolder, true, choice.view});
    return state;
}

} // namespace startup
