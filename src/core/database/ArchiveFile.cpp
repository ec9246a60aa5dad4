/*
 * Feeds libzip an archive through a callback source that can close its file between reads and open
 * it again. Source holds the file, the read position and the state the file had when its directory
 * was read; libzip drives it through call(), which hands each command on. Both constructors
 * prepare a Source and pass it to openOn(), where libzip takes it over. From then on ArchiveFile
 * keeps a plain pointer to it, valid until the archive is discarded.
 */
#include "core/database/ArchiveFile.h"


#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>

struct ArchiveFile::Source {
    QFile file;
    // What libzip reads: `length` bytes of the file from `from`, then `tail`.
    qint64 from = 0;
    qint64 length = 0;
    QByteArray tail;
    qint64 size = 0; // length + tail's
    // The file as it was when its directory was read.
    qint64 fileSize = 0;
    QDateTime modified;
    qint64 offset = 0;
    bool changed = false;
    zip_error_t error;

    explicit Source(const QString& path) : file(path) { zip_error_init_with_code(&error, ZIP_ER_OK); }
    ~Source() { zip_error_fini(&error); }

    // Opens the file for the first time, taking its size and date.
    bool open()
    {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The whole file is the archive here: from stays 0 and the tail empty, so read() gives 0
        // bytes at the end.
        fileSize = size = length = file.size();
        modified = QFileInfo(file).lastModified();
        return true;
    }

    zip_int64_t fail(int code)
    {
        // read() and reopen() clear errno before they call Qt, so that an older value is not taken
        // for this failure's; EIO stands in where none was set.
        zip_error_set(&error, code, errno ? errno : EIO);
        return -1;
    }

    // Opens the file again after release(), if it is still the file the directory was read from.
    bool reopen()
    {
        errno = 0;
        if (!file.open(QIODevice::ReadOnly)) {
            fail(ZIP_ER_OPEN);
            return false;
        }
        if (file.size() != fileSize || QFileInfo(file).lastModified() != modified) {
            // Set once and not cleared: read() tests it first, so offsets from the old directory
            // are not applied to other bytes, even if the file gets its old date back.
            changed = true;
            file.close();
            zip_error_set(&error, ZIP_ER_CHANGED, 0);
            return false;
        }
        return true;
    }

    zip_int64_t read(void* into, zip_uint64_t wanted)
    {
        // The first read after release() opens the file here.
        if (changed || (!file.isOpen() && !reopen()))
            return -1;
        errno = 0;
        const qint64 most = qint64(qMin<zip_uint64_t>(wanted, std::numeric_limits<qint64>::max()));
        if (offset >= length) {
            // Past the file's part the bytes come from the tail. With length 100 and a tail of 46,
            // size is 146; at offset 120 up to 26 bytes are copied, starting at the tail's byte
            // 20. At offset 146 the result is 0, the end of the data.
            const qint64 got = qMin(most, size - offset);
            std::memcpy(into, tail.constData() + (offset - length), size_t(got));
            offset += got;
            return got;
        }
        // A reopened file stands at 0, while offset has kept its place, so the position is
        // compared before each read.
        if (file.pos() != from + offset && !file.seek(from + offset))
            return fail(ZIP_ER_SEEK);
        // Stops at the end of the file's part; a request that runs on into the tail gets those
        // bytes from the next call.
        const qint64 got = file.read(static_cast<char*>(into), qMin(most, length - offset));
        if (got < 0)
            return fail(ZIP_ER_READ);
        offset += got;
        return got;
    }

    zip_int64_t seek(const void* data, zip_uint64_t length)
    {
        if (length < sizeof(zip_source_args_seek_t))
            return fail(ZIP_ER_INVAL);
        const auto* args = static_cast<const zip_source_args_seek_t*>(data);
        // An unknown whence gives -1, which the test below refuses.
        const qint64 from = args->whence == SEEK_SET ? 0 : args->whence == SEEK_CUR ? offset : args->whence == SEEK_END ? size : -1;
        // Both lie within the file's size, so neither sum nor test can overflow.
        if (from < 0 || args->offset < -from || args->offset > size - from) {
            zip_error_set(&error, ZIP_ER_INVAL, 0);
            return -1;
        }
        // Only the number moves, so seeking works while the file is closed.
        offset = from + args->offset;
        return 0;
    }

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<Source*>(self);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            source->offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return source->read(data, length);
        case ZIP_SOURCE_CLOSE:
            // The file stays open here; release() is what closes it.
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                zip_error_set(&source->error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = zip_uint64_t(source->size);
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            // Frees the Source, so nothing may use source_ after libzip sends this.
            delete source;
            return 0;
        case ZIP_SOURCE_SEEK:
            return source->seek(data, length);
        case ZIP_SOURCE_TELL:
            return source->offset;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
        case ZIP_SOURCE_ACCEPT_EMPTY:
            return 0; // an empty file is no archive
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

ArchiveFile::ArchiveFile(const QString& path)
{
    auto* source = new Source(path);
    if (!source->open()) {
        error_ = source->file.errorString();
        delete source;
        return;
    }
    openOn(source);
}

ArchiveFile::ArchiveFile(const QString& path, const Slice& slice)
{
    auto* source = new Source(path);
    source->from = slice.from;
    source->length = slice.length;
    source->tail = slice.tail;
    source->size = slice.length + slice.tail.size();
    source->fileSize = slice.fileSize;
    // reopen() compares the file with these two values, so they are set before it runs.
    source->modified = slice.modified;
    // Read from the file as the directory it was indexed with described it, or not at all.
    if (!source->reopen()) {
        error_ = source->changed ? QStringLiteral("changed") : source->file.errorString();
        // Copied because the Source is deleted next, and changed() must still answer.
        changed_ = source->changed;
        delete source;
        return;
    }
    openOn(source);
}

void ArchiveFile::openOn(Source* source)
{
    zip_error_t failure;
    zip_error_init_with_code(&failure, ZIP_ER_OK);
    zip_source_t* zipSource = zip_source_function_create(&Source::call, source, &failure);
    if (!zipSource) {
        // With no zip source made, libzip has nothing to free, so the Source is deleted by hand.
        delete source;
    } else {
        zip_ = zip_open_from_source(zipSource, ZIP_RDONLY, &failure);
        if (zip_)
            source_ = source;
        else
            zip_source_free(zipSource); // frees source
    }
    if (!zip_)
        error_ = QString::fromLocal8Bit(zip_error_strerror(&failure));
    zip_error_fini(&failure);
}

ArchiveFile::~ArchiveFile()
{
    // Closes the archive without writing and frees its source, which deletes the Source through
    // ZIP_SOURCE_FREE.
    if (zip_)
        zip_discard(zip_);
}

void ArchiveFile::release()
{
    if (source_)
        source_->file.close();
}

bool ArchiveFile::changed() const
{
    return changed_ || (source_ && source_->changed);
}

qint64 ArchiveFile::fileSize() const
{
    return source_ ? source_->fileSize : -1;
}

QDateTime ArchiveFile::modified() const
{
    return source_ ? source_->modified : QDateTime();
}
