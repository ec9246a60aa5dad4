#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The parts of packing the work folder's trees (GameMechanics, MapObjects, Text and the
// others a mod holds) into one .h5m (zip) archive with the 7-Zip command-line program. The
// archiver always gets an argument list, never a shell command, so no name can
// change the command.
namespace modarchive {

// <target folder><mod name>.h5m; the target folder ends with "/".
QString archivePath(const QString& targetFolder, const QString& modName);
// Every folder directly in the work folder, in name order with case ignored, but the hidden
// ones (a name starting with "."): the trees the game reads from a mod.
QStringList treesToPack(const QString& workFolder);
// a -tzip <archive> <tree>... and the switches that leave out what no mod holds (a save's
// unfinished temporaries, the work folder's lock file)
QStringList arguments(const QString& archivePath, const QStringList& trees);

// A file of the work folder as the packed mod holds it.
struct PackedFile {
    QString relative; // to the work folder, with "/"
    QString path;
    qint64 time = 0; // the entry's date, as GameMember::time: 7-Zip keeps even seconds, rounding up
    qint64 size = 0;
    // A regular file itself, not a link: 7-Zip packs a link as the link, not the file it leads
    // to; a pipe, a device or a socket it cannot pack at all.
    bool regular = false;
    bool link = false;
};
// The files a packing takes from the work folder, as arguments() has the archiver take them.
QList<PackedFile> packedFiles(const QString& workFolder);
// The bytes the mod will hold for file, read the way the game's files are (a regular file of
// at most LineDocument::maxFileSize bytes), or nothing when file is not a regular file, is
// larger or cannot be read. A pipe is never opened, a link never followed.
std::optional<QByteArray> readPacked(const PackedFile& file);
// The files of the work folder 7-Zip cannot pack (pipes, devices, sockets: it would wait on a
// pipe for ever), as paths relative to it.
QStringList unpackableFiles(const QList<PackedFile>& files);

// Throws KeldorianError when the mod name is not a plain file name (it holds a
// path separator), when no work folder or no target folder is set.
void checkRequest(const QString& targetFolder, const QString& modName, const QString& workFolder);

// 7z.exe or 7z in besideProgram, else 7z or 7zz on searchPaths (the PATH when
// empty). Empty when there is none.
QString findArchiver(const QString& besideProgram, const QStringList& searchPaths = {});
// The same, beside this program and on the PATH; on Windows then where 7-Zip's installer
// puts it.
QString findArchiver();
// Where 7-Zip's installer puts 7z.exe on Windows: the folder its registry entry names, then
// 7-Zip in each Program Files folder. Empty elsewhere.
QStringList installedArchiverFolders();

// The lines of the archiver's output worth showing a user: its warnings and
// errors, else the last lines it printed.
QString reportOf(const QByteArray& standardOutput, const QByteArray& standardError);

} // namespace modarchive
