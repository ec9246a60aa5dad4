#include "core/database/ReferenceIndex.h"

#include "core/base/Error.h"
#include "core/base/Parallel.h"
#include "core/database/GameIndex.h"
#include "core/database/References.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// What one file names, or why it could not be read.
struct Scanned {
    QStringList targets; // keys, each once
    QString failure;
};

// The keys of the paths the file at path names: a path, not the file itself, each once, at
// most ReferenceIndex::maxTargetsPerFile of them.
QStringList targetsOf(const QString& path, const QByteArray& bytes)
{
    const QString own = GameIndex::key(path);
    QSet<QString> named;
    QStringList out;
    references::forEachHref(bytes, [&](qsizetype, const QString& href) {
        if (out.size() >= ReferenceIndex::maxTargetsPerFile)
            return;
        const QString target = references::resolve(path, href);
        if (target.isEmpty())
            return;
        const QString key = GameIndex::key(target);
        if (key == own || named.contains(key))
            return;
        named.insert(key);
        out << key;
    });
    return out;
}

} // namespace

ReferenceIndex::ReferenceIndex(const Database& database)
{
    const auto isXdb = [](const QString& path) { return path.endsWith(QLatin1String(".xdb"), Qt::CaseInsensitive); };
    std::function<QByteArray(qsizetype)> read;
    // A game's winning members are read where they lie, without a lookup by path each.
    std::vector<GameMember> members;
    const std::shared_ptr<const GameIndex> game = database.gameIndex();
    if (game) {
        game->forEachPath([&](const GamePath& path) {
            const GameMember* member = path.winning();
            if (member && isXdb(member->entryName)) {
                files_ << member->entryName;
                members.push_back(*member);
            }
        });
        read = [&](qsizetype i) { return game->read(members[size_t(i)]); };
    } else {
        files_ = database.listTree(QString(), {QStringLiteral("*.xdb")});
        read = [&](qsizetype i) { return database.read(files_[i]); };
    }
    std::vector<Scanned> scanned(size_t(files_.size()));
    // Most of the time goes into opening and inflating members, which several cores share.
    parallel::run(files_.size(), [&](qsizetype i) {
        Scanned& out = scanned[size_t(i)];
        try {
            out.targets = targetsOf(files_[i], read(i));
        } catch (const KeldorianError& failure) {
            out.failure = failure.message();
        } catch (const std::exception& failure) {
            // Nothing may leave a worker thread.
            out.failure = files_[i] + QStringLiteral(": ") + QString::fromLocal8Bit(failure.what());
        }
    });
    for (qsizetype i = 0; i < files_.size(); ++i) {
        const Scanned& one = scanned[size_t(i)];
        if (!one.failure.isEmpty())
            unreadable_ << one.failure;
        for (const QString& key : one.targets)
            byTarget_[key] << i;
    }
}

QStringList ReferenceIndex::referring(const QString& relative) const
{
    QStringList out;
    for (const qsizetype number : byTarget_.value(GameIndex::key(relative)))
        out << files_[number];
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return out;
}
