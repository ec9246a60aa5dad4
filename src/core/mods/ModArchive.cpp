#include "core/mods/ModArchive.h"
#include "core/mods/ModName.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/EntryDate.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// The date of a link itself, which 7-Zip stores on a system where it packs links as links;
// where it follows them (Windows), the date of the file it leads to.
qint64 linkTime(const QFileInfo& link)
{
#ifdef Q_OS_WIN
    return link.lastModified().toSecsSinceEpoch();
#else
    struct stat own {};
    if (::lstat(QFile::encodeName(link.filePath()).constData(), &own) != 0)
        return 0;
    return qint64(own.st_mtime);
#endif
}

} // namespace

namespace modarchive {

QString archivePath(const QString& targetFolder, const QString& modName)
{
    return targetFolder + modName + QStringLiteral(".h5m");
}

QStringList treesToPack(const QString& workFolder)
{
    // Every tree the game may read from a mod (GameMechanics, MapObjects, Text, Textures, ...);
    // hidden folders are the program's own or another tool's, never the game's.
    QStringList trees;
    if (workFolder.isEmpty())
        return trees;
    const QDir work(workFolder);
    for (const QString& name : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (!name.startsWith('.'))
            trees << (workFolder.endsWith('/') ? workFolder : workFolder + '/') + name + '/';
    }
    return trees;
}

// The -xr! switches exclude by name at every depth of the trees. packedFiles skips the same two
// kinds of file.
QStringList arguments(const QString& archivePath, const QStringList& trees)
{
    // What a save left unfinished (a crash) is no part of a mod.
    return QStringList{QStringLiteral("a"), QStringLiteral("-tzip"), archivePath} + trees
        + QStringList{"-xr!" + FileCommit::temporaryPattern(), "-xr!" + WorkFolderLock::fileName()};
}

QList<PackedFile> packedFiles(const QString& workFolder)
{
    QList<PackedFile> files;
    if (workFolder.isEmpty())
        return files;
    const QDir work(workFolder);
    for (const QString& tree : treesToPack(workFolder)) {
        QDirIterator it(tree, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            if (FileCommit::isTemporary(info.fileName()) || info.fileName() == WorkFolderLock::fileName())
                continue;
            const bool link = info.isSymLink();
            // The packer stores the local wall-clock time, as any zip entry holds it.
            const qint64 time = entrydate::fromMoment(link ? QDateTime::fromSecsSinceEpoch(linkTime(info)) : info.lastModified());
            files << PackedFile{work.relativeFilePath(info.filePath()), info.filePath(), time + time % 2, info.size(),
                                !link && info.isFile(), link};
        }
    }
    return files;
}

std::optional<QByteArray> readPacked(const PackedFile& file)
{
    // Looked at again as it is now, without following a link: only a regular file is opened.
    const QFileInfo now(file.path);
    if (!file.regular || now.isSymLink() || !now.isFile())
        return std::nullopt;
    try {
        return LineDocument::readFile(file.path);
    } catch (const KeldorianError&) {
        return std::nullopt;
    }
}

QStringList unpackableFiles(const QList<PackedFile>& files)
{
    QStringList out;
    for (const PackedFile& file : files) {
        if (!file.regular && !file.link)
            out << file.relative;
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

void checkRequest(const QString& targetFolder, const QString& modName, const QString& workFolder)
{
    if (workFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wybrano folderu roboczego: wskaż go przyciskiem \"...\" i spróbuj ponownie."),
            QStringLiteral("No work folder is chosen: choose one with \"...\" and try again.")));
    }
    if (targetFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wskazano folderu, w którym ma zostać zapisany MOD."),
            QStringLiteral("No folder is chosen for the MOD.")));
    }
    // An archive inside a packed tree would pack itself.
    const auto real = [](const QString& path) {
        // Resolves links, so a target that reaches a tree through a link is caught too. A folder
        // that does not exist has no canonical path and falls back to its cleaned absolute one.
        // The final "/" makes the prefix test stop at whole folder names: "/w/MapObjectsOld/" does
        // not start with "/w/MapObjects/".
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return (canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical) + '/';
    };
    for (const QString& tree : treesToPack(workFolder)) {
        if (real(targetFolder).startsWith(real(tree))) {
            throw KeldorianError(text::pick(QStringLiteral("Folder MODa \"%1\" leży w pakowanym folderze \"%2\": "
                                                           "wskaż folder poza nim."),
                                            QStringLiteral("The MOD folder \"%1\" lies inside \"%2\", which is "
                                                           "being packed: choose a folder outside it."))
                                     .arg(QDir::toNativeSeparators(targetFolder), QDir::toNativeSeparators(tree)));
        }
    }
    // The name becomes a file name inside the target folder, never a path elsewhere, and one
    // the game finds on Windows.
    modname::check(modName, text::pick(QStringLiteral("Nie utworzono MODa"), QStringLiteral("The MOD was not made")));
}

QString findArchiver(const QString& besideProgram, const QStringList& searchPaths)
{
    for (const char* name : {"7z.exe", "7z"}) {
        const QFileInfo beside(QDir(besideProgram).filePath(QString::fromLatin1(name)));
        // With an empty besideProgram, QDir would mean the current folder, and a 7z lying there
        // would be picked up.
        if (!besideProgram.isEmpty() && beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    for (const char* name : {"7z", "7zz"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), searchPaths);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList installedArchiverFolders()
{
    QStringList folders;
#ifdef Q_OS_WIN
    const QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\7-Zip"), QSettings::NativeFormat);
    const QString registered = registry.value(QStringLiteral("Path64"), registry.value(QStringLiteral("Path"))).toString();
    if (!registered.isEmpty())
        folders << QDir::fromNativeSeparators(registered);
    for (const char* variable : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"}) {
        const QString programFiles = qEnvironmentVariable(variable);
        if (!programFiles.isEmpty())
            folders << QDir::fromNativeSeparators(programFiles) + QStringLiteral("/7-Zip");
    }
    folders.removeDuplicates();
#endif
    return folders;
}

QString findArchiver()
{
    QStringList searchPaths;
#ifdef Q_OS_WIN
    searchPaths = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)
        + installedArchiverFolders();
#endif
    return findArchiver(QCoreApplication::applicationDirPath(), searchPaths);
}

QString reportOf(const QByteArray& standardOutput, const QByteArray& standardError)
{
    // Trims each line, drops blank ones and those starting with "---", and merges equal
    // neighbours; a repeat further down stays.
    auto meaningful = [](const QByteArray& bytes) {
        QStringList lines;
        for (const QString& raw : QString::fromLocal8Bit(bytes).split('\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QStringLiteral("---")))
                continue;
            if (lines.isEmpty() || lines.last() != line)
                lines << line;
        }
        return lines;
    };
    const QStringList out = meaningful(standardOutput);
    // 7-Zip prints its findings after a heading such as "Error:" or "WARNINGS".
    QStringList report;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QString& line = out.at(i);
        if (line.startsWith(QStringLiteral("Error")) || line.contains(QStringLiteral("ERROR"))
            || line.contains(QStringLiteral("WARNING"))) {
            // Everything from the first finding to the end is kept, because the details follow
            // their heading.
            report = out.mid(i);
            break;
        }
    }
    // Its error stream repeats those findings; it alone speaks when the output does not.
    if (report.isEmpty())
        report = meaningful(standardError);
    // With no finding in either stream, the last six lines of the output serve; qMax covers an
    // output shorter than that.
    if (report.isEmpty())
        report = out.mid(qMax<qsizetype>(0, out.size() - 6));
    const int most = 20;
    // Keeps the end of a long report: of 25 lines, the first 5 go.
    if (report.size() > most)
        report = report.mid(report.size() - most);
    return report.join('\n');
}

} // namespace modarchive
