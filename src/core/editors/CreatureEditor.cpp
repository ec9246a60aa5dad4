/*
 * Loads a creature file, edits its numbers, elements and known spells, and works out where in the
 * game's folders it is to be saved. The list of known spells varies in length and pushes down what
 * follows it, so load finds the spell-points line and keeps it as an anchor from which the later
 * fields are counted. Adding or removing a spell changes a copy of the document and hands it back
 * together with the number of lines moved, which keeps that anchor true. The command-line actions
 * end in the same two methods, and the registration at the end connects listing, loading and
 * actions to the program.
 */
#include "core/editors/CreatureEditor.h"
#include "core/editors/Kinds.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/BlockList.h"
#include "core/document/LineGrammar.h"
#include "core/editors/SpellTables.h"
#include "core/editors/Towns.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int knownSpellsLine = 11;
constexpr int noSpellsPoints = 12;
constexpr int oneSpellPoints = 17;
constexpr int linesPerSpell = 4;
// The closing bracket matters: without it the prefix would also match the SpellPoints1 and
// SpellPoints2 lines that follow.
const QByteArray spellPointsPrefix = QByteArrayLiteral("\t<SpellPoints>");
const QByteArray knownSpellsTag = QByteArrayLiteral("KnownSpells");

// Where the known-spells block leaves the spell-points line: 17 for one spell, 12 for none,
// then 21, 25, ... Stops at the end of the document; -1 when no such line is there, and the
// fields are then found by their tags.
int findSpellPoints(const LineDocument& doc)
{
    if (doc.lineView(oneSpellPoints).startsWith(spellPointsPrefix))
        return oneSpellPoints;
    if (doc.lineView(noSpellsPoints).startsWith(spellPointsPrefix))
        return noSpellsPoints;
    // Starts at 21, the place for two spells, and steps by one spell entry; lines in between are
    // not looked at.
    for (int p = oneSpellPoints + linesPerSpell; p < doc.count(); p += linesPerSpell) {
        if (doc.lineView(p).startsWith(spellPointsPrefix))
            return p;
    }
    return -1;
}

// The known-spells list at line 11, where the game's files have it.
std::optional<BlockList> knownSpellsOf(const LineDocument& doc)
{
    // A file without a readable list at that line is not an error here: the creature still loads,
    // with no spells to show.
    try {
        return BlockList(doc, knownSpellsLine, knownSpellsTag, linesPerSpell);
    } catch (const KeldorianError&) {
        return std::nullopt;
    }
}

} // namespace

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

QString CreatureEditor::listFolder(int townRow)
{
    return folders::join(relativeFolder(), towns::rows(towns::Kind::Creatures).at(townRow).folder);
}

std::optional<QString> CreatureEditor::destinationTown(const QString& listFolder, int townRow)
{
    // Trailing slashes would spoil the comparison of the last three letters. The size test leaves
    // a lone slash in place.
    QString folder = listFolder;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    // A town is told by the last three letters of its folder ("ven", "tes").
    const QList<towns::Row>& rows = towns::rows(towns::Kind::Creatures);
    for (int row = 0; row < rows.size(); ++row) {
        if (!folder.endsWith(rows[row].folder.right(3), Qt::CaseSensitive))
            continue;
        // A creature picked under one of these two towns but lying in the other's folder gets no
        // destination, and gamePath then refuses the save. For other towns the folder decides and
        // townRow has no say.
        if ((row == havenRow && townRow == renegatesRow) || (row == renegatesRow && townRow == havenRow))
            return std::nullopt;
        return rows[row].folder;
    }
    return std::nullopt;
}

const FieldTable& CreatureEditor::table()
{
    const auto fixed = [](const char* key, const char* tag, int line) { return numberField(key, tag, atLine(line)); };
    // Anchor 1 is the spell-points line.
    const auto after = [](const char* key, const char* tag, int offset) {
        return numberField(key, tag, fromAnchor(1, offset));
    };
    static const FieldTable fields{
        fixed("attack", "AttackSkill", 2),
        fixed("defence", "DefenceSkill", 3),
        fixed("shots", "Shots", 4),
        fixed("min-damage", "MinDamage", 5),
        fixed("max-damage", "MaxDamage", 6),
        fixed("speed", "Speed", 7),
        fixed("initiative", "Initiative", 8),
        fixed("hit-points", "Health", 10),
        after("mana", "SpellPoints", 0),
        after("ability-uses", "SpellPoints1", 1),
        after("gate", "SpellPoints2", 2),
        rowsField("element-1", "First", fromAnchor(1, 11), firstElements()),
        rowsField("element-2", "Second", fromAnchor(1, 12), secondElements()),
        after("weekly-growth", "WeeklyGrowth", 14),
        after("wood", "Wood", 16),
        after("ore", "Ore", 17),
        after("mercury", "Mercury", 18),
        after("crystals", "Crystal", 19),
        after("sulphur", "Sulfur", 20),
        after("gems", "Gem", 21),
        after("gold", "Gold", 22),
    };
    return fields;
}

void CreatureEditor::load(LineDocument doc, int townRow, const QString& inTown)
{
    // The path, the spell count and the empty form are all taken from doc before it is moved into
    // adopt. The throw below comes before adopt too, so a refused file leaves the creature loaded
    // earlier in place.
    const QString path = doc.origin();
    const std::optional<BlockList> spells = knownSpellsOf(doc);
    const int knownSpells = spells ? spells->count() : 0;
    const int spellPoints = findSpellPoints(doc);
    const auto holdsSpellPoints = [&doc] {
        for (int i = 1; i < doc.count(); ++i) {
            if (linegrammar::holdsTag(doc.lineView(i), "SpellPoints"))
                return true;
        }
        return false;
    };
    // Without the line the probe looks for, the fields are found by their tags, if at all.
    if (spellPoints < 0 && !holdsSpellPoints()) {
        throw KeldorianError(
            text::pick(QStringLiteral("%1: brak wiersza zaczynającego się od tabulatora i \"<SpellPoints>\" "
                                      "(szukano w wierszach 13, 18, 22, 26, ... do końca pliku). "
                                      "Stworzenie nie zostało wczytane."),
                       QStringLiteral("%1: no line beginning with a tab and \"<SpellPoints>\" "
                                      "(looked at lines 13, 18, 22, 26, ... to the end of the file). "
                                      "The creature was not loaded."))
                .arg(doc.shownName()));
    }
    // The line of an empty list is kept exactly as the file had it, so that removeSpell can put it
    // back. It stays unset for a creature loaded with spells.
    std::optional<QByteArray> emptyForm;
    if (spells && spells->isEmptyForm())
        emptyForm = doc.line(knownSpellsLine);
    adopt(std::move(doc), path, Layout{{0, spellPoints}});
    townRow_ = townRow;
    // Without a path inside the town the bare file name stands in, and gamePath then sees no
    // folder between the town and the file.
    inTown_ = inTown.isEmpty() ? QFileInfo(path).fileName() : inTown;
    knownSpells_ = knownSpells;
    emptyForm_ = emptyForm;
}

QList<CreatureEditor::KnownSpell> CreatureEditor::knownSpells() const
{
    QList<KnownSpell> out;
    if (!isLoaded())
        return out;
    const std::optional<BlockList> block = knownSpellsOf(document());
    if (!block)
        return out;
    // The tag is checked before the value is read, so an entry with its lines in another order
    // gives empty texts rather than a mastery shown as a spell.
    const auto valueOf = [this](int line, QByteArrayView tag) {
        const QByteArrayView text = document().lineView(line);
        return linegrammar::holdsTag(text, tag) ? linegrammar::value(text).value_or(QByteArray()) : QByteArray();
    };
    for (int i = 0; i < block->count(); ++i) {
        // An entry begins with its item line, followed by the spell and the mastery, in the order
        // addSpell writes them.
        const int first = block->entryLine(i);
        out.append({valueOf(first + 1, "Spell"), valueOf(first + 2, "Mastery")});
    }
    return out;
}

FieldLists CreatureEditor::lists() const
{
    QList<QByteArray> spells;
    // The same SPELL:MASTERY form that the add-spell action takes.
    for (const KnownSpell& spell : knownSpells())
        spells << spell.spell + ':' + spell.mastery;
    return {{QStringLiteral("spells"), spells}};
}

void CreatureEditor::addSpell(const QByteArray& spell, const QByteArray& mastery)
{
    requireLoaded();
    // Only the spell is compared: a known spell is refused even with another mastery, so changing
    // a mastery means removing the spell first.
    for (const KnownSpell& known : knownSpells()) {
        if (known.spell == spell) {
            throw KeldorianError(text::pick(QStringLiteral("%1 zna już zaklęcie %2; nic nie dodano."),
                                            QStringLiteral("%1 knows the spell %2 already; nothing was added."))
                                     .arg(name(), QString::fromUtf8(spell)));
        }
    }
    // The block is changed in a copy, so an error on the way leaves the loaded document as it was.
    // Unlike knownSpellsOf, the BlockList made here lets its error through when the file has no
    // such list.
    LineDocument doc = document();
    BlockList block(doc, knownSpellsLine, knownSpellsTag, linesPerSpell);
    const int grown = block.insert(doc, 0,
                                   {
                                       "\t\t<Item>",
                                       "\t\t\t<Spell>" + spell + "</Spell>",
                                       "\t\t\t<Mastery>" + mastery + "</Mastery>",
                                       "\t\t</Item>",
                                   });
    replaceDocument(std::move(doc), knownSpellsLine + 1, grown);
    ++knownSpells_;
}

void CreatureEditor::addSpell(int spellRow, int masteryRow)
{
    addSpell(creatureSpells().idAt(spellRow), masteryLevels().idAt(masteryRow));
}

void CreatureEditor::removeSpell(int index)
{
    requireLoaded();
    LineDocument doc = document();
    BlockList block(doc, knownSpellsLine, knownSpellsTag, linesPerSpell);
    // The end of the list must be read before remove changes the block, since the shift applies to
    // the lines as they stood. It is negative because those lines move up.
    const int end = block.end();
    // With the kept line, a creature that began with an empty list gets the same text back once
    // its last spell is gone.
    const int shrunk = emptyForm_ ? block.remove(doc, index, emptyForm_) : block.remove(doc, index);
    replaceDocument(std::move(doc), end, -shrunk);
    --knownSpells_;
}

// Needs no loaded creature, so a bad argument can be refused before any file is opened.
void CreatureEditor::checkAction(const QString& action, const QString& value)
{
    // A spell is removed by its identifier, whichever it is.
    if (action != QStringLiteral("add-spell"))
        return;
    // The first colon splits the value: A:B:C gives the spell A and the mastery B:C, which then
    // has to pass the mastery table whole.
    const qsizetype colon = value.indexOf(':');
    if (colon < 0)
        throw UsageError(QStringLiteral("add-spell takes SPELL:MASTERY, not \"%1\".").arg(value));
    const QByteArray spell = value.left(colon).toUtf8();
    const QByteArray mastery = value.mid(colon + 1).toUtf8();
    if (!creatureSpells().rowOf(spell)) {
        throw UsageError(QStringLiteral("add-spell: \"%1\" is not a spell; SPELL is one of: %2.")
                             .arg(QString::fromUtf8(spell), creatureSpells().ids().join(", ")));
    }
    if (!masteryLevels().rowOf(mastery)) {
        throw UsageError(QStringLiteral("add-spell: \"%1\" is not a mastery; MASTERY is one of: %2.")
                             .arg(QString::fromUtf8(mastery), masteryLevels().ids().join(", ")));
    }
}

void CreatureEditor::act(const QString& action, const QString& value)
{
    // Actions that are not this editor's own go to the base class unchecked by checkAction.
    if (!actions().contains(action))
        return EditedFile::act(action, value);
    checkAction(action, value);
    if (action == QStringLiteral("remove-spell")) {
        requireLoaded();
        const QList<KnownSpell> known = knownSpells();
        for (int i = 0; i < known.size(); ++i) {
            // The action names a spell while removeSpell takes a position, so the first entry with
            // that identifier is looked up. The value may be one the spell table does not list,
            // which lets an unusual entry be removed as well.
            if (known[i].spell == value.toUtf8())
                return removeSpell(i);
        }
        throw KeldorianError(QStringLiteral("%1 does not know the spell \"%2\"; nothing was written.").arg(name(), value));
    }
    // The colon is there for certain, because checkAction has thrown for a value without one.
    const qsizetype colon = value.indexOf(':');
    addSpell(value.left(colon).toUtf8(), value.mid(colon + 1).toUtf8());
}

QString CreatureEditor::gamePath() const
{
    requireLoaded();
    // The town's folder is the one the creature was listed from, above the folders it lies in.
    const QString inFolder = QFileInfo(inTown_).path() == QStringLiteral(".") ? QString() : QFileInfo(inTown_).path();
    QString loadedFrom = QFileInfo(path()).path();
    // A creature listed as Sub/X.xdb and loaded from Haven/Sub has the inner folder and its slash
    // cut off, leaving Haven. destinationTown looks at the end of the folder and would otherwise
    // compare the letters of Sub.
    if (!inFolder.isEmpty() && loadedFrom.endsWith('/' + inFolder))
        loadedFrom.chop(inFolder.size() + 1);
    const std::optional<QString> town = destinationTown(loadedFrom, townRow_);
    if (!town) {
        throw NothingWritten(text::pick(QStringLiteral("Nie zapisano stworzenia: folder \"%1\", z którego je "
                                                       "wczytano, nie jest folderem żadnego miasta stworzeń."),
                                        QStringLiteral("The creature was not saved: the folder \"%1\" it was loaded "
                                                       "from is not the folder of a creature town."))
                                 .arg(QDir::toNativeSeparators(loadedFrom)));
    }
    // The inner folder cut off above is put back under the town, so the file keeps its place
    // within it.
    const QString townFolder = folders::join(folders::join(relativeFolder(), *town), inFolder);
    return folders::join(townFolder, name() + QStringLiteral(".xdb"));
}

namespace {

EditorKind creatureKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("creature");
    kind.nameForm = QStringLiteral("TOWN/FILE");
    kind.example = QStringLiteral("Haven/Renegates/Champion.xdb");
    kind.fields = &CreatureEditor::table;
    kind.texts = TextTags{"Visual", {}, "CreatureNameFileRef", {"DescriptionFileRef"}};
    kind.actions = CreatureEditor().actions();
    kind.checkAction = &CreatureEditor::checkAction;
    kind.listOptions = {{QStringLiteral("town"), [] { return towns::folderNames(towns::Kind::Creatures); }}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>& options) {
        const int row = towns::rowNamed(towns::Kind::Creatures, options.value("town"));
        return entries::listedTown(state, towns::Kind::Creatures, row, CreatureEditor::listFolder(row));
    };
    // The lambda holds a copy of the kind as filled in so far, without load and open. Fields
    // inTown relies on must therefore be set above this point.
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        const entries::InTown at = entries::inTown(entry, kind, towns::Kind::Creatures);
        // The cast is to a reference, so an editor of another type ends in std::bad_cast instead
        // of a null pointer.
        dynamic_cast<CreatureEditor&>(editor).load(
            entries::document(state, folders::join(CreatureEditor::listFolder(at.row), at.path)), at.row, at.path);
    };
    // Set last, so that the kind passed along already has its load function.
    kind.open = entries::opening<CreatureEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::creature{30, &creatureKind};
