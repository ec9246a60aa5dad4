/*
 * Finds where a game path lies in the work folder when names on disk may differ from it in case,
 * and checks and writes that folder. workPath and workCopyNote go through workCopy to
 * FolderNames::copyOf, which matches the path part by part against folder listings it keeps. A
 * FolderNames handed in by the caller keeps those listings between calls, so new files and folders
 * have to be reported through made(); without one, each call reads the disk afresh. The last two
 * functions judge a folder and return a message, empty when they have no objection.
 */
#include "core/document/WorkFolder.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace workfolder {

using folders::join;
using folders::withTrailingSlash;

// The text names the first copy as the one saved to. That holds because copyOf takes its path from
// the same sorted list it fills copies from.
QString WorkCopy::note() const
{
    if (copies.size() < 2)
        return {};
    QStringList shown;
    for (const QString& copy : copies)
        shown << QDir::toNativeSeparators(copy);
    // Both values go in through one arg call, so a folder name that itself contains "%2" is not
    // expanded.
    return text::pick(QStringLiteral("Folder roboczy ma tę samą ścieżkę gry w kilku pisowniach wielkości liter: "
                                     "%1. Gra czyta tylko jedną z nich, a MOD spakowałby wszystkie; zapis trafił "
                                     "do pierwszej według nazwy, %2. Usuń pozostałe."),
                      QStringLiteral("The work folder holds the same game path in several cases: %1. The game reads "
                                     "only one of them and a MOD would pack them all; the save went to the first by "
                                     "name, %2. Remove the others."))
        .arg(shown.join(QStringLiteral(", ")), shown.first());
}

FolderNames::FolderNames(const QString& workFolder) : workFolder_(workFolder)
{
    // Joining a one-letter name and cutting it off leaves exactly what join puts before a relative
    // path, so made() can strip it by length.
    prefix_ = join(workFolder, QStringLiteral("-"));
    prefix_.chop(1);
}

// A folder that cannot be listed is remembered as empty, and stays so until made() enters a name
// or clears the listings.
FolderNames::Names& FolderNames::read(const QString& folder)
{
    const auto known = names_.find(folder);
    if (known != names_.end())
        return *known;
    // One read of the folder: each entry's kind comes with its name where the file system
    // gives it there (a link is followed to what it leads to), so a folder of thousands of
    // copies costs no look at each.
    Names names;
    // System and Hidden add entries a plain listing leaves out, such as dot files and broken
    // links, so a name taken by one of these is seen too.
    QDirIterator entries(join(workFolder_, folder),
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        // "Data" and "DATA" both go under the key "data", each with its spelling on disk.
        names[name.toCaseFolded()] << name;
        folders_.insert(join(folder, name), entries.fileInfo().isDir());
    }
    return *names_.insert(folder, names);
}

QStringList FolderNames::matching(const QString& folder, const QString& name)
{
    QStringList alike = read(folder).value(name.toCaseFolded());
    // The key groups the names the comparison finds equal; each is compared all the same, so
    // that the key never joins two names the comparison tells apart.
    const auto differs = [&](const QString& each) { return each.compare(name, Qt::CaseInsensitive) != 0; };
    if (std::any_of(alike.cbegin(), alike.cend(), differs))
        alike.removeIf(differs);
    return alike;
}

// Paths met by read() are answered from its listing; any other is looked up on disk once and the
// answer kept, a negative one included.
bool FolderNames::isFolder(const QString& relative)
{
    const auto known = folders_.constFind(relative);
    if (known != folders_.constEnd())
        return *known;
    return *folders_.insert(relative, QFileInfo(join(workFolder_, relative)).isDir());
}

// Keeps the listings true after a write without reading the disk again. With file false, only the
// folders above target are entered.
void FolderNames::made(const QString& target, bool file)
{
    if (!target.startsWith(prefix_)) {
        // Not a path of this work folder: nothing read is known to hold any more.
        names_.clear();
        folders_.clear();
        reachedFolders_.clear();
        return;
    }
    const QString relative = target.mid(prefix_.size());
    const auto enter = [this](const QString& path, bool folder) {
        const qsizetype slash = path.lastIndexOf('/');
        // Only a listing already read is added to. A folder not read yet will show the new name
        // when it is read, and a partial listing made here would hide its other entries.
        const auto read = names_.find(slash < 0 ? QString() : path.left(slash));
        if (read != names_.end()) {
            const QString name = path.mid(slash + 1);
            QStringList& alike = (*read)[name.toCaseFolded()];
            if (!alike.contains(name))
                alike << name;
        }
        folders_.insert(path, folder);
    };
    // A new file leaves reachedFolders_ valid, since the walks kept there follow folders only.
    if (file)
        enter(relative, false);
    // Up to the first folder known to be there: the folders above it are known too.
    for (QString folder = relative.left(qMax<qsizetype>(relative.lastIndexOf('/'), 0)); !folder.isEmpty();
         folder = folder.left(qMax<qsizetype>(folder.lastIndexOf('/'), 0))) {
        if (folders_.value(folder, false))
            break;
        enter(folder, true);
        // A new folder may be a spelling a walk did not meet.
        reachedFolders_.clear();
    }
}

// Carries all spellings found so far down one level at a time, up to end. For "Data/Items" with
// both "DATA" and "data" on disk, but "Items" only in "data", the first level keeps two paths and
// the second only "data/Items".
FolderNames::Reached FolderNames::walk(const QStringList& parts, qsizetype end, bool endsInFile, Reached reached)
{
    for (; reached.depth < end; ++reached.depth) {
        const bool file = endsInFile && reached.depth == end - 1;
        QStringList next;
        for (const QString& folder : std::as_const(reached.spellings)) {
            for (const QString& name : matching(folder, parts[reached.depth])) {
                const QString path = join(folder, name);
                // The last part of a file path must not be a folder, and every other part must be
                // one.
                if (isFolder(path) != file)
                    next << path;
            }
        }
        // Stopping before the list is replaced keeps the spellings of the last level found, and
        // depth tells how many parts they cover.
        if (next.isEmpty())
            break;
        // The order of a listing is up to the file system; sorting makes the first spelling the
        // same on every run. Capitals sort first, so "DATA" comes before "data".
        std::sort(next.begin(), next.end());
        reached.spellings = next;
    }
    return reached;
}

WorkCopy FolderNames::copyOf(const QString& relative)
{
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {join(workFolder_, relative), {}};
    // Level by level, every spelling the work folder holds of the parts so far: a file may lie
    // in only one of two folders that differ in case. The files of one folder share its walk.
    const QString folder = parts.mid(0, parts.size() - 1).join('/');
    auto known = reachedFolders_.constFind(folder);
    if (known == reachedFolders_.constEnd())
        known = reachedFolders_.insert(folder, walk(parts, parts.size() - 1, false, {}));
    // A copy, so that the file step below leaves the kept folder walk as it was for the next file
    // of that folder.
    Reached reached = *known;
    if (reached.depth == parts.size() - 1)
        reached = walk(parts, parts.size(), true, reached);
    // Parts not found on disk are added as asked for: "Data/Items/x.txt" with only "data" there
    // stops at depth 1 and gives "data/Items/x.txt".
    const QString path = join(workFolder_, join(reached.spellings.first(), parts.mid(reached.depth).join('/')));
    WorkCopy copy{path, {}};
    // Copies are listed only when the whole path, file included, exists more than once; folders
    // that differ in case are not enough.
    if (reached.depth == parts.size() && reached.spellings.size() > 1) {
        for (const QString& found : std::as_const(reached.spellings))
            copy.copies << join(workFolder_, found);
    }
    return copy;
}

WorkCopy workCopy(const QString& workFolder, const QString& relative, FolderNames* names)
{
    if (workFolder.isEmpty())
        return {join(workFolder, relative), {}};
    if (names)
        return names->copyOf(relative);
    return FolderNames(workFolder).copyOf(relative);
}

// Unlike workCopy, which only joins the path when no work folder is set, this throws, so a caller
// about to save gets no path to write to.
QString workPath(const QString& workFolder, const QString& relative, FolderNames* names)
{
    if (workFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wybrano folderu roboczego: wskaż go przyciskiem \"...\" i zapisz ponownie."),
            QStringLiteral("No work folder is chosen: choose one with \"...\" and save again.")));
    }
    return workCopy(workFolder, relative, names).path;
}

QString workCopyNote(const QString& workFolder, const QString& target, FolderNames* names)
{
    // The slash at the end keeps "/work2/a" from counting as a path inside "/work".
    const QString folder = withTrailingSlash(workFolder);
    if (folder.isEmpty() || !target.startsWith(folder))
        return {};
    return workCopy(workFolder, target.mid(folder.size()), names).note();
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
        // Climbs until something exists or the root is reached, whose parent is itself. For
        // "/g/new/a" with only "/g" there, rest becomes "new", "a", in that order because each
        // name is prepended.
        while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path()) {
            rest.prepend(QFileInfo(existing).fileName());
            existing = QFileInfo(existing).path();
        }
        const QString real = QFileInfo(existing).canonicalFilePath();
        return withTrailingSlash(QDir::cleanPath(join(real.isEmpty() ? existing : real, rest.join('/'))));
    };
    const QString work = canonical(workFolder);
    const QString program = canonical(programFolder);
    // Both paths end in a slash, so a sibling such as "GameMechanics2" does not match. Other
    // folders below the program folder are accepted.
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
        // Creating a real file asks the system itself instead of judging by permission flags. The
        // name is unique, so no existing file is touched, and the probe is deleted when it goes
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

} // namespace workfolder
