#pragma once

#include <QString>
#include <QStringList>

class LineDocument;

namespace folders {

// Joins a folder and a relative path with exactly one "/".
QString join(const QString& folder, const QString& relative);
// The folder with one trailing "/" (an empty text stays empty).
QString withTrailingSlash(const QString& folder);

// The user's Documents folder, without a trailing separator.
QString documents();
// Documents + "/KELDOR/".
QString defaultWorkFolder();

// The files of folder that match one of masks, sorted by name, case ignored.
// Throws KeldorianError when the folder does not exist.
QStringList listFiles(const QString& folder, const QStringList& masks);

// Creates workFolder/relativeFolder with its parents and writes doc there as
// fileName, replacing a file of that name. Refuses an empty work folder.
// Returns the written path.
QString saveToWorkFolder(const QString& workFolder, const QString& relativeFolder,
                         const QString& fileName, const LineDocument& doc);

// workFolder joined with relative; refuses an empty work folder with a message.
QString workPath(const QString& workFolder, const QString& relative);
// Writes doc at path inside workFolder (a FileCommit of one file: under the work folder's lock,
// its folders made, no link out followed), replacing a file of that name. Throws
// KeldorianError and leaves an existing file as it was.
void writeDocument(const QString& workFolder, const QString& path, const LineDocument& doc);

// Why workFolder cannot take edited copies of programFolder's game files (it is the program
// folder or lies inside its GameMechanics or MapObjects), or empty when it can.
QString unsafeWorkFolder(const QString& workFolder, const QString& programFolder);

// Why folder cannot take edited copies because nothing can be written into it (it is missing,
// not a folder, or the system refuses a new file there), or empty when it can. Tried by making
// and removing a file, as a save would.
QString unwritableWorkFolder(const QString& folder);

} // namespace folders
