/*
 * Collects what deserves a warning before a work folder is packed as a mod, and turns it into text
 * for the user. The index form of warnings does the main work: it looks up each packed file's game
 * path in the index and compares dates, then sizes, then bytes. The folder form opens the index
 * and hands over to it, or checks only the spellings when no game folder is given. The result
 * holds plain strings, which message joins into one text.
 */
#include "core/mods/PackingWarnings.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/GameIndex.h"
#include "core/database/Workspace.h"
#include "core/mods/ModArchive.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <functional>

namespace {

// Names shown in a message before the rest are counted.
constexpr int namedFiles = 8;

// Ten files give eight names and a line counting 2 more. The arg call binds to the counting line
// alone, so a "%1" in a file name is left as it is.
QString named(const QStringList& files)
{
    QString out = files.mid(0, namedFiles).join('\n');
    if (files.size() > namedFiles)
        out += '\n' + text::pick(QStringLiteral("i %1 innych"), QStringLiteral("and %1 more")).arg(files.size() - namedFiles);
    return out;
}

// The newest member the game reads among those that pass, or null.
const GameMember* newest(const GamePath& path, const std::function<bool(const GameMember&)>& passes)
{
    // The result points into path.members, so path must outlive it.
    const GameMember* out = nullptr;
    for (const GameMember& member : path.members) {
        // A strict comparison keeps the earlier member on a tie: times 5, 9, 9 give the second
        // member, not the third.
        if (!member.epoch && passes(member) && (!out || member.time > out->time))
            out = &member;
    }
    return out;
}

// The game paths files holds in more than one case, each as its spellings in name order.
QStringList sameInCase(QList<modarchive::PackedFile> files)
{
    // Sorting before grouping puts each group's spellings in name order. The list is taken by
    // value, so the caller's order is untouched.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.relative < b.relative; });
    QMap<QString, QStringList> spellings;
    for (const modarchive::PackedFile& file : std::as_const(files))
        spellings[file.relative.toCaseFolded()] << file.relative;
    // The map runs in order of the folded paths. "A/X.xdb" and "a/x.xdb" share one key and come
    // out as "A/X.xdb, a/x.xdb"; a path with one spelling is passed over.
    QStringList out;
    for (const QStringList& one : std::as_const(spellings)) {
        if (one.size() > 1)
            out << one.join(QStringLiteral(", "));
    }
    return out;
}

} // namespace

QString PackingWarnings::message() const
{
    // Each list that holds something adds one paragraph, so the text is empty exactly when
    // isEmpty() is true.
    QStringList parts;
    if (!overridden.isEmpty()) {
        parts << text::pick(QStringLiteral("Tych plików MODa gra nie wczyta, bo zainstalowane archiwum ma nowszą (lub tę "
                                           "samą) datę:\n%1"),
                            QStringLiteral("The game will not load these files of the MOD: an installed archive has a "
                                           "newer (or the same) date:\n%1"))
                     .arg(named(overridden));
    }
    if (!unchanged.isEmpty()) {
        parts << text::pick(QStringLiteral("Te pliki mają te same bajty co w podstawowej grze (spakowane na próżno):\n%1"),
                            QStringLiteral("These files hold the same bytes as the base game's (packed for nothing):\n%1"))
                     .arg(named(unchanged));
    }
    if (!sameInCase.isEmpty()) {
        parts << text::pick(QStringLiteral("Te ścieżki MOD zawiera w kilku pisowniach wielkości liter, a gra wczyta "
                                           "tylko jedną z każdej (zostaw w folderze roboczym po jednej):\n%1"),
                            QStringLiteral("The MOD holds these paths in several cases, and the game reads only one of "
                                           "each (keep one of each in the work folder):\n%1"))
                     .arg(named(sameInCase));
    }
    return parts.join(QStringLiteral("\n\n"));
}

namespace packing {

QString knownGame(const Workspace& state)
{
    // A missing database and a database without a game index both fall through to the folder
    // setting, which counts only when GameIndex::isGame accepts it.
    if (const auto index = state.database ? state.database->gameIndex() : nullptr)
        return index->folder();
    return GameIndex::isGame(state.gameFolder) ? state.gameFolder : QString();
}

PackingWarnings warnings(const QString& gameFolder, const QString& workFolder, const QString& archivePath)
{
    if (workFolder.isEmpty())
        return {};
    if (gameFolder.isEmpty()) {
        PackingWarnings out;
        out.sameInCase = sameInCase(modarchive::packedFiles(workFolder));
        return out;
    }
    return warnings(*GameIndex::shared(gameFolder, GameView::Played), workFolder, archivePath);
}

PackingWarnings warnings(const GameIndex& index, const QString& workFolder, const QString& archivePath)
{
    PackingWarnings out;
    // The archive being written, among the index's, looked up once for all the files.
    const QFileInfo packedFile(archivePath);
    // Stays -1 when the archive is not in the index, as with a mod packed for the first time; then
    // no member is left out below.
    int packed = -1;
    for (int i = 0; i < index.archives().size() && packed < 0; ++i) {
        // QFileInfo compares the files' locations, not the text of the paths, so another way of
        // writing the same path still matches.
        if (QFileInfo(index.archives()[i].path) == packedFile)
            packed = i;
    }
    QList<modarchive::PackedFile> files = modarchive::packedFiles(workFolder);
    out.sameInCase = sameInCase(files);
    // Sets the order of the overridden and unchanged lists, without regard to case, so that
    // message names the files alphabetically.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.relative.compare(b.relative, Qt::CaseInsensitive) < 0;
    });
    for (const modarchive::PackedFile& file : std::as_const(files)) {
        const QString& relative = file.relative;
        const std::optional<GamePath> path = index.find(relative);
        // A path the index does not hold is new to the game: nothing can override it and there is
        // no base copy to compare.
        if (!path)
            continue;
        // A tie goes to the installed archive: with the file at time 100, a member at 100 or 101
        // overrides it and one at 99 does not. The mod's own archive is skipped, or repacking
        // unchanged files would report them as overridden by themselves.
        const GameMember* winner = newest(*path, [packed](const GameMember& member) { return member.archive != packed; });
        if (winner && winner->time >= file.time) {
            // The three values go in by one arg call, so a "%2" inside a file name is not taken
            // for a placeholder.
            out.overridden << QStringLiteral("%1: %2 %3").arg(relative, index.archives()[winner->archive].name,
                                                             text::date(winner->date()));
        }
        const GameMember* base = newest(
            *path, [&](const GameMember& member) { return index.archives()[member.archive].kind == GameArchive::Data; });
        // Sizes are compared first because they are already known; both contents are read only
        // when the sizes agree.
        if (base && base->size == file.size) {
            try {
                const std::optional<QByteArray> own = modarchive::readPacked(file);
                if (own && *own == index.read(*base))
                    out.unchanged << relative;
            } catch (const KeldorianError&) {
                // A base copy that cannot be read is not known to be the same.
            }
        }
    }
    return out;
}

} // namespace packing
