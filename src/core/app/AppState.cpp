#include "core/app/AppState.h"

#include "core/app/Folders.h"

QString AppState::inProgram(const QString& relative) const
{
    return folders::join(programFolder, relative);
}

QString AppState::inWork(const QString& relative) const
{
    return folders::join(workFolder, relative);
}
