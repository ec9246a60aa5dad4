#include "core/database/ArchiveFile.h"

#include "core/database/ZipLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

struct ArchiveFile::Source {
    QFile file;
    qint64 size = 0;
    QDateTime modified;
    qint64 offset = 0;
    bool changed = false;
    zip_error_t error;

    explicit Source(const QString& path) : file(path) { ZipLibrary::get().initError(&error, ZIP_ER_OK); }
    ~Source() { ZipLibrary::get().finishError(&error); }

    // Opens the file for the first time, taking its size and date.
    bool open()
    {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        size = file.size();
        modified = QFileInfo(file).lastModified();
        return true;
    }

    zip_int64_t fail(int code)
    {
        ZipLibrary::get().setError(&error, code, errno ? errno : EIO);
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
        if (file.size() != size || QFileInfo(file).lastModified() != modified) {
            changed = true;
            file.close();
            ZipLibrary::get().setError(&error, ZIP_ER_CHANGED, 0);
            return false;
        }
        return true;
    }

    zip_int64_t read(void* into, zip_uint64_t length)
    {
        if (changed || (!file.isOpen() && !reopen()))
            return -1;
        errno = 0;
        if (file.pos() != offset && !file.seek(offset))
            return fail(ZIP_ER_SEEK);
        const qint64 wanted = qint64(qMin<zip_uint64_t>(length, std::numeric_limits<qint64>::max()));
        const qint64 got = file.read(static_cast<char*>(into), wanted);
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
        const qint64 from = args->whence == SEEK_SET ? 0 : args->whence == SEEK_CUR ? offset : args->whence == SEEK_END ? size : -1;
        // Both lie within the file's size, so neither sum nor test can overflow.
        if (from < 0 || args->offset < -from || args->offset > size - from) {
            ZipLibrary::get().setError(&error, ZIP_ER_INVAL, 0);
            return -1;
        }
        offset = from + args->offset;
        return 0;
    }

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<Source*>(self);
        const ZipLibrary& zip = ZipLibrary::get();
        switch (command) {
        case ZIP_SOURCE_OPEN:
            source->offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return source->read(data, length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                zip.setError(&source->error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* stat = static_cast<zip_stat_t*>(data);
            zip.initStat(stat);
            stat->size = zip_uint64_t(source->size);
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip.errorToData(&source->error, data, length);
        case ZIP_SOURCE_FREE:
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
            zip.setError(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

ArchiveFile::ArchiveFile(const QString& path)
{
    const ZipLibrary& library = ZipLibrary::get();
    auto* source = new Source(path);
    if (!source->open()) {
        error_ = source->file.errorString();
        delete source;
        return;
    }
    zip_error_t failure;
    library.initError(&failure, ZIP_ER_OK);
    zip_source_t* zipSource = library.sourceFunction(&Source::call, source, &failure);
    if (!zipSource) {
        delete source;
    } else {
        zip_ = library.openSource(zipSource, ZIP_RDONLY, &failure);
        if (zip_)
            source_ = source;
        else
            library.freeSource(zipSource); // frees source
    }
    if (!zip_)
        error_ = QString::fromLocal8Bit(library.errorText(&failure));
    library.finishError(&failure);
}

ArchiveFile::~ArchiveFile()
{
    if (zip_)
        ZipLibrary::get().discard(zip_);
}

void ArchiveFile::release()
{
    if (source_)
        source_->file.close();
}

bool ArchiveFile::changed() const
{
    return source_ && source_->changed;
}
