/*
 * Joins folder paths, finds where in the work folder a game file is to be saved, and tells why a
 * work folder cannot be used. A save runs from saveToWorkFolder through workPath to workCopy,
 * which matches names whatever their case, and then to writeDocument. No state is kept: the disk
 * is read anew at each call. The two folder checks return their objection as text, where empty
 * means none, instead of throwing.
 */
#include "core/app/Folders.h"

#include "core/Error.h"
#include "core/app/Text.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>

namespace folders {

QString join(const QString& folder, const QString& relative)
{
    QString left = folder;
    // A lone "/" survives this loop, which is why the last line looks for a slash again: join("/",
    // "a") gives "/a", and join("a//", "/b") gives "a/b".
    while (left.endsWith('/') && left.size() > 1)
        left.chop(1);
    QString right = relative;
    while (right.startsWith('/'))
        right.remove(0, 1);
    if (right.isEmpty())
        return left;
    if (left.isEmpty())
        return right;
    return left.endsWith('/') ? left + right : left + '/' + right;
}

QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString documents()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString defaultWorkFolder()
{
    return join(documents(), QStringLiteral("KELDOR")) + '/';
}

QStringList listFiles(const QString& folder, const QStringList& masks)
{
    const QDir dir(folder);
    // An empty name is tested by itself because QDir takes it as the current directory, which
    // exists.
    if (folder.isEmpty() || !dir.exists()) {
        throw KeldorianError(text::pick(QStringLiteral("Folder \"%1\" nie istnieje."),
                                        QStringLiteral("Folder \"%1\" does not exist."))
                                 .arg(QDir::toNativeSeparators(folder)));
    }
    QStringList names = dir.entryList(masks, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // A save's unfinished temporary is never a file to edit.
    names.removeIf([](const QString& name) { return FileCommit::isTemporary(name); });
    return names;
}

QString saveToWorkFolder(const QString& workFolder, const QString& relativeFolder,
                         const QString& fileName, const LineDocument& doc)
{
    const QString path = workPath(workFolder, join(relativeFolder, fileName));
    writeDocument(workFolder, path, doc);
    return path;
}

QString WorkCopy::note() const
{
    if (copies.size() < 2)
        return {};
    QStringList shown;
    for (const QString& copy : copies)
        shown << QDir::toNativeSeparators(copy);
    return text::pick(QStringLiteral("Folder roboczy ma tę samą ścieżkę gry w kilku pisowniach wielkości liter: "
                                     "%1. Gra czyta tylko jedną z nich, a MOD spakowałby wszystkie; zapis trafił "
                                     "do pierwszej według nazwy, %2. Usuń pozostałe."),
                      QStringLiteral("The work folder holds the same game path in several cases: %1. The game reads "
                                     "only one of them and a MOD would pack them all; the save went to the first by "
                                     "name, %2. Remove the others."))
        .arg(shown.join(QStringLiteral(", ")), shown.first());
}

// On a disk that tells case apart, let the work folder hold A/x.xdb and a/X.xdb, and relative be
// "a/x.xdb". The first round reaches "A" and "a", the second "A/x.xdb" and "a/X.xdb"; path becomes
// the first of these and copies lists both.
WorkCopy workCopy(const QString& workFolder, const QString& relative)
{
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    if (workFolder.isEmpty() || parts.isEmpty())
        return {join(workFolder, relative), {}};
    // Level by level, every spelling the work folder holds of the parts so far: a file may lie
    // in only one of two folders that differ in case.
    QStringList reached{QString()};
    // Counts the levels found on disk; the parts from here on keep the caller's spelling.
    qsizetype depth = 0;
    for (; depth < parts.size(); ++depth) {
        const bool last = depth == parts.size() - 1;
        QStringList next;
        for (const QString& folder : std::as_const(reached)) {
            // Names first, with no look at each entry; only a name that matches is looked at
            // for its kind, so a folder of thousands of copies costs one read of its names.
            QDirIterator names(join(workFolder, folder), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            while (names.hasNext()) {
                names.next();
                const QString name = names.fileName();
                if (name.compare(parts[depth], Qt::CaseInsensitive) != 0)
                    continue;
                const QFileInfo entry = names.fileInfo();
                // The last part must not be a folder and the earlier ones must be, so a folder
                // named like the file is no copy of it.
                if (last ? !entry.isDir() : entry.isDir())
                    next << join(folder, name);
            }
        }
        // Leaving before reached is replaced keeps the deepest level that matched, so first()
        // below has an entry even when nothing was found.
        if (next.isEmpty())
            break;
        // QDirIterator promises no order; sorting makes the first spelling, and so the save's
        // target, the same on each run.
        std::sort(next.begin(), next.end());
        reached = next;
    }
    // If only "A" exists for "a/b/c.xdb", depth is 1 and the result is "A/b/c.xdb": the new file
    // goes into the folder already there, not into a second one beside it.
    const QString path = join(workFolder, join(reached.first(), parts.mid(depth).join('/')));
    WorkCopy copy{path, {}};
    // Two folders that differ in case are no clash until both hold the file.
    if (depth == parts.size() && reached.size() > 1) {
        for (const QString& found : std::as_const(reached))
            copy.copies << join(workFolder, found);
    }
    return copy;
}

QString workPath(const QString& workFolder, const QString& relative)
{
    if (workFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wybrano folderu roboczego: wskaż go przyciskiem \"...\" i zapisz ponownie."),
            QStringLiteral("No work folder is chosen: choose one with \"...\" and save again.")));
    }
    return workCopy(workFolder, relative).path;
}

QString workCopyNote(const QString& workFolder, const QString& target)
{
    // The trailing slash keeps "/work2/a" from passing as a path inside "/work".
    const QString folder = withTrailingSlash(workFolder);
    if (folder.isEmpty() || !target.startsWith(folder))
        return {};
    return workCopy(workFolder, target.mid(folder.size())).note();
}

void writeDocument(const QString& workFolder, const QString& path, const LineDocument& doc)
{
    FileCommit commit(workFolder);
    commit.add(path, doc);
    commit.commit();
}

QString unsafeWorkFolder(const QString& workFolder, const QString& programFolder)
{
    if (workFolder.isEmpty() || programFolder.isEmpty())
        return {};
    // Real paths, links resolved: the deepest folder that exists, and the rest as named.
    const auto canonical = [](const QString& path) {
        QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        QStringList rest;
        // canonicalFilePath is empty for a path that does not exist, so missing names are set
        // aside first: for /w/new/sub with only /w there, rest holds new and sub. The second test
        // ends the climb at the root, whose path is itself.
        while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path()) {
            rest.prepend(QFileInfo(existing).fileName());
            existing = QFileInfo(existing).path();
        }
        const QString real = QFileInfo(existing).canonicalFilePath();
        return withTrailingSlash(QDir::cleanPath(join(real.isEmpty() ? existing : real, rest.join('/'))));
    };
    const QString work = canonical(workFolder);
    const QString program = canonical(programFolder);
    // Both sides end with a slash, so whole names are compared: "/game/GameMechanics2/" is not
    // inside "/game/GameMechanics/". Another folder of the program, such as "/game/work/", is
    // accepted.
    const bool inside = work == program || work.startsWith(program + QStringLiteral("GameMechanics/"))
        || work.startsWith(program + QStringLiteral("MapObjects/"));
    if (!inside)
        return {};
    return text::pick(QStringLiteral("Folder roboczy \"%1\" to folder programu lub leży w jego GameMechanics albo "
                                     "MapObjects: zapis nadpisałby pliki gry. Wskaż inny folder."),
                      QStringLiteral("The work folder \"%1\" is the program folder or lies inside its GameMechanics "
                                     "or MapObjects: saving would overwrite the game's files. Choose another folder."))
        .arg(QDir::toNativeSeparators(workFolder));
}

QString unwritableWorkFolder(const QString& folder)
{
    QString reason;
    if (!QFileInfo(folder).isDir()) {
        reason = text::pick(QStringLiteral("to nie jest istniejący folder"), QStringLiteral("it is not an existing folder"));
    } else {
        // The system fills in the XXXXXX with a free name, and the file is removed when probe goes
        // out of scope.
        QTemporaryFile probe(join(folder, QStringLiteral(".keldorian-probe-XXXXXX")));
        if (probe.open())
            return {};
        reason = probe.errorString();
    }
    return text::pick(QStringLiteral("W folderze roboczym \"%1\" nie można zapisywać (%2). Wskaż inny folder roboczy."),
                      QStringLiteral("The work folder \"%1\" cannot be written (%2). Choose another work folder."))
        .arg(QDir::toNativeSeparators(folder), reason);
}

} // namespace folders
