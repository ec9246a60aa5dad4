#include "core/editors/Kinds.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/editors/ArtifactEditor.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/Towns.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QStringList xdbMask{QStringLiteral("*.xdb")};

[[noreturn]] void badEntry(const EditorKind& kind)
{
    throw UsageError(QStringLiteral("A %1 is named %2, such as %3.").arg(kind.name, kind.nameForm, kind.example));
}

bool plainName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

EditorKind artifactKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("artifact");
    kind.nameForm = QStringLiteral("FILE");
    kind.example = QStringLiteral("SwordOfRuin.xdb");
    kind.fields = &ArtifactEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"DescriptionFileRef"}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>&) {
        return entries::listed(state, ArtifactEditor::relativeFolder());
    };
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        dynamic_cast<ArtifactEditor&>(editor).load(
            entries::document(state, folders::join(ArtifactEditor::relativeFolder(), entries::plain(entry, kind))));
    };
    kind.open = entries::opening<ArtifactEditor>(kind);
    return kind;
}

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
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        const entries::InTown at = entries::inTown(entry, kind, towns::Kind::Creatures);
        dynamic_cast<CreatureEditor&>(editor).load(
            entries::document(state, folders::join(CreatureEditor::listFolder(at.row), at.path)), at.row, at.path);
    };
    kind.open = entries::opening<CreatureEditor>(kind);
    return kind;
}

} // namespace

const QList<EditorKind>& editorKinds()
{
    static const QList<EditorKind> kinds{artifactKind(), artifactRecordKind(), creatureKind(), spellKind(),
                                         runeKind(),     buildingKind(),       heroClassKind(), heroKind()};
    return kinds;
}

const EditorKind& editorKind(const QString& name)
{
    QStringList names;
    for (const EditorKind& kind : editorKinds()) {
        if (kind.name == name)
            return kind;
        names << kind.name;
    }
    throw UsageError(QStringLiteral("Unknown kind \"%1\"; known kinds: %2.").arg(name, names.join(", ")));
}

namespace entries {

QPair<QString, QString> split(const QString& entry, const EditorKind& kind)
{
    const qsizetype slash = entry.lastIndexOf('/');
    const QString name = entry.mid(slash + 1);
    if (slash <= 0 || !plainName(name) || entry.contains('\\'))
        badEntry(kind);
    return {entry.left(slash), name};
}

QString plain(const QString& entry, const EditorKind& kind)
{
    if (!plainName(entry))
        badEntry(kind);
    return entry;
}

InTown inTown(const QString& entry, const EditorKind& kind, towns::Kind townKind)
{
    const QList<towns::Row>& rows = towns::rows(townKind);
    int found = -1;
    for (int row = 0; row < rows.size(); ++row) {
        if (entry.startsWith(rows[row].folder + '/') && (found < 0 || rows[row].folder.size() > rows[found].folder.size()))
            found = row;
    }
    if (found < 0) {
        if (!entry.contains('/'))
            badEntry(kind);
        towns::rowNamed(townKind, entry.section('/', 0, 0));
        badEntry(kind);
    }
    const QString path = entry.mid(rows[found].folder.size() + 1);
    const QStringList parts = path.split('/');
    if (entry.contains('\\') || !std::all_of(parts.cbegin(), parts.cend(), plainName))
        badEntry(kind);
    return {found, path};
}

QStringList listedTown(const Workspace& state, towns::Kind townKind, int row, const QString& folderOfRow)
{
    const auto source = state.source();
    const bool mayLack = state.workMode == WorkMode::Editor || towns::rows(townKind).at(row).expansion;
    if (mayLack && !source->hasFolder(folderOfRow))
        return {};
    const QStringList skipped = towns::foldersOfOtherRowsIn(townKind, row);
    QStringList names = source->listTree(folderOfRow, xdbMask);
    names.removeIf([&skipped](const QString& name) {
        return std::any_of(skipped.cbegin(), skipped.cend(), [&name](const QString& folder) {
            return name.startsWith(folder + '/', Qt::CaseInsensitive);
        });
    });
    return names;
}

QStringList listed(const Workspace& state, const QString& folder)
{
    const auto source = state.source();
    if (state.workMode == WorkMode::Editor && !source->hasFolder(folder))
        return {};
    return source->list(folder, xdbMask);
}

LineDocument document(const Workspace& state, const QString& relative)
{
    return state.source()->document(relative);
}

} // namespace entries
