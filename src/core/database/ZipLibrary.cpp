/*
 * Resolves the libzip functions by name at run time and hands them out as one table of pointers.
 * The first call of get() runs load(), which tries up to two library names and then looks up each
 * function; the outcome, table or reason, is kept in statics for the rest of the run. A failed
 * load is therefore not tried again: later calls throw the same reason.
 */
#include "core/database/ZipLibrary.h"

#include "core/base/Error.h"
#include "core/base/Text.h"

#include <QLibrary>

#include <optional>

namespace {

// Function is deduced from the member passed in, so the cast takes the signature zip.h declares;
// only the name string ties it to the right function, and the two must match.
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
            // This is the reason the second name failed; that of the first is not kept.
            failure = library.errorString();
            return std::nullopt;
        }
    }
    ZipLibrary zip;
    // The chain stops at the first name not found, so errorString() below speaks of that function,
    // and a table with a gap in it is never returned.
    if (find(library, zip.sourceFunction, "zip_source_function_create")
        && find(library, zip.openSource, "zip_open_from_source") && find(library, zip.freeSource, "zip_source_free")
        && find(library, zip.discard, "zip_discard")
        && find(library, zip.entryCount, "zip_get_num_entries") && find(library, zip.statIndex, "zip_stat_index")
        && find(library, zip.openIndex, "zip_fopen_index") && find(library, zip.read, "zip_fread")
        && find(library, zip.close, "zip_fclose") && find(library, zip.archiveError, "zip_strerror")
        && find(library, zip.fileError, "zip_file_strerror")
        && find(library, zip.initError, "zip_error_init_with_code")
        && find(library, zip.errorText, "zip_error_strerror") && find(library, zip.finishError, "zip_error_fini")
        && find(library, zip.setError, "zip_error_set") && find(library, zip.errorToData, "zip_error_to_data")
        && find(library, zip.initStat, "zip_stat_init"))
        return zip; // the library stays loaded to the end of the run
    failure = library.errorString();
    return std::nullopt;
}

} // namespace

const ZipLibrary& ZipLibrary::get()
{
    // Declared before loaded, whose initialisation writes the reason into it.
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
