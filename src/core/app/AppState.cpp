#include "core/app/AppState.h"

#include "core/app/Folders.h"

#include <QDir>

QString AppState::inProgram(const QString& relative) const
{
    return folders::join(programFolder, relative);
}

QString AppState::inWork(const QString& relative) const
{
    return folders::join(workFolder, relative);
}

QString AppState::listFolder(const QString& relative) const
{
    return workMode == WorkMode::Creator ? inProgram(relative) : inWork(relative);
}
