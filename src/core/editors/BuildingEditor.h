#pragma once

#include "core/editors/EditedFile.h"

struct Workspace;

// One town building file under GameMechanics/TownBuildingSharedStats/<town>/<building>: its
// purchase cost at fixed lines, the town level it needs and the creature it lets the player
// recruit, each found by the first line that begins with its tag.
class BuildingEditor : public EditedFile {
public:
    struct Row {
        QString caption;
        QString folder;
    };
    // The building kinds; two of them are kept under another folder name in one town.
    static const QList<Row>& buildings();
    // Rows of the buildings' town selector (see towns::rows).
    static constexpr int havenRow = 0;
    static constexpr int preserveRow = 1;
    static constexpr int magicGuildRow = 10;
    static constexpr int townHallRow = 20;
    // The building folder of a building row in a town row: Preserve keeps its mages' guild
    // in "MagicGuild", Haven its town hall in "Town_Hall".
    static QString buildingFolder(int townRow, int buildingRow);
    // Every building folder name of any town, for help texts.
    static QStringList buildingFolderNames();
    // True when building is the folder of one of the town's building rows.
    static bool isBuildingOf(int townRow, const QString& building);

    static QString relativeFolder() { return QStringLiteral("GameMechanics/TownBuildingSharedStats"); }
    // The folder the building list shows for a town and building folder.
    static QString listFolder(const QString& town, const QString& building);

    static const FieldTable& table();
    static constexpr const char* noCreature = "CREATURE_UNKNOWN";

    BuildingEditor() : EditedFile(table()) {}

    // A building that recruits no creature keeps it so.
    bool recruitsNothing() const { return value(QStringLiteral("creature")) == noCreature; }
    // Refuses a creature for a building that recruits none, then edits as every kind does.
    void edit(const FieldValues& values) override;
    // The town and building folders the file was loaded from, under its own name;
    // NothingWritten when those folders are not a town's building folder.
    QString gamePath() const override;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind building;
}
