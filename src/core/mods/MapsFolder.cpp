/*
 * Builds paths inside a game folder and performs the file operations behind a mod list: switching,
 * renaming, deleting and installing. No state is kept between calls. A mod's condition lives in
 * its file name, so after a switch or rename the caller must go on with the returned path, because
 * the old one no longer exists. Switching and renaming share one helper that refuses a taken name,
 * while copying moves on to the next numbered name instead. Failures leave as KeldorianError,
 * worded in Polish or English through text::pick.
 */
#include "core/mods/MapsFolder.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/mods/ModName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>

namespace mapsfolder {
namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// QFile::rename never replaces an existing file; say which of the two reasons
// stopped it.
void renameWithoutOverwrite(const QString& from, const QString& to, const QString& whatFailed)
{
    // Without this, a file renamed to itself would be reported as already existing. It makes
    // enabling an active mod, or disabling a disabled one, succeed without touching the disk.
    if (from == to)
        return;
    QFile file(from);
    if (file.rename(to))
        return;
    if (QFileInfo::exists(to)) {
        throw KeldorianError(whatFailed
                             + text::pick(QStringLiteral(": plik \"%1\" już istnieje."),
                                          QStringLiteral(": a file \"%1\" already exists."))
                                   .arg(shown(to)));
    }
    throw KeldorianError(whatFailed + QStringLiteral(": ") + file.errorString());
}

} // namespace

QString launchPath(const QString& gameFolder, Launch which)
{
    // Nothing here adds a separator: "C:/Game" would give "C:/Gamebin/H5_Game.exe", so the folder
    // must already end with "/".
    switch (which) {
    case Launch::Game:
        return gameFolder + QStringLiteral("bin/H5_Game.exe");
    case Launch::MapEditor:
        return gameFolder + QStringLiteral("bin/H5_MapEditor.exe");
    case Launch::ExpansionGame:
        return gameFolder + QStringLiteral("bina1/H5_Game.exe");
    case Launch::ExpansionMapEditor:
        return gameFolder + QStringLiteral("bina1/H5_MapEditor.exe");
    }
    return {};
}

bool canLaunch(const QString& gameFolder, Launch which)
{
    // With an empty folder the path would be relative, and a bin folder in the current directory
    // could be taken for the game.
    return !gameFolder.isEmpty() && QFileInfo::exists(launchPath(gameFolder, which));
}

bool isGameFolder(const QString& gameFolder)
{
    return canLaunch(gameFolder, Launch::Game);
}

QString mapsFolder(const QString& gameFolder)
{
    return gameFolder + QStringLiteral("Maps");
}

QString sizeText(qint64 bytes, const QLocale& locale)
{
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    if (bytes < 1024)
        return format.toString(bytes) + QStringLiteral(" B");
    const struct {
        double unit;
        int decimals;
        const char* suffix;
    } units[] = {
        {1024.0, 1, " KB"},
        {1048576.0, 2, " MB"},
        {1073741824.0, 2, " GB"},
        {1099511627776.0, 2, " TB"},
    };
    // Picks the largest unit not above the size, stopping at TB: 2621440 bytes pass 1048576 but
    // not 1073741824, giving 2.50 MB. The choice precedes rounding, so 1048575 bytes still show as
    // 1024.0 KB.
    int i = 0;
    while (i + 1 < int(std::size(units)) && double(bytes) >= units[i + 1].unit)
        ++i;
    return format.toString(double(bytes) / units[i].unit, 'f', units[i].decimals)
        + QString::fromLatin1(units[i].suffix);
}

qint64 fileSize(const QString& path)
{
    QFile file(path);
    // A failed open becomes an error here, so an unreadable file is not mistaken for one of size
    // 0.
    if (!file.open(QIODevice::ReadOnly)) {
        throw KeldorianError(text::pick(QStringLiteral("Nie można otworzyć pliku \"%1\": %2"),
                                        QStringLiteral("Cannot open the file \"%1\": %2"))
                                 .arg(shown(path), file.errorString()));
    }
    return file.size();
}

QString withLastThree(const QString& path, const QString& three)
{
    return path.left(path.size() - 3) + three;
}

namespace {

// A mod's state is its last three characters, so switching it is a rename.
QString switchMod(const QString& path, const QString& three, const QString& whatFailed)
{
    const QString target = withLastThree(path, three);
    // whatFailed arrives with its %1 still open; the mod's current file name fills it here.
    renameWithoutOverwrite(path, target, whatFailed.arg(fileNameOf(path)));
    return target;
}

} // namespace

QString enableMod(const QString& path)
{
    return switchMod(path, QStringLiteral("h5m"),
                     text::pick(QStringLiteral("Nie włączono MODa \"%1\""), QStringLiteral("The MOD \"%1\" was not enabled")));
}

QString disableMod(const QString& path)
{
    return switchMod(path, QStringLiteral("bak"),
                     text::pick(QStringLiteral("Nie wyłączono MODa \"%1\""),
                                QStringLiteral("The MOD \"%1\" was not disabled")));
}

QString renameMod(const QString& path, const QString& mapsFolder, const QString& newName)
{
    const QString whatFailed = text::pick(QStringLiteral("Nie zmieniono nazwy pliku \"%1\""),
                                          QStringLiteral("The file \"%1\" was not renamed"))
                                   .arg(fileNameOf(path));
    // The answer names a file in Maps, never a path that leads elsewhere; without an
    // extension it keeps the mod's, so the mod stays in its list.
    modname::check(newName, whatFailed);
    // The result lies in mapsFolder whatever folder path was in, so a rename can also move the
    // file.
    const QString target = folders::join(mapsFolder, modname::withExtension(newName, fileNameOf(path)));
    renameWithoutOverwrite(path, target, whatFailed);
    return target;
}

void deleteMod(const QString& path)
{
    QFile file(path);
    // The removal is permanent, and a file that is already gone also ends in the exception.
    if (!file.remove()) {
        throw KeldorianError(text::pick(QStringLiteral("Nie usunięto pliku \"%1\": %2"),
                                        QStringLiteral("The file \"%1\" was not deleted: %2"))
                                 .arg(shown(path), file.errorString()));
    }
}

bool isOldPak(const QString& source)
{
    return source.endsWith(QStringLiteral("pak"));
}

QString installTarget(const QString& source, const QString& mapsFolder)
{
    const QString target = folders::join(mapsFolder, fileNameOf(source));
    // "D:/old/Arena.pak" becomes "Arena.h5m" in Maps, while "Arena.PAK" keeps its name.
    return isOldPak(source) ? withLastThree(target, QStringLiteral("h5m")) : target;
}

QString numberedName(const QString& path, int n)
{
    if (n <= 1)
        return path;
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const qsizetype dot = path.lastIndexOf('.');
    const QString number = QStringLiteral(" (%1)").arg(n);
    // A dot before the name belongs to a folder: in "Maps/a.b/mod" the name starts at 9 and the
    // last dot is at 6, so the number goes at the end. "Maps/mod.h5m" with n = 2 gives "Maps/mod
    // (2).h5m".
    if (dot < nameStart)
        return path + number;
    return path.left(dot) + number + path.mid(dot);
}

QString copyMod(const QString& source, const QString& target,
                const std::function<bool(qint64, qint64)>& progress)
{
    const QString whatFailed = text::pick(QStringLiteral("Nie zainstalowano MODa \"%1\""),
                                          QStringLiteral("The MOD \"%1\" was not installed"))
                                   .arg(shown(source));
    // The source is opened first, so an unreadable one never leaves an empty target behind.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw KeldorianError(whatFailed + QStringLiteral(": ") + in.errorString());

    // Opening with NewOnly claims a name atomically, so nothing is overwritten
    // even when another program writes into Maps meanwhile.
    QFile out;
    for (int n = 1;; ++n) {
        out.setFileName(numberedName(target, n));
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // If the file does not exist, the open failed for another reason, such as a missing
        // folder, and further numbers would not help. The limit keeps the search finite.
        if (!QFileInfo::exists(out.fileName()) || n >= 10000)
            throw KeldorianError(whatFailed + QStringLiteral(": ") + out.errorString());
    }

    // Used only once the loop above has created the file, so it removes nothing but this copy's
    // own output.
    auto abandon = [&out] {
        out.close();
        out.remove();
    };
    const qint64 total = in.size();
    qint64 done = 0;
    // Reported once before any data, so an empty source also gets a call and the user can cancel
    // at 0.
    if (progress && !progress(done, total)) {
        abandon();
        return {};
    }
    const qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            // The text is saved before abandon(), since closing and removing can reset a file's
            // error.
            const QString reason = in.errorString();
            abandon();
            throw KeldorianError(whatFailed + QStringLiteral(": ") + reason);
        }
        if (bytes.isEmpty())
            break;
        if (out.write(bytes) != bytes.size()) {
            const QString reason = out.errorString();
            abandon();
            throw KeldorianError(whatFailed + QStringLiteral(": ") + reason);
        }
        done += bytes.size();
        // Also asked after the last chunk: a false there still discards the finished copy.
        if (progress && !progress(done, total)) {
            abandon();
            return {};
        }
    }
    // QFile buffers writes, so a full disk may show only now; close() returns nothing that would
    // tell.
    if (!out.flush()) {
        const QString reason = out.errorString();
        abandon();
        throw KeldorianError(whatFailed + QStringLiteral(": ") + reason);
    }
    out.close();
    // The name actually claimed, which differs from target when that was taken.
    return out.fileName();
}

} // namespace mapsfolder
