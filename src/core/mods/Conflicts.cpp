#include "core/mods/Conflicts.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/mods/ModArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using WorkFile = modarchive::PackedFile;

// The files the packer would pack, by key. Of copies of one path in several cases, the one a
// save writes: the first by name.
QHash<QString, WorkFile> workFiles(const QString& workFolder)
{
    QList<WorkFile> files = modarchive::packedFiles(workFolder);
    std::sort(files.begin(), files.end(), [](const WorkFile& a, const WorkFile& b) { return a.relative < b.relative; });
    QHash<QString, WorkFile> out;
    for (const WorkFile& file : std::as_const(files)) {
        const QString key = GameIndex::key(file.relative);
        if (!out.contains(key))
            out.insert(key, file);
    }
    return out;
}

} // namespace

bool Conflict::involves(int source) const
{
    return std::any_of(copies.cbegin(), copies.cend(), [source](const ConflictCopy& copy) { return copy.source == source; });
}

Conflicts::Conflicts(const GameIndex& index, const QString& workFolder)
{
    for (const GameArchive& archive : index.archives()) {
        sources_ << archive.name;
        sourcePaths_ << archive.path;
    }
    const QHash<QString, WorkFile> work = workFiles(workFolder);
    if (!workFolder.isEmpty()) {
        workSource_ = static_cast<int>(sources_.size());
        sources_ << text::pick(QStringLiteral("folder roboczy"), QStringLiteral("work folder"));
        sourcePaths_ << workFolder;
    }

    // A copy's bytes, or nothing when it cannot be read.
    const auto bytesOf = [&](const ConflictCopy& copy) -> std::optional<QByteArray> {
        if (copy.member) {
            try {
                return index.read(*copy.member);
            } catch (const KeldorianError&) {
                return std::nullopt;
            }
        }
        return modarchive::readPacked(work.value(GameIndex::key(copy.entryName)));
    };
    // Equal bytes; a copy that cannot be read counts as different. The winner's bytes are
    // read once for all the copies compared with it.
    const auto same = [&](const ConflictCopy& winner, std::optional<std::optional<QByteArray>>& winnerBytes,
                          const ConflictCopy& copy) {
        if (winner.size != copy.size)
            return false;
        if (winner.member && copy.member && winner.member->crc != copy.member->crc)
            return false;
        if (winner.member && copy.member && winner.size > comparedBytes)
            return true;
        if (!winnerBytes)
            winnerBytes = bytesOf(winner);
        if (!*winnerBytes)
            return false;
        const std::optional<QByteArray> bytes = bytesOf(copy);
        return bytes && *bytes == **winnerBytes;
    };

    // A path is contested when two archives hold it, or one archive and the work folder: the
    // first are met in one walk over the archives' members, the others looked up file by file.
    QSet<QString> workMet;
    const auto consider = [&](const GamePath& path) {
        const WorkFile* file = nullptr;
        if (!work.isEmpty()) {
            const QString key = GameIndex::key(path.members.first().entryName);
            const auto found = work.constFind(key);
            if (found != work.cend()) {
                file = &*found;
                workMet.insert(key);
            }
        }
        if (path.members.size() + (file ? 1 : 0) < 2)
            return;
        Conflict conflict;
        for (const GameMember& member : path.members) {
            conflict.copies << ConflictCopy{member.archive, member.entryName, member.time, member.epoch, member.size,
                                            member};
        }
        if (file) {
            // Packed, the file keeps its modification date, which is never the epoch's.
            conflict.copies << ConflictCopy{workSource_, file->relative, file->time, false, file->size, std::nullopt};
        }
        // The newest date wins; of equal dates the first met, as the game reads them.
        int winner = -1;
        for (int i = 0; i < conflict.copies.size(); ++i) {
            const ConflictCopy& copy = conflict.copies[i];
            if (!copy.epoch && (winner < 0 || copy.time > conflict.copies[winner].time))
                winner = i;
        }
        conflict.hasWinner = winner >= 0;
        if (winner > 0)
            conflict.copies.move(winner, 0);
        std::stable_sort(conflict.copies.begin() + 1, conflict.copies.end(),
                         [](const ConflictCopy& a, const ConflictCopy& b) { return a.time > b.time; });
        // Named as the archive met first names it, mostly the base game.
        conflict.path = path.members.first().entryName;

        if (!conflict.hasWinner) {
            conflict.reason = ConflictReason::Epoch;
            contested_ << conflict;
            return;
        }
        bool epochCopies = false;
        bool differs = false;
        bool tie = false;
        std::optional<std::optional<QByteArray>> winnerBytes;
        for (int i = 1; i < conflict.copies.size(); ++i) {
            const ConflictCopy& copy = conflict.copies[i];
            if (copy.epoch) {
                epochCopies = true;
            } else if (!same(conflict.winner(), winnerBytes, copy)) {
                differs = true;
                tie = tie || copy.time == conflict.winner().time;
            }
        }
        if (!differs && !epochCopies) {
            conflict.reason = ConflictReason::Identical;
            identical_ << conflict;
            return;
        }
        conflict.reason = tie ? ConflictReason::Tie : differs ? ConflictReason::Newer : ConflictReason::Epoch;
        contested_ << conflict;
    };
    index.forEachPath(consider, 2);
    for (auto file = work.cbegin(); file != work.cend(); ++file) {
        if (workMet.contains(file.key()))
            continue;
        if (const std::optional<GamePath> path = index.find(file.key()); path && path->members.size() == 1)
            consider(*path);
    }
    const auto byPath = [](const Conflict& a, const Conflict& b) {
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    };
    std::sort(contested_.begin(), contested_.end(), byPath);
    std::sort(identical_.begin(), identical_.end(), byPath);
    count();
}

// Every source's wins and losses against each other source, in one pass over the conflicts.
void Conflicts::count()
{
    wins_.assign(size_t(sources_.size()), {});
    losses_.assign(size_t(sources_.size()), {});
    QSet<int> others;
    for (const Conflict& conflict : std::as_const(contested_)) {
        if (!conflict.hasWinner)
            continue;
        const int winner = conflict.winner().source;
        others.clear();
        for (int i = 1; i < conflict.copies.size(); ++i) {
            const int other = conflict.copies[i].source;
            if (other != winner)
                others.insert(other);
        }
        for (const int other : std::as_const(others)) {
            ++wins_[size_t(winner)][other];
            ++losses_[size_t(other)][winner];
        }
    }
}

QList<SourceCount> Conflicts::counted(int source, bool wins) const
{
    QList<SourceCount> out;
    if (source < 0 || source >= sources_.size())
        return out;
    const QHash<int, int>& paths = (wins ? wins_ : losses_)[size_t(source)];
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        out << SourceCount{it.key(), it.value()};
    // Most paths first; of equal counts, in the order of the sources.
    std::sort(out.begin(), out.end(), [](const SourceCount& a, const SourceCount& b) {
        return a.paths != b.paths ? a.paths > b.paths : a.source < b.source;
    });
    return out;
}

QList<SourceCount> Conflicts::overrides(int source) const
{
    return counted(source, true);
}

QList<SourceCount> Conflicts::overriddenBy(int source) const
{
    return counted(source, false);
}

int Conflicts::sourceNamed(const QString& nameOrPath) const
{
    const QString wanted = QDir::fromNativeSeparators(nameOrPath);
    for (int i = 0; i < sources_.size(); ++i) {
        if (sources_[i].compare(wanted, Qt::CaseInsensitive) == 0
            || QFileInfo(sourcePaths_[i]) == QFileInfo(wanted))
            return i;
    }
    return -1;
}

QString Conflicts::reasonText(ConflictReason reason)
{
    switch (reason) {
    case ConflictReason::Newer:
        return text::pick(QStringLiteral("nowsza data"), QStringLiteral("newer date"));
    case ConflictReason::Tie:
        return text::pick(QStringLiteral("ta sama data: wybór gry jest niepewny"),
                          QStringLiteral("same date: the game's pick is not reliable"));
    case ConflictReason::Epoch:
        return text::pick(QStringLiteral("data 1980-01-01: gra pomija tę kopię"),
                          QStringLiteral("dated 1980-01-01: the game ignores that copy"));
    case ConflictReason::Identical:
        return text::pick(QStringLiteral("te same bajty: to nie jest prawdziwy konflikt"),
                          QStringLiteral("identical bytes: no real conflict"));
    }
    return {};
}

QString Conflicts::dateText(const ConflictCopy& copy)
{
    const QString date = text::date(entrydate::shown(copy.time));
    return copy.epoch ? date + text::pick(QStringLiteral(" (pomijana)"), QStringLiteral(" (ignored)")) : date;
}

QString Conflicts::line(const Conflict& conflict) const
{
    // Names are escaped: a tab or a line break in one must not open a field or a line.
    QStringList parts{text::escaped(conflict.path)};
    for (const ConflictCopy& copy : conflict.copies)
        parts << text::escaped(sources_[copy.source]) + ' ' + dateText(copy);
    QString reason = reasonText(conflict.reason);
    if (!conflict.hasWinner)
        reason = text::pick(QStringLiteral("każda kopia ma datę 1980-01-01: gra nie czyta żadnej"),
                            QStringLiteral("every copy is dated 1980-01-01: the game reads none"));
    parts << reason;
    return parts.join('\t');
}
