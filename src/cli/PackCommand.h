#pragma once

#include <QString>

struct AppState;

// Packs the work folder into <target><name>.h5m as "Utwórz MOD" does and waits
// for the archiver. An archive of that name is replaced only when replace is
// set. Returns the archive's path; throws KeldorianError with the archiver's
// report when packing fails.
QString packMod(const AppState& state, const QString& modName, const QString& targetFolder, bool replace);
