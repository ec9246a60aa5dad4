#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The parts of packing the work folder's GameMechanics and MapObjects trees
// into one .h5m (zip) archive with the 7-Zip command-line program. The
// archiver always gets an argument list, never a shell command, so no name can
// change the command.
namespace modarchive {

// <target folder><mod name>.h5m; the target folder ends with "/".
QString archivePath(const QString& targetFolder, const QString& modName);
// The work folder's GameMechanics/ and MapObjects/, those of the two that exist.
QStringList treesToPack(const QString& workFolder);
// a -tzip <archive> <tree>... and the switches that leave out what no mod holds (a save's
// unfinished temporaries, the work folder's lock file)
QStringList arguments(const QString& archivePath, const QStringList& trees);

// A file of the work folder as the packed mod holds it.
struct PackedFile {
    QString relative; // to the work folder, with "/"
    QString path;
    qint64 time = 0; // the entry's date, in seconds since 1970: 7-Zip keeps even seconds, rounding up
    qint64 size = 0;
};
// The files a packing takes from the work folder, as arguments() has the archiver take them.
QList<PackedFile> packedFiles(const QString& workFolder);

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
