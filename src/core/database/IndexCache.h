#pragma once

#include "core/database/ArchiveTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The game index kept between runs in the user's cache folder: one file per archive, named
// by the archive's path and holding its table, so that an unchanged archive is not read
// again; and, per set of archives, the paths whose copies tie. A file is written to a
// temporary and renamed into place, so a run never reads one half-written; one that is not
// what it should be (another version, another archive's, cut short, damaged) is ignored and
// written again. Nothing here is needed: without the folder, every archive is indexed anew.
namespace indexcache {

// Whether the cache is read and written (it is unless a run turns it off).
bool enabled();
void setEnabled(bool on);
// The folder the files lie in; empty when the system gives no cache folder.
QString folder();
// The file that holds the table of the archive at archivePath.
QString fileOf(const QString& archivePath);

// The kept table of the archive as stamp says it is now; null when there is none or it is
// not that archive's.
std::shared_ptr<const ArchiveTable> load(const QString& archivePath, const ArchiveStamp& stamp);
// Keeps the table; a failure to write only costs the next run the indexing.
void store(const QString& archivePath, const ArchiveTable& table);
// Drops the archive's file: it was found not to describe the archive.
void forget(const QString& archivePath);

// The paths whose copies tie in one set of archives: how many, and the first few names.
struct Ties {
    int count = 0;
    QStringList first;
};
// setKey names the set: each archive's path and stamp, in order.
std::optional<Ties> loadTies(const QByteArray& setKey);
void storeTies(const QByteArray& setKey, const Ties& ties);

} // namespace indexcache
