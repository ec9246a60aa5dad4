/*
 * Keeps the registry of editor kinds and the helpers that check entry names and list files for
 * them. Each RegisteredKind enters itself in registrations() while statics are set up; the first
 * call of editorKinds() makes all the kinds from that list and keeps them. Registration must be
 * over by then, because get() relies on both lists having the same positions. The functions in
 * entries work on a kind's behalf, refusing malformed names through badEntry() and reading files
 * through the source the workspace gives.
 */
#include "core/editors/Kinds.h"

#include "core/base/Error.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/editors/ArtifactEditor.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/Towns.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

const QStringList xdbMask{QStringLiteral("*.xdb")};

[[noreturn]] void badEntry(const EditorKind& kind)
{
    // All three texts go into one arg() call, so a percent sign in one of them is not taken for a
    // placeholder.
    throw UsageError(QStringLiteral("A %1 is named %2, such as %3.").arg(kind.name, kind.nameForm, kind.example));
}

bool plainName(const QString& name)
{
    // "." and ".." hold no separator but would lead to another folder, so they are refused by
    // name.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

// The registrations in the order of their keys, filled before main runs; a function's static,
// so that it is there whichever kind's file is set up first.
std::vector<const RegisteredKind*>& registrations()
{
    static std::vector<const RegisteredKind*> all;
    return all;
}

} // namespace

// Only the pointers are stored: make may depend on statics that are not set up yet, and this
// object must outlive the registry's use.
RegisteredKind::RegisteredKind(int order, EditorKind (*make)()) : order_(order), make_(make)
{
    auto& all = registrations();
    // upper_bound keeps the list sorted: with 10 and 30 present, 20 goes between them. Equal keys
    // stay in order of registration.
    all.insert(std::upper_bound(all.begin(), all.end(), order,
                                [](int key, const RegisteredKind* other) { return key < other->order_; }),
               this);
}

const EditorKind& RegisteredKind::get() const
{
    const auto& all = registrations();
    // The position among the registrations is the position among the made kinds.
    return editorKinds().at(std::find(all.cbegin(), all.cend(), this) - all.cbegin());
}

const QList<EditorKind>& editorKinds()
{
    static const QList<EditorKind> kinds = [] {
        QList<EditorKind> made;
        for (const RegisteredKind* registration : registrations())
            made << registration->make_();
        return made;
    }();
    return kinds;
}

const EditorKind& editorKind(const QString& name)
{
    // Collected along the way for the error message.
    QStringList names;
    for (const EditorKind& kind : editorKinds()) {
        if (kind.name == name)
            return kind;
        names << kind.name;
    }
    throw UsageError(QStringLiteral("Unknown kind \"%1\"; known kinds: %2.").arg(name, names.join(", ")));
}

QStringList startList(const EditorKind& kind, const Workspace& state)
{
    if (kind.sharedFile)
        return {};
    QMap<QString, QString> options;
    // An option without values gets an empty string, since value(0) does not fail on an empty
    // list.
    for (const ListOption& option : kind.listOptions)
        options.insert(option.name, option.values().value(0));
    return kind.list(state, options);
}

namespace entries {

QPair<QString, QString> split(const QString& entry, const EditorKind& kind)
{
    const qsizetype slash = entry.lastIndexOf('/');
    const QString name = entry.mid(slash + 1);
    // Refuses both an entry without a slash (-1) and one that begins with it (0), as either leaves
    // no folder.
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
        // The added slash keeps a folder from matching a longer name that merely starts alike.
        // With folders Haven and Haven/Renegates, "Haven/Renegates/Champion.xdb" matches both and
        // the longer one wins, leaving "Champion.xdb" as the path.
        if (entry.startsWith(rows[row].folder + '/') && (found < 0 || rows[row].folder.size() > rows[found].folder.size()))
            found = row;
    }
    if (found < 0) {
        if (!entry.contains('/'))
            badEntry(kind);
        // The result goes unused; if the call returns, the entry is refused for its form.
        towns::rowNamed(townKind, entry.section('/', 0, 0));
        badEntry(kind);
    }
    const QString path = entry.mid(rows[found].folder.size() + 1);
    // Empty parts are kept, so "Haven/" or a doubled slash fails plainName().
    const QStringList parts = path.split('/');
    if (entry.contains('\\') || !std::all_of(parts.cbegin(), parts.cend(), plainName))
        badEntry(kind);
    return {found, path};
}

QStringList listedTown(const Workspace& state, towns::Kind townKind, int row, const QString& folderOfRow)
{
    const auto source = state.source();
    // In other cases a missing folder is not caught here but goes on to listTree().
    const bool mayLack = state.workMode == WorkMode::Editor || towns::rows(townKind).at(row).expansion;
    if (mayLack && !source->hasFolder(folderOfRow))
        return {};
    const QStringList skipped = towns::foldersOfOtherRowsIn(townKind, row);
    QStringList names = source->listTree(folderOfRow, xdbMask);
    names.removeIf([&skipped](const QString& name) {
        return std::any_of(skipped.cbegin(), skipped.cend(), [&name](const QString& folder) {
            // The slash limits the match to files under that folder, and case is ignored.
            return name.startsWith(folder + '/', Qt::CaseInsensitive);
        });
    });
    return names;
}

QStringList listed(const Workspace& state, const QString& folder)
{
    const auto source = state.source();
    // Only editor mode turns a missing folder into an empty list.
    if (state.workMode == WorkMode::Editor && !source->hasFolder(folder))
        return {};
    return source->list(folder, xdbMask);
}

LineDocument document(const Workspace& state, const QString& relative)
{
    return state.source()->document(relative);
}

} // namespace entries
