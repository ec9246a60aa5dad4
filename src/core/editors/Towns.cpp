#include "core/editors/Towns.h"

#include "core/base/Error.h"

#include <iterator>

namespace towns {

namespace {

struct Town {
    const char* caption;
    const char* creatures;
    const char* buildings; // nullptr: the kind has no such row
    const char* heroes;
};

// The last row is the second expansion's. Necropolis keeps its buildings under "Necromancy"; the creatures name the dwarves "Dwarf" and
// the Stronghold's orcs "Orcs". The game's Polish name of the Stronghold is the one the dwarves'
// row already shows, so its row says whose stronghold it is.
const Town table[] = {
    {"Przystań", "Haven", "Haven", "Haven"},
    {"Sylwan", "Preserve", "Preserve", "Preserve"},
    {"Inferno ", "Inferno", "Inferno", "Inferno"},
    {"Necropolis", "Necropolis", "Necromancy", "Necropolis"},
    {"Loch", "Dungeon", "Dungeon", "Dungeon"},
    {"Akademia", "Academy", "Academy", "Academy"},
    {"Twierdza", "Dwarf", "Dwarves", "Dwarves"},
    {"Stworzenia Neutralne", "Neutrals", nullptr, nullptr},
    {"Fanatyczne Jednostki Przystani", "Haven/Renegates", nullptr, nullptr},
    {"Twierdza orków", "Orcs", "Stronghold", "Stronghold"},
};

QList<Row> rowsOf(const char* Town::*folder)
{
    QList<Row> out;
    for (const Town& town : table) {
        if (town.*folder)
            out.append({QString::fromUtf8(town.caption), QString::fromUtf8(town.*folder), &town == std::end(table) - 1});
    }
    return out;
}

} // namespace

const QList<Row>& rows(Kind kind)
{
    static const QList<Row> creatures = rowsOf(&Town::creatures);
    static const QList<Row> buildings = rowsOf(&Town::buildings);
    static const QList<Row> heroes = rowsOf(&Town::heroes);
    switch (kind) {
    case Kind::Creatures:
        return creatures;
    case Kind::Buildings:
        return buildings;
    case Kind::Heroes:
        break;
    }
    return heroes;
}

QStringList captions(Kind kind)
{
    QStringList out;
    for (const Row& row : rows(kind))
        out << row.caption;
    return out;
}

QStringList folderNames(Kind kind)
{
    QStringList out;
    for (const Row& row : rows(kind))
        out << row.folder;
    return out;
}

std::optional<int> rowOf(Kind kind, const QString& folder)
{
    // The match is exact, case included.
    const qsizetype row = folderNames(kind).indexOf(folder);
    return row < 0 ? std::nullopt : std::optional<int>(static_cast<int>(row));
}

int rowNamed(Kind kind, const QString& folder)
{
    const std::optional<int> row = rowOf(kind, folder);
    if (!row) {
        throw UsageError(QStringLiteral("Unknown town \"%1\"; towns: %2.")
                             .arg(folder, folderNames(kind).join(QStringLiteral(", "))));
    }
    return *row;
}

QStringList foldersOfOtherRowsIn(Kind kind, int row)
{
    const QString inside = rows(kind).value(row).folder + '/';
    QStringList out;
    for (const Row& other : rows(kind)) {
        if (other.folder.startsWith(inside))
            out << other.folder.mid(inside.size());
    }
    return out;
}

} // namespace towns
