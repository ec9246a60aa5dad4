#pragma once

#include <QByteArrayView>
#include <QString>

// The system's own calls on files, named alike on every system. A save or a batch goes through
// these rather than QFile: a QFile costs a kilobyte, looks at its file again on opening, and is
// a Qt object, which makes a Qt thread object in every thread of ours that touches one. Each
// fails as the system does: -1 or false, with errno set.
namespace systemfile {

// Opens a new file for writing; fails when anything is there already.
int openNew(const QString& path);
// Opens a file for reading.
int openForReading(const QString& path);
// Reads up to room bytes; 0 at the end.
qint64 readSome(int fd, char* to, qint64 room);
// Writes some of bytes and says how many.
qint64 writeSome(int fd, QByteArrayView bytes);
// Waits until the file's bytes are on the disk, not only in the system's cache.
bool syncData(int fd);
int close(int fd);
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
