#include "core/database/GameIndex.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/database/ArchiveFile.h"
#include "core/database/ZipDirectory.h"
#include "core/database/ZipLibrary.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Members skipped for one reason are named in a few notes per archive, then counted.
constexpr int namedSkipped = 3;
// A skipped member's path is named by its start when it is longer.
constexpr qsizetype namedLength = 100;

// The child of folder named name, case ignored (the game runs on Windows): a folder of that
// name, else any other entry (a file, a link that leads nowhere); empty when none.
QString childEntry(const QString& folder, const QString& name)
{
    const QStringList children = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                         | QDir::NoDotAndDotDot);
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

// Members skipped for one reason: the first few named in notes, the rest counted.
struct Skipped {
    int count = 0;
    void add(QStringList& notes, const QString& note)
    {
        if (count++ < namedSkipped)
            notes << note;
    }
    // note has the archive as %1 and the count as %2.
    void countRest(QStringList& notes, const QString& note, const QString& archive) const
    {
        if (count > namedSkipped)
            notes << note.arg(archive, QString::number(count - namedSkipped));
    }
};

// A member's path as a note names it: escaped, so that a note stays one line, and cut short.
QString shortened(const QString& path)
{
    return text::escaped(path.size() > namedLength ? path.left(namedLength) + QStringLiteral("...") : path);
}

// A member path that would land outside the folder it is read into.
bool unsafePath(QStringView path)
{
    if (path.startsWith(u'/') || (path.size() >= 2 && path[1] == u':'))
        return true;
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        if (end - start == 2 && path[start] == u'.' && path[start + 1] == u'.')
            return true;
        start = end + 1;
    }
    return false;
}

// key() of a member name whose "\" are already "/", written into buffer: no allocation for
// the common all-ASCII name.
QStringView keyInto(const QString& name, QString& buffer)
{
    buffer.resize(name.size());
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = in[i];
        if (c >= 0x80) {
            buffer = GameIndex::key(name);
            return buffer;
        }
        out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    QStringView key(buffer);
    while (key.startsWith(u'/'))
        key = key.mid(1);
    while (key.endsWith(u'/'))
        key.chop(1);
    return key;
}

// A QString over view's characters for looking up a hash: it must not be stored.
QString probe(QStringView view)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(view.data()), view.size());
}

QString withoutClosingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

} // namespace

GameIndex::GameIndex(const QString& gameFolder, GameView view)
    : folder_(withoutClosingSlash(gameFolder)), view_(view)
{
    readArchives(archivesOf(view));
}

GameIndex::GameIndex(const QString& gameFolder, const QList<GameArchive>& archives)
    : folder_(withoutClosingSlash(gameFolder)), view_(GameView::Base)
{
    for (const GameArchive& archive : archives) {
        if (archive.kind != GameArchive::Data)
            view_ = GameView::Played;
    }
    readArchives(archives);
}

// The game's archives that view reads, in the order they are read. A folder of archives that
// is there but cannot be read is a problem: the game would miss its archives.
QList<GameArchive> GameIndex::archivesOf(GameView view)
{
    struct Place {
        QString folder;
        QString mask;
        GameArchive::Kind kind;
    };
    QList<Place> places{{QStringLiteral("data"), QStringLiteral("*.pak"), GameArchive::Data}};
    if (view == GameView::Played) {
        places << Place{QStringLiteral("Maps"), QStringLiteral("*.h5m"), GameArchive::Map}
               << Place{QStringLiteral("UserMODs"), QStringLiteral("*.h5u"), GameArchive::UserMod};
    }
    QList<GameArchive> archives;
    for (const Place& place : places) {
        const QString folder = childEntry(folder_, place.folder);
        if (folder.isEmpty())
            continue;
        const QFileInfo info(folder);
        const QString name = info.fileName();
        if (!info.isDir()) {
            problems_ << text::pick(QStringLiteral("%1: to nie jest folder (to plik albo łącze donikąd); nie "
                                                   "przeczytano archiwów gry, które powinien mieć."),
                                    QStringLiteral("%1: this is not a folder (it is a file or a link that leads "
                                                   "nowhere); the game's archives it should hold were not read."))
                             .arg(name);
            continue;
        }
#ifdef Q_OS_UNIX
        const bool readable = info.isReadable() && info.isExecutable();
#else
        const bool readable = info.isReadable();
#endif
        if (!readable) {
            problems_ << text::pick(QStringLiteral("%1: tego folderu nie można czytać; nie przeczytano archiwów gry, "
                                                   "które ma."),
                                    QStringLiteral("%1: this folder cannot be read; the game's archives in it were "
                                                   "not read."))
                             .arg(name);
            continue;
        }
        const QDir dir(folder);
        const QStringList names = dir.entryList({place.mask}, QDir::Files | QDir::System | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : names) {
            GameArchive archive;
            archive.path = dir.filePath(entry);
            archive.name = QDir(folder_).relativeFilePath(archive.path);
            archive.kind = place.kind;
            archives << archive;
        }
    }
    return archives;
}

void GameIndex::readArchives(const QList<GameArchive>& archives)
{
#ifdef Q_OS_UNIX
    // libzip turns every entry's date into time with mktime, which looks at the time-zone file
    // again on every call while TZ is unset; naming the same file once spares a file-system
    // look-up per member.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    ZipLibrary::get(); // a library that cannot be loaded stops here, before any archive
    for (const GameArchive& archive : archives) {
        archives_ << archive;
        readArchive(archive);
    }
    resolve();
}

GameIndex::~GameIndex() = default;

bool GameIndex::isGame(const QString& folder)
{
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

QString GameIndex::key(const QString& path)
{
    QString out = path.toLower();
    out.replace('\\', '/');
    while (out.startsWith('/'))
        out.remove(0, 1);
    while (out.endsWith('/'))
        out.chop(1);
    return out;
}

void GameIndex::readArchive(const GameArchive& archive)
{
    const int index = static_cast<int>(files_.size());
    // Names as notes print them: a line break in a file name must not start a note of its own.
    const QString archiveName = text::escaped(archive.name);
    files_.push_back(nullptr);
    const auto skip = [&](const QString& polish, const QString& english) {
        problems_ << text::pick(QStringLiteral("%1: %2; pominięto to archiwum."),
                             QStringLiteral("%1: %2; this archive was skipped."))
                      .arg(archiveName, text::pick(polish, english));
    };
    const QFileInfo info(archive.path);
    if (!info.isFile()) {
        skip(QStringLiteral("to nie jest zwykły plik"), QStringLiteral("not a regular file"));
        return;
    }
    auto file = std::make_unique<ArchiveFile>(archive.path);
    if (!file->zip()) {
        const QString why = file->error();
        skip(QStringLiteral("nie da się go czytać jako zip (%1)").arg(why),
             QStringLiteral("it cannot be read as a zip archive (%1)").arg(why));
        return;
    }
    // The directory read, the file is closed until a member is read.
    file->release();
    zip_t* zip = file->zip();
    files_.back() = std::move(file);
    const ZipLibrary& library = ZipLibrary::get();

    Skipped unsafe;
    Skipped tooLong;
    int epoch = 0;
    static const qint64 epochEnds = entrydate::afterEpochDay();
    const zip_int64_t count = library.entryCount(zip, 0);
    const std::optional<std::vector<ZipStamp>> stamps = readZipStamps(archive.path, count);
    paths_.reserve(paths_.size() + count);
    byKey_.reserve(byKey_.size() + count);
    QString keyBuffer;
    for (zip_int64_t entry = 0; entry < count; ++entry) {
        zip_stat_t stat;
        if (library.statIndex(zip, static_cast<zip_uint64_t>(entry), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        QString name = QString::fromUtf8(stat.name);
        name.replace('\\', '/');
        if (name.isEmpty() || name.endsWith('/'))
            continue; // a folder entry
        const auto skipLong = [&] {
            tooLong.add(problems_, text::pick(QStringLiteral("%1: element \"%2\" ma ścieżkę dłuższą niż %3 znaków albo "
                                                             "głębszą niż %4 folderów, jakiej gra nie użyje; pominięto "
                                                             "go."),
                                              QStringLiteral("%1: member \"%2\" has a path longer than %3 characters or "
                                                             "deeper than %4 folders, which the game cannot use; it was "
                                                             "skipped."))
                                       .arg(archiveName, shortened(name), QString::number(longestPath),
                                            QString::number(deepestPath)));
        };
        if (name.size() > longestPath) {
            skipLong();
            continue;
        }
        if (unsafePath(name)) {
            unsafe.add(problems_, text::pick(QStringLiteral("%1: element \"%2\" wskazuje poza folder gry; pominięto go."),
                                             QStringLiteral("%1: member \"%2\" points outside the game's folder; it was "
                                                            "skipped."))
                                      .arg(archiveName, shortened(name)));
            continue;
        }
        // Keys are looked up in place and copied only for a new path or folder.
        const QStringView pathKey = keyInto(name, keyBuffer);
        if (pathKey.count(u'/') > deepestPath) {
            skipLong();
            continue;
        }
        GameMember member;
        member.archive = index;
        member.entry = entry;
        member.entryName = name;
        member.size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        member.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        if (stamps && (*stamps)[size_t(entry)].crc == member.crc) {
            const ZipStamp& stamp = (*stamps)[size_t(entry)];
            member.time = entrydate::fromDos(stamp.date, stamp.time);
        } else if (stat.valid & ZIP_STAT_MTIME) {
            // libzip's own reading of the date: true but inside a daylight-saving gap.
            member.time = entrydate::fromMoment(QDateTime::fromSecsSinceEpoch(qint64(stat.mtime)));
        }
        member.epoch = member.time < epochEnds;
        epoch += member.epoch;

        auto found = byKey_.constFind(probe(pathKey));
        if (found == byKey_.cend()) {
            found = byKey_.insert(pathKey.toString(), static_cast<int>(paths_.size()));
            paths_.append(GamePath{});
            const qsizetype slash = pathKey.lastIndexOf(u'/');
            const QStringView folderKey = slash < 0 ? QStringView() : pathKey.left(slash);
            auto files = byFolder_.find(probe(folderKey));
            if (files == byFolder_.end())
                files = byFolder_.insert(folderKey.toString(), {});
            files->append(*found);
        }
        paths_[*found].members.append(std::move(member));
    }
    unsafe.countRest(problems_, text::pick(QStringLiteral("%1: pominięto jeszcze tyle elementów wskazujących poza folder "
                                                          "gry: %2."),
                                           QStringLiteral("%1: more members pointing outside the game's folder were "
                                                          "skipped: %2.")),
                     archiveName);
    tooLong.countRest(problems_, text::pick(QStringLiteral("%1: pominięto jeszcze tyle elementów o zbyt długiej albo zbyt "
                                                           "głębokiej ścieżce: %2."),
                                            QStringLiteral("%1: more members with paths too long or too deep were "
                                                           "skipped: %2.")),
                      archiveName);
    if (epoch > 0) {
        remarks_ << text::pick(QStringLiteral("%1: elementy z datą 1980-01-01 (początek dat zip) gra pomija, więc "
                                              "edytor też; jest ich: %2."),
                               QStringLiteral("%1: members dated 1980-01-01 (the zip epoch) are ignored by the game, "
                                              "and so by the editor; there are: %2."))
                      .arg(archiveName, QString::number(epoch));
    }
}

void GameIndex::resolve()
{
    folderKeys_ = byFolder_.keys();
    std::sort(folderKeys_.begin(), folderKeys_.end());
    QStringList ties;
    for (GamePath& path : paths_) {
        for (int i = 0; i < path.members.size(); ++i) {
            const GameMember& member = path.members[i];
            if (member.epoch)
                continue;
            // The first met keeps a date it shares, as the game keeps it; the tie says so.
            if (path.winner < 0 || member.time > path.members[path.winner].time) {
                path.winner = i;
                path.tie = false;
            } else if (member.time == path.members[path.winner].time) {
                path.tie = true;
            }
        }
        if (path.tie)
            ties << shortened(path.winning()->entryName);
    }
    if (!ties.isEmpty()) {
        const int shown = 3;
        remarks_ << text::pick(QStringLiteral("Pliki w kilku archiwach z tą samą datą (gra wybiera jeden zależnie od "
                                              "kolejności archiwów; edytor bierze pierwszy): %1%2."),
                               QStringLiteral("Files in several archives with the same date (the game picks one by the "
                                              "order of the archives; the editor takes the first): %1%2."))
                        .arg(ties.mid(0, shown).join(QStringLiteral(", ")),
                             ties.size() > shown ? text::pick(QStringLiteral(" i %1 innych"), QStringLiteral(" and %1 more"))
                                                       .arg(ties.size() - shown)
                                                 : QString());
    }
}

const GamePath* GameIndex::find(const QString& relative) const
{
    const auto found = byKey_.constFind(key(relative));
    return found == byKey_.cend() ? nullptr : &paths_[*found];
}

QList<const GamePath*> GameIndex::filesIn(const QString& folder) const
{
    QList<const GamePath*> out;
    for (const int index : byFolder_.value(key(folder)))
        out << &paths_[index];
    return out;
}

bool GameIndex::hasFolder(const QString& folder) const
{
    const QString wanted = key(folder);
    if (wanted.isEmpty())
        return false;
    if (byFolder_.contains(wanted))
        return true;
    // The keys that start with "wanted/" come together in the sorted list, from the first
    // key not below it.
    const QString below = wanted + '/';
    const auto first = std::lower_bound(folderKeys_.cbegin(), folderKeys_.cend(), below);
    return first != folderKeys_.cend() && first->startsWith(below);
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
    if (member.size > LineDocument::maxFileSize) {
        throw fail(text::pick(QStringLiteral("plik ma ponad %1 bajtów"), QStringLiteral("it holds more than %1 bytes"))
                       .arg(LineDocument::maxFileSize));
    }
    ArchiveFile* archiveFile = files_.at(member.archive).get();
    if (!archiveFile)
        throw fail(text::pick(QStringLiteral("archiwum pominięto"), QStringLiteral("the archive was skipped")));
    const QMutexLocker lock(&reading_);
    // The file is opened for this read alone.
    const auto closing = qScopeGuard([archiveFile] { archiveFile->release(); });
    const auto libzipError = [&](const char* message) {
        return archiveFile->changed()
                   ? text::pick(QStringLiteral("archiwum zmieniło się, odkąd gra została wczytana; wczytaj ją ponownie"),
                                QStringLiteral("the archive changed since the game was read; open the game again"))
                   : QString::fromLocal8Bit(message);
    };
    const ZipLibrary& library = ZipLibrary::get();
    zip_t* zip = archiveFile->zip();
    zip_file_t* file = library.openIndex(zip, static_cast<zip_uint64_t>(member.entry), 0);
    if (!file)
        throw fail(libzipError(library.archiveError(zip)));
    QByteArray bytes(member.size, Qt::Uninitialized);
    zip_int64_t got = 0;
    zip_int64_t n = 0;
    while (got < member.size
           && (n = library.read(file, bytes.data() + got, static_cast<zip_uint64_t>(member.size - got))) > 0)
        got += n;
    QString why;
    if (got < member.size) {
        why = n < 0 ? libzipError(library.fileError(file))
                    : text::pick(QStringLiteral("element jest krótszy, niż podaje archiwum (%1 z %2 bajtów)"),
                                 QStringLiteral("the member is shorter than its declared size (%1 of %2 bytes)"))
                          .arg(QString::number(got), QString::number(member.size));
    } else {
        // One more read reaches the end, where the checksum is checked.
        char more = 0;
        const zip_int64_t tail = library.read(file, &more, 1);
        if (tail > 0) {
            why = text::pick(QStringLiteral("element jest dłuższy, niż podaje archiwum"),
                             QStringLiteral("the member is longer than the archive says"));
        } else if (tail < 0) {
            why = libzipError(library.fileError(file));
        }
    }
    library.close(file);
    if (!why.isEmpty())
        throw fail(why);
    return bytes;
}
