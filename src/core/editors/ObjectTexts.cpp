#include "core/editors/ObjectTexts.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/EditSession.h"
#include "core/editors/Kinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <utility>

namespace objecttexts {
namespace {

// The lines [first, last] of file's entry, narrowed to the element within when it is given;
// nothing when the entry lacks that element.
std::optional<std::pair<int, int>> linesToSearch(const LineDocument& doc, const Layout& layout, const QByteArray& within)
{
    const int last = layout.last < 0 ? doc.count() - 1 : std::min(layout.last, doc.count() - 1);
    if (within.isEmpty())
        return std::pair{layout.first, last};
    for (int i = layout.first; i <= last; ++i) {
        if (!linegrammar::holdsTag(doc.lineView(i), within))
            continue;
        if (doc.lineView(i).trimmed().endsWith("/>"))
            return std::nullopt;
        const QByteArray closing = "</" + within + '>';
        for (int end = i + 1; end <= last; ++end) {
            if (doc.lineView(end).trimmed().startsWith(closing))
                return std::pair{i + 1, end - 1};
        }
        return std::pair{i + 1, last};
    }
    return std::nullopt;
}

// The href of the first line of [first, last] in doc that holds one of tags.
std::optional<QString> hrefIn(const LineDocument& doc, std::pair<int, int> lines, const QList<QByteArray>& tags)
{
    for (const QByteArray& tag : tags) {
        for (int i = lines.first; i <= lines.second; ++i) {
            if (linegrammar::holdsTag(doc.lineView(i), tag))
                return references::hrefOf(doc.lineView(i)).value_or(QString());
        }
    }
    return std::nullopt;
}

QString noReference(const QString& file)
{
    return text::pick(QStringLiteral("%1 nie wskazuje pliku z tekstem."), QStringLiteral("%1 names no text file."))
        .arg(file);
}

} // namespace

QString keyOf(Part part)
{
    return part == Part::Name ? QStringLiteral("name") : QStringLiteral("description");
}

std::optional<Part> partNamed(const QString& key)
{
    for (const Part part : {Part::Name, Part::Description}) {
        if (key == keyOf(part))
            return part;
    }
    return std::nullopt;
}

QStringList keysOf(const EditorKind& kind)
{
    if (!kind.texts)
        return {};
    QStringList keys{keyOf(Part::Name)};
    if (!kind.texts->description.isEmpty())
        keys << keyOf(Part::Description);
    return keys;
}

Sources::Sources(const Workspace& state) : game(state.game()), editorMode(state.workMode == WorkMode::Editor)
{
    if (editorMode && !state.workFolder.isEmpty())
        work = std::make_shared<FolderDatabase>(state.workFolder);
}

references::Sources Sources::list() const
{
    references::Sources out;
    if (work)
        out << work.get();
    out << game.get();
    return out;
}

namespace {

// One object's lines as the text tags look at them: its document, the lines that are its own,
// its game path (which relative references start from) and the name the user knows it by.
struct ObjectLines {
    const LineDocument& document;
    Layout layout;
    QString gamePath;
    QString name;
};

// The game path of the text part of object as tags find it, without reading the text:
// found.path, or found.why saying why there is none.
void locate(const Sources& sources, const TextTags& tags, const ObjectLines& object, Part part, Found& found)
{
    const QList<QByteArray> wanted = part == Part::Name ? QList<QByteArray>{tags.name} : tags.description;
    QString referrer = object.gamePath;
    std::optional<QString> href;
    const auto lines = linesToSearch(object.document, object.layout, tags.within);
    if (!tags.through.isEmpty()) {
        // Two steps: the object's file names another, which names the text.
        const std::optional<QString> through = lines ? hrefIn(object.document, *lines, {tags.through}) : std::nullopt;
        const QString throughPath = through ? references::resolve(referrer, *through) : QString();
        if (throughPath.isEmpty()) {
            found.why = noReference(object.name);
            return;
        }
        const auto held = references::read(sources.list(), throughPath);
        if (!held) {
            found.why = text::pick(QStringLiteral("Żadne źródło nie zawiera pliku \"%1\"."),
                                   QStringLiteral("No source holds \"%1\"."))
                            .arg(throughPath);
            return;
        }
        const LineDocument visual = LineDocument::fromBytes(held->bytes, throughPath);
        href = hrefIn(visual, {1, visual.count() - 1}, wanted);
        referrer = throughPath;
    } else if (lines) {
        href = hrefIn(object.document, *lines, wanted);
    }
    found.path = href ? references::resolve(referrer, *href) : QString();
    if (found.path.isEmpty()) {
        found.why = noReference(object.name);
        return;
    }
    // Only a text file is read as a name, and only one is ever written as one.
    if (!found.path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        found.why = text::pick(QStringLiteral("%1 wskazuje \"%2\", który nie jest plikiem tekstowym (.txt)."),
                               QStringLiteral("%1 names \"%2\", which is no text file (.txt)."))
                        .arg(object.name, found.path);
        found.path.clear();
    }
}

// The same for the entry loaded in file.
void locate(const Sources& sources, const EditorKind& kind, const EditedFile& file, Part part, Found& found)
{
    if (!kind.texts || !file.isLoaded()) {
        found.why = text::pick(QStringLiteral("Ten rodzaj obiektów nie ma nazw w tekstach gry."),
                               QStringLiteral("Objects of this kind have no names in the game's texts."));
        return;
    }
    locate(sources, *kind.texts, {file.document(), file.entryLines(), file.gamePath(), file.name()}, part, found);
}

// Reads the text found names, when a source holds it; found.why says why not.
void readText(const Sources& sources, Found& found)
{
    const auto held = references::read(sources.list(), found.path);
    if (!held) {
        found.why = text::pick(QStringLiteral("Żadne źródło nie zawiera tekstu \"%1\"."),
                               QStringLiteral("No source holds the text \"%1\"."))
                        .arg(found.path);
        return;
    }
    found.held = true;
    found.fromWork = sources.work && held->source == sources.work.get();
    found.text = GameText::read(held->bytes, found.path);
}

} // namespace

Found find(const Sources& sources, const EditorKind& kind, const EditedFile& file, Part part)
{
    Found found;
    try {
        locate(sources, kind, file, part, found);
        if (!found.path.isEmpty())
            readText(sources, found);
    } catch (const KeldorianError& failure) {
        found.text.reset();
        found.why = failure.message();
    }
    return found;
}

bool writable(const Found& found)
{
    return !found.path.isEmpty() && (!found.held || found.text);
}

QList<EntryName> namesOf(const Workspace& state, const EditorKind& kind, const QStringList& entries)
{
    QList<EntryName> names;
    const Sources sources(state);
    // The records of a table share one file: it is opened once.
    std::unique_ptr<EditedFile> shared;
    for (const QString& entry : entries) {
        EntryName named;
        try {
            std::unique_ptr<EditedFile> own;
            EditedFile* file = nullptr;
            if (kind.sharedFile) {
                if (!shared)
                    shared = kind.open(state, entry);
                else
                    shared->focus(entry);
                file = shared.get();
            } else {
                own = kind.open(state, entry);
                file = own.get();
            }
            const Found found = find(sources, kind, *file, Part::Name);
            if (found.text)
                named.name = found.text->text().simplified();
            named.why = found.text ? QString() : found.why;
            if (found.text && named.name.isEmpty())
                named.why = text::pick(QStringLiteral("Tekst \"%1\" jest pusty."), QStringLiteral("The text \"%1\" is empty."))
                                .arg(found.path);
        } catch (const KeldorianError& failure) {
            named.why = failure.message();
        }
        names << named;
    }
    return names;
}

QHash<QByteArray, QString> namesByIdentifier(const Workspace& state, const EditorKind& kind, const QString& tablePath)
{
    QHash<QByteArray, QString> names;
    if (!kind.texts)
        return names;
    const Sources sources(state);
    try {
        const auto table = references::read(sources.list(), tablePath);
        if (!table)
            return names;
        const LineDocument doc = LineDocument::fromBytes(table->bytes, tablePath);
        QByteArray id;
        for (int i = 1; i < doc.count(); ++i) {
            const QByteArrayView line = doc.lineView(i);
            if (linegrammar::holdsTag(line, "ID")) {
                // An <ID/> names nothing.
                id = linegrammar::value(line).value_or(QByteArray()).trimmed();
                continue;
            }
            const std::optional<QString> href = id.isEmpty() ? std::nullopt : references::hrefOf(line);
            if (!href)
                continue;
            // The first reference after an identifier is its object's file.
            const QByteArray object = std::exchange(id, QByteArray());
            const QString path = references::resolve(tablePath, *href);
            try {
                const auto held = path.isEmpty() ? std::nullopt : references::read(sources.list(), path);
                if (!held)
                    continue;
                const LineDocument objectLines = LineDocument::fromBytes(held->bytes, path);
                Found found;
                locate(sources, *kind.texts, {objectLines, Layout{}, path, QFileInfo(path).completeBaseName()},
                       Part::Name, found);
                if (found.path.isEmpty())
                    continue;
                readText(sources, found);
                const QString name = found.text ? found.text->text().simplified() : QString();
                if (!name.isEmpty())
                    names.insert(object, name);
            } catch (const KeldorianError&) {
                // An object whose files cannot be read has no name to show.
            }
        }
    } catch (const KeldorianError&) {
        // A table that cannot be read names nothing.
    }
    return names;
}

Sharers sharing(const Workspace& state, const QString& path, const EditorKind& ownKind, const QString& ownEntry,
                int most)
{
    Sharers out;
    const QString wanted = path.toCaseFolded();
    // The work folder's objects and the game's: a text in the work folder is what both read.
    QList<Workspace> modes{state};
    if (state.workMode == WorkMode::Editor) {
        modes << state;
        modes.last().workMode = WorkMode::Creator;
    }
    QSet<QString> seen;
    for (const EditorKind& kind : editorKinds()) {
        if (!kind.texts)
            continue;
        // Every choice of the kind's list options, each naming its entries by its values.
        QList<QPair<QMap<QString, QString>, QString>> choices{{{}, QString()}};
        for (const ListOption& option : kind.listOptions) {
            QList<QPair<QMap<QString, QString>, QString>> wider;
            for (const auto& [options, prefix] : std::as_const(choices)) {
                for (const QString& value : option.values()) {
                    QMap<QString, QString> more = options;
                    more.insert(option.name, value);
                    wider.append({more, prefix + value + '/'});
                }
            }
            choices = wider;
        }
        for (const Workspace& mode : std::as_const(modes)) {
            const Sources sources(mode);
            for (const auto& [options, prefix] : std::as_const(choices)) {
                QStringList listed;
                try {
                    listed = kind.list(mode, options);
                } catch (const KeldorianError&) {
                    continue; // a folder the game lacks
                }
                std::unique_ptr<EditedFile> file;
                for (const QString& name : std::as_const(listed)) {
                    const QString entry = prefix + name;
                    const QString said = kind.name + ' ' + entry;
                    if ((kind.name == ownKind.name && entry == ownEntry) || seen.contains(said))
                        continue;
                    try {
                        if (kind.sharedFile && file)
                            file->focus(entry);
                        else
                            file = kind.open(mode, entry);
                    } catch (const KeldorianError&) {
                        continue; // an object that cannot be opened names nothing
                    }
                    // The work folder's copy of an object is the one the game reads.
                    seen.insert(said);
                    for (const Part part : {Part::Name, Part::Description}) {
                        Found found;
                        try {
                            locate(sources, kind, *file, part, found);
                        } catch (const KeldorianError&) {
                            continue;
                        }
                        if (found.path.isEmpty() || found.path.toCaseFolded() != wanted)
                            continue;
                        if (out.objects.size() == most) {
                            out.more = true;
                            return out;
                        }
                        out.objects << said;
                        break;
                    }
                }
            }
        }
    }
    return out;
}

QString stage(EditSession& session, const Found& found, const QString& value, bool replace)
{
    if (!writable(found))
        throw KeldorianError(found.why);
    const QString target = session.workCopy(found.path).path;
    GameText edited = found.text.value_or(GameText());
    if (!replace && !found.fromWork) {
        // A copy an earlier run edited is never replaced silently by the game's text.
        const QFileInfo copy(target);
        if (copy.exists()) {
            QFile held(target);
            const bool same = found.text && held.open(QIODevice::ReadOnly) && held.size() <= GameText::maxBytes
                && held.readAll() == found.text->bytes();
            if (!same)
                throw EditedCopyAtStake(target, copy.lastModified());
        }
    }
    edited.setText(value);
    session.add(target, edited.bytes());
    return target;
}

} // namespace objecttexts
