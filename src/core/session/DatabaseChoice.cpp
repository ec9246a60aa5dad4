/*
 * Decides what kind of database a folder holds, opens it, and keeps the choice in the user's
 * settings. choiceFor checks a folder and yields a DatabaseChoice, which open turns into a
 * database and remember stores. remembered reads the choice back without checking the folder, so
 * open tests it again.
 */
#include "core/session/DatabaseChoice.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameDatabase.h"
#include "core/database/ProgramFolder.h"
#include "core/session/Settings.h"

#include <QDir>

namespace databasechoice {

namespace {

// remember writes these keys and remembered reads them, from the older settings too; renaming one
// loses the choices already stored.
const QString folderKey = QStringLiteral("database/folder");
const QString gameKey = QStringLiteral("database/game");
const QString viewKey = QStringLiteral("database/view");

// Returns the error instead of throwing it, so that choiceFor and open throw the same message
// themselves.
KeldorianError noDatabase(const QString& folder)
{
    return KeldorianError(
        text::pick(QStringLiteral("Folder \"%1\" nie jest bazą danych: nie ma w nim ani zainstalowanej gry "
                                  "(bin/H5_Game.exe), ani rozpakowanych plików gry (GameMechanics)."),
                   QStringLiteral("The folder \"%1\" is no database: it holds neither an installed game "
                                  "(bin/H5_Game.exe) nor extracted game files (GameMechanics)."))
            .arg(QDir::toNativeSeparators(folder)));
}

} // namespace

DatabaseChoice choiceFor(const QString& folder, GameView view)
{
    // An absolute path keeps a remembered choice independent of the current folder of a later run.
    const QString absolute = QDir(folder).absolutePath();
    // The game is tested first, so a folder holding both a game and extracted files is taken as a
    // game. Extracted files have no views, so view is ignored for them and Base is stored.
    if (GameIndex::isGame(absolute))
        return {absolute, true, view};
    if (programfolder::holdsDatabase(absolute))
        return {absolute, false, GameView::Base};
    throw noDatabase(absolute);
}

std::shared_ptr<const Database> open(const DatabaseChoice& choice)
{
    // A choice remembered from an earlier run may no longer hold what it held.
    if (choice.game ? !GameIndex::isGame(choice.folder) : !programfolder::holdsDatabase(choice.folder))
        throw noDatabase(choice.folder);
    if (choice.game)
        return std::make_shared<GameDatabase>(choice.folder, choice.view);
    return std::make_shared<FolderDatabase>(choice.folder);
}

std::optional<DatabaseChoice> remembered()
{
    QSettings settings = settings::userSettings();
    if (!settings.contains(folderKey)) {
        // A choice made before the settings had their one file is still used.
        const QSettings legacy = settings::legacySettings();
        if (legacy.contains(folderKey)) {
            // Copied into the user's settings, so the next run finds folderKey there and no longer
            // looks here. A key the older settings lack reads back as no game or as the Base view.
            for (const QString& key : {folderKey, gameKey, viewKey})
                settings.setValue(key, legacy.value(key));
        }
    }
    const QString folder = settings.value(folderKey).toString();
    if (folder.isEmpty())
        return std::nullopt;
    // Any stored view other than "played", a missing one included, gives Base.
    return DatabaseChoice{folder, settings.value(gameKey).toBool(),
                          settings.value(viewKey).toString() == QStringLiteral("played") ? GameView::Played
                                                                                         : GameView::Base};
}

void remember(const DatabaseChoice& choice)
{
    QSettings settings = settings::userSettings();
    settings.setValue(folderKey, choice.folder);
    settings.setValue(gameKey, choice.game);
    settings.setValue(viewKey, choice.view == GameView::Played ? QStringLiteral("played") : QStringLiteral("base"));
}

} // namespace databasechoice
