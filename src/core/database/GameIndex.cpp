#include "core/database/GameIndex.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/database/ZipLibrary.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

struct GameIndex::Zip {
    zip_t* archive = nullptr;
    ~Zip()
    {
        if (archive)
            ZipLibrary::get().discard(archive);
    }
};

namespace {

// Members whose path is unsafe are named in a few notes per archive, then counted.
constexpr int namedUnsafe = 3;

QString zipMessage(int code)
{
    const ZipLibrary& zip = ZipLibrary::get();
    zip_error_t error;
    zip.initError(&error, code);
    const QString message = QString::fromLocal8Bit(zip.errorText(&error));
    zip.finishError(&error);
    return message;
}

// The child of folder named name, case ignored (the game runs on Windows); empty when none.
QString childFolder(const QString& folder, const QString& name)
{
    const QStringList children = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& child : children) {
        if (child.compare(name, Qt::CaseInsensitive) == 0)
            return folders::join(folder, child);
    }
    return {};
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

// Seconds since 1970 of the first moment after the zip epoch's day, in local time as zip
// dates are.
qint64 afterEpochDay()
{
    return QDateTime(QDate(1980, 1, 2), QTime(0, 0)).toSecsSinceEpoch();
}

// The game's archives that view reads, in the order they are read.
QList<GameArchive> archivesOf(const QString& gameFolder, GameView view)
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
        const QString folder = childFolder(gameFolder, place.folder);
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        const QStringList names = dir.entryList({place.mask}, QDir::Files | QDir::System | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            GameArchive archive;
            archive.path = dir.filePath(name);
            archive.name = QDir(gameFolder).relativeFilePath(archive.path);
            archive.kind = place.kind;
            archives << archive;
        }
    }
    return archives;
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
    readArchives(archivesOf(folder_, view));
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
    const QString bin = childFolder(folder, QStringLiteral("bin"));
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
    const int index = static_cast<int>(zips_.size());
    zips_.push_back(nullptr);
    const auto skip = [&](const QString& polish, const QString& english) {
        problems_ << text::pick(QStringLiteral("%1: %2; pominięto to archiwum."),
                             QStringLiteral("%1: %2; this archive was skipped."))
                      .arg(archive.name, text::pick(polish, english));
    };
    const QFileInfo info(archive.path);
    if (!info.isFile()) {
        skip(QStringLiteral("to nie jest zwykły plik"), QStringLiteral("not a regular file"));
        return;
    }
    const ZipLibrary& library = ZipLibrary::get();
    int code = 0;
    zip_t* zip = library.openForReading(archive.path, &code);
    if (!zip) {
        const QString why = zipMessage(code);
        skip(QStringLiteral("nie da się go czytać jako zip (%1)").arg(why),
             QStringLiteral("it cannot be read as a zip archive (%1)").arg(why));
        return;
    }
    zips_.back() = std::make_unique<Zip>();
    zips_.back()->archive = zip;

    int unsafe = 0;
    int epoch = 0;
    static const qint64 epochEnds = afterEpochDay();
    const zip_int64_t count = library.entryCount(zip, 0);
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
        if (unsafePath(name)) {
            if (unsafe++ < namedUnsafe) {
                problems_ << text::pick(QStringLiteral("%1: element \"%2\" wskazuje poza folder gry; pominięto go."),
                                     QStringLiteral("%1: member \"%2\" points outside the game's folder; it was "
                                                    "skipped."))
                              .arg(archive.name, name);
            }
            continue;
        }
        GameMember member;
        member.archive = index;
        member.entry = entry;
        member.entryName = name;
        member.time = (stat.valid & ZIP_STAT_MTIME) ? qint64(stat.mtime) : 0;
        member.size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        member.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
        member.epoch = member.time < epochEnds;
        epoch += member.epoch;

        // Keys are looked up in place and copied only for a new path or folder.
        const QStringView pathKey = keyInto(name, keyBuffer);
        auto found = byKey_.constFind(probe(pathKey));
        if (found == byKey_.cend()) {
            found = byKey_.insert(pathKey.toString(), static_cast<int>(paths_.size()));
            paths_.append(GamePath{});
            const qsizetype slash = pathKey.lastIndexOf(u'/');
            const QStringView folderKey = slash < 0 ? QStringView() : pathKey.left(slash);
            auto files = byFolder_.find(probe(folderKey));
            if (files == byFolder_.end()) {
                files = byFolder_.insert(folderKey.toString(), {});
                for (qsizetype at = slash; at > 0; at = pathKey.lastIndexOf(u'/', at - 1))
                    folders_.insert(pathKey.left(at).toString());
            }
            files->append(*found);
        }
        paths_[*found].members.append(std::move(member));
    }
    if (unsafe > namedUnsafe) {
        problems_ << text::pick(QStringLiteral("%1: pominięto jeszcze tyle elementów wskazujących poza folder gry: %2."),
                                QStringLiteral("%1: more members pointing outside the game's folder were skipped: %2."))
                      .arg(archive.name)
                      .arg(unsafe - namedUnsafe);
    }
    if (epoch > 0) {
        remarks_ << text::pick(QStringLiteral("%1: elementy z datą 1980-01-01 (początek dat zip) gra pomija, więc "
                                              "edytor też; jest ich: %2."),
                               QStringLiteral("%1: members dated 1980-01-01 (the zip epoch) are ignored by the game, "
                                              "and so by the editor; there are: %2."))
                      .arg(archive.name)
                      .arg(epoch);
    }
}

void GameIndex::resolve()
{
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
            ties << path.winning()->entryName;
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
    zip_t* zip = zips_.at(member.archive) ? zips_.at(member.archive)->archive : nullptr;
    if (!zip)
        throw fail(text::pick(QStringLiteral("archiwum pominięto"), QStringLiteral("the archive was skipped")));
    const ZipLibrary& library = ZipLibrary::get();
    zip_file_t* file = library.openIndex(zip, static_cast<zip_uint64_t>(member.entry), 0);
    if (!file)
        throw fail(QString::fromLocal8Bit(library.archiveError(zip)));
    QByteArray bytes(member.size, Qt::Uninitialized);
    zip_int64_t got = 0;
    while (got < member.size) {
        const zip_int64_t n = library.read(file, bytes.data() + got, static_cast<zip_uint64_t>(member.size - got));
        if (n <= 0)
            break;
        got += n;
    }
    // One more read reaches the end, where the checksum is checked.
    char more = 0;
    const zip_int64_t tail = got == member.size ? library.read(file, &more, 1) : -1;
    QString why;
    if (got != member.size || tail != 0) {
        why = tail > 0 ? text::pick(QStringLiteral("element jest dłuższy, niż podaje archiwum"),
                                    QStringLiteral("the member is longer than the archive says"))
                       : QString::fromLocal8Bit(library.fileError(file));
    }
    library.close(file);
    if (!why.isEmpty())
        throw fail(why);
    return bytes;
}
