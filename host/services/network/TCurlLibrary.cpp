#include "host/services/network/TCurlLibrary.h"

#include "platform/Library.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex gLock;
QString gFileName;
std::function<void(const QString&)> gObserver;
// Every library loaded so far, by file name: kept, as libcurl is never unloaded.
std::map<QString, std::unique_ptr<TCurlLibrary>> gLoaded;

template <class F>
bool bind(HMODULE module, const char* name, F& function, QString& missing)
{
    function = reinterpret_cast<F>(platform::GetProcAddress(module, name));
    if (!function)
        missing = QLatin1String(name);
    return function != nullptr;
}

// The library of fileName with its functions bound and initialised; null with error.
std::unique_ptr<TCurlLibrary> load(const QString& fileName, QString& error)
{
    HMODULE module = platform::LoadLibrary(fileName);
    if (!module) {
        error = QStringLiteral("%1 cannot be loaded: %2").arg(fileName, platform::LastLibraryError());
        return nullptr;
    }
    auto api = std::make_unique<TCurlLibrary>();
    decltype(&curl_global_init) globalInit = nullptr;
    QString missing;
    const bool bound = bind(module, "curl_global_init", globalInit, missing)
        && bind(module, "curl_easy_init", api->easy_init, missing)
        && bind(module, "curl_easy_cleanup", api->easy_cleanup, missing)
        && bind(module, "curl_easy_setopt", api->easy_setopt, missing)
        && bind(module, "curl_easy_getinfo", api->easy_getinfo, missing)
        && bind(module, "curl_easy_perform", api->easy_perform, missing)
        && bind(module, "curl_easy_strerror", api->easy_strerror, missing)
        && bind(module, "curl_mime_init", api->mime_init, missing)
        && bind(module, "curl_mime_free", api->mime_free, missing)
        && bind(module, "curl_mime_addpart", api->mime_addpart, missing)
        && bind(module, "curl_mime_name", api->mime_name, missing)
        && bind(module, "curl_mime_filedata", api->mime_filedata, missing)
        && bind(module, "curl_mime_type", api->mime_type, missing)
        && bind(module, "curl_mime_data", api->mime_data, missing)
        && bind(module, "curl_slist_append", api->slist_append, missing)
        && bind(module, "curl_slist_free_all", api->slist_free_all, missing)
        && bind(module, "curl_multi_init", api->multi_init, missing)
        && bind(module, "curl_multi_add_handle", api->multi_add_handle, missing)
        && bind(module, "curl_multi_remove_handle", api->multi_remove_handle, missing)
        && bind(module, "curl_multi_cleanup", api->multi_cleanup, missing)
        && bind(module, "curl_multi_perform", api->multi_perform, missing)
        && bind(module, "curl_multi_poll", api->multi_poll, missing)
        && bind(module, "curl_multi_wakeup", api->multi_wakeup, missing)
        && bind(module, "curl_multi_info_read", api->multi_info_read, missing);
    if (!bound) {
        error = QStringLiteral("%1 lacks %2 (libcurl 7.85 or later is needed)").arg(fileName, missing);
        platform::FreeLibrary(module);
        return nullptr;
    }
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        error = QStringLiteral("%1 cannot start: %2").arg(fileName, QString::fromLocal8Bit(api->easy_strerror(code)));
        // Kept loaded: a failed global start may leave state behind that unloading would break.
        return nullptr;
    }
    return api;
}

} // namespace

const TCurlLibrary* TCurlLibrary::Get(QString& Error)
{
    std::function<void(const QString&)> observer;
    {
        std::lock_guard guard(gLock);
        const QString fileName = gFileName.isEmpty() ? QLatin1String(DefaultFileName) : gFileName;
        if (const auto found = gLoaded.find(fileName); found != gLoaded.end())
            return found->second.get();
        QString why;
        if (auto api = load(fileName, why)) {
            const TCurlLibrary* loaded = api.get();
            gLoaded.emplace(fileName, std::move(api));
            return loaded;
        }
        Error = QStringLiteral("the HTTP client has no libcurl: ") + why;
        observer = gObserver;
    }
    if (observer)
        observer(Error);
    return nullptr;
}

void TCurlLibrary::SetFileName(const QString& FileName)
{
    std::lock_guard guard(gLock);
    gFileName = FileName;
}

QString TCurlLibrary::FileName()
{
    std::lock_guard guard(gLock);
    return gFileName.isEmpty() ? QLatin1String(DefaultFileName) : gFileName;
}

void TCurlLibrary::SetFailureObserver(std::function<void(const QString&)> Observer)
{
    std::lock_guard guard(gLock);
    gObserver = std::move(Observer);
}
