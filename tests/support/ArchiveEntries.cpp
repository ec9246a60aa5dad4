/*
 * Runs the archiver's listing to its end, with no time limit, and picks the paths out of its
 * output.
 */
#include "support/ArchiveEntries.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>

QStringList archiveEntries(const QString& archiver, const QString& archive)
{
    QProcess list;
    list.start(archiver, {"l", "-slt", archive});
    list.waitForFinished(-1);
    QStringList paths;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        // "Path = " is seven characters, so mid(7) keeps the bare path.
        if (line.startsWith("Path = ") && !line.contains(".h5m"))
            paths << QDir::fromNativeSeparators(QString::fromUtf8(line.mid(7)).trimmed()); // 7z.exe lists with "\\"
    }
    paths.sort();
    return paths;
}
