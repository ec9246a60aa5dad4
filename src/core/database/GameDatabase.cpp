/*
 * Answers a database's questions from the index of a game's archives, where several archives may
 * hold a copy of one path. A look-up asks the index for the path's copies and uses the winning
 * one; a path whose copies are all ignored has no winner and counts as absent. Reading and naming
 * a file go through winner(), which throws in that case, while hasFile() and origin() answer
 * without throwing. The index is held as const and shared, so the object keeps no changing state
 * of its own.
 */
#include "core/database/GameDatabase.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString shownDate(const QDateTime& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The masks ("*.xdb") as patterns, case ignored as the game ignores it.
QList<QRegularExpression> patternsOf(const QStringList& masks)
{
    QList<QRegularExpression> patterns;
    for (const QString& mask : masks) {
        // The converted pattern is anchored at both ends: "*.xdb" takes "A.XDB" but not
        // "a.xdb.bak". With no masks at all, nothing matches.
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    return patterns;
}

bool matches(const QString& name, const QList<QRegularExpression>& masks)
{
    return std::any_of(masks.cbegin(), masks.cend(),
                       [&name](const QRegularExpression& mask) { return mask.match(name).hasMatch(); });
}

} // namespace

GameDatabase::GameDatabase(std::shared_ptr<const GameIndex> index) : index_(std::move(index)) {}

GameDatabase::GameDatabase(const QString& gameFolder, GameView view)
    : index_(GameIndex::shared(gameFolder, view))
{
}

QStringList GameDatabase::list(const QString& folder, const QStringList& masks) const
{
    // hasFolder() answers false for an empty path, so listing the root throws here too, and
    // listTree() with it.
    if (!index_->hasFolder(folder)) {
        throw KeldorianError(text::pick(QStringLiteral("Archiwa gry %1 nie mają folderu \"%2\"."),
                                        QStringLiteral("The archives of the game %1 hold no folder \"%2\"."))
                                 .arg(QDir::toNativeSeparators(index_->folder()), folder));
    }
    const QList<QRegularExpression> patterns = patternsOf(masks);
    QStringList names;
    for (const GamePath& path : index_->filesIn(folder)) {
        const GameMember* member = path.winning();
        if (!member)
            continue;
        // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name.
        const QString name = member->entryName.mid(member->entryName.lastIndexOf('/') + 1);
        if (matches(name, patterns))
            names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList GameDatabase::listTree(const QString& folder, const QStringList& masks) const
{
    QStringList names = list(folder, masks);
    const QList<QRegularExpression> patterns = patternsOf(masks);
    const QString under = GameIndex::key(folder) + '/';
    // The number of leading parts to drop. For "A/B" the prefix is "a/b/" and the depth 2, so
    // "A/B/C/d.xdb" leaves "C/d.xdb".
    const qsizetype depth = under.count('/');
    QStringList deeper;
    index_->forEachPathUnder(folder, [&](const GamePath& path) {
        const GameMember* member = path.winning();
        if (!member || !member->entryName.startsWith(under, Qt::CaseInsensitive))
            return;
        // The names as the winning archive spells them, below folder.
        const QStringList parts = member->entryName.split('/', Qt::SkipEmptyParts).mid(depth);
        // A single part left is a file directly in folder, which list() has already given.
        if (parts.size() > 1 && matches(parts.last(), patterns))
            deeper << parts.join('/');
    });
    sortAsTree(deeper);
    return names + deeper;
}

bool GameDatabase::hasFolder(const QString& folder) const
{
    return index_->hasFolder(folder);
}

bool GameDatabase::hasFile(const QString& relative) const
{
    const std::optional<GamePath> path = index_->find(relative);
    return path && path->winning();
}

GameMember GameDatabase::winner(const QString& relative) const
{
    // The winner is a pointer into this local path, so the member is returned by value. A path
    // found without a winner has only copies dated to the zip epoch, and the message says so.
    const std::optional<GamePath> path = index_->find(relative);
    if (!path || !path->winning()) {
        throw KeldorianError(text::pick(QStringLiteral("Archiwa gry %1 nie mają pliku \"%2\"%3."),
                                        QStringLiteral("The archives of the game %1 hold no file \"%2\"%3."))
                                 .arg(QDir::toNativeSeparators(index_->folder()), relative,
                                      path ? text::pick(QStringLiteral(" (są tylko kopie z datą 1980-01-01, które gra "
                                                                       "pomija)"),
                                                        QStringLiteral(" (only copies dated 1980-01-01, which the "
                                                                       "game ignores)"))
                                           : QString()));
    }
    return *path->winning();
}

QByteArray GameDatabase::read(const QString& relative) const
{
    return index_->read(winner(relative));
}

QString GameDatabase::location(const QString& relative) const
{
    return folders::join(index_->folder(), relative);
}

QString GameDatabase::origin(const QString& relative) const
{
    const std::optional<GamePath> path = index_->find(relative);
    if (!path || !path->winning())
        return {};
    // A member holds its archive's position in the index's list, not its name.
    const auto archiveOf = [this](const GameMember& member) { return index_->archives().at(member.archive).name; };
    const GameMember& won = *path->winning();
    QStringList lines;
    lines << text::pick(QStringLiteral("Z archiwum %1, data %2"), QStringLiteral("From %1, dated %2"))
                 .arg(archiveOf(won), shownDate(won.date()));
    for (const GameMember& member : path->members) {
        // The winner is told apart by its address, not its date, since a tied copy has the same
        // date.
        if (&member == &won)
            continue;
        // Tested before the dates: what is left after this and the tie is older than the winner,
        // because resolve() picked the newest date among the copies that are not ignored.
        if (member.epoch) {
            lines << text::pick(QStringLiteral("Pominięta kopia z %1 (data 1980-01-01: gra ją pomija)"),
                                QStringLiteral("Ignored copy in %1 (dated 1980-01-01: the game ignores it)"))
                         .arg(archiveOf(member));
        } else if (member.time == won.time) {
            lines << text::pick(QStringLiteral("Remis z %1 (ta sama data: wybór gry zależy od kolejności archiwów)"),
                                QStringLiteral("Tie with %1 (the same date: the game's pick depends on the order "
                                               "of the archives)"))
                         .arg(archiveOf(member));
        } else {
            lines << text::pick(QStringLiteral("Zastępuje %1 (data %2)"), QStringLiteral("Overrides %1 (dated %2)"))
                         .arg(archiveOf(member), shownDate(member.date()));
        }
    }
    return lines.join('\n');
}

QString GameDatabase::shownName(const QString& relative) const
{
    // Throws like read() when the path has no winning copy.
    return index_->shownName(winner(relative));
}

QString GameDatabase::title() const
{
    return QStringLiteral("%1 (%2)")
        .arg(QDir::toNativeSeparators(index_->folder()),
             index_->view() == GameView::Base
                 ? text::pick(QStringLiteral("gra podstawowa"), QStringLiteral("base game"))
                 : text::pick(QStringLiteral("gra z aktywnymi modami"), QStringLiteral("game with its active mods")));
}
