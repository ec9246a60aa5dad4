#pragma once

#include "core/database/EntryDate.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ArchiveFile;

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

    QDateTime date() const { return entrydate::shown(time); }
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
// skipped, as is a member whose path is absolute, climbs out with ".." or is longer or deeper
// than the game can use, and a folder of archives that cannot be read: notes() says so.
// No archive's file stays open, neither after its directory is read nor after a member is, so
// a game may hold any number of them.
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
    // What was skipped (bad archives, folders of archives that cannot be read, member paths
    // that are unsafe or beyond the bounds), then what the game ignores or cannot decide
    // (epoch-dated members, ties).
    QStringList notes() const { return problems_ + remarks_; }
    // What was skipped only.
    const QStringList& problems() const { return problems_; }
    // Every path some archive holds, with all its members.
    const QList<GamePath>& paths() const { return paths_; }
    const GamePath* find(const QString& relative) const;
    // The paths directly in folder.
    QList<const GamePath*> filesIn(const QString& folder) const;
    // A folder holding a path, directly or in a folder of its own.
    bool hasFolder(const QString& folder) const;

    // The member's bytes. Throws KeldorianError naming the archive and the member when it
    // cannot be read or inflated, is larger than LineDocument::maxFileSize, or its archive no
    // longer holds it as it did when the index was read.
    QByteArray read(const GameMember& member) const;
    // "ARCHIVE: MEMBER", as messages name a file read from an archive.
    QString shownName(const GameMember& member) const;

private:
    QList<GameArchive> archivesOf(GameView view);
    void readArchives(const QList<GameArchive>& archives);
    void readArchive(const GameArchive& archive);
    void resolve();

    QString folder_;
    GameView view_;
    QList<GameArchive> archives_;
    QStringList problems_;
    QStringList remarks_;
    QList<GamePath> paths_;
    QHash<QString, int> byKey_;
    // The folders that hold paths directly, and the same keys sorted: a folder holds paths
    // in folders of its own when a key starts with it. Each folder's key is kept once, never
    // its parents' as keys of their own, so the index grows with the names it holds.
    QHash<QString, QList<int>> byFolder_;
    QStringList folderKeys_;
    std::vector<std::unique_ptr<ArchiveFile>> files_; // by archive; null for one that was skipped
    mutable QMutex reading_;                         // libzip's archives are read by one thread at a time
};
