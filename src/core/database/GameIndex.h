#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Which archives of an installed game are read: the base game (every data/*.pak), or the
// game as it is played (also the active mods, Maps/*.h5m and UserMODs/*.h5u).
enum class GameView { Base, Played };

// One archive of the game.
struct GameArchive {
    enum Kind { Data, Map, UserMod };
    QString path; // absolute
    QString name; // relative to the game folder, such as "data/data.pak"
    Kind kind = Data;
};

// One archive's copy of a path.
struct GameMember {
    int archive = -1;  // in GameIndex::archives()
    qint64 entry = 0;  // the entry's index in its archive
    QString entryName; // as the archive stores it, "\" turned into "/"
    qint64 time = 0;   // the entry's own date, in seconds since 1970 (zip stores local time)
    qint64 size = 0;
    quint32 crc = 0;
    bool epoch = false; // dated at the zip epoch (1980-01-01 or before): the game ignores it

    QDateTime date() const { return QDateTime::fromSecsSinceEpoch(time); }
};

// Every copy the archives hold of one path (paths compared without case), and the one the
// game loads: the newest entry date wins.
struct GamePath {
    QList<GameMember> members; // in the order the archives were read
    int winner = -1;           // in members; -1 when every member is epoch-dated
    bool tie = false;          // another member has the winner's date: the game's pick is not reliable

    const GameMember* winning() const { return winner < 0 ? nullptr : &members[winner]; }
};

// Both move as plain bytes: the index's lists grow without copying every path.
Q_DECLARE_TYPEINFO(GameMember, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GamePath, Q_RELOCATABLE_TYPE);

// The index of an installed game's archives, read from their central directories once; a
// member's bytes are read on demand. A damaged, truncated, unreadable or non-zip archive is
// skipped, as is a member whose path is absolute or climbs out with "..": notes() says so.
class GameIndex {
public:
    GameIndex(const QString& gameFolder, GameView view);
    // The given archives alone, in order, under the same rules: one mod read as a database.
    GameIndex(const QString& gameFolder, const QList<GameArchive>& archives);
    ~GameIndex();
    GameIndex(const GameIndex&) = delete;
    GameIndex& operator=(const GameIndex&) = delete;

    // An installed game's folder holds bin/H5_Game.exe.
    static bool isGame(const QString& folder);
    // The form paths are compared in: lower case, "/" between folders, no "/" at either end.
    static QString key(const QString& path);

    const QString& folder() const { return folder_; }
    GameView view() const { return view_; }
    const QList<GameArchive>& archives() const { return archives_; }
    // What was skipped (bad archives, unsafe member paths), then what the game ignores or
    // cannot decide (epoch-dated members, ties).
    QStringList notes() const { return problems_ + remarks_; }
    // What was skipped only.
    const QStringList& problems() const { return problems_; }
    // Every path some archive holds, with all its members.
    const QList<GamePath>& paths() const { return paths_; }
    const GamePath* find(const QString& relative) const;
    // The paths directly in folder.
    QList<const GamePath*> filesIn(const QString& folder) const;
    bool hasFolder(const QString& folder) const { return folders_.contains(key(folder)); }

    // The member's bytes. Throws KeldorianError naming the archive and the member when it
    // cannot be read or inflated, or is larger than LineDocument::maxFileSize.
    QByteArray read(const GameMember& member) const;

private:
    void readArchives(const QList<GameArchive>& archives);
    void readArchive(const GameArchive& archive);
    void resolve();

    QString folder_;
    GameView view_;
    QList<GameArchive> archives_;
    QStringList problems_;
    QStringList remarks_;
    struct Zip;
    std::vector<std::unique_ptr<Zip>> zips_; // by archive; null for one that was skipped
    QList<GamePath> paths_;
    QHash<QString, int> byKey_;
    QHash<QString, QList<int>> byFolder_;
    QSet<QString> folders_;
};
