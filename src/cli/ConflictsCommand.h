#pragma once

#include <QByteArray>
#include <QString>

class GameIndex;
struct CommandRun;

// The contested paths of the game as it is played, one line each (the path, every source
// holding it with its entry date, the winner first, then the reason), the real conflicts
// first and then those of identical bytes; or the same as JSON, with each source's counts.
// workFolder, when not empty, takes part as the mod about to be packed.
QByteArray conflictsReport(const GameIndex& played, const QString& workFolder, bool json);
// conflicts [--json]: that report of the game the run opened as it is played.
int conflictsCommand(CommandRun& run);
