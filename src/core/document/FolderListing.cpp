/*
 * Lists the files of one folder by name, refusing a missing folder and dropping the temporaries of
 * file commits.
 */
#include "core/document/FolderListing.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/FileCommit.h"

#include <QDir>

namespace folderlisting {

QStringList files(const QString& folder, const QStringList& masks)
{
    const QDir dir(folder);
    // The empty path needs its own test, because QDir takes it as the current directory, which
    // exists.
    if (folder.isEmpty() || !dir.exists()) {
        throw KeldorianError(text::pick(QStringLiteral("Folder \"%1\" nie istnieje."),
                                        QStringLiteral("Folder \"%1\" does not exist."))
                                 .arg(QDir::toNativeSeparators(folder)));
    }
    // Hidden files are asked for too, so temporaries can turn up here and are filtered out next.
    QStringList names = dir.entryList(masks, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // A save's unfinished temporary is never a file to edit.
    names.removeIf([](const QString& name) { return FileCommit::isTemporary(name); });
    return names;
}

} // namespace folderlisting
