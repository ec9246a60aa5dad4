#include "core/database/ZipLibrary.h"

#include "core/Error.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <optional>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

template <typename Function>
bool find(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The library, or why it could not be loaded.
std::optional<ZipLibrary> load(QString& failure)
{
    // libzip has kept its interface number, 4, since its 1.0; a build's own copy goes by its
    // plain name. On Windows, MinGW's build is libzip.dll and Microsoft's compiler's zip.dll.
#ifdef Q_OS_WIN
    QLibrary library(QStringLiteral("libzip"));
#else
    QLibrary library(QStringLiteral("zip"), 4);
#endif
    if (!library.load()) {
        library.setFileName(QStringLiteral("zip"));
        if (!library.load()) {
            failure = library.errorString();
            return std::nullopt;
        }
    }
    ZipLibrary zip;
    if (find(library, zip.open, "zip_open") && find(library, zip.discard, "zip_discard")
        && find(library, zip.entryCount, "zip_get_num_entries") && find(library, zip.statIndex, "zip_stat_index")
        && find(library, zip.openIndex, "zip_fopen_index") && find(library, zip.read, "zip_fread")
        && find(library, zip.close, "zip_fclose") && find(library, zip.archiveError, "zip_strerror")
        && find(library, zip.fileError, "zip_file_strerror")
        && find(library, zip.initError, "zip_error_init_with_code")
        && find(library, zip.errorText, "zip_error_strerror") && find(library, zip.finishError, "zip_error_fini")
#ifdef Q_OS_WIN
        && find(library, zip.sourceOfHandle, "zip_source_win32handle_create")
        && find(library, zip.openSource, "zip_open_from_source") && find(library, zip.freeSource, "zip_source_free")
        && find(library, zip.clearError, "zip_error_init") && find(library, zip.errorCode, "zip_error_code_zip")
#endif
    )
        return zip; // the library stays loaded to the end of the run
    failure = library.errorString();
    return std::nullopt;
}

} // namespace

zip_t* ZipLibrary::openForReading(const QString& path, int* code) const
{
#ifdef Q_OS_WIN
    // libzip would open the file without FILE_SHARE_DELETE, which keeps anyone from renaming
    // it; the handle is libzip's once the source is made.
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *code = ZIP_ER_OPEN;
        return nullptr;
    }
    zip_error_t error;
    clearError(&error);
    zip_source_t* source = sourceOfHandle(file, 0, -1, &error);
    if (!source) {
        ::CloseHandle(file);
        *code = errorCode(&error);
        finishError(&error);
        return nullptr;
    }
    zip_t* archive = openSource(source, ZIP_RDONLY, &error);
    if (!archive) {
        freeSource(source);
        *code = errorCode(&error);
    }
    finishError(&error);
    return archive;
#else
    return open(QFile::encodeName(path).constData(), ZIP_RDONLY, code);
#endif
}

const ZipLibrary& ZipLibrary::get()
{
    static QString failure;
    static const std::optional<ZipLibrary> loaded = load(failure);
    if (!loaded) {
        throw KeldorianError(text::pick(QStringLiteral("Nie można czytać archiwów gry: nie udało się wczytać "
                                                       "biblioteki libzip (%1)."),
                                        QStringLiteral("Cannot read the game's archives: the libzip library could "
                                                       "not be loaded (%1)."))
                                 .arg(failure));
    }
    return *loaded;
}
