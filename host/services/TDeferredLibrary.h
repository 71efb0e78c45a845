#pragma once

#include "platform/Library.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A library of the system that the host loads when one of its services first needs it, rather
// than with the host, for what it brings along: TApi holds its functions, bound by Bind once the
// library is loaded. The library is kept for the process once it has loaded; a failure is not kept,
// so a later call tries again. A test may name another file for it.
template <class TApi>
class TDeferredLibrary
{
public:
    // Binds the functions of the loaded library into Api; false with Error otherwise.
    using Binder = std::function<bool(HMODULE Library, TApi& Api, QString& Error)>;

    // What names the library in an error ("the HTTP client has no libcurl").
    TDeferredLibrary(QString DefaultFileName, QString Lacking, Binder Bind)
        : default_(std::move(DefaultFileName))
        , lacking_(std::move(Lacking))
        , bind_(std::move(Bind))
    {
    }

    // The library's functions; null with Error (what lacks it, the file and the loader's reason)
    // when it cannot be loaded, the failure observer told in the calling thread.
    const TApi* Get(QString& Error)
    {
        std::function<void(const QString&)> observer;
        {
            std::lock_guard guard(lock_);
            const QString file = fileName_.isEmpty() ? default_ : fileName_;
            if (const auto found = loaded_.find(file); found != loaded_.end())
                return found->second.get();
            QString why;
            if (HMODULE library = platform::LoadLibrary(file)) {
                auto api = std::make_unique<TApi>();
                if (bind_(library, *api, why)) {
                    const TApi* bound = api.get();
                    loaded_.emplace(file, std::move(api));
                    return bound;
                }
                why = QStringLiteral("%1 %2").arg(file, why);
            } else {
                why = QStringLiteral("%1 cannot be loaded: %2").arg(file, platform::LastLibraryError());
            }
            Error = lacking_ + QStringLiteral(": ") + why;
            observer = observer_;
        }
        if (observer)
            observer(Error);
        return nullptr;
    }

    // Host side: the file the next Get loads; empty for the default.
    void SetFileName(const QString& FileName)
    {
        std::lock_guard guard(lock_);
        fileName_ = FileName;
    }
    // Told of every failed load with its error; an empty one tells nobody.
    void SetFailureObserver(std::function<void(const QString&)> Observer)
    {
        std::lock_guard guard(lock_);
        observer_ = std::move(Observer);
    }

    // Binds the function Name of Library into Function; false with Missing set to its name.
    template <class F>
    static bool BindFunction(HMODULE Library, const char* Name, F& Function, QString& Missing)
    {
        Function = reinterpret_cast<F>(platform::GetProcAddress(Library, Name));
        if (!Function)
            Missing = QLatin1String(Name);
        return Function != nullptr;
    }

private:
    const QString default_;
    const QString lacking_;
    const Binder bind_;
    std::mutex lock_;
    QString fileName_;
    std::function<void(const QString&)> observer_;
    // Every library loaded so far, by file name; libraries are not unloaded.
    std::map<QString, std::unique_ptr<TApi>> loaded_;
};
