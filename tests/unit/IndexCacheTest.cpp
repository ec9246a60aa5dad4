#include "core/base/Error.h"
#include "core/database/GameDatabase.h"
#include "core/database/IndexCache.h"
#include "support/OwnHome.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

const QByteArray sword = "GameMechanics/Artifact/Sword.xdb";
const QByteArray shield = "GameMechanics/Artifact/Shield.xdb";

// A cache folder of the test's own, so that what it finds there is what it wrote: the home's,
// as the system takes it (on Windows the cache lies in the home's AppData, not XDG_CACHE_HOME).
class OwnCache {
public:
    OwnCache()
    {
        for (const auto& [name, value] : homeVariables(folder_.path())) {
            before_.append({name, qgetenv(name)});
            qputenv(name, value);
        }
    }
    ~OwnCache()
    {
        for (const auto& [name, value] : before_)
            qputenv(name, value);
    }
    QStringList files() const
    {
        return QDir(indexcache::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    TempFolder folder_;
    QList<std::pair<const char*, QByteArray>> before_;
};

// A game of two data archives: a.pak holds the sword, b.pak the shield.
struct Game {
    TempFolder folder;
    Game()
    {
        folder.write("bin/H5_Game.exe", "placeholder");
        archive("data/a.pak", {datedMember(sword, "base sword", 2006), datedMember("Texts/A.txt", "a text", 2006)});
        archive("data/b.pak", {datedMember(shield, "first shield", 2006)});
    }
    void archive(const QString& relative, const QList<ZipMember>& members) const
    {
        writeZip(folder.file(relative), members);
    }
    QString table(const QString& relative) const { return indexcache::fileOf(folder.file(relative)); }
    GameDatabase open() const { return GameDatabase(folder.path(), GameView::Base); }
};

// The file's identity on disk: a file written again and renamed into place is another one.
quint64 fileNumber(const QString& path)
{
#ifdef Q_OS_WIN
    // Windows' stat() gives every file the number 0.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION about {};
    const bool known = ::GetFileInformationByHandle(file, &about);
    ::CloseHandle(file);
    return known ? quint64(about.nFileIndexHigh) << 32 | about.nFileIndexLow : 0;
#else
    struct stat about {};
    return ::stat(QFile::encodeName(path).constData(), &about) == 0 ? quint64(about.st_ino) : 0;
#endif
}

bool holdsValidTable(const Game& game, const QString& archive)
{
    const QString path = game.folder.file(archive);
    return indexcache::load(path, ArchiveStamp::of(path)) != nullptr;
}

TEST(IndexCache, AChangedArchiveIsIndexedAgainAndAnUnchangedOneIsNot)
{
    struct Change {
        const char* what;
        std::function<void(const Game&)> apply;
    };
    const QList<Change> changes{
        {"another size",
         [](const Game& game) {
             game.archive("data/b.pak", {datedMember(shield, "second shield, longer", 2007),
                                         datedMember("Texts/B.txt", "b text", 2007)});
         }},
        {"the same size and date, other bytes",
         [](const Game& game) {
             const QString path = game.folder.file("data/b.pak");
             const QDateTime date = QFileInfo(path).lastModified();
             game.archive("data/b.pak", {datedMember(shield, "other shield", 2006)});
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
         }},
    };
    for (const Change& change : changes) {
        const OwnCache cache;
        const Game game;
        EXPECT_EQ(game.open().read(shield), "first shield") << change.what;
        ASSERT_TRUE(holdsValidTable(game, "data/a.pak")) << change.what;
        ASSERT_TRUE(holdsValidTable(game, "data/b.pak")) << change.what;
        const quint64 unchanged = fileNumber(game.table("data/a.pak"));
        const quint64 changed = fileNumber(game.table("data/b.pak"));

        change.apply(game);
        const GameDatabase db = game.open();
        EXPECT_NE(db.read(shield), "first shield") << change.what;
        EXPECT_EQ(db.read(sword), "base sword") << change.what;
        EXPECT_EQ(fileNumber(game.table("data/a.pak")), unchanged) << change.what;
        EXPECT_NE(fileNumber(game.table("data/b.pak")), changed) << change.what;
        EXPECT_TRUE(holdsValidTable(game, "data/b.pak")) << change.what;
    }
}

// The header's checksum made right again after an edit, so that only the edit is wrong.
void reseal(QByteArray& table)
{
    const qsizetype header = qFromLittleEndian<quint32>(table.constData() + 12);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(table.constData()), 56);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(table.constData() + 60), uInt(header - 60));
    qToLittleEndian(quint32(crc), table.data() + 56);
}

TEST(IndexCache, ADamagedOrForeignCacheFileIsIgnoredAndWrittenAgain)
{
    struct Damage {
        const char* what;
        std::function<void(QByteArray& table, const Game& game)> apply;
    };
    const QList<Damage> damages{
        {"empty", [](QByteArray& table, const Game&) { table.clear(); }},
        {"cut short", [](QByteArray& table, const Game&) { table.chop(table.size() / 2); }},
        {"cut in its header", [](QByteArray& table, const Game&) { table.truncate(20); }},
        {"of another version",
         [](QByteArray& table, const Game&) {
             table[8] = char(table[8] + 1);
             reseal(table);
         }},
        {"counting more records than it holds",
         [](QByteArray& table, const Game&) {
             qToLittleEndian(quint32(0x7FFFFFFF), table.data() + 36);
             reseal(table);
         }},
        {"a header that does not match its checksum", [](QByteArray& table, const Game&) { table[20] = char(table[20] ^ 1); }},
        {"another archive's", [](QByteArray& table, const Game& game) {
             QFile other(game.table("data/b.pak"));
             ASSERT_TRUE(other.open(QIODevice::ReadOnly));
             table = other.readAll();
         }},
        {"noise", [](QByteArray& table, const Game&) { table.fill('\x5A'); }},
    };
    for (const Damage& damage : damages) {
        const OwnCache cache;
        const Game game;
        const QStringList notes = game.open().notes();
        QFile file(game.table("data/a.pak"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << damage.what;
        QByteArray bytes = file.readAll();
        damage.apply(bytes, game);
        file.resize(0);
        file.write(bytes);
        file.close();
        ASSERT_FALSE(holdsValidTable(game, "data/a.pak")) << damage.what;

        const GameDatabase db = game.open();
        EXPECT_EQ(db.read(sword), "base sword") << damage.what;
        EXPECT_EQ(db.list("GameMechanics/Artifact", {"*.xdb"}), QStringList({"Shield.xdb", "Sword.xdb"})) << damage.what;
        EXPECT_EQ(db.notes(), notes) << damage.what;
        EXPECT_TRUE(holdsValidTable(game, "data/a.pak")) << damage.what;
    }
}

TEST(IndexCache, AMemberACacheFilePlacesWronglyIsRefusedAndTheFileDropped)
{
    // The records lie outside the header's checksum: a record that places its member elsewhere,
    // even beyond the archive's end, must cost a refused read, never another member's bytes.
    const QList<std::pair<const char*, quint64>> places{{"beyond the archive's end", quint64(1) << 40},
                                                         {"at another member", 0}};
    for (const auto& [what, offset] : places) {
        const OwnCache cache;
        const Game game;
        game.open();
        // The edit below indexes into the file: it must be a whole table, not one made empty here.
        ASSERT_TRUE(holdsValidTable(game, "data/a.pak")) << what;
        QFile file(game.table("data/a.pak"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << what;
        QByteArray bytes = file.readAll();
        const qsizetype records = qFromLittleEndian<quint32>(bytes.constData() + 12);
        // The records are sorted by path: "gamemechanics/..." before "texts/...". The text lies
        // after the sword in the archive, so the sword's record is pointed at the archive's start
        // only when that is not where it lies: the sword is then placed at the text.
        const qsizetype textRecord = records + 56;
        const quint64 moved = offset != 0 ? offset : qFromLittleEndian<quint64>(bytes.constData() + textRecord);
        qToLittleEndian(moved, bytes.data() + records);
        file.resize(0);
        file.write(bytes);
        file.close();

        const GameDatabase db = game.open();
        try {
            db.read(sword);
            ADD_FAILURE() << what << ": read";
        } catch (const KeldorianError& failure) {
            EXPECT_TRUE(failure.message().contains("Sword.xdb")) << what;
        }
        EXPECT_FALSE(QFileInfo::exists(game.table("data/a.pak"))) << what;
        EXPECT_EQ(game.open().read(sword), "base sword") << what;
    }
}

TEST(IndexCache, TheCacheTurnedOffIsNeitherReadNorWritten)
{
    const OwnCache cache;
    const Game game;
    indexcache::setEnabled(false);
    EXPECT_EQ(game.open().read(sword), "base sword");
    indexcache::setEnabled(true);
    EXPECT_EQ(cache.files(), QStringList());
    // Its files are the archives' tables and the set's ties.
    game.open();
    EXPECT_EQ(cache.files().size(), 3);
    EXPECT_TRUE(holdsValidTable(game, "data/a.pak"));
}

TEST(IndexCache, TheRunSharesOneIndexOfAGameWhileItsArchivesStayAsTheyWere)
{
    const OwnCache cache;
    const Game game;
    game.archive("Maps/Mod.h5m", {datedMember(sword, "mod sword", 2008)});
    const std::shared_ptr<const GameIndex> played = GameIndex::shared(game.folder.path(), GameView::Played);
    // The window's database and the mod manager ask for the same game as it is played.
    EXPECT_EQ(GameDatabase(game.folder.path(), GameView::Played).sharedIndex(), played);
    EXPECT_EQ(GameIndex::shared(game.folder.path() + "/", GameView::Played), played);
    const std::shared_ptr<const GameIndex> base = GameIndex::shared(game.folder.path(), GameView::Base);
    EXPECT_NE(base, played);
    EXPECT_EQ(GameDatabase(base).read(sword), "base sword");

    // A mod added, or an archive changed, is another game: its index is read again.
    game.archive("Maps/Other.h5m", {datedMember(shield, "other shield", 2009)});
    const std::shared_ptr<const GameIndex> more = GameIndex::shared(game.folder.path(), GameView::Played);
    EXPECT_NE(more, played);
    EXPECT_EQ(GameDatabase(more).read(shield), "other shield");
    EXPECT_EQ(GameIndex::shared(game.folder.path(), GameView::Base), base);
    game.archive("data/b.pak", {datedMember(shield, "changed shield", 2006)});
    EXPECT_NE(GameIndex::shared(game.folder.path(), GameView::Base), base);
    EXPECT_EQ(GameDatabase(game.folder.path(), GameView::Base).read(shield), "changed shield");
}

} // namespace
