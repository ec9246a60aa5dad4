#pragma once

#include "core/database/GameIndex.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Why a contested path resolves as it does.
enum class ConflictReason {
    Newer,     // the winner's entry date is the newest
    Tie,       // another copy that differs has the winner's date: the game's pick is not reliable
    Epoch,     // the other copies are dated at the zip epoch, which the game ignores
    Identical, // every copy the game reads holds the same bytes: no real conflict
};

// One source's copy of a contested path.
struct ConflictCopy {
    int source = -1; // in Conflicts::sources()
    QString entryName;
    qint64 time = 0; // the date as an entry stores it, as GameMember::time
    bool epoch = false;
    qint64 size = 0;
    std::optional<GameMember> member; // none for a file of the work folder
};

// A path held by more than one source.
struct Conflict {
    QString path;               // as the first archive read names it
    QList<ConflictCopy> copies; // the winner first, then by date, newest first
    bool hasWinner = true;      // false when every copy is epoch-dated: the game loads none
    ConflictReason reason = ConflictReason::Newer;

    const ConflictCopy& winner() const { return copies.first(); }
    bool involves(int source) const;
};

// What one source wins and loses against each other source, in paths.
struct SourceCount {
    int source = -1;
    int paths = 0;
};

// The contested paths of a game as it is played: every data/*.pak, the active mods of Maps
// and UserMODs and, when given, a work folder as the mod about to be packed (its files dated
// by their modification time, as the packer stores them).
class Conflicts {
public:
    // Copies of equal size and checksum are compared byte for byte up to this size; larger ones
    // are taken as equal on size and checksum alone.
    static constexpr qint64 comparedBytes = 256 * 1024;

    // index must read the played view for the mods to take part.
    explicit Conflicts(const GameIndex& index, const QString& workFolder = QString());

    // Each source's name: the archive relative to the game folder, or "work folder".
    const QStringList& sources() const { return sources_; }
    int workFolderSource() const { return workSource_; }
    // Real conflicts, by path.
    const QList<Conflict>& contested() const { return contested_; }
    // Paths whose copies hold the same bytes, listed apart.
    const QList<Conflict>& identical() const { return identical_; }

    // The sources whose copies source beats, and those that beat it, most paths first.
    QList<SourceCount> overrides(int source) const;
    QList<SourceCount> overriddenBy(int source) const;
    // source's place in sources(), by its name or its absolute path; -1 when none.
    int sourceNamed(const QString& nameOrPath) const;

    // Texts of the CLI and the mod manager.
    static QString reasonText(ConflictReason reason);
    static QString dateText(const ConflictCopy& copy);
    // "path<TAB>source date<TAB>...<TAB>reason", the winner first; the names escaped as
    // text::escaped() escapes them.
    QString line(const Conflict& conflict) const;

private:
    void count();
    QList<SourceCount> counted(int source, bool wins) const;

    QStringList sources_;
    QStringList sourcePaths_;
    int workSource_ = -1;
    QList<Conflict> contested_;
    QList<Conflict> identical_;
    // By source: the paths it wins (loses) against each other source.
    std::vector<QHash<int, int>> wins_;
    std::vector<QHash<int, int>> losses_;
};
