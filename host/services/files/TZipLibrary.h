#pragma once

#include "host/services/HostServicesGlobal.h"
#include "host/services/TDeferredLibrary.h"

#include <QString>

#include <zip.h>

// libzip, loaded by the first archive the host packs or unpacks instead of with the host: it
// brings the cryptography and bzip2 libraries along, which a start that handles no archive never
// needs. The functions the host's archive work calls, bound once the library is loaded.
struct QVSERVICES_EXPORT TZipLibrary
{
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
    decltype(&zip_get_name) get_name = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_source_file) source_file = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_file_add) file_add = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_strerror) file_strerror = nullptr;

    // The library's file as the system's loader finds it.
    static constexpr const char* DefaultFileName = "libzip.so.4";

    // The library and its functions, loaded by the first Get and kept for the process; a test may
    // name another file for it (TDeferredLibrary).
    static TDeferredLibrary<TZipLibrary>& Library();
};
