#pragma once

#include <QByteArray>
#include <QList>

struct CheckFinding;
struct CommandRun;

// check [SOURCE] [--json]: the findings on SOURCE (default: the work folder) against the game
// the run opened as it is played; 1 when one of them is an error.
int checkCommand(CommandRun& run);

namespace checkreport {

// One finding a line, `SEVERITY PATH[:LINE]: MESSAGE` with the path escaped, then the counts.
QByteArray text(const QList<CheckFinding>& findings);
// The same as one JSON object: the findings, then the counts.
QByteArray json(const QList<CheckFinding>& findings);

} // namespace checkreport
