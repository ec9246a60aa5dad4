/*
 * Joins and ends folder paths with "/" and derives the default work folder from the user's
 * Documents folder.
 */
#include "core/base/Folders.h"

#include <QStandardPaths>

namespace folders {

QString join(const QString& folder, const QString& relative)
{
    QString left = folder;
    // Stops at a lone "/", so the root stays a root: join("/", "a") gives "/a".
    while (left.endsWith('/') && left.size() > 1)
        left.chop(1);
    QString right = relative;
    while (right.startsWith('/'))
        right.remove(0, 1);
    if (right.isEmpty())
        return left;
    if (left.isEmpty())
        return right;
    return left.endsWith('/') ? left + right : left + '/' + right;
}

QString withTrailingSlash(const QString& folder)
{
    // An empty folder must stay empty, since a slash added to it would name the root.
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

QString documents()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString defaultWorkFolder()
{
    return join(documents(), QStringLiteral("KELDOR")) + '/';
}

} // namespace folders
