#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The game's towns as the editors' town selectors show them, and the folder each kind of
// file keeps a town's files in. Every kind shows the seven towns in the same rows; the
// creatures add the neutrals and Haven's renegades after them.
namespace towns {

enum class Kind {
    Creatures, // under GameMechanics/Creature/Creatures
    Buildings, // under GameMechanics/TownBuildingSharedStats
    Heroes,    // under MapObjects
};

struct Row {
    QString caption; // as the town selector shows it
    QString folder;
    bool expansion = false; // the second expansion's: a game without it lacks its folders
};

// The rows of a kind's town selector, in order.
const QList<Row>& rows(Kind kind);
QStringList captions(Kind kind);
QStringList folderNames(Kind kind);
std::optional<int> rowOf(Kind kind, const QString& folder);
// The row of a town folder a script names; throws UsageError listing the kind's folders.
int rowNamed(Kind kind, const QString& folder);
// The folders of other rows that lie inside the row's folder, relative to it ("Renegates"
// inside Haven's creatures): they are listed under their own rows.
QStringList foldersOfOtherRowsIn(Kind kind, int row);

} // namespace towns
