#pragma once

#include <QString>

struct Workspace;
struct Workspace;
struct CommandRun;

// Packs the work folder into <target><name>.h5m as "Utwórz MOD" does and waits
// for the archiver. An archive of that name is replaced only when replace is
// set, and only once the new one is made. Returns the archive's path; a warning
// of 7-Zip goes to the error stream, as do, with a game database, the packed files
// an installed archive would still override and those equal to the base game's. Throws KeldorianError with the archiver's
// report when packing fails or is refused.
QString packMod(const Workspace& state, const QString& modName, const QString& targetFolder, bool replace);
// pack [--name NAME] [--target DIR] [--replace]: packMod, printing the archive's path.
int packCommand(CommandRun& run);
