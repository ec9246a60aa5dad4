#pragma once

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

private:
    struct Source;
    Source* source_ = nullptr; // freed by libzip with the archive
    zip_t* zip_ = nullptr;
    QString error_;
};
