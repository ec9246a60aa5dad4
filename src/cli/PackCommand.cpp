#include "cli/PackCommand.h"

#include "core/Error.h"
#include "core/app/AppState.h"
#include "core/app/Folders.h"
#include "core/mods/MapsFolder.h"
#include "core/mods/ModArchive.h"

#include <QDir>
#include <QFileInfo>

QString packMod(const AppState& state, const QString& modName, const QString& targetFolder, bool replace)
{
    const QString target = targetFolder.isEmpty() ? state.workFolder
                                                  : folders::withTrailingSlash(QDir(targetFolder).absolutePath());
    modarchive::checkRequest(target, modName, state.workFolder);
    const QString archive = modarchive::archivePath(target, modName);
    // 7-Zip would add to the old archive and keep what the work folder no longer holds.
    if (QFileInfo::exists(archive)) {
        if (!replace) {
            throw KeldorianError(QStringLiteral("The archive \"%1\" already exists; give --replace to replace it.")
                                     .arg(QDir::toNativeSeparators(archive)));
        }
        mods::deleteMod(archive);
    }
    ArchiveJob job(modarchive::findArchiver(), archive, state.workFolder);
    const ArchiveJob::Result result = job.run();
    if (!result.ok)
        throw KeldorianError(result.message);
    return result.archivePath;
}
