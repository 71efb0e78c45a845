#include "host/services/network/TCurlLibrary.h"

namespace {

bool bindCurl(HMODULE module, TCurlLibrary& api, QString& error)
{
    using Loader = TDeferredLibrary<TCurlLibrary>;
    decltype(&curl_global_init) globalInit = nullptr;
    QString missing;
    const bool bound = Loader::BindFunction(module, "curl_global_init", globalInit, missing)
        && Loader::BindFunction(module, "curl_easy_init", api.easy_init, missing)
        && Loader::BindFunction(module, "curl_easy_cleanup", api.easy_cleanup, missing)
        && Loader::BindFunction(module, "curl_easy_setopt", api.easy_setopt, missing)
        && Loader::BindFunction(module, "curl_easy_getinfo", api.easy_getinfo, missing)
        && Loader::BindFunction(module, "curl_easy_perform", api.easy_perform, missing)
        && Loader::BindFunction(module, "curl_easy_strerror", api.easy_strerror, missing)
        && Loader::BindFunction(module, "curl_mime_init", api.mime_init, missing)
        && Loader::BindFunction(module, "curl_mime_free", api.mime_free, missing)
        && Loader::BindFunction(module, "curl_mime_addpart", api.mime_addpart, missing)
        && Loader::BindFunction(module, "curl_mime_name", api.mime_name, missing)
        && Loader::BindFunction(module, "curl_mime_filedata", api.mime_filedata, missing)
        && Loader::BindFunction(module, "curl_mime_type", api.mime_type, missing)
        && Loader::BindFunction(module, "curl_mime_data", api.mime_data, missing)
        && Loader::BindFunction(module, "curl_slist_append", api.slist_append, missing)
        && Loader::BindFunction(module, "curl_slist_free_all", api.slist_free_all, missing)
        && Loader::BindFunction(module, "curl_multi_init", api.multi_init, missing)
        && Loader::BindFunction(module, "curl_multi_add_handle", api.multi_add_handle, missing)
        && Loader::BindFunction(module, "curl_multi_remove_handle", api.multi_remove_handle, missing)
        && Loader::BindFunction(module, "curl_multi_cleanup", api.multi_cleanup, missing)
        && Loader::BindFunction(module, "curl_multi_perform", api.multi_perform, missing)
        && Loader::BindFunction(module, "curl_multi_poll", api.multi_poll, missing)
        && Loader::BindFunction(module, "curl_multi_wakeup", api.multi_wakeup, missing)
        && Loader::BindFunction(module, "curl_multi_info_read", api.multi_info_read, missing);
    if (!bound) {
        error = QStringLiteral("lacks %1 (libcurl 7.85 or later is needed)").arg(missing);
        return false;
    }
    // Kept loaded when this fails: a failed global start may leave state behind that unloading
    // would break.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error = QStringLiteral("cannot start: %1").arg(QString::fromLocal8Bit(api.easy_strerror(code)));
        return false;
    }
    return true;
}

} // namespace

TDeferredLibrary<TCurlLibrary>& TCurlLibrary::Library()
{
    static TDeferredLibrary<TCurlLibrary> curl(QLatin1String(TCurlLibrary::DefaultFileName),
                                               QStringLiteral("the HTTP client has no libcurl"), &bindCurl);
    return curl;
}
