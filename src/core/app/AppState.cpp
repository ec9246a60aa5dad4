#include "core/app/AppState.h"

#include "core/app/Folders.h"
#include "core/database/Database.h"

#include <QDir>

QString AppState::inProgram(const QString& relative) const
{
    return folders::join(programFolder, relative);
}

QString AppState::inWork(const QString& relative) const
{
    return folders::join(workFolder, relative);
}

std::shared_ptr<const Database> AppState::game() const
{
    return database ? database : std::make_shared<FolderDatabase>(programFolder);
}

std::shared_ptr<const Database> AppState::source() const
{
    return workMode == WorkMode::Creator ? game() : std::make_shared<FolderDatabase>(workFolder);
}
