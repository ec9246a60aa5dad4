#pragma once

#include <QString>

#include <zip.h>

// The libzip functions the game's archives are read with, found in the library the first
// time an archive is read. Most runs read none, and loading libzip with the libraries it
// needs (a crypto library among them) would cost every start a few milliseconds.
struct ZipLibrary {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_get_num_entries) entryCount = nullptr;
    decltype(&::zip_stat_index) statIndex = nullptr;
    decltype(&::zip_fopen_index) openIndex = nullptr;
    decltype(&::zip_fread) read = nullptr;
    decltype(&::zip_fclose) close = nullptr;
    decltype(&::zip_strerror) archiveError = nullptr;
    decltype(&::zip_file_strerror) fileError = nullptr;
    decltype(&::zip_error_init_with_code) initError = nullptr;
    decltype(&::zip_error_strerror) errorText = nullptr;
    decltype(&::zip_error_fini) finishError = nullptr;
#ifdef Q_OS_WIN
    decltype(&::zip_source_win32handle_create) sourceOfHandle = nullptr;
    decltype(&::zip_open_from_source) openSource = nullptr;
    decltype(&::zip_source_free) freeSource = nullptr;
    decltype(&::zip_error_init) clearError = nullptr;
    decltype(&::zip_error_code_zip) errorCode = nullptr;
#endif

    // Opens an archive for reading, as zip_open does; on failure sets code to libzip's error.
    // On Windows the archive stays free to be renamed or removed while it is open, as the
    // mod manager does with an enabled or disabled mod.
    zip_t* openForReading(const QString& path, int* code) const;

    // The loaded library. Throws KeldorianError saying why when it cannot be loaded.
    static const ZipLibrary& get();
};
