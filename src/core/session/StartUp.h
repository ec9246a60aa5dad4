#pragma once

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

} // namespace startup
