/*
 * Joins relative paths to a run's folders and picks the database that reads go to, by work mode
 * and by whether one is set. Nothing is cached, so a changed field counts from the next call.
 */
#include "core/database/Workspace.h"

#include "core/base/Folders.h"
#include "core/database/Database.h"
#include "core/document/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

QString Workspace::inProgram(const QString& relative) const
{
    return folders::join(programFolder, relative);
}

QString Workspace::inWork(const QString& relative) const
{
    return folders::join(workFolder, relative);
}

QString Workspace::editedCopy(const QString& relative) const
{
    if (workMode != WorkMode::Creator || workFolder.isEmpty() || !QDir::isRelativePath(relative))
        return {};
    const QString copy = inWork(relative);
    return QFileInfo(copy).isFile() ? copy : QString();
}

QString Workspace::unsafeWorkFolder(const QString& folder) const
{
    const QString unsafe = workfolder::unsafeWorkFolder(folder, programFolder);
    // The program folder's reason comes first; the extracted folder is checked only when there is
    // none and the database has such a folder.
    if (!unsafe.isEmpty() || !database || database->extractedFolder().isEmpty())
        return unsafe;
    return workfolder::unsafeWorkFolder(folder, database->extractedFolder());
}

std::shared_ptr<const Database> Workspace::game() const
{
    // With none set, each call makes a new FolderDatabase, which the caller's pointer keeps alive.
    return database ? database : std::make_shared<FolderDatabase>(programFolder);
}

std::shared_ptr<const Database> Workspace::source() const
{
    return workMode == WorkMode::Creator ? game() : std::make_shared<FolderDatabase>(workFolder);
}
