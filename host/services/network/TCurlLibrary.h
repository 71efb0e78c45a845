#pragma once

#include "host/services/HostServicesGlobal.h"
#include "host/services/TDeferredLibrary.h"

#include <QString>

#include <curl/curl.h>

// libcurl, loaded by the host's first HTTP exchange instead of with the host: it brings some
// twenty-five libraries of its own, which a start that sends no request never needs. The functions
// the HTTP client calls, bound once the library is loaded and initialised.
struct QVSERVICES_EXPORT TCurlLibrary
{
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_name) mime_name = nullptr;
    decltype(&curl_mime_filedata) mime_filedata = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;

    // The library's file as the system's loader finds it.
    static constexpr const char* DefaultFileName = "libcurl.so.4";

    // The library and its functions, loaded by the first Get and kept for the process; a test may
    // name another file for it (TDeferredLibrary).
    static TDeferredLibrary<TCurlLibrary>& Library();
};
