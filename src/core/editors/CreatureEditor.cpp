#include "core/editors/CreatureEditor.h"

#include "core/Error.h"
#include "core/app/AppState.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/editors/SpellTables.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int knownSpellsLine = 11;
constexpr int noSpellsPoints = 12;
constexpr int oneSpellPoints = 17;
constexpr int linesPerSpell = 4;
const QByteArray spellPointsPrefix = QByteArrayLiteral("\t<SpellPoints>");

CreatureEditor::LineMap lineMapFor(int p)
{
    return {p, p + 1, p + 2, p + 11, p + 12, p + 14, p + 16, p + 17, p + 18, p + 19, p + 20, p + 21, p + 22};
}

// Where the known-spells block leaves the spell-points line: 17 for one spell,
// 12 for none, then 21, 25, ... Stops at the end of the document.
std::optional<int> findSpellPoints(const LineDocument& doc)
{
    if (doc.line(oneSpellPoints).startsWith(spellPointsPrefix))
        return oneSpellPoints;
    if (doc.line(noSpellsPoints).startsWith(spellPointsPrefix))
        return noSpellsPoints;
    for (int p = oneSpellPoints + linesPerSpell; p < doc.count(); p += linesPerSpell) {
        if (doc.line(p).startsWith(spellPointsPrefix))
            return p;
    }
    return std::nullopt;
}

int spellCountAt(int p)
{
    return p == noSpellsPoints ? 0 : (p - 13) / linesPerSpell;
}

} // namespace

const std::array<CreatureEditor::Town, CreatureEditor::townCount>& CreatureEditor::towns()
{
    static const std::array<Town, townCount> table{{
        {QStringLiteral("Przystań"), QStringLiteral("Haven"), QStringLiteral("ven")},
        {QStringLiteral("Sylwan"), QStringLiteral("Preserve"), QStringLiteral("rve")},
        {QStringLiteral("Inferno "), QStringLiteral("Inferno"), QStringLiteral("rno")},
        {QStringLiteral("Necropolis"), QStringLiteral("Necropolis"), QStringLiteral("lis")},
        {QStringLiteral("Loch"), QStringLiteral("Dungeon"), QStringLiteral("eon")},
        {QStringLiteral("Akademia"), QStringLiteral("Academy"), QStringLiteral("emy")},
        {QStringLiteral("Twierdza"), QStringLiteral("Dwarf"), QStringLiteral("arf")},
        {QStringLiteral("Stworzenia Neutralne"), QStringLiteral("Neutrals"), QStringLiteral("als")},
        {QStringLiteral("Fanatyczne Jednostki Przystani"), QStringLiteral("Haven/Renegates"), QStringLiteral("tes")},
    }};
    return table;
}

std::optional<int> CreatureEditor::townRowOf(const QString& folder)
{
    for (int row = 0; row < townCount; ++row) {
        if (towns()[row].folder == folder)
            return row;
    }
    return std::nullopt;
}

const ValueTable& CreatureEditor::firstElements()
{
    static const ValueTable table{
        {"Ziemia", "ELEMENT_EARTH"}, {"Ogień", "ELEMENT_FIRE"}, {"Wiatr ", "ELEMENT_AIR"},
        {"Woda", "ELEMENT_WATER"},   {"Brak", "ELEMENT_NONE"},
    };
    return table;
}

const ValueTable& CreatureEditor::secondElements()
{
    static const ValueTable table{
        {"Ziemia", "ELEMENT_EARTH"}, {"Ogień", "ELEMENT_FIRE"}, {"Wiatr", "ELEMENT_AIR"},
        {"Woda", "ELEMENT_WATER"},   {"Brak", "ELEMENT_NONE"},
    };
    return table;
}

QString CreatureEditor::listFolder(const AppState& state, int townRow)
{
    const QString town = folders::join(relativeFolder(), towns().at(static_cast<size_t>(townRow)).folder);
    return state.listFolder(town, state.programFolder);
}

std::optional<QString> CreatureEditor::destinationTown(const QString& listFolder, int townRow)
{
    QString folder = listFolder;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    for (int row = 0; row < townCount; ++row) {
        if (!folder.endsWith(towns()[row].suffix, Qt::CaseSensitive))
            continue;
        if ((row == havenRow && townRow == renegatesRow) || (row == renegatesRow && townRow == havenRow))
            return std::nullopt;
        return towns()[row].folder;
    }
    return std::nullopt;
}

QList<Field> CreatureEditor::fieldsAt(const LineMap& map)
{
    const auto at = [](const char* key, int line, const ValueTable* choices = nullptr) {
        return Field{QString::fromLatin1(key), line, choices};
    };
    return {
        at("attack", 2),
        at("defence", 3),
        at("shots", 4),
        at("min-damage", 5),
        at("max-damage", 6),
        at("speed", 7),
        at("initiative", 8),
        at("hit-points", 10),
        at("mana", map[0]),
        at("ability-uses", map[1]),
        at("gate", map[2]),
        at("element-1", map[3], &firstElements()),
        at("element-2", map[4], &secondElements()),
        at("weekly-growth", map[5]),
        at("wood", map[6]),
        at("ore", map[7]),
        at("mercury", map[8]),
        at("crystals", map[9]),
        at("sulphur", map[10]),
        at("gems", map[11]),
        at("gold", map[12]),
    };
}

CreatureEditor::CreatureEditor()
{
    SetCreatureLineMap(noSpellsPoints);
}

QList<Field> CreatureEditor::fields() const
{
    return fieldsAt(lineMap_);
}

void CreatureEditor::load(const QString& path, int townRow)
{
    LineDocument doc = LineDocument::load(path);
    const std::optional<int> p = findSpellPoints(doc);
    if (!p) {
        throw KeldorianError(
            text::pick(QStringLiteral("%1: brak wiersza zaczynającego się od tabulatora i \"<SpellPoints>\" "
                                      "(szukano w wierszach 13, 18, 22, 26, ... do końca pliku). "
                                      "Stworzenie nie zostało wczytane."),
                       QStringLiteral("%1: no line beginning with a tab and \"<SpellPoints>\" "
                                      "(looked at lines 13, 18, 22, 26, ... to the end of the file). "
                                      "The creature was not loaded."))
                .arg(QDir::toNativeSeparators(path)));
    }
    checkFields(doc, fieldsAt(lineMapFor(*p)));

    adopt(std::move(doc), path);
    townRow_ = townRow;
    knownSpells_ = spellCountAt(*p);
    SetCreatureLineMap(*p);
}

void CreatureEditor::SetCreatureLineMap(int p)
{
    spellPoints_ = p;
    lineMap_ = lineMapFor(p);
}

void CreatureEditor::addSpell(const QByteArray& spell, const QByteArray& mastery)
{
    if (!isLoaded())
        throw KeldorianError(text::pick(QStringLiteral("Najpierw wybierz stworzenie."),
                                        QStringLiteral("Choose a creature first.")));
    LineDocument doc = document();
    // The block replaces, or is entered after, line 11; a file laid out
    // otherwise would lose a line that is not the known-spells element.
    const QByteArray element = doc.line(knownSpellsLine).trimmed();
    const bool empty = element.endsWith("/>");
    if (!element.startsWith("<KnownSpells") || empty != (knownSpells_ == 0)) {
        doc.failAt(knownSpellsLine, knownSpells_ == 0 ? QStringLiteral("<KnownSpells/>")
                                                      : QStringLiteral("<KnownSpells>"));
    }

    const QList<QByteArray> item{
        "\t\t<Item>",
        "\t\t\t<Spell>" + spell + "</Spell>",
        "\t\t\t<Mastery>" + mastery + "</Mastery>",
        "\t\t</Item>",
    };
    int p = spellPoints_;
    if (knownSpells_ == 0) {
        doc.removeLine(knownSpellsLine);
        doc.insertLines(knownSpellsLine, QList<QByteArray>{"\t<KnownSpells>"} + item
                                             + QList<QByteArray>{"\t</KnownSpells>"});
        p = oneSpellPoints;
    } else {
        doc.insertLines(knownSpellsLine + 1, item);
        p += linesPerSpell;
    }
    keep(std::move(doc));
    ++knownSpells_;
    SetCreatureLineMap(p);
}

void CreatureEditor::addSpell(int spellRow, int masteryRow)
{
    addSpell(creatureSpells().idAt(spellRow), masteryLevels().idAt(masteryRow));
}

std::optional<QString> CreatureEditor::save(const FieldValues& values, const QString& workFolder)
{
    if (!isLoaded())
        throw KeldorianError(text::pick(QStringLiteral("Najpierw wybierz stworzenie."),
                                        QStringLiteral("Choose a creature first.")));
    const std::optional<QString> town = destinationTown(QFileInfo(path()).path(), townRow_);
    if (!town) {
        keep(withValues(values));
        return std::nullopt;
    }
    return saveEdited(values, workFolder, folders::join(relativeFolder(), *town));
}
