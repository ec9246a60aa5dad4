/*
 * Takes a GameMechanics directory directly inside a folder as the sign of a database, and words
 * the message for a folder without one; the message function does not run the check itself.
 */
#include "core/database/ProgramFolder.h"

#include "core/base/Folders.h"
#include "core/base/Text.h"

#include <QDir>
#include <QFileInfo>

namespace programfolder {

bool holdsDatabase(const QString& folder)
{
    // A plain file of that name does not count, and MapObjects is not looked for.
    return QFileInfo(folders::join(folder, QStringLiteral("GameMechanics"))).isDir();
}

QString missingDatabaseMessage(const QString& folder)
{
    // The path goes in after the language is picked, so both texts need their %1.
    return text::pick(
               QStringLiteral("W folderze programu \"%1\" nie ma bazy danych (folderu GameMechanics).\n\n"
                              "Folder programu musi zawierać foldery GameMechanics i MapObjects z plikami gry "
                              "(rozpakowanymi z jej archiwów .pak). Uruchom program w takim folderze albo podaj "
                              "go w wierszu poleceń: keldorian FOLDER."),
               QStringLiteral("The program folder \"%1\" holds no database (no GameMechanics folder).\n\n"
                              "A program folder must hold the GameMechanics and MapObjects folders with the "
                              "game's files (extracted from its .pak archives). Start the program in such a "
                              "folder or name it on the command line: keldorian FOLDER."))
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace programfolder
