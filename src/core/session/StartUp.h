#pragma once

#include "core/database/GameIndex.h"
#include "core/database/Workspace.h"

// The start of a run, for the window and the command line alike.
namespace startup {

// The state of a run on programFolder: its database folder, and workFolder (or the default
// work folder when empty) with one trailing "/". A work folder where saving would overwrite
// the program's game files is left empty, so saves ask for another.
Workspace stateFor(const QString& programFolder, const QString& workFolder = {});
// Throws KeldorianError naming the first folder or table the editors need that the program
// folder lacks.
void checkDatabase(const Workspace& state);

// What a run that is not the window was asked to work on.
struct RunChoice {
    QString folder;      // an extracted program folder, or the installed game's when game is set
    bool game = false;   // read the game's archives in place, in view
    GameView view = GameView::Base;
    QString workFolder;  // empty for the default work folder
    WorkMode workMode = WorkMode::Creator;
};
// The state stateFor gives, with the game opened as its database when chosen. An unsafe work
// folder is kept, so that a write can refuse it by name. Throws KeldorianError when the chosen
// game folder holds no installed game.
Workspace open(const RunChoice& choice);

} // namespace startup
