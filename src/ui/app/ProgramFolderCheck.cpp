/*
 * Tests the current folder for a database and, while it has none, reports this and lets the user
 * pick another. The process-wide current directory carries the choice to the rest of the program;
 * the return value tells only whether it was changed.
 */
#include "ui/app/ProgramFolderCheck.h"

#include "core/base/StandardStreams.h"
#include "core/base/Text.h"
#include "core/database/ProgramFolder.h"
#include "core/session/Settings.h"
#include "ui/app/Shell.h"

#include <QDir>
#include <cstdio>

bool checkProgramFolder()
{
    QString folder = QDir::currentPath();
    settings::speakLanguageOf(folder);
    bool chosen = false;
    while (!programfolder::holdsDatabase(folder)) {
        const QString message = programfolder::missingDatabaseMessage(folder);
        standardstreams::printLine(stderr, "keldorian: " + message);
        const bool choose = shell::confirm(
            nullptr,
            message + text::pick(QStringLiteral("\n\nCzy wskazać inny folder programu?"),
                                 QStringLiteral("\n\nDo you want to choose another program folder?")),
            QStringLiteral("Keldorian"));
        if (!choose)
            return chosen;
        const auto picked = shell::pickFolder(
            nullptr, text::pick(QStringLiteral("Wskaż folder programu"), QStringLiteral("Browse for the program folder")));
        if (!picked || !QDir::setCurrent(*picked))
            return chosen;
        // Stays set through later rounds: picking a folder without a database and then declining
        // returns true, because the current folder did change.
        chosen = true;
        // Read back from QDir, which gives an absolute path without the trailing "/" that
        // pickFolder() adds.
        folder = QDir::currentPath();
        settings::speakLanguageOf(folder);
    }
    return chosen;
}
