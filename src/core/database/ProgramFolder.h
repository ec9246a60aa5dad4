#pragma once

#include <QString>

// The program folder the editor works in: it must hold the game's rule files,
// the GameMechanics tree (the database folder), with MapObjects beside it.
namespace programfolder {

bool holdsDatabase(const QString& folder);

// What the folder lacks, what a program folder must hold and how to point the
// program at one; in the interface language.
QString missingDatabaseMessage(const QString& folder);

} // namespace programfolder
