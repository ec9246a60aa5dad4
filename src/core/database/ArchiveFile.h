#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <zip.h>

// A game's archive as libzip reads it, over a source of the editor's own that holds the file
// open only while libzip reads from it: libzip keeps the archive's directory in memory, and
// release() closes the file until the next read. So a game may hold more archives than the
// system lets one program keep open, and on Windows, which renames no open file, the mod
// manager can rename a mod the editor has read.
class ArchiveFile {
public:
    // Opens the archive and reads its directory, leaving the file open; zip() is null when
    // that fails, and error() says why.
    explicit ArchiveFile(const QString& path);
    // A part of an archive's file followed by bytes of the caller's, as one archive: a member's
    // local header and data behind a directory of that member alone. It is read only while the
    // file keeps the size and date given; otherwise changed() says so.
    struct Slice {
        qint64 from = 0;
        qint64 length = 0;
        QByteArray tail;
        qint64 fileSize = 0;
        QDateTime modified;
    };
    ArchiveFile(const QString& path, const Slice& slice);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    zip_t* zip() const { return zip_; }
    const QString& error() const { return error_; }
    // Closes the file until libzip reads it again.
    void release();
    // The file was found changed (its size or date) when it was opened again: the directory
    // libzip holds no longer describes it, and nothing more is read from it.
    bool changed() const;
    // The file's size and date when it was opened; -1 and null when it could not be.
    qint64 fileSize() const;
    QDateTime modified() const;

private:
    struct Source;
    void openOn(Source* source);

    Source* source_ = nullptr; // freed by libzip with the archive
    zip_t* zip_ = nullptr;
    QString error_;
    bool changed_ = false;
};
