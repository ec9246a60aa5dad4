#pragma once

#include "core/database/EntryDate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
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
    qint64 time = 0;   // the entry's own date as the archive stores it (see entrydate)
    qint64 size = 0;
    quint32 crc = 0;
    bool epoch = false; // dated at the zip epoch (1980-01-01 or before): the game ignores it
    qsizetype record = -1; // in its archive's table

    QDateTime date() const { return entrydate::shown(time); }
};

// Every copy the archives hold of one path (paths compared without case), and the one the
// game loads: the newest entry date wins.
struct GamePath {
    QList<GameMember> members; // in the order of the archives, and of their entries
    int winner = -1;           // in members; -1 when every member is epoch-dated
    bool tie = false;          // another member has the winner's date: the game's pick is not reliable

    const GameMember* winning() const { return winner < 0 ? nullptr : &members[winner]; }
};

Q_DECLARE_TYPEINFO(GameMember, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(GamePath, Q_RELOCATABLE_TYPE);

// The index of an installed game's archives, read from their central directories once and
// kept between runs (see indexcache): each archive's members sorted by path, looked up where
// they lie, so opening a game that did not change reads no archive at all. A member's bytes
// are read on demand, at the offset its archive's directory gives. A damaged, truncated,
// unreadable or non-zip archive is skipped, as is a member whose path is absolute, climbs out
// with ".." or is longer or deeper than the game can use, and a folder of archives that cannot
// be read: notes() says so. No archive's file stays open, neither after its directory is read
// nor after a member is, so a game may hold any number of them.
class GameIndex {
public:
    // The longest member path the index takes, in characters, and the most folders it may
    // lie in. The game runs on Windows, whose paths hold at most 260 characters; a game or
    // mod file lies on disk before it is packed, so none comes near these bounds.
    static constexpr qsizetype longestPath = 1024;
    static constexpr int deepestPath = 64;

    GameIndex(const QString& gameFolder, GameView view);
    // The given archives alone, in order, under the same rules: one mod read as a database.
    GameIndex(const QString& gameFolder, const QList<GameArchive>& archives);
    // The archives of whole that kept names, read as whole read them.
    GameIndex(const GameIndex& whole, const QList<GameArchive>& kept);
    ~GameIndex();
    GameIndex(const GameIndex&) = delete;
    GameIndex& operator=(const GameIndex&) = delete;

    // The index of the game folder in view that the run holds already, while its archives are
    // still the ones it read; else a new one, which later calls share. So the window's pages
    // and the mod manager read one index of a game, and the tables of the archives two views
    // share are read once.
    static std::shared_ptr<const GameIndex> shared(const QString& gameFolder, GameView view);

    // An installed game's folder holds bin/H5_Game.exe.
    static bool isGame(const QString& folder);
    // The form paths are compared in: lower case, "/" between folders, no "/" at either end.
    static QString key(const QString& path);

    const QString& folder() const { return folder_; }
    GameView view() const { return view_; }
    const QList<GameArchive>& archives() const { return archives_; }
    // What was skipped (bad archives, folders of archives that cannot be read, member paths
    // that are unsafe or beyond the bounds), then what the game ignores or cannot decide
    // (epoch-dated members, ties).
    QStringList notes() const { return problems_ + remarks_; }
    // What was skipped only.
    const QStringList& problems() const { return problems_; }
    // Nothing when no archive holds the path.
    std::optional<GamePath> find(const QString& relative) const;
    // The paths directly in folder, by key.
    QList<GamePath> filesIn(const QString& folder) const;
    // A folder holding a path, directly or in a folder of its own.
    bool hasFolder(const QString& folder) const;
    // Every path some archive holds, by key, with all its members: of those held by at least
    // fewestMembers members, or of those under folder (in folders of its own too). The walk
    // takes each archive's members once, in order.
    void forEachPath(const std::function<void(const GamePath&)>& visit, int fewestMembers = 1) const;
    void forEachPathUnder(const QString& folder, const std::function<void(const GamePath&)>& visit) const;
    // Every path, all at once: for small indexes.
    QList<GamePath> paths() const;

    // The member's bytes. Throws KeldorianError naming the archive and the member when it
    // cannot be read or inflated, is larger than LineDocument::maxFileSize, or its archive no
    // longer holds it as it did when the index was read.
    QByteArray read(const GameMember& member) const;
    // "ARCHIVE: MEMBER", as messages name a file read from an archive.
    QString shownName(const GameMember& member) const;

private:
    struct Source;
    struct Cursor;
    // The game's archives that view reads, in the order they are read; what keeps some from
    // being read is added to problems.
    static QList<GameArchive> archivesOf(const QString& gameFolder, GameView view, QStringList& problems);
    // Every archive is still the file its table was read from.
    bool isCurrent(const QList<GameArchive>& archives) const;
    void readArchives(const QList<GameArchive>& archives);
    std::shared_ptr<Source> readArchive(const GameArchive& archive);
    void noteSkipped();
    void noteTies();
    QByteArray setKey() const;
    // The members of the cursors' ranges, path by path.
    void walk(std::vector<Cursor>& cursors, int fewestMembers, const std::function<void(const GamePath&)>& visit) const;
    GameMember memberAt(int archive, qsizetype record) const;

    QString folder_;
    GameView view_;
    QList<GameArchive> archives_;
    QStringList problems_;
    QStringList remarks_;
    std::vector<std::shared_ptr<Source>> sources_; // by archive; a skipped one has no table
};
