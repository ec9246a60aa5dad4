#include "core/mods/PackingWarnings.h"

#include "core/Error.h"
#include "core/app/AppState.h"
#include "core/app/Text.h"
#include "core/database/GameDatabase.h"
#include "core/database/GameIndex.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Names shown in a message before the rest are counted.
constexpr int namedFiles = 8;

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
    const GameMember* out = nullptr;
    for (const GameMember& member : path.members) {
        if (!member.epoch && passes(member) && (!out || member.time > out->time))
            out = &member;
    }
    return out;
}

} // namespace

QString PackingWarnings::message() const
{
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
    return parts.join(QStringLiteral("\n\n"));
}

namespace packing {

QString knownGame(const AppState& state)
{
    if (const auto* game = dynamic_cast<const GameDatabase*>(state.database.get()))
        return game->index().folder();
    return GameIndex::isGame(state.gameFolder) ? state.gameFolder : QString();
}

PackingWarnings warnings(const QString& gameFolder, const QString& workFolder, const QString& archivePath)
{
    PackingWarnings out;
    if (gameFolder.isEmpty() || workFolder.isEmpty())
        return out;
    const GameIndex index(gameFolder, GameView::Played);
    const QFileInfo packed(archivePath);
    const QDir work(workFolder);
    QStringList files;
    for (const char* tree : {"GameMechanics", "MapObjects"}) {
        QDirIterator it(work.filePath(QLatin1String(tree)), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort(Qt::CaseInsensitive);
    for (const QString& file : files) {
        const QString relative = work.relativeFilePath(file);
        const GamePath* path = index.find(relative);
        if (!path)
            continue;
        const QFileInfo info(file);
        const qint64 time = info.lastModified().toSecsSinceEpoch();
        const GameMember* winner = newest(*path, [&](const GameMember& member) {
            return QFileInfo(index.archives()[member.archive].path) != packed;
        });
        // Zip dates keep even seconds only.
        if (winner && winner->time >= time - time % 2) {
            out.overridden << QStringLiteral("%1: %2 %3").arg(relative, index.archives()[winner->archive].name,
                                                             winner->date().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        }
        const GameMember* base = newest(
            *path, [&](const GameMember& member) { return index.archives()[member.archive].kind == GameArchive::Data; });
        if (base && base->size == info.size()) {
            QFile own(file);
            try {
                if (own.open(QIODevice::ReadOnly) && own.readAll() == index.read(*base))
                    out.unchanged << relative;
            } catch (const KeldorianError&) {
                // A base copy that cannot be read is not known to be the same.
            }
        }
    }
    return out;
}

} // namespace packing
