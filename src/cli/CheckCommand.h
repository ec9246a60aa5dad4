#pragma once

#include <QByteArray>
#include <QList>

struct CheckFinding;

namespace checkreport {

// One finding a line, `SEVERITY PATH[:LINE]: MESSAGE` with the path escaped, then the counts.
QByteArray text(const QList<CheckFinding>& findings);
// The same as one JSON object: the findings, then the counts.
QByteArray json(const QList<CheckFinding>& findings);

} // namespace checkreport
