/*
 * Indexes the members of a game's archives, finds which copy of a path wins and reads its bytes.
 * Each archive becomes a table sorted by key, taken from one already in use, from the disk cache
 * or from the zip itself. Look-ups search these tables, gather the copies of one key in archive
 * order and let resolve() choose by date. archives_ and sources_ run in parallel: a position means
 * the same archive in both. Tables and whole indexes are shared through one locked registry of
 * weak pointers, and read() checks the file against its table's stamp before it takes bytes from
 * it.
 */
#include "core/database/GameIndex.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/ArchiveFile.h"
#include "core/database/ArchiveTable.h"
#include "core/database/IndexCache.h"
#include "core/database/ZipDirectory.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A skipped member's path is named by its start when it is longer.
constexpr qsizetype namedLength = 100;

// The child of folder named name, case ignored (the game runs on Windows): a folder of that
// name, else any other entry (a file, a link that leads nowhere); empty when none.
QString childEntry(const QString& folder, const QString& name)
{
    // System and hidden entries are listed too, so that a link that leads nowhere is found and
    // archivesOf() can report it instead of taking the folder for absent.
    const QStringList children = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                         | QDir::NoDotAndDotDot);
    // Only a fallback: with a file "DATA" beside a folder "data", the folder is returned whichever
    // is listed first.
    QString other;
    for (const QString& child : children) {
        if (child.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = folders::join(folder, child);
        if (QFileInfo(path).isDir())
            return path;
        if (other.isEmpty())
            other = path;
    }
    return other;
}

// A member's path as a note names it: escaped, so that a note stays one line, and cut short.
QString shortened(const QString& path)
{
    return text::escaped(path.size() > namedLength ? path.left(namedLength) + QStringLiteral("...") : path);
}

// A member path that would land outside the folder it is read into: its characters, or the
// bytes of an ASCII one.
template <typename View>
bool unsafePath(View path)
{
    // A path from the root, or one with a drive such as "c:". The caller must have turned "\" into
    // "/" before, as only "/" separates parts here.
    if (path.startsWith('/') || (path.size() >= 2 && path[1] == ':'))
        return true;
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        // Whole parts are compared: "a/../b" is caught at its second part, while "a..b/c" passes.
        if (end - start == 2 && path[start] == '.' && path[start + 1] == '.')
            return true;
        start = end + 1;
    }
    return false;
}

// The first key past every key that starts with prefix, which ends with "/".
QByteArray pastFolder(QByteArrayView prefix)
{
    // "maps/a/" becomes "maps/a0", which sorts after "maps/a/z" and not after any key outside the
    // folder that follows it, so lowerBound() of it is where the folder's run ends. The last
    // character is cut unseen, so a prefix without its slash would lose a letter.
    return prefix.chopped(1).toByteArray() + '0'; // "0" follows "/"
}

// The newest date wins; of equal dates the first met, and the tie is marked.
void resolve(GamePath& path)
{
    // Expects a path whose winner is still negative. With dates 5, 7, 7 the second member wins and
    // the tie is marked; a fourth dated 9 would win and clear the mark. Epoch members are passed
    // over, so a path with nothing else keeps no winner. As the first of equal dates stays, the
    // members must come in archive order.
    for (int i = 0; i < path.members.size(); ++i) {
        const GameMember& member = path.members[i];
        if (member.epoch)
            continue;
        if (path.winner < 0 || member.time > path.members[path.winner].time) {
            path.winner = i;
            path.tie = false;
        } else if (member.time == path.members[path.winner].time) {
            path.tie = true;
        }
    }
}

// The little-endian fields of zip records written here.
void appendField(QByteArray& out, quint16 value)
{
    // The argument's type picks the overload and so the field's width, which is why callers cast
    // every value: a plain int would be ambiguous, and a wrong cast would move all the fields
    // after it.
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

void appendField(QByteArray& out, quint32 value)
{
    // The low half goes first, as the low byte does in the 16-bit overload.
    appendField(out, quint16(value & 0xFFFF));
    appendField(out, quint16(value >> 16));
}

// A central directory of one record, for the member whose local header starts an archive
// dataSize bytes long, and its end record.
QByteArray directoryOfOne(const TableMember& member, QByteArrayView rawName, qint64 dataSize)
{
    QByteArray out;
    appendField(out, quint32(0x02014b50));
    appendField(out, quint16(20));           // made by
    appendField(out, quint16(20));           // needed
    appendField(out, quint16(member.flags));
    appendField(out, quint16(member.method));
    appendField(out, quint16(0));            // time
    appendField(out, quint16(0x21));         // 1980-01-01: libzip takes the bytes, not the date
    appendField(out, quint32(member.crc));
    // Nothing is lost here: read() refuses a compressed size over 32 bits before it asks for this
    // directory.
    appendField(out, quint32(quint32(member.compressedSize)));
    appendField(out, quint32(quint32(member.size)));
    appendField(out, quint16(quint16(rawName.size())));
    appendField(out, quint16(0)); // extra
    appendField(out, quint16(0)); // comment
    appendField(out, quint16(0)); // disk
    appendField(out, quint16(0)); // internal attributes
    appendField(out, quint32(0)); // external attributes
    appendField(out, quint32(0)); // the local header's offset
    out.append(rawName.data(), rawName.size());
    // Taken before the end record is appended, so that it covers only the one record and its name.
    // The directory follows the data directly, which makes dataSize its offset.
    const qsizetype directorySize = out.size();
    appendField(out, quint32(0x06054b50));
    appendField(out, quint16(0));
    appendField(out, quint16(0));
    appendField(out, quint16(1));
    appendField(out, quint16(1));
    appendField(out, quint32(quint32(directorySize)));
    appendField(out, quint32(quint32(dataSize)));
    appendField(out, quint16(0));
    return out;
}

QString withoutClosingSlash(QString folder)
{
    // A lone "/" is kept, since it names the root itself.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

// What the run holds already, so that it is read once: each archive's table by the archive's
// path, and each game's index by its folder and view.
struct InUse {
    // Guards both maps. It is not recursive, and reading an archive takes it, so it must not be
    // held while an index is built.
    QMutex lock;
    // Weak pointers: a table or index lives as long as someone uses it, and the registry does not
    // prolong that. Ended entries are removed when the next one is inserted.
    QHash<QString, std::weak_ptr<const ArchiveTable>> tables;
    QHash<QString, std::weak_ptr<const GameIndex>> indexes;
};

InUse& inUse()
{
    static InUse held;
    return held;
}

std::shared_ptr<const ArchiveTable> tableInUse(const QString& archivePath, const ArchiveStamp& stamp)
{
    InUse& held = inUse();
    const QMutexLocker locked(&held.lock);
    std::shared_ptr<const ArchiveTable> table = held.tables.value(archivePath).lock();
    // A table of the same path but another stamp belongs to an earlier state of the file and is
    // passed over.
    return table && table->stamp() == stamp ? table : nullptr;
}

void dropFromUse(const QString& archivePath)
{
    InUse& held = inUse();
    const QMutexLocker locked(&held.lock);
    // Indexes that hold the table go on using it; only later look-ups no longer find it.
    held.tables.remove(archivePath);
}

void keepInUse(const QString& archivePath, const std::shared_ptr<const ArchiveTable>& table)
{
    InUse& held = inUse();
    const QMutexLocker locked(&held.lock);
    held.tables.removeIf([](const auto& entry) { return entry.value().expired(); });
    held.tables.insert(archivePath, table);
}

} // namespace

// One archive's table and what reading its members needs. An index made from part of another holds
// the same objects, so the lock, the opened archive and the misplaced mark count for both.
struct GameIndex::Source {
    std::shared_ptr<const ArchiveTable> table; // null for an archive that was skipped
    // The whole archive as libzip reads it, opened the first time a member whose local header
    // was not placed is read.
    std::unique_ptr<ArchiveFile> whole;
    QMutex reading; // libzip's archive is read by one thread at a time
    // The table placed a member where the archive does not hold it: it is not shared again.
    std::atomic<bool> misplaced{false};
};

// The members of one table from at to end, and the key of the one at at.
struct GameIndex::Cursor {
    const ArchiveTable* table = nullptr;
    int archive = -1;
    qsizetype at = 0;
    qsizetype end = 0;
    QByteArray scratch;
    QByteArrayView key;

    // Must follow each change of at, while at is below end. The key may lie in scratch, so a load
    // ends the life of the key before it.
    void load() { key = table->key(at, scratch); }
};

GameIndex::GameIndex(const QString& gameFolder, GameView view)
    : folder_(withoutClosingSlash(gameFolder)), view_(view)
{
    // archivesOf() writes to problems_ first, so troubles with whole folders stand before those of
    // single archives.
    readArchives(archivesOf(folder_, view, problems_));
}

GameIndex::GameIndex(const QString& gameFolder, const QList<GameArchive>& archives)
    : folder_(withoutClosingSlash(gameFolder)), view_(GameView::Base)
{
    // One archive that is not Data is enough to make the view Played; a list of Data alone, or an
    // empty one, stays Base.
    for (const GameArchive& archive : archives) {
        if (archive.kind != GameArchive::Data)
            view_ = GameView::Played;
    }
    readArchives(archives);
}

GameIndex::GameIndex(const GameIndex& whole, const QList<GameArchive>& kept)
    : folder_(whole.folder_), view_(GameView::Base)
{
    // The order of kept becomes the order of this index and so decides ties. Archives are matched
    // by path, and one that whole does not have is left out. The sources are shared, so no archive
    // is read again.
    for (const GameArchive& archive : kept) {
        for (int i = 0; i < whole.archives_.size(); ++i) {
            if (whole.archives_[i].path != archive.path)
                continue;
            if (archive.kind != GameArchive::Data)
                view_ = GameView::Played;
            archives_ << archive;
            sources_.push_back(whole.sources_[size_t(i)]);
            break;
        }
    }
    // Both work from the tables alone, so the notes fit the chosen archives: a tie with an archive
    // that was left out is no longer one.
    noteSkipped();
    noteTies();
}
// The game's archives that view reads, in the order they are read. A folder of archives that
// is there but cannot be read is a problem: the game would miss its archives.
QList<GameArchive> GameIndex::archivesOf(const QString& gameFolder, GameView view, QStringList& problems)
{
    struct Place {
        QString folder;
        QString mask;
        GameArchive::Kind kind;
    };
    // The order counts: resolve() keeps the first of equal dates, so a data archive wins a tie
    // with a map, and a map one with a user mod.
    QList<Place> places{{QStringLiteral("data"), QStringLiteral("*.pak"), GameArchive::Data}};
    if (view == GameView::Played) {
        places << Place{QStringLiteral("Maps"), QStringLiteral("*.h5m"), GameArchive::Map}
               << Place{QStringLiteral("UserMODs"), QStringLiteral("*.h5u"), GameArchive::UserMod};
    }
    QList<GameArchive> archives;
    for (const Place& place : places) {
        // An absent folder is no problem and is passed over silently; only one that is there but
        // unusable is noted.
        const QString folder = childEntry(gameFolder, place.folder);
        if (folder.isEmpty())
            continue;
        const QFileInfo info(folder);
        const QString name = info.fileName();
        // childEntry() falls back to something that is no folder when only that bears the name.
        if (!info.isDir()) {
            problems << text::pick(QStringLiteral("%1: to nie jest folder (to plik albo łącze donikąd); nie "
                                                   "przeczytano archiwów gry, które powinien mieć."),
                                    QStringLiteral("%1: this is not a folder (it is a file or a link that leads "
                                                   "nowhere); the game's archives it should hold were not read."))
                             .arg(name);
            continue;
        }
#ifdef Q_OS_UNIX
        // On Unix listing a folder's names takes the read right, and reaching the files in it the
        // execute right.
        const bool readable = info.isReadable() && info.isExecutable();
#else
        const bool readable = info.isReadable();
#endif
        if (!readable) {
            problems << text::pick(QStringLiteral("%1: tego folderu nie można czytać; nie przeczytano archiwów gry, "
                                                   "które ma."),
                                    QStringLiteral("%1: this folder cannot be read; the game's archives in it were "
                                                   "not read."))
                             .arg(name);
            continue;
        }
        const QDir dir(folder);
        // Sorted by name with case ignored, so that the order, and with it each tie, does not hang
        // on how the file system lists files. System and hidden entries are included, so that
        // readArchive() names what it cannot use.
        const QStringList names = dir.entryList({place.mask}, QDir::Files | QDir::System | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : names) {
            GameArchive archive;
            archive.path = dir.filePath(entry);
            // Relative to the game's folder, such as "data/a.pak", as notes and messages show it.
            archive.name = QDir(gameFolder).relativeFilePath(archive.path);
            archive.kind = place.kind;
            archives << archive;
        }
    }
    return archives;
}

void GameIndex::readArchives(const QList<GameArchive>& archives)
{
#ifdef Q_OS_UNIX
    // libzip turns every entry's date into time with mktime, and a file's date is read as local
    // time, and both look at the time-zone file again on every call while TZ is unset; naming
    // the same file once spares a file-system look-up per member and per read.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    for (const GameArchive& archive : archives) {
        archives_ << archive;
        // A skipped archive adds a source too, one without a table. This keeps the positions of
        // both lists equal, and it is why the loops over sources_ test the table for null.
        sources_.push_back(readArchive(archive));
    }
    noteSkipped();
    noteTies();
}

GameIndex::~GameIndex() = default;

std::shared_ptr<const GameIndex> GameIndex::shared(const QString& gameFolder, GameView view)
{
    // Made absolute and freed of closing slashes, so that two spellings of one folder share an
    // index.
    const QString folder = withoutClosingSlash(QDir(gameFolder).absolutePath());
    // The line break sets the view's mark apart from the folder's path, so the two views of one
    // folder are held separately.
    const QString key = folder + (view == GameView::Played ? QStringLiteral("\n+mods") : QStringLiteral("\n"));
    InUse& held = inUse();
    std::shared_ptr<const GameIndex> index;
    {
        // Held only to fetch the pointer. Building an index below locks the same mutex through
        // tableInUse() and keepInUse(), so holding it longer would block this thread for good. Two
        // threads may therefore build the same index; the later one stays registered, and both
        // work.
        const QMutexLocker locked(&held.lock);
        index = held.indexes.value(key).lock();
    }
    // Filled only because archivesOf() asks for it: this listing serves the comparison, and a new
    // index gathers its own problems.
    QStringList problems;
    if (index && index->isCurrent(archivesOf(folder, view, problems)))
        return index;
    index = std::make_shared<const GameIndex>(folder, view);
    const QMutexLocker locked(&held.lock);
    held.indexes.removeIf([](const auto& entry) { return entry.value().expired(); });
    held.indexes.insert(key, index);
    return index;
}

// Whether the same archives lie there in the same order, unchanged. The stamp of each is taken
// from disk again, including the checksum of its end. An archive without a table is never current,
// so one that was skipped is tried again at the next shared(), and a misplaced mark forces a new
// index in the same way.
bool GameIndex::isCurrent(const QList<GameArchive>& archives) const
{
    if (archives.size() != archives_.size())
        return false;
    for (int i = 0; i < archives.size(); ++i) {
        const ArchiveTable* table = sources_[size_t(i)]->table.get();
        if (archives[i].path != archives_[i].path || !table || sources_[size_t(i)]->misplaced
            || table->stamp() != ArchiveStamp::of(archives[i].path))
            return false;
    }
    return true;
}

bool GameIndex::isGame(const QString& folder)
{
    // A file called bin passes this test but lists no files, so the answer is still false.
    const QString bin = childEntry(folder, QStringLiteral("bin"));
    if (bin.isEmpty())
        return false;
    const QStringList files = QDir(bin).entryList(QDir::Files);
    for (const QString& file : files) {
        if (file.compare(QStringLiteral("H5_Game.exe"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Folds case, turns "\" into "/" and strips slashes at both ends: "\MapObjects\A.xdb" becomes
// "mapobjects/a.xdb". Tables are sorted by such keys and kept in cache files, so a change here
// also needs a new ArchiveTable::formatVersion, or searches in old tables would miss.
QString GameIndex::key(const QString& path)
{
    // The game's paths are ASCII: folded here without Unicode's tables.
    const bool ascii = std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // One character beyond ASCII sends the whole path through Unicode's lower case.
    QString out = ascii ? path : path.toLower();
    if (ascii) {
        for (QChar& c : out) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        }
    }
    out.replace('\\', '/');
    while (out.startsWith('/'))
        out.remove(0, 1);
    while (out.endsWith('/'))
        out.chop(1);
    return out;
}

// Tries the cheapest source first: a table in use, then the cache file, then the zip's own
// directory. A failure is noted in problems_ and gives a source without a table, not an exception,
// so one bad archive does not stop the others.
std::shared_ptr<GameIndex::Source> GameIndex::readArchive(const GameArchive& archive)
{
    auto source = std::make_shared<Source>();
    // Names as notes print them: a line break in a file name must not start a note of its own.
    const QString archiveName = text::escaped(archive.name);
    const auto skip = [&](const QString& polish, const QString& english) {
        problems_ << text::pick(QStringLiteral("%1: %2; pominięto to archiwum."),
                             QStringLiteral("%1: %2; this archive was skipped."))
                      .arg(archiveName, text::pick(polish, english));
    };
    const QFileInfo info(archive.path);
    if (!info.isFile()) {
        skip(QStringLiteral("to nie jest zwykły plik"), QStringLiteral("not a regular file"));
        return source;
    }
    // Taken before the archive is opened, so that a change during the reading shows as a
    // difference from the opened file.
    ArchiveStamp stamp = ArchiveStamp::of(archive.path);
    if ((source->table = tableInUse(archive.path, stamp)))
        return source;
    if ((source->table = indexcache::load(archive.path, stamp))) {
        // A table from the cache is registered as well, so that the next index in this run shares
        // it.
        keepInUse(archive.path, source->table);
        return source;
    }

    const ArchiveFile file(archive.path);
    if (!file.zip()) {
        const QString why = file.error();
        skip(QStringLiteral("nie da się go czytać jako zip (%1)").arg(why),
             QStringLiteral("it cannot be read as a zip archive (%1)").arg(why));
        return source;
    }
    // An archive that changed while it was read is indexed as libzip read it, and not kept.
    const bool steady = stamp.sameFile(file.fileSize(), file.modified());
    // The checksum is left at 0 instead of being taken from a file that may still be changing.
    // Such a table normally fails the comparison in isCurrent(), and the archive is then read
    // again.
    if (!steady)
        stamp = ArchiveStamp{file.fileSize(), file.modified().toMSecsSinceEpoch(), 0};
    zip_t* zip = file.zip();

    SkippedMembers skipped;
    const auto skipNamed = [](int& count, QStringList& names, const QString& name) {
        // Counts each skipped member but names only the first three, which bounds the notes of an
        // archive full of bad paths.
        if (count++ < SkippedMembers::named)
            names << shortened(name);
    };
    static const qint64 epochEnds = entrydate::afterEpochDay();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // The directory's records read directly, for what libzip does not pass on: the raw date
    // fields, the local header's offset and the stored name. Without them the loop makes do with
    // libzip's data.
    const std::optional<ZipRecords> records = readZipRecords(archive.path, count);
    ArchiveTable::Builder table;
    // libzip gives a negative count on failure; it reserves nothing, and the loop does not run.
    table.reserve(std::max<zip_int64_t>(count, 0));
    QByteArray name;
    for (zip_int64_t entry = 0; entry < count; ++entry) {
        zip_stat_t stat;
        // An entry whose name cannot be had is left out without a note.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(entry), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        // The name's bytes (libzip gives UTF-8), "\" turned into "/"; the checks count
        // characters, which for the usual ASCII name are its bytes.
        name = stat.name;
        name.replace('\\', '/');
        if (name.isEmpty() || name.endsWith('/'))
            continue; // a folder entry
        const bool ascii = std::all_of(name.cbegin(), name.cend(), [](char c) { return uchar(c) < 0x80; });
        const QString text = ascii ? QString() : QString::fromUtf8(name);
        const qsizetype length = ascii ? name.size() : text.size();
        const auto shownName = [&] { return ascii ? QString::fromLatin1(name) : text; };
        // Length is tested before safety and depth after it, so a path that is both unsafe and too
        // deep is noted as unsafe. Too long and too deep share one count.
        if (length > longestPath) {
            skipNamed(skipped.tooLong, skipped.tooLongNames, shownName());
            continue;
        }
        if (ascii ? unsafePath(QByteArrayView(name)) : unsafePath(QStringView(text))) {
            skipNamed(skipped.unsafe, skipped.unsafeNames, shownName());
            continue;
        }
        if (name.count('/') > deepestPath) {
            skipNamed(skipped.tooLong, skipped.tooLongNames, shownName());
            continue;
        }
        TableMember member;
        member.entry = quint32(entry);
        member.size = (stat.valid & ZIP_STAT_SIZE) ? quint64(stat.size) : 0;
        member.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        QByteArrayView raw = name;
        // The record is trusted for this entry only when its checksum agrees with libzip's, a sign
        // that both speak of the same member.
        const ZipRecord* record = records ? &records->records[size_t(entry)] : nullptr;
        if (record && record->crc == member.crc) {
            member.time = entrydate::fromDos(record->date, record->time);
            // Read on its own at its local header, which the record places.
            member.placed = record->size == member.size;
            member.localOffset = record->localOffset;
            member.compressedSize = record->compressedSize;
            member.flags = record->flags;
            member.method = record->method;
            // The name's stored bytes, which may differ from libzip's UTF-8 or still hold "\".
            // read() compares them with the local header, so the changed name would not do.
            raw = records->name(*record);
        } else if (stat.valid & ZIP_STAT_MTIME) {
            // libzip's own reading of the date: true but inside a daylight-saving gap.
            member.time = entrydate::fromMoment(QDateTime::fromSecsSinceEpoch(qint64(stat.mtime)));
        }
        // A member with no date from either source keeps time 0, which lies before 1980, and is
        // ignored too. A DOS date of 1980-01-01 counts as the epoch at any hour, while 1980-01-02
        // 00:00 is the first that does not.
        member.epoch = member.time < epochEnds;
        table.add(name, raw, member);
    }
    source->table = table.finish(archive.path, stamp, skipped);
    if (!source->table) {
        skip(QStringLiteral("ma więcej nazw, niż indeks mieści"), QStringLiteral("it holds more names than an index can"));
        return source;
    }
    // Only a table whose stamp matched the opened file is kept, on disk and in the run; another
    // would be served later for a file it does not describe.
    if (steady) {
        indexcache::store(archive.path, *source->table);
        keepInUse(archive.path, source->table);
    }
    return source;
}

// What indexing each archive skipped or found the game ignores, archive by archive.
void GameIndex::noteSkipped()
{
    // Reads the counts kept in the tables, so an archive whose table came from the cache gives the
    // same notes as one just read.
    for (size_t i = 0; i < sources_.size(); ++i) {
        const ArchiveTable* table = sources_[i]->table.get();
        if (!table)
            continue;
        const QString archiveName = text::escaped(archives_[int(i)].name);
        const SkippedMembers& skipped = table->skipped();
        for (const QString& name : skipped.unsafeNames) {
            problems_ << text::pick(QStringLiteral("%1: element \"%2\" wskazuje poza folder gry; pominięto go."),
                                    QStringLiteral("%1: member \"%2\" points outside the game's folder; it was "
                                                   "skipped."))
                             .arg(archiveName, name);
        }
        for (const QString& name : skipped.tooLongNames) {
            problems_ << text::pick(QStringLiteral("%1: element \"%2\" ma ścieżkę dłuższą niż %3 znaków albo "
                                                   "głębszą niż %4 folderów, jakiej gra nie użyje; pominięto go."),
                                    QStringLiteral("%1: member \"%2\" has a path longer than %3 characters or "
                                                   "deeper than %4 folders, which the game cannot use; it was "
                                                   "skipped."))
                             .arg(archiveName, name, QString::number(longestPath), QString::number(deepestPath));
        }
        // With five unsafe members three are named above and this line counts the other two.
        if (skipped.unsafe > SkippedMembers::named) {
            problems_ << text::pick(QStringLiteral("%1: pominięto jeszcze tyle elementów wskazujących poza folder "
                                                   "gry: %2."),
                                    QStringLiteral("%1: more members pointing outside the game's folder were "
                                                   "skipped: %2."))
                             .arg(archiveName, QString::number(skipped.unsafe - SkippedMembers::named));
        }
        if (skipped.tooLong > SkippedMembers::named) {
            problems_ << text::pick(QStringLiteral("%1: pominięto jeszcze tyle elementów o zbyt długiej albo zbyt "
                                                   "głębokiej ścieżce: %2."),
                                    QStringLiteral("%1: more members with paths too long or too deep were "
                                                   "skipped: %2."))
                             .arg(archiveName, QString::number(skipped.tooLong - SkippedMembers::named));
        }
        // Goes to remarks_, not problems_: the members are indexed, and it is resolve() that
        // passes them over.
        if (table->epochCount() > 0) {
            remarks_ << text::pick(QStringLiteral("%1: elementy z datą 1980-01-01 (początek dat zip) gra pomija, więc "
                                                  "edytor też; jest ich: %2."),
                                   QStringLiteral("%1: members dated 1980-01-01 (the zip epoch) are ignored by the "
                                                  "game, and so by the editor; there are: %2."))
                            .arg(archiveName, QString::number(table->epochCount()));
        }
    }
}

QByteArray GameIndex::setKey() const
{
    // Names the set of archives with their order and state, so a changed, added or moved archive
    // gives another key and the ties are searched again. The zero byte ends the path, so that a
    // path cannot run into the numbers after it. A skipped archive adds its path without a stamp.
    QByteArray out = QByteArray::number(ArchiveTable::formatVersion);
    for (size_t i = 0; i < sources_.size(); ++i) {
        out += '\n' + archives_[int(i)].path.toUtf8() + '\0';
        if (const ArchiveTable* table = sources_[i]->table.get()) {
            const ArchiveStamp& stamp = table->stamp();
            out += QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
                   + QByteArray::number(stamp.tailCrc);
        }
    }
    return out;
}

// The paths whose copies tie, kept for the set of archives: finding them walks every path.
void GameIndex::noteTies()
{
    const int shown = 3;
    const QByteArray set = setKey();
    std::optional<indexcache::Ties> ties = indexcache::loadTies(set);
    if (!ties) {
        // Passing 2 to forEachPath() leaves out paths with a single copy before their members are
        // built, as these cannot tie.
        indexcache::Ties found;
        forEachPath(
            [&found](const GamePath& path) {
                if (!path.tie)
                    return;
                // All ties are counted, but only the first three are named, in key order, as the
                // walk meets them.
                if (found.count++ < shown)
                    found.first << path.winning()->entryName;
            },
            2);
        // Stored even when no tie was found, so that an empty result also spares the next walk.
        indexcache::storeTies(set, found);
        ties = found;
    }
    if (ties->count == 0)
        return;
    QStringList names;
    for (const QString& name : std::as_const(ties->first))
        names << shortened(name);
    remarks_ << text::pick(QStringLiteral("Pliki w kilku archiwach z tą samą datą (gra wybiera jeden zależnie od "
                                          "kolejności archiwów; edytor bierze pierwszy): %1%2."),
                           QStringLiteral("Files in several archives with the same date (the game picks one by the "
                                          "order of the archives; the editor takes the first): %1%2."))
                    .arg(names.mid(0, shown).join(QStringLiteral(", ")),
                         ties->count > shown ? text::pick(QStringLiteral(" i %1 innych"), QStringLiteral(" and %1 more"))
                                                   .arg(ties->count - shown)
                                             : QString());
}

// The archive must have a table and record must lie within it; callers take both from a table they
// have just searched.
GameMember GameIndex::memberAt(int archive, qsizetype record) const
{
    const ArchiveTable& table = *sources_[size_t(archive)]->table;
    const TableMember found = table.member(record);
    GameMember out;
    out.archive = archive;
    out.entry = found.entry;
    const QByteArrayView name = table.name(record);
    out.entryName = QString::fromUtf8(name.data(), name.size());
    out.time = found.time;
    // Capped, since a declared size above the signed range would turn negative and slip past the
    // size limit in read().
    out.size = qint64(std::min<quint64>(found.size, quint64(std::numeric_limits<qint64>::max())));
    out.crc = found.crc;
    out.epoch = found.epoch;
    // Lets read() go straight back to the table's record without a search.
    out.record = record;
    return out;
}

std::optional<GamePath> GameIndex::find(const QString& relative) const
{
    const QByteArray wanted = key(relative).toUtf8();
    GamePath path;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const ArchiveTable* table = sources_[i]->table.get();
        if (!table)
            continue;
        // Copies of one key lie side by side, so the run ends at the first other key. An archive
        // may hold a path twice; both copies are taken, in entry order.
        for (qsizetype at = table->lowerBound(wanted); at < table->count() && table->compareKey(at, wanted) == 0; ++at)
            path.members << memberAt(int(i), at);
    }
    // No value means no archive holds the path. A path whose copies are all of the epoch is still
    // returned, without a winner, so callers must test both.
    if (path.members.isEmpty())
        return std::nullopt;
    resolve(path);
    return path;
}

// The files directly in folder, in key order, with the copies of each path grouped. An empty
// folder gives an empty prefix and so the files at the root.
QList<GamePath> GameIndex::filesIn(const QString& folder) const
{
    QByteArray prefix = key(folder).toUtf8();
    if (!prefix.isEmpty())
        prefix += '/';
    struct Found {
        QByteArray key;
        int archive;
        qsizetype record;
    };
    std::vector<Found> found;
    QByteArray scratch;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const ArchiveTable* table = sources_[i]->table.get();
        if (!table)
            continue;
        for (qsizetype at = table->lowerBound(prefix); at < table->count();) {
            const QByteArrayView pathKey = table->key(at, scratch);
            // Keys with the same prefix lie together, so the first without it ends the search in
            // this table.
            if (!pathKey.startsWith(prefix))
                break;
            // The paths of a folder inside are passed over at once.
            const QByteArrayView rest = pathKey.sliced(prefix.size());
            const qsizetype slash = rest.indexOf('/');
            if (slash >= 0) {
                // For the prefix "maps/" and the key "maps/a/x.xdb" the search goes on at
                // "maps/a0", past everything in "maps/a/". A folder inside costs one binary
                // search, however many files it holds.
                at = table->lowerBound(pastFolder(pathKey.first(prefix.size() + slash + 1)));
                continue;
            }
            // The key is copied because it may lie in scratch, which the next key() call
            // overwrites.
            found.push_back({pathKey.toByteArray(), int(i), at});
            ++at;
        }
    }
    // Stable, so that copies of one key stay in archive order and, within an archive, in entry
    // order. resolve() then settles a tie as it does in find().
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return ArchiveTable::compareKeys(a.key, b.key) < 0; });
    QList<GamePath> out;
    for (size_t i = 0; i < found.size(); ++i) {
        // The list is sorted, so a key unlike the one before it starts a new path.
        if (i == 0 || found[i].key != found[i - 1].key)
            out.append(GamePath{});
        out.last().members << memberAt(found[i].archive, found[i].record);
    }
    for (GamePath& path : out)
        resolve(path);
    return out;
}

// Archives need hold no folder entries: a folder is there when some member's key lies under it,
// even if the game ignores that member by its date. The slash in the prefix keeps a file of the
// same name, or a folder "maps2" asked for as "maps", from counting.
bool GameIndex::hasFolder(const QString& folder) const
{
    const QByteArray wanted = key(folder).toUtf8();
    if (wanted.isEmpty())
        return false;
    const QByteArray prefix = wanted + '/';
    QByteArray scratch;
    for (const auto& source : sources_) {
        const ArchiveTable* table = source->table.get();
        if (!table)
            continue;
        const qsizetype at = table->lowerBound(prefix);
        if (at < table->count() && table->key(at, scratch).startsWith(prefix))
            return true;
    }
    return false;
}

// Merges the sorted runs of the tables and visits each key once, with its copies from all
// archives. The heap holds positions in cursors, and its order reads their current keys, so a
// cursor may be moved on only while it is out of the heap. With one archive holding a and b and a
// second holding a, the first visit gets both copies of a, the second gets b.
void GameIndex::walk(std::vector<Cursor>& cursors, int fewestMembers,
                     const std::function<void(const GamePath&)>& visit) const
{
    // The cursors by their keys, the least on top; of equal keys the earlier archive's.
    const auto later = [&cursors](int a, int b) {
        const int order = ArchiveTable::compareKeys(cursors[size_t(a)].key, cursors[size_t(b)].key);
        return order != 0 ? order > 0 : cursors[size_t(a)].archive > cursors[size_t(b)].archive;
    };
    std::vector<int> heap;
    for (size_t i = 0; i < cursors.size(); ++i) {
        // An empty run never enters the heap, as it has no key to load.
        if (cursors[i].at < cursors[i].end) {
            cursors[i].load();
            heap.push_back(int(i));
        }
    }
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<std::pair<int, qsizetype>> group;
    std::string current;
    while (!heap.empty()) {
        // pop_heap moves the least cursor to the back of the vector without removing it; the inner
        // loop takes it from there.
        std::pop_heap(heap.begin(), heap.end(), later);
        const QByteArrayView first = cursors[size_t(heap.back())].key;
        // Copied, since first may lie in the cursor's scratch, which load() overwrites while the
        // group is still being compared with it.
        current.assign(first.data(), size_t(first.size()));
        group.clear();
        for (;;) {
            Cursor& cursor = cursors[size_t(heap.back())];
            group.emplace_back(cursor.archive, cursor.at);
            // A cursor with records left goes back in with its new key. If that is the same key
            // again, its lower archive number puts it on top, so an archive's own duplicates stay
            // together.
            if (++cursor.at < cursor.end) {
                cursor.load();
                std::push_heap(heap.begin(), heap.end(), later);
            } else {
                heap.pop_back();
            }
            if (heap.empty())
                break;
            std::pop_heap(heap.begin(), heap.end(), later);
            if (ArchiveTable::compareKeys(cursors[size_t(heap.back())].key, QByteArrayView(current.data(), qsizetype(current.size())))
                != 0) {
                // The cursor taken out belongs to the next key, so it is put back for the next
                // round of the outer loop.
                std::push_heap(heap.begin(), heap.end(), later);
                break;
            }
        }
        // Tested before memberAt() makes a string for each member, which keeps a walk for ties
        // cheap.
        if (qsizetype(group.size()) < fewestMembers)
            continue;
        GamePath path;
        path.members.reserve(qsizetype(group.size()));
        for (const auto& [archive, record] : group)
            path.members << memberAt(archive, record);
        resolve(path);
        // The path lives only for this call; a visitor that keeps it must copy it, as paths()
        // does.
        visit(path);
    }
}

void GameIndex::forEachPath(const std::function<void(const GamePath&)>& visit, int fewestMembers) const
{
    std::vector<Cursor> cursors;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (const ArchiveTable* table = sources_[i]->table.get())
            cursors.push_back(Cursor{table, int(i), 0, table->count(), {}, {}});
    }
    walk(cursors, fewestMembers, visit);
}

void GameIndex::forEachPathUnder(const QString& folder, const std::function<void(const GamePath&)>& visit) const
{
    const QByteArray wanted = key(folder).toUtf8();
    if (wanted.isEmpty()) {
        forEachPath(visit);
        return;
    }
    const QByteArray prefix = wanted + '/';
    const QByteArray past = pastFolder(prefix);
    std::vector<Cursor> cursors;
    for (size_t i = 0; i < sources_.size(); ++i) {
        // Two binary searches bound the folder's run, deeper folders included, so records outside
        // it are not touched.
        if (const ArchiveTable* table = sources_[i]->table.get())
            cursors.push_back(Cursor{table, int(i), table->lowerBound(prefix), table->lowerBound(past), {}, {}});
    }
    walk(cursors, 1, visit);
}

QList<GamePath> GameIndex::paths() const
{
    QList<GamePath> out;
    forEachPath([&out](const GamePath& path) { out << path; });
    return out;
}

QString GameIndex::shownName(const GameMember& member) const
{
    return archives_.at(member.archive).name + QStringLiteral(": ") + member.entryName;
}

QByteArray GameIndex::read(const GameMember& member) const
{
    const GameArchive& archive = archives_.at(member.archive);
    const auto fail = [&](const QString& why) {
        return KeldorianError(text::pick(QStringLiteral("%1: nie można odczytać \"%2\": %3."),
                                         QStringLiteral("%1: cannot read \"%2\": %3."))
                                  .arg(QDir::toNativeSeparators(archive.path), member.entryName, why));
    };
    const QString changed = text::pick(QStringLiteral("archiwum zmieniło się, odkąd gra została wczytana; wczytaj ją ponownie"),
                                       QStringLiteral("the archive changed since the game was read; open the game again"));
    // Refused before any buffer of the declared size is allocated.
    if (member.size > LineDocument::maxFileSize) {
        throw fail(text::pick(QStringLiteral("plik ma ponad %1 bajtów"), QStringLiteral("it holds more than %1 bytes"))
                       .arg(LineDocument::maxFileSize));
    }
    Source& source = *sources_.at(size_t(member.archive));
    const ArchiveTable* table = source.table.get();
    if (!table || member.record < 0 || member.record >= table->count())
        throw fail(text::pick(QStringLiteral("archiwum pominięto"), QStringLiteral("the archive was skipped")));
    const TableMember placed = table->member(member.record);
    const ArchiveStamp& stamp = table->stamp();

    // The member alone as an archive, or the whole archive as libzip reads it.
    std::optional<ArchiveFile> slice;
    // Taken only for the whole archive, which readers share; a slice belongs to this call alone.
    // It is declared before the guard that releases the file, so the release comes first and still
    // under the lock.
    std::optional<QMutexLocker<QMutex>> lock;
    ArchiveFile* file = nullptr;
    zip_uint64_t index = placed.entry;
    if (placed.placed) {
        QFile bytes(archive.path);
        // Size and date must still be those of the table, or its offsets would point into another
        // file.
        if (!bytes.open(QIODevice::ReadOnly) || !stamp.sameFile(bytes.size(), QFileInfo(bytes).lastModified()))
            throw fail(bytes.isOpen() || bytes.exists() ? changed : bytes.errorString());
        // The local header must name the member where the directory placed it.
        const QByteArrayView raw = table->rawName(member.record);
        // Capped at the file's size, so that a wild offset does not turn negative. Reading from
        // there gives no bytes, and the header test below fails.
        const qint64 at = qint64(std::min<quint64>(placed.localOffset, quint64(stamp.size)));
        const QByteArray header = bytes.seek(at) ? bytes.read(30 + raw.size()) : QByteArray();
        // Signature, name length and name must all agree, which rules out an offset that leads to
        // another member. The size is tested first, so the fixed offsets below are within the
        // bytes read.
        const bool named = header.size() == 30 + raw.size() && header.startsWith("PK\x03\x04")
                           && qFromLittleEndian<quint16>(header.constData() + 26) == raw.size() && QByteArrayView(header).sliced(30) == raw;
        // The extra field's length is taken from the local header itself, as the directory's copy
        // may have another. A name of 20 bytes and 4 extra bytes put the data 54 bytes after the
        // header's start.
        const qint64 length = named ? 30 + qint64(raw.size()) + qFromLittleEndian<quint16>(header.constData() + 28) : 0;
        // The 32-bit limit comes first: it keeps the cast to signed in range, and directoryOfOne()
        // has no room for more. The rest makes sure that the data ends within the file.
        if (!named || placed.compressedSize > 0xFFFFFFFFu || qint64(placed.compressedSize) > stamp.size - at - length) {
            // The mark makes isCurrent() refuse this index, and the other two calls remove the
            // table from the registry and the cache. Without any one of them, opening the game
            // again could bring the same wrong table back.
            source.misplaced = true;
            dropFromUse(archive.path);
            indexcache::forget(archive.path);
            throw fail(text::pick(QStringLiteral("archiwum nie ma tego elementu tam, gdzie podaje jego indeks; wczytaj "
                                                 "grę ponownie"),
                                  QStringLiteral("the archive does not hold the member where its index says; open the "
                                                 "game again")));
        }
        const qint64 dataSize = length + qint64(placed.compressedSize);
        slice.emplace(archive.path, ArchiveFile::Slice{at, dataSize, directoryOfOne(placed, raw, dataSize), stamp.size,
                                                       stamp.modifiedTime()});
        file = &*slice;
        // The made directory lists this member alone, so the index from the whole archive does not
        // apply.
        index = 0;
    } else {
        lock.emplace(&source.reading);
        if (!source.whole) {
            // Kept in a local until it has passed both tests, so that a failed opening is not
            // stored and the next read tries again.
            auto whole = std::make_unique<ArchiveFile>(archive.path);
            if (whole->zip() && !stamp.sameFile(whole->fileSize(), whole->modified()))
                throw fail(changed);
            if (!whole->zip())
                throw fail(whole->error());
            source.whole = std::move(whole);
        }
        file = source.whole.get();
    }
    // The file is opened for this read alone.
    const auto closing = qScopeGuard([file] { file->release(); });
    if (!file->zip())
        throw fail(file->changed() ? changed : file->error());
    // An error from libzip may only be the effect of a file replaced meanwhile, so that cause is
    // named first.
    const auto libzipError = [&](const char* message) {
        return file->changed() ? changed : QString::fromLocal8Bit(message);
    };
    zip_t* zip = file->zip();
    zip_file_t* opened = zip_fopen_index(zip, index, 0);
    if (!opened)
        throw fail(libzipError(zip_strerror(zip)));
    // Left unset because a full read overwrites all of it, and a shorter one ends in an exception.
    // The size is not negative, as memberAt() capped it.
    QByteArray bytes(member.size, Qt::Uninitialized);
    zip_int64_t got = 0;
    zip_int64_t n = 0;
    // One call may give fewer bytes than asked, so it is repeated until the declared size is
    // reached, the data ends (0) or fails (below 0).
    while (got < member.size
           && (n = zip_fread(opened, bytes.data() + got, static_cast<zip_uint64_t>(member.size - got))) > 0)
        got += n;
    QString why;
    if (got < member.size) {
        // Kept in why instead of thrown, so that the member is closed first; the message must be
        // copied before that, as it belongs to the opened member.
        why = n < 0 ? libzipError(zip_file_strerror(opened))
                    : text::pick(QStringLiteral("element jest krótszy, niż podaje archiwum (%1 z %2 bajtów)"),
                                 QStringLiteral("the member is shorter than its declared size (%1 of %2 bytes)"))
                          .arg(QString::number(got), QString::number(member.size));
    } else {
        // One more read reaches the end, where the checksum is checked.
        char more = 0;
        // Done for an empty member too, where the loop above does not run.
        const zip_int64_t tail = zip_fread(opened, &more, 1);
        if (tail > 0) {
            why = text::pick(QStringLiteral("element jest dłuższy, niż podaje archiwum"),
                             QStringLiteral("the member is longer than the archive says"));
        } else if (tail < 0) {
            why = libzipError(zip_file_strerror(opened));
        }
    }
    zip_fclose(opened);
    if (!why.isEmpty())
        throw fail(why);
    return bytes;
}
