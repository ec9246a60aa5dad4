#pragma once

#include <QByteArray>

struct CommandRun;
struct Differences;

namespace diffreport {

// One line a difference: `KIND NAME KEY: OLD -> NEW`, a list entry as `KIND NAME LIST: + ENTRY`
// or `- ENTRY`, a changed text file as `changed PATH` with its lines under it (`  - N: TEXT`,
// `  + N: TEXT`), and `binary`, `added` or `missing` PATH. A changed name or description is
// `KIND NAME name: OLD -> NEW`. With names, each object's line ends in a tab and its in-game
// name, escaped (empty for an object whose name is not there).
QByteArray text(const Differences& differences, bool names = false);
// The same as one JSON object, with each object's in-game name and where it is read from.
QByteArray json(const Differences& differences);
// Edit lines that batch takes, one per entry, carrying the source's values over; what batch
// cannot edit stays as a comment saying so.
QByteArray batch(const Differences& differences);

} // namespace diffreport

// diff SOURCE [--against SOURCE] [--json | --batch]: SOURCE's differences from the base game
// the run opened (or from the other source), in one of those forms.
int diffCommand(CommandRun& run);
