#pragma once

#include <QByteArray>
#include <QStringList>

class Database;

namespace refscommand {

// `refs PATH [--json]`: the files of database that refer to PATH, one a line (escaped), sorted;
// nothing for a path none refers to. With --json one object: the path and the referring files.
// What could not be read is said on standard error. Throws UsageError for arguments it does
// not take.
QByteArray run(const Database& database, QStringList args);

} // namespace refscommand
