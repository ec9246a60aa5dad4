#pragma once

#include <QString>

// The system's own calls on files where Qt has none: a sync of written bytes, a rename over
// an existing file, a hard link, a sync of a folder. remove() is here too, because the commit
// removes files on several threads of its own, where a QFile would make a Qt thread object in
// each. Each fails as the system does: false, with errno set, or the system's reason.
namespace systemfile {

// Waits until the file's bytes are on the disk, not only in the system's cache.
bool syncData(int fd);
bool remove(const QString& path);

// Puts from in the place of to in one step; on failure returns why, else nothing.
QString replace(const QString& from, const QString& to);
// Gives a file a second name (a hard link).
bool link(const QString& existing, const QString& newName);
// Makes the renames done in a folder last through a power cut, where the system needs asking.
void syncFolder(const QString& folder);

// What a name stands for, a symbolic link not followed.
enum class Entry { None, File, Folder, Link, Other };
Entry entryAt(const QString& path);

// What a C library error number (errno) means, in the words of Qt on Unix. Qt's
// qt_error_string reads a number as Windows' own error code on Windows, where ENOSPC would
// read "Out of paper".
QString errorText(int errnoValue);

} // namespace systemfile
