/*
 * Turns one run's folders, work mode and database into paths and file sources; the methods cache
 * nothing, so a changed field takes effect on the next call.
 */
#include "core/app/AppState.h"

#include "core/app/Folders.h"
#include "core/database/Database.h"

#include <QDir>
#include <QFileInfo>

QString AppState::inProgram(const QString& relative) const
{
    return folders::join(programFolder, relative);
}

QString AppState::inWork(const QString& relative) const
{
    return folders::join(workFolder, relative);
}

QString AppState::editedCopy(const QString& relative) const
{
    // An absolute path is refused because join strips leading slashes: "/x/a.txt" would otherwise
    // be looked up as x/a.txt inside the work folder.
    if (workMode != WorkMode::Creator || workFolder.isEmpty() || !QDir::isRelativePath(relative))
        return {};
    const QString copy = inWork(relative);
    return QFileInfo(copy).isFile() ? copy : QString();
}

QString AppState::unsafeWorkFolder(const QString& folder) const
{
    const QString unsafe = folders::unsafeWorkFolder(folder, programFolder);
    // A reason from the program folder wins; the extracted folder is tested only when the first
    // test finds nothing.
    if (!unsafe.isEmpty() || !database || database->extractedFolder().isEmpty())
        return unsafe;
    return folders::unsafeWorkFolder(folder, database->extractedFolder());
}

std::shared_ptr<const Database> AppState::game() const
{
    return database ? database : std::make_shared<FolderDatabase>(programFolder);
}

std::shared_ptr<const Database> AppState::source() const
{
    return workMode == WorkMode::Creator ? game() : std::make_shared<FolderDatabase>(workFolder);
}
