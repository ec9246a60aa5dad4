/*
 * Fills a Kind for creatures, whose entries are spread over town folders. A town's name is turned
 * into a row number, and that row picks the folder for both list and open. Adding spells is an
 * action of its own, which save carries out before it writes the field values.
 */
#include "cli/Kind.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/SpellTables.h"

namespace {

QString townNames()
{
    QStringList names;
    for (const CreatureEditor::Town& town : CreatureEditor::towns())
        names << town.folder;
    return names.join(", ");
}

// Turns the optional row into a plain one, or throws with the known towns listed, so callers need
// no check of their own.
int townRow(const QString& folder)
{
    const auto row = CreatureEditor::townRowOf(folder);
    if (!row)
        throw UsageError(QStringLiteral("Unknown town \"%1\"; towns: %2.").arg(folder, townNames()));
    return *row;
}

// "add-spell=SPELL:MASTERY" as the identifiers the dialog writes.
QPair<QByteArray, QByteArray> spellAndMastery(const QString& value)
{
    const qsizetype colon = value.indexOf(':');
    const QByteArray spell = value.left(colon).toUtf8();
    const QByteArray mastery = colon < 0 ? QByteArray() : value.mid(colon + 1).toUtf8();
    // The first colon splits the value: A:B gives spell A and mastery B, and A:B:C gives mastery
    // B:C. Both parts must have a row in their table, and a value without a colon is refused.
    if (colon < 0 || !creatureSpells().rowOf(spell) || !masteryLevels().rowOf(mastery)) {
        throw UsageError(QStringLiteral("add-spell takes SPELL:MASTERY, not \"%1\"; MASTERY is one of: %2; "
                                        "SPELL is one of: %3.")
                             .arg(value, masteryLevels().ids().join(", "), creatureSpells().ids().join(", ")));
    }
    return {spell, mastery};
}

} // namespace

Kind creatureKind()
{
    Kind kind;
    kind.name = QStringLiteral("creature");
    kind.list = [](const AppState& state, QStringList& args) {
        const qsizetype at = args.indexOf(QStringLiteral("--town"));
        // A --town that ends the arguments has no value and is refused like a missing one.
        if (at < 0 || at + 1 >= args.size())
            throw UsageError(QStringLiteral("list creature needs --town TOWN; towns: %1.").arg(townNames()));
        const int row = townRow(args.at(at + 1));
        // The flag leaves together with its value, so the caller finds in args just what this kind
        // did not take.
        args.remove(at, 2);
        return folders::listFiles(CreatureEditor::listFolder(state, row), {QStringLiteral("*.xdb")});
    };
    kind.open = [](const AppState& state, const QString& entry) -> std::unique_ptr<FieldFile> {
        const qsizetype slash = entry.lastIndexOf('/');
        const QString name = entry.mid(slash + 1);
        // The last slash splits the entry: Haven/Renegates/Champion.xdb gives town Haven/Renegates
        // and file Champion.xdb. A position of -1 means no slash and 0 an empty town, and both are
        // refused.
        if (slash <= 0 || name.isEmpty() || name == "." || name == ".." || name.contains('\\'))
            throw UsageError(QStringLiteral("A creature is named TOWN/FILE, such as Haven/Renegates/Champion.xdb."));
        const int row = townRow(entry.left(slash));
        auto editor = std::make_unique<CreatureEditor>();
        editor->load(folders::join(CreatureEditor::listFolder(state, row), name), row);
        return editor;
    };
    kind.actionKeys = {QStringLiteral("add-spell")};
    kind.save = [](FieldFile& file, const AppState& state, const FieldValues& values,
                   const QList<QPair<QString, QString>>& actions) {
        auto& creature = static_cast<CreatureEditor&>(file);
        // Every spell is checked before the first one is added.
        QList<QPair<QByteArray, QByteArray>> spells;
        // The key of an action is not looked at, since add-spell is the only one this kind
        // declares.
        for (const auto& action : actions)
            spells.append(spellAndMastery(action.second));
        for (const auto& [spell, mastery] : spells)
            creature.addSpell(spell, mastery);
        const std::optional<QString> written = creature.save(values, state.workFolder);
        if (!written) {
            throw KeldorianError(QStringLiteral("Nothing written: the folder of %1 belongs to no creature town.")
                                     .arg(file.path()));
        }
        return *written;
    };
    return kind;
}
