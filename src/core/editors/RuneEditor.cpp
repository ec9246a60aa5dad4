/*
 * Reads rune files by line position: the line holding the level is located first and the fields
 * are addressed as distances from it. The load hands that anchor to the base class together with
 * the document's origin, and the display name and game path are later derived from this stored
 * path. The kind registered at the end connects the same class to listing, loading and opening
 * entries of the rune folder.
 */
#include "core/editors/RuneEditor.h"

#include "core/base/Folders.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/Kinds.h"
#include "core/editors/MagicTables.h"

#include <QFileInfo>

namespace {

constexpr int levelBelowShortHeader = 11;
const QByteArray headerEnd = QByteArrayLiteral("\t</CombatLogTexts>");
const QString runeEnding = QStringLiteral(".(Spell).xdb");

} // namespace

const FieldTable& RuneEditor::table()
{
    // The offset counts lines down from the level line: with the level at 12, "mana" (offset 4) is
    // looked for at 16.
    const auto text = [](const char* key, const char* tag, int offset) {
        return numberField(key, tag, fromAnchor(1, offset));
    };
    static const FieldTable fields{
        rowsField("level", "Level", fromAnchor(1, 0), magicLevels()),
        text("required-hero-level", "RequiredHeroLevel", 2),
        text("mana", "TrainedCost", 4),
        text("wood", "Wood", 42),
        text("ore", "Ore", 43),
        text("mercury", "Mercury", 44),
        text("crystals", "Crystal", 45),
        text("sulphur", "Sulfur", 46),
        text("gems", "Gem", 47),
        text("gold", "Gold", 48),
        rowsField("element", "Element", fromAnchor(1, 53), magicElements()),
    };
    return fields;
}

int RuneEditor::levelLine(const LineDocument& doc)
{
    const int expected = doc.line(levelBelowShortHeader) == headerEnd ? levelBelowShortHeader + 1
                                                                      : levelBelowShortHeader;
    if (linegrammar::holdsTag(doc.lineView(expected), "Level"))
        return expected;
    // Remembers the first match. A lone <Level> at 9 gives 9, but a second one further down makes
    // the search ambiguous and gives back the expected line.
    int found = -1;
    for (int i = 1; i < doc.count(); ++i) {
        if (!linegrammar::holdsTag(doc.lineView(i), "Level"))
            continue;
        if (found >= 0)
            return expected;
        found = i;
    }
    return found < 0 ? expected : found;
}

void RuneEditor::load(LineDocument doc)
{
    // The origin and the anchor must both be taken before doc is moved into adopt(), which leaves
    // it without dependable contents.
    const QString path = doc.origin();
    const int level = levelLine(doc);
    adopt(std::move(doc), path, Layout{{0, level}});
}

QString RuneEditor::name() const
{
    const QString entry = QFileInfo(path()).fileName();
    // The comparison is case-sensitive: "RuneOfCharge.(Spell).xdb" becomes "RuneOfCharge", while
    // an ending in other capitals takes the base class's name.
    return entry.endsWith(runeEnding) ? entry.chopped(runeEnding.size()) : EditedFile::name();
}

QString RuneEditor::gamePath() const
{
    requireLoaded();
    return folders::join(relativeFolder(), QFileInfo(path()).fileName());
}

namespace {

EditorKind runeKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("rune");
    kind.nameForm = QStringLiteral("FILE");
    kind.example = QStringLiteral("RuneOfCharge.(Spell).xdb");
    kind.fields = &RuneEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"LongDescriptionFileRef", "DescriptionFileRef"}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>&) {
        return entries::listed(state, RuneEditor::relativeFolder());
    };
    // The lambda copies kind as filled so far, so what entries::plain() needs from it must be set
    // above; load itself is still empty in that copy.
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        dynamic_cast<RuneEditor&>(editor).load(
            entries::document(state, folders::join(RuneEditor::relativeFolder(), entries::plain(entry, kind))));
    };
    kind.open = entries::opening<RuneEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::rune{50, &runeKind};
