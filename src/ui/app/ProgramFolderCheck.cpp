#include "ui/app/ProgramFolderCheck.h"

#include "core/Error.h"
#include "core/app/ProgramFolder.h"
#include "core/app/StandardStreams.h"
#include "core/app/Settings.h"
#include "core/app/Text.h"
#include "ui/app/Shell.h"

#include <QDir>
#include <cstdio>

namespace {

// The folder's own interface language, when it has one.
void useLanguageOf(const QString& folder)
{
    bool english = false;
    try {
        english = settings::langIsEnglish(folder);
    } catch (const KeldorianError&) {
    }
    text::setEnglish(english);
}

} // namespace

void checkProgramFolder()
{
    QString folder = QDir::currentPath();
    useLanguageOf(folder);
    while (!programfolder::holdsDatabase(folder)) {
        const QString message = programfolder::missingDatabaseMessage(folder);
        standardstreams::printLine(stderr, "keldorian: " + message);
        const bool choose = shell::confirm(
            nullptr,
            message + text::pick(QStringLiteral("\n\nCzy wskazać inny folder programu?"),
                                 QStringLiteral("\n\nDo you want to choose another program folder?")),
            QStringLiteral("Keldorian"));
        if (!choose)
            return;
        const auto chosen = shell::pickFolder(
            nullptr, text::pick(QStringLiteral("Wskaż folder programu"), QStringLiteral("Browse for the program folder")));
        if (!chosen || !QDir::setCurrent(*chosen))
            return;
        folder = QDir::currentPath();
        useLanguageOf(folder);
    }
}
