/*
 * Edits one town building file and works out, from the folders it was loaded from, where its
 * edited copy belongs. Towns and buildings are handled as row numbers, and a single function maps
 * a pair of rows to a folder name, including the two that differ by town; listing, loading and
 * saving all check names through it. An edit passes a check on the recruited creature before the
 * general editing code sees any value.
 */
#include "core/editors/BuildingEditor.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/editors/DwellingCreatures.h"
#include "core/editors/Kinds.h"
#include "core/editors/Towns.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The list folder of a town and building folder a script names; throws UsageError naming the
// folders it takes.
QString checkedListFolder(const QString& town, const QString& building)
{
    const int townRow = towns::rowNamed(towns::Kind::Buildings, town);
    if (!BuildingEditor::isBuildingOf(townRow, building)) {
        // The message lists the folders as this very town spells them, so a name copied from it is
        // accepted on the next try.
        QStringList names;
        for (int row = 0; row < BuildingEditor::buildings().size(); ++row)
            names << BuildingEditor::buildingFolder(townRow, row);
        throw UsageError(QStringLiteral("Unknown building \"%1\" of %2; buildings: %3.")
                             .arg(building, town, names.join(QStringLiteral(", "))));
    }
    return BuildingEditor::listFolder(town, building);
}

} // namespace

const QList<BuildingEditor::Row>& BuildingEditor::buildings()
{
    // The order fixes the row numbers used elsewhere: dwellings take rows 0 to 6, Blacksmith 7,
    // Fort 8, Grail 9, Magic_Guild 10, the specials 13 to 18, Tavern 19 and TownHall 20. A row
    // added or moved before the end must be matched in magicGuildRow and townHallRow.
    static const QList<Row> rows = [] {
        QList<Row> out;
        for (int level = 1; level <= 7; ++level)
            out.append({QStringLiteral("Generator Istot %1 poziomu").arg(level), QStringLiteral("Dwelling_%1").arg(level)});
        out.append({QStringLiteral("Kuźnia"), QStringLiteral("Blacksmith")});
        out.append({QStringLiteral("Fortyfikacje"), QStringLiteral("Fort")});
        out.append({QStringLiteral("Sanktuarium Łzy Ashy"), QStringLiteral("Grail")});
        out.append({QStringLiteral("Gildia Magów"), QStringLiteral("Magic_Guild")});
        out.append({QStringLiteral("Targowisko"), QStringLiteral("MarketPlace")});
        out.append({QStringLiteral("Stocznia"), QStringLiteral("Shipyard")});
        for (int special = 1; special <= 6; ++special)
            out.append({QStringLiteral("Budynek Specjalny %1").arg(special), QStringLiteral("Special_%1").arg(special)});
        out.append({QStringLiteral("Karczma"), QStringLiteral("Tavern")});
        out.append({QStringLiteral("Zarząd Miasta"), QStringLiteral("TownHall")});
        return out;
    }();
    return rows;
}

QString BuildingEditor::buildingFolder(int townRow, int buildingRow)
{
    // The exceptions come before the general table: row 10 gives "MagicGuild" for town row 1 but
    // "Magic_Guild" for town row 0.
    if (buildingRow == magicGuildRow && townRow == preserveRow)
        return QStringLiteral("MagicGuild");
    if (buildingRow == townHallRow && townRow == havenRow)
        return QStringLiteral("Town_Hall");
    // A row outside the list gives an empty name, not a failure.
    return buildings().value(buildingRow).folder;
}

QStringList BuildingEditor::buildingFolderNames()
{
    QStringList names;
    // Buildings form the outer loop so that both spellings of one building stand side by side; the
    // check for duplicates keeps a name shared by several towns to one entry.
    for (int building = 0; building < buildings().size(); ++building) {
        for (int town = 0; town < towns::rows(towns::Kind::Buildings).size(); ++town) {
            const QString folder = buildingFolder(town, building);
            if (!names.contains(folder))
                names << folder;
        }
    }
    return names;
}

bool BuildingEditor::isBuildingOf(int townRow, const QString& building)
{
    // Compares with the town's own spelling, case included, so "Magic_Guild" is no building of
    // Preserve although other towns use it.
    for (int row = 0; row < buildings().size(); ++row) {
        if (buildingFolder(townRow, row) == building)
            return true;
    }
    return false;
}

// Only joins the names; checkedListFolder and gamePath do the checking themselves.
QString BuildingEditor::listFolder(const QString& town, const QString& building)
{
    return folders::join(folders::join(relativeFolder(), town), building);
}

const FieldTable& BuildingEditor::table()
{
    // The cost lines are fixed, while the level and the creature are searched for by the start of
    // their line. The tab belongs to the prefix, so the same tag indented more deeply does not
    // match.
    static const FieldTable fields{
        numberField("wood", "Wood", atLine(7)),
        numberField("ore", "Ore", atLine(8)),
        numberField("mercury", "Mercury", atLine(9)),
        numberField("crystals", "Crystal", atLine(10)),
        numberField("sulphur", "Sulfur", atLine(11)),
        numberField("gems", "Gem", atLine(12)),
        numberField("gold", "Gold", atLine(13)),
        numberField("required-level", "DevLevelNeeded", withPrefix("\t<DevLevelNeeded>")),
        rowsField("creature", "Creature", withPrefix("\t<Creature>"), dwellingCreatures()),
    };
    return fields;
}

void BuildingEditor::edit(const FieldValues& values)
{
    // Every value is looked at before the first is applied, so one refused creature rejects the
    // whole edit, valid costs included. Naming CREATURE_UNKNOWN again for such a building passes.
    for (const auto& [key, value] : values) {
        if (key == QStringLiteral("creature") && recruitsNothing() && value != noCreature) {
            throw KeldorianError(text::pick(QStringLiteral("%1: ta budowla nie pozwala rekrutować stworzeń; jej "
                                                           "stworzenie zostaje %2. Nic nie zapisano."),
                                            QStringLiteral("%1: this building recruits no creature; its creature "
                                                           "stays %2. Nothing was written."))
                                     .arg(document().shownName(), QString::fromLatin1(noCreature)));
        }
    }
    EditedFile::edit(values);
}

QString BuildingEditor::gamePath() const
{
    requireLoaded();
    // The folders the building came from, whatever the selectors name now.
    const QFileInfo file(path());
    // For a file ending in Haven/Fort/Fort.xdb, this is the path up to Fort; the next two lines
    // take "Fort" and then "Haven" from it.
    const QString loadedFrom = file.path();
    const QString building = file.dir().dirName();
    const QString town = QFileInfo(loadedFrom).dir().dirName();
    const std::optional<int> townRow = towns::rowOf(towns::Kind::Buildings, town);
    const QString relative = folders::join(folders::join(relativeFolder(), town), building);
    // townRow is tested first because the next test dereferences it. The slash before relative
    // makes the match begin at a whole folder name, so a folder such as "OldGameMechanics" does
    // not count as GameMechanics.
    if (!townRow || !isBuildingOf(*townRow, building) || !loadedFrom.endsWith('/' + relative)) {
        throw NothingWritten(text::pick(QStringLiteral("Nie zapisano budowli: folder \"%1\", z którego ją wczytano, "
                                                       "nie jest folderem budowli żadnego miasta."),
                                        QStringLiteral("The building was not saved: the folder \"%1\" it was loaded "
                                                       "from is not the building folder of a town."))
                                 .arg(QDir::toNativeSeparators(loadedFrom)));
    }
    return folders::join(relative, file.fileName());
}

namespace {

EditorKind buildingKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("building");
    kind.nameForm = QStringLiteral("TOWN/BUILDING/FILE");
    kind.example = QStringLiteral("Haven/Dwelling_1/Dwelling_1.xdb");
    kind.fields = &BuildingEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"DescriptionFileRef"}};
    kind.listOptions = {{QStringLiteral("town"), [] { return towns::folderNames(towns::Kind::Buildings); }},
                        {QStringLiteral("building"), &BuildingEditor::buildingFolderNames}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>& options) {
        // An option left out arrives as an empty string and goes through the same check as a wrong
        // name.
        const QString folder = checkedListFolder(options.value(QStringLiteral("town")),
                                                 options.value(QStringLiteral("building")));
        // Not every town has every kind of building: a pair without its folder lists nothing.
        return state.source()->hasFolder(folder) ? entries::listed(state, folder) : QStringList();
    };
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        // Taken apart from the right: "Haven/Dwelling_1/Dwelling_1.xdb" gives "Haven/Dwelling_1"
        // and the file name, then the first part gives the town and the building.
        const auto [townAndBuilding, name] = entries::split(entry, kind);
        const auto [town, building] = entries::split(townAndBuilding, kind);
        dynamic_cast<BuildingEditor&>(editor).load(
            entries::document(state, folders::join(checkedListFolder(town, building), name)));
    };
    kind.open = entries::opening<BuildingEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::building{60, &buildingKind};
