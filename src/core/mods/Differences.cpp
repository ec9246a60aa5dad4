#include "core/mods/Differences.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/GameDatabase.h"
#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace differences {
namespace {

// One file standing alone as a database, so that the kinds' own lists and loads say which
// entries it holds, and whether a kind tried to read it.
class OneFileDatabase : public Database {
public:
    // "A/B.xdb" gives the folder key of "A" and the name "B.xdb". Without a slash lastIndexOf is
    // -1: the folder is then empty and the name is the whole path.
    OneFileDatabase(const QString& relative, const QByteArray& bytes) : relative_(relative), bytes_(bytes)
    {
        const qsizetype slash = relative.lastIndexOf('/');
        folder_ = GameIndex::key(relative.left(std::max<qsizetype>(slash, 0)));
        name_ = relative.mid(slash + 1);
    }

    // Only the kind that lists the file's folder asks for it; any other folder lists nothing.
    QStringList list(const QString& folder, const QStringList& masks) const override
    {
        if (GameIndex::key(folder) == folder_ && QDir::match(masks, name_))
            return {name_};
        return {};
    }
    // The file also lies under every folder above its own: the kinds that list the folders
    // under a town find it there ("Academy/3rd/CombatMage.xdb").
    QStringList listTree(const QString& folder, const QStringList& masks) const override
    {
        const QString key = GameIndex::key(folder);
        if (!folder_.startsWith(key + '/') || !QDir::match(masks, name_))
            return list(folder, masks);
        return {relative_.split('/').mid(key.count('/') + 1).join('/')};
    }
    bool hasFolder(const QString& folder) const override
    {
        const QString key = GameIndex::key(folder);
        return key.isEmpty() || folder_ == key || folder_.startsWith(key + '/');
    }
    bool hasFile(const QString& relative) const override
    {
        return GameIndex::key(relative) == GameIndex::key(relative_);
    }
    QByteArray read(const QString& relative) const override
    {
        if (!hasFile(relative))
            throw KeldorianError(QStringLiteral("No file \"%1\".").arg(relative));
        wasRead_ = true;
        return bytes_;
    }
    QString location(const QString& relative) const override { return relative; }
    QString title() const override { return relative_; }

    bool wasRead() const { return wasRead_; }
    void forgetRead() { wasRead_ = false; }

private:
    QString relative_;
    QString folder_;
    QString name_;
    QByteArray bytes_;
    mutable bool wasRead_ = false;
};

// One choice of a kind's list options: the options, and the prefix they give the names it
// lists ("Haven/"), as show and set take them.
struct KindChoice {
    const EditorKind* kind = nullptr;
    QMap<QString, QString> options;
    QString prefix;
};

// A database that holds every folder and file and lists nothing, noting what it is asked: a
// kind's list asked of it names the folders (and the files, for a central table) the kind
// reads for one choice of its options.
class AskedFolders : public Database {
public:
    QStringList list(const QString& folder, const QStringList&) const override
    {
        folders << GameIndex::key(folder);
        return {};
    }
    QStringList listTree(const QString& folder, const QStringList&) const override
    {
        trees << GameIndex::key(folder);
        return {};
    }
    bool hasFolder(const QString&) const override { return true; }
    bool hasFile(const QString& relative) const override
    {
        files << GameIndex::key(relative);
        return true;
    }
    QByteArray read(const QString& relative) const override
    {
        files << GameIndex::key(relative);
        return {};
    }
    QString location(const QString& relative) const override { return relative; }
    QString title() const override { return {}; }

    mutable QStringList folders;
    mutable QStringList trees;
    mutable QStringList files;
};

// Where each kind finds its files, asked once of every kind for every choice of its options:
// a file's folder (or, for a central table, the file itself) then says which kinds and
// choices may list it, and no other kind is asked about it.
class KindPlaces {
public:
    static const KindPlaces& get()
    {
        static const KindPlaces places;
        return places;
    }

    // Every choice of every kind.
    const QList<KindChoice>& all() const { return choices_; }

    // The choices whose lists may hold the file at the key.
    QList<KindChoice> of(const QString& pathKey) const
    {
        const qsizetype slash = pathKey.lastIndexOf('/');
        const QString folder = slash < 0 ? QString() : pathKey.left(slash);
        QList<KindChoice> out;
        for (const int choice : folders_.value(folder) + files_.value(pathKey))
            out << choices_[choice];
        for (const auto& [tree, choice] : trees_) {
            if (folder == tree || folder.startsWith(tree + '/'))
                out << choices_[choice];
        }
        return out;
    }

private:
    KindPlaces()
    {
        for (const EditorKind& kind : editorKinds()) {
            QList<KindChoice> choices{{&kind, {}, QString()}};
            for (const ListOption& option : kind.listOptions) {
                QList<KindChoice> wider;
                for (const KindChoice& choice : std::as_const(choices)) {
                    for (const QString& value : option.values()) {
                        KindChoice more = choice;
                        more.options.insert(option.name, value);
                        more.prefix += value + '/';
                        wider << more;
                    }
                }
                choices = wider;
            }
            for (const KindChoice& choice : std::as_const(choices)) {
                const auto asked = std::make_shared<AskedFolders>();
                Workspace state;
                state.database = asked;
                try {
                    const QStringList names = choice.kind->list(state, choice.options);
                    // A list that asks for nothing (a central table's records) says where the
                    // kind reads by what opening an entry of it reads.
                    if (asked->folders.isEmpty() && asked->trees.isEmpty() && asked->files.isEmpty() && !names.isEmpty())
                        choice.kind->open(state, names.first());
                } catch (const KeldorianError&) {
                    // What was asked is noted; the empty files here are no game's.
                }
                const int at = int(choices_.size());
                choices_ << choice;
                for (const QString& folder : std::as_const(asked->folders))
                    addOnce(folders_[folder], at);
                for (const QString& file : std::as_const(asked->files))
                    addOnce(files_[file], at);
                for (const QString& tree : std::as_const(asked->trees))
                    trees_ << qMakePair(tree, at);
            }
        }
    }
    static void addOnce(QList<int>& list, int choice)
    {
        if (!list.contains(choice))
            list << choice;
    }

    QList<KindChoice> choices_;
    QHash<QString, QList<int>> folders_; // by the folder's key
    QHash<QString, QList<int>> files_;   // by the file's key
    QList<QPair<QString, int>> trees_;   // a folder listed with the folders under it
};

// The entry names a choice lists in state: its prefix, then the listed name.
QStringList listedEntries(const KindChoice& choice, const Workspace& state)
{
    QStringList entries;
    try {
        for (const QString& name : choice.kind->list(state, choice.options))
            entries << choice.prefix + name;
    } catch (const KeldorianError&) {
        // A central table that cannot be read lists nothing; opening it says why.
    }
    return entries;
}

// Nothing means the key is absent, which compareEntry tells apart from a key whose value is empty.
std::optional<QByteArray> valueOf(const FieldValues& values, const QString& key)
{
    for (const auto& [name, value] : values) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

QList<QByteArray> listOf(const EntryValues& values, const QString& list)
{
    for (const auto& [name, entries] : values.lists) {
        if (name == list)
            return entries;
    }
    return {};
}

QString relativeIn(const QString& folder, const QString& path)
{
    return QDir(folder).relativeFilePath(path);
}

// The comparison reads a file only through its source; a file that cannot be read is noted.
std::optional<QByteArray> readOf(const DiffSource& source, const QString& path, QStringList& notes)
{
    try {
        return source.database->read(path);
    } catch (const KeldorianError& failure) {
        notes << failure.message();
        return std::nullopt;
    }
}

// The CRC-32 of a folder's file, read in pieces; nothing when it cannot be read.
std::optional<quint32> crcOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray piece(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return quint32(crc);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.constData()), uInt(got));
    }
}

// What a source knows of a file without reading it: the size its archive's directory gives, or
// its folder's file has.
qint64 sizeIn(const DiffSource& source, const QString& path)
{
    if (!source.index)
        return QFileInfo(source.database->location(path)).size();
    const std::optional<GamePath> found = source.index->find(path);
    return found && found->winning() ? found->winning()->size : -1;
}

// The CRC-32 its archive's directory gives, or one computed from its folder's file.
std::optional<quint32> crcIn(const DiffSource& source, const QString& path)
{
    if (!source.index)
        return crcOfFile(source.database->location(path));
    const std::optional<GamePath> found = source.index->find(path);
    return found && found->winning() ? std::optional<quint32>(found->winning()->crc) : std::nullopt;
}


// The entry's name and description as texts read them, from the object's file open in file.
void readTexts(EntryValues& entry, const EditedFile& file, const objecttexts::Sources& texts)
{
    for (const QString& key : objecttexts::keysOf(*entry.kind)) {
        const objecttexts::Found found = objecttexts::find(texts, *entry.kind, file, *objecttexts::partNamed(key));
        entry.texts.append({key, found.text ? std::optional<QString>(found.text->text()) : std::nullopt});
        if (key == objecttexts::keyOf(objecttexts::Part::Name))
            entry.ownName = found.text && found.fromWork;
    }
}

std::optional<QString> textOf(const EntryValues& entry, const QString& key)
{
    for (const auto& [name, text] : entry.texts) {
        if (name == key)
            return text;
    }
    return std::nullopt;
}

// The name as one line.
QString nameOf(const EntryValues& entry)
{
    return textOf(entry, objecttexts::keyOf(objecttexts::Part::Name)).value_or(QString()).simplified();
}

// The texts whose words differ between two readings of one entry, as field changes.
QList<FieldChange> textChanges(const EntryValues& before, const EntryValues& after)
{
    QList<FieldChange> out;
    const auto bytes = [](const std::optional<QString>& text) {
        return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
    };
    for (const auto& [key, text] : after.texts) {
        const std::optional<QString> was = textOf(before, key);
        if (was != text)
            out.append({key, bytes(was), bytes(text), true});
    }
    return out;
}

// The objects of against whose files source leaves alone but whose name or description it
// changes in the text files changedTexts names (by their keys): each a difference of its text
// keys alone. Only the kinds with names are opened, and only when some text changed.
QList<FileDifference> renamedObjects(const DiffSource& against, const DiffSource& source, const QSet<QString>& changedTexts,
                                     const QSet<QString>& compared)
{
    QList<FileDifference> out;
    if (changedTexts.isEmpty())
        return out;
    const objecttexts::Sources was = textsIn(against.database);
    const objecttexts::Sources now = textsIn(against.database, source.database);
    Workspace state;
    state.database = against.database;
    for (const KindChoice& choice : KindPlaces::get().all()) {
        const EditorKind& kind = *choice.kind;
        if (!kind.texts)
            continue;
        std::unique_ptr<EditedFile> shared;
        for (const QString& entry : listedEntries(choice, state)) {
            try {
                std::unique_ptr<EditedFile> own;
                if (kind.sharedFile) {
                    if (!shared)
                        shared = kind.open(state, entry);
                    shared->focus(entry);
                } else {
                    own = kind.open(state, entry);
                }
                const EditedFile& file = kind.sharedFile ? *shared : *own;
                if (compared.contains(GameIndex::key(file.gamePath())))
                    continue;
                FileDifference renamed;
                renamed.change = FileDifference::Change::Fields;
                renamed.path = file.gamePath();
                renamed.kind = &kind;
                renamed.entry = entry;
                for (const QString& key : objecttexts::keysOf(kind)) {
                    const objecttexts::Part part = *objecttexts::partNamed(key);
                    const objecttexts::Found before = objecttexts::find(was, kind, file, part);
                    if (before.path.isEmpty() || !changedTexts.contains(GameIndex::key(before.path)))
                        continue;
                    const objecttexts::Found after = objecttexts::find(now, kind, file, part);
                    const auto bytes = [](const objecttexts::Found& found) {
                        return found.text ? std::optional<QByteArray>(found.text->text().toUtf8()) : std::nullopt;
                    };
                    if (bytes(before) != bytes(after))
                        renamed.fields.append({key, bytes(before), bytes(after), true});
                }
                if (renamed.fields.isEmpty())
                    continue;
                EntryValues named{&kind, entry, {}, {}, {}, false};
                readTexts(named, file, now);
                renamed.name = nameOf(named);
                renamed.ownName = named.ownName;
                out << renamed;
            } catch (const KeldorianError&) {
                // An object the game's own reading cannot open names nothing; diff says the
                // rest.
            }
        }
    }
    return out;
}

} // namespace

objecttexts::Sources textsIn(std::shared_ptr<const Database> database, std::shared_ptr<const Database> own)
{
    Workspace state;
    state.database = std::move(database);
    objecttexts::Sources texts(state);
    texts.work = std::move(own);
    return texts;
}

QString objectName(const objecttexts::Sources& texts, const QString& path, bool* own)
{
    // Only a file some kind lists is read at all.
    if (KindPlaces::get().of(GameIndex::key(path)).isEmpty())
        return {};
    try {
        const auto held = references::read(texts.list(), path);
        if (!held)
            return {};
        QStringList ignored;
        QString name;
        for (const EntryValues& entry : entriesOf(path, held->bytes, &ignored, &texts)) {
            const QString mine = nameOf(entry);
            if (mine.isEmpty())
                continue;
            if (!name.isEmpty() && name != mine)
                return {}; // records of many names: no one name
            name = mine;
            if (own)
                *own = entry.ownName;
        }
        return name;
    } catch (const KeldorianError&) {
        return {};
    }
}

DiffSource gameBeneath(std::shared_ptr<const GameIndex> index, const QString& except)
{
    const QString skipped = except.isEmpty() ? QString() : QFileInfo(except).canonicalFilePath();
    QList<GameArchive> kept;
    for (const GameArchive& archive : index->archives()) {
        if (skipped.isEmpty() || QFileInfo(archive.path).canonicalFilePath() != skipped)
            kept << archive;
    }
    const bool played = index->view() == GameView::Played;
    if (kept.size() != index->archives().size())
        index = std::make_shared<const GameIndex>(*index, kept);
    DiffSource source;
    source.name = played ? text::pick(QStringLiteral("gra z modami"), QStringLiteral("game with mods"))
                         : text::pick(QStringLiteral("gra podstawowa"), QStringLiteral("base game"));
    source.index = index;
    source.database = std::make_shared<GameDatabase>(std::move(index));
    source.whole = true;
    return source;
}

DiffSource open(const QString& gameFolder, const QString& argument)
{
    QFileInfo info(argument);
    if (!info.exists() && QDir::isRelativePath(argument))
        info = QFileInfo(folders::join(gameFolder, argument));
    if (!info.exists()) {
        throw KeldorianError(text::pick(QStringLiteral("Nie ma pliku ani folderu \"%1\"."),
                                        QStringLiteral("There is no file or folder \"%1\"."))
                                 .arg(QDir::toNativeSeparators(argument)));
    }
    DiffSource source;
    source.name = QDir::toNativeSeparators(argument);
    source.path = info.absoluteFilePath();
    if (info.isDir()) {
        const QString root = info.absoluteFilePath();
        source.database = std::make_shared<FolderDatabase>(root);
        QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (walk.hasNext())
            source.files << relativeIn(root, walk.next());
        return source;
    }
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("h5m") && suffix != QLatin1String("h5u") && suffix != QLatin1String("pak")) {
        throw KeldorianError(text::pick(QStringLiteral("\"%1\" nie jest archiwum moda (.h5m, .h5u, .pak) ani folderem."),
                                        QStringLiteral("\"%1\" is neither a mod archive (.h5m, .h5u, .pak) nor a folder."))
                                 .arg(QDir::toNativeSeparators(argument)));
    }
    GameArchive archive;
    archive.path = info.absoluteFilePath();
    const QString inGame = relativeIn(gameFolder, archive.path);
    archive.name = inGame.startsWith(QLatin1String("..")) ? info.fileName() : inGame;
    archive.kind = suffix == QLatin1String("pak")   ? GameArchive::Data
                   : suffix == QLatin1String("h5m") ? GameArchive::Map
                                                    : GameArchive::UserMod;
    auto index = std::make_shared<const GameIndex>(gameFolder, QList<GameArchive>{archive});
    index->forEachPath([&source](const GamePath& path) {
        // The game ignores an epoch-dated member, and so does the comparison.
        if (const GameMember* member = path.winning())
            source.files << member->entryName;
    });
    if (!index->problems().isEmpty() && source.files.isEmpty() && index->paths().isEmpty())
        throw KeldorianError(index->problems().join('\n'));
    source.index = index;
    source.database = std::make_shared<GameDatabase>(index);
    return source;
}

QList<EntryValues> entriesOf(const QString& path, const QByteArray& bytes, QStringList* notes,
                             const objecttexts::Sources* texts)
{
    const auto file = std::make_shared<OneFileDatabase>(path, bytes);
    Workspace state;
    state.database = file;
    QList<EntryValues> out;
    const auto note = [&](const QString& message) {
        if (notes)
            *notes << message;
    };
    for (const KindChoice& choice : KindPlaces::get().of(GameIndex::key(path))) {
        const EditorKind& kind = *choice.kind;
        const QStringList names = listedEntries(choice, state);
        if (names.isEmpty())
            continue;
        if (kind.sharedFile) {
            // A table's records share the file: it is read once, each record focused in turn.
            file->forgetRead();
            std::unique_ptr<EditedFile> table;
            try {
                table = kind.open(state, names.first());
            } catch (const KeldorianError& failure) {
                if (file->wasRead())
                    note(QStringLiteral("%1: %2").arg(text::escaped(path), failure.message()));
                continue;
            }
            for (const QString& name : names) {
                try {
                    table->focus(name);
                    out << entryOf(kind, name, *table);
                    if (texts)
                        readTexts(out.last(), *table, *texts);
                } catch (const KeldorianError& failure) {
                    note(QStringLiteral("%1 %2: %3").arg(kind.name, text::escaped(name), failure.message()));
                }
            }
            continue;
        }
        for (const QString& name : names) {
            try {
                const std::unique_ptr<EditedFile> opened = kind.open(state, name);
                out << entryOf(kind, name, *opened);
                if (texts)
                    readTexts(out.last(), *opened, *texts);
            } catch (const KeldorianError& failure) {
                note(QStringLiteral("%1 %2: %3").arg(kind.name, text::escaped(name), failure.message()));
            }
        }
    }
    return out;
}

EntryValues entryOf(const EditorKind& kind, const QString& entry, const EditedFile& file)
{
    EntryValues out{&kind, entry, file.values(), file.lists(), {}, false};
    for (const auto& [key, value] : file.readOnlyValues()) {
        const bool aList = std::any_of(out.lists.cbegin(), out.lists.cend(),
                                       [&key](const auto& list) { return list.first == key; });
        if (!aList)
            out.values.append({key, value});
    }
    return out;
}

std::optional<EntryValues> entryInGame(const Workspace& state, const EditorKind& kind, const QString& entry,
                                       const EditedFile& loaded)
{
    // A table's records share the file with the run's edits of other records: the game's own
    // table is read for them.
    if (state.workMode == WorkMode::Creator && !kind.sharedFile)
        return entryOf(kind, entry, loaded);
    Workspace game = state;
    game.workMode = WorkMode::Creator;
    // A file or record the game lacks (new in the mod) cannot be opened there.
    try {
        const std::unique_ptr<EditedFile> file = kind.open(game, entry);
        if (kind.sharedFile)
            file->focus(entry);
        return entryOf(kind, entry, *file);
    } catch (const KeldorianError&) {
        return std::nullopt;
    }
}

FileDifference compareEntry(const EntryValues& before, const EntryValues& after)
{
    FileDifference out;
    out.change = FileDifference::Change::Fields;
    out.kind = after.kind;
    out.entry = after.entry;
    QStringList keys;
    for (const auto& [key, value] : after.values)
        keys << key;
    for (const auto& [key, value] : before.values) {
        if (!keys.contains(key))
            keys << key;
    }
    for (const QString& key : keys) {
        const auto was = valueOf(before.values, key);
        const auto now = valueOf(after.values, key);
        if (was != now)
            out.fields.append({key, was, now, false});
    }
    QStringList lists;
    for (const auto& list : after.lists + before.lists) {
        if (!lists.contains(list.first))
            lists << list.first;
    }
    for (const QString& list : lists) {
        const QList<QByteArray> was = listOf(before, list);
        const QList<QByteArray> now = listOf(after, list);
        // Removals first: a skill whose mastery changed is removed, then added anew. An entry
        // a list holds twice counts twice: a remove takes one of them away.
        QList<QByteArray> unmatched = now;
        for (const QByteArray& entry : was) {
            if (!unmatched.removeOne(entry))
                out.lists.append({list, entry, false});
        }
        QList<QByteArray> kept = was;
        for (const QByteArray& entry : now) {
            if (!kept.removeOne(entry))
                out.lists.append({list, entry, true});
        }
    }
    return out;
}

Differences compare(const DiffSource& against, const DiffSource& source)
{
    Differences out;
    out.source = source.name;
    out.against = against.name;
    // What an archive's reading skipped or ignored (the base game's own notes go with its opening).
    out.notes << source.database->notes();
    if (!against.whole)
        out.notes << against.database->notes();
    // A name is the source's own text where it has one, else the one it is compared against.
    const objecttexts::Sources textsBefore = textsIn(against.database);
    const objecttexts::Sources textsAfter = textsIn(against.database, source.database);
    QSet<QString> changedTexts; // keys of the text files the source adds or changes
    QSet<QString> compared;     // keys of the object files compared field by field
    const auto isText = [](const QString& path) { return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive); };
    for (const QString& path : source.files) {
        FileDifference file;
        file.path = path;
        if (!against.database->hasFile(path)) {
            file.change = FileDifference::Change::Added;
            if (isText(path))
                changedTexts.insert(GameIndex::key(path));
            else {
                file.name = objectName(textsAfter, path, &file.ownName);
            }
            out.files << file;
            continue;
        }
        // A file too large to read whole is the same when its size and checksum are.
        const qint64 sizeBefore = sizeIn(against, path);
        const qint64 sizeAfter = sizeIn(source, path);
        if (sizeBefore > maxComparedBytes || sizeAfter > maxComparedBytes) {
            if (sizeBefore == sizeAfter) {
                const std::optional<quint32> crcBefore = crcIn(against, path);
                const std::optional<quint32> crcAfter = crcIn(source, path);
                if (!crcBefore || !crcAfter) {
                    out.notes << text::pick(QStringLiteral("Nie można odczytać \"%1\"; nie porównano."),
                                            QStringLiteral("\"%1\" cannot be read; it was not compared."))
                                     .arg(text::escaped(path));
                    continue;
                }
                if (*crcBefore == *crcAfter)
                    continue;
            }
            file.change = FileDifference::Change::Replaced;
            file.oldSize = sizeBefore;
            file.newSize = sizeAfter;
            out.files << file;
            continue;
        }
        const auto was = readOf(against, path, out.notes);
        const auto now = readOf(source, path, out.notes);
        if (!was || !now || *was == *now)
            continue;
        if (isText(path))
            changedTexts.insert(GameIndex::key(path));
        if (linechanges::isBinary(*was) || linechanges::isBinary(*now)) {
            file.change = FileDifference::Change::Binary;
            out.files << file;
            continue;
        }
        const QList<EntryValues> before = entriesOf(path, *was, &out.notes, &textsBefore);
        const QList<EntryValues> after = entriesOf(path, *now, &out.notes, &textsAfter);
        if (!after.isEmpty())
            compared.insert(GameIndex::key(path));
        bool fieldsDiffer = false;
        for (const EntryValues& entry : after) {
            const auto same = std::find_if(before.cbegin(), before.cend(), [&entry](const EntryValues& other) {
                return other.kind == entry.kind && other.entry == entry.entry;
            });
            if (same == before.cend())
                continue;
            FileDifference fields = compareEntry(*same, entry);
            // A value the kind shows by a text's key (a hero's name from its face) gives way to
            // the text, where there is one.
            fields.fields.removeIf([&](const FieldChange& change) {
                return textOf(*same, change.key) || textOf(entry, change.key);
            });
            // A changed name alone leaves the file's other lines to say what else changed.
            fieldsDiffer = fieldsDiffer || !fields.fields.isEmpty() || !fields.lists.isEmpty();
            fields.fields += textChanges(*same, entry);
            if (fields.fields.isEmpty() && fields.lists.isEmpty())
                continue;
            fields.path = path;
            fields.name = nameOf(entry);
            fields.ownName = entry.ownName;
            out.files << fields;
        }
        // A file whose fields are all alike changed elsewhere: its lines say where.
        if (!fieldsDiffer) {
            file.change = FileDifference::Change::Lines;
            file.lines = linechanges::compare(*was, *now, &file.moreLines);
            out.files << file;
        }
    }
    out.files += renamedObjects(against, source, changedTexts, compared);
    if (!against.whole) {
        for (const QString& path : against.files) {
            if (!source.database->hasFile(path)) {
                FileDifference missing;
                missing.change = FileDifference::Change::Missing;
                missing.path = path;
                out.files << missing;
            }
        }
    }
    // Each path's key is made once, not at every comparison.
    QList<QPair<QString, qsizetype>> order;
    order.reserve(out.files.size());
    for (qsizetype i = 0; i < out.files.size(); ++i)
        order << qMakePair(GameIndex::key(out.files[i].path), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<FileDifference> sorted;
    sorted.reserve(out.files.size());
    for (const auto& [key, i] : std::as_const(order))
        sorted << std::move(out.files[i]);
    out.files = std::move(sorted);
    return out;
}

} // namespace differences
