#pragma once

#include <QString>
#include <QStringList>

struct Workspace;
class GameIndex;

// What a packed mod will meet in the installed game: the files an installed archive would
// still override, and the files that hold the base game's own bytes (packed for nothing);
// and, game or not, the paths it holds in several cases, of which the game reads one.
struct PackingWarnings {
    QStringList overridden; // "path: archive date"
    QStringList unchanged;  // paths
    QStringList sameInCase; // "path, PATH": the spellings of one game path
    bool isEmpty() const { return overridden.isEmpty() && unchanged.isEmpty() && sameInCase.isEmpty(); }
    // For the user: both lists, a few names each and the count of the rest.
    QString message() const;
};

namespace packing {

// The installed game the mod is packed for: the game the database reads, else the mod
// manager's game folder; empty when neither is known.
QString knownGame(const Workspace& state);

// The work folder's files a packing takes against the game as it is played (none
// when gameFolder is empty: then only the paths in several cases are named). archivePath, the
// archive being written (or replaced), is left out: it is the mod itself.
PackingWarnings warnings(const QString& gameFolder, const QString& workFolder, const QString& archivePath);
// The same against an index already read, of the game as it is played.
PackingWarnings warnings(const GameIndex& played, const QString& workFolder, const QString& archivePath);

} // namespace packing
