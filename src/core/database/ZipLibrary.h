#pragma once

#include <QString>

#include <zip.h>

// The libzip functions the game's archives are read with, found in the library the first
// time an archive is read. Most runs read none, and loading libzip with the libraries it
// needs (a crypto library among them) would cost every start a few milliseconds.
struct ZipLibrary {
    decltype(&::zip_source_function_create) sourceFunction = nullptr;
    decltype(&::zip_open_from_source) openSource = nullptr;
    decltype(&::zip_source_free) freeSource = nullptr;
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
    decltype(&::zip_error_set) setError = nullptr;
    decltype(&::zip_error_to_data) errorToData = nullptr;
    decltype(&::zip_stat_init) initStat = nullptr;

    // The loaded library. Throws KeldorianError saying why when it cannot be loaded.
    static const ZipLibrary& get();
};
