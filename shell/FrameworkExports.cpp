#include "shell/FrameworkExports.h"

#include "platform/TApplication.h"
#include "shell/Exception.h"
#include "shell/ModuleExports.h"
#include "shell/ServiceLink.h"

#include <exception>
#include <optional>

namespace {

struct TExportsState
{
    QString serviceLibraryPath;
    QString serviceLibraryFolder;
    // The handle the application had before the first SetAppHandle; empty while never called.
    std::optional<HWND> savedAppHandle;
    std::shared_ptr<IStringList> serviceClassRegistry;
    std::unique_ptr<std::vector<TServiceProc>> initList;
    std::unique_ptr<std::vector<TServiceProc>> finalList;
};

// On the heap, freed last by the module's stop, which may run after the static destructors when
// the process exits with the module still loaded.
TExportsState* gState = new TExportsState;
TExportsState& state = *gState;
QString& gServiceLibraryPath = state.serviceLibraryPath;
QString& gServiceLibraryFolder = state.serviceLibraryFolder;
std::optional<HWND>& gSavedAppHandle = state.savedAppHandle;
std::shared_ptr<IStringList>& gServiceClassRegistry = state.serviceClassRegistry;
std::unique_ptr<std::vector<TServiceProc>>& gInitList = state.initList;
std::unique_ptr<std::vector<TServiceProc>>& gFinalList = state.finalList;

void runGuarded(TServiceProc proc)
{
    if (!proc)
        return;
    try {
        proc();
    } catch (...) {
        // One failing service neither stops the others nor reaches the host.
    }
}

} // namespace

// Not paramcodec's reading, on purpose: the host writes SERVICEDLL as it stands, so the name's
// case counts and the value (a path) is taken raw, without decoding.
QString GetParamItem(const QString& Params, const QString& Name)
{
    if (Name.isEmpty())
        return {};
    const QString key = Name + QLatin1Char('=');
    for (qsizetype at = Params.indexOf(key); at >= 0; at = Params.indexOf(key, at + 1)) {
        // Only a whole name counts: MYSERVICEDLL= is not SERVICEDLL=.
        if (at > 0 && Params[at - 1] != QLatin1Char(';'))
            continue;
        const auto from = at + key.size();
        const auto end = Params.indexOf(QLatin1Char(';'), from);
        return end < 0 ? Params.mid(from) : Params.mid(from, end - from);
    }
    return {};
}

std::shared_ptr<IStringList> GetServiceClassRegistry()
{
    if (!gServiceClassRegistry && IsServiceLibraryLinked()) {
        if (auto factory = GetServiceFactory()) {
            if (auto lists = factory->GetListFactory())
                gServiceClassRegistry = lists->NewHashedStringList(389);
        }
    }
    return gServiceClassRegistry;
}

std::vector<TServiceProc>& GetServiceInitList()
{
    if (!gInitList)
        gInitList = std::make_unique<std::vector<TServiceProc>>();
    return *gInitList;
}

std::vector<TServiceProc>& GetServiceFinalList()
{
    if (!gFinalList)
        gFinalList = std::make_unique<std::vector<TServiceProc>>();
    return *gFinalList;
}

void RegisterServiceProcs(TServiceProc Init, TServiceProc Final)
{
    GetServiceInitList().push_back(Init);
    GetServiceFinalList().push_back(Final);
}

QString ServiceLibraryPath()
{
    return gServiceLibraryPath;
}

QString ServiceLibraryFolder()
{
    return gServiceLibraryFolder;
}

void FinalizeFrameworkExports()
{
    gServiceClassRegistry.reset();
    if (gSavedAppHandle) {
        platform::Application()->SetHandle(*gSavedAppHandle);
        gSavedAppHandle.reset();
    }
    gInitList.reset();
    gFinalList.reset();
    gServiceLibraryPath.clear();
    gServiceLibraryFolder.clear();
}

void QV_STDCALL SetAppHandle_50F165E61988(HWND Handle)
{
    // Only the first call saves: a second one must not make the host's handle the one restored.
    if (!gSavedAppHandle)
        gSavedAppHandle = platform::Application()->Handle();
    platform::Application()->SetHandle(Handle);
}

void QV_STDCALL SetServiceFactory_50F165E61988(quintptr)
{
}

void QV_STDCALL ServicesInit_50F165E61988(const char16_t* Params)
{
    try {
        const QString params = platform::fromBSTR(Params);
        gServiceLibraryPath = GetParamItem(params, QStringLiteral("SERVICEDLL"));
        const auto slash = std::max(gServiceLibraryPath.lastIndexOf(QLatin1Char('/')),
                                    gServiceLibraryPath.lastIndexOf(QLatin1Char('\\')));
        gServiceLibraryFolder = slash < 0 ? QString() : gServiceLibraryPath.left(slash + 1);
        for (TServiceProc proc : GetServiceInitList())
            runGuarded(proc);
    } catch (...) {
    }
}

void QV_STDCALL ServicesFinal_50F165E61988()
{
    try {
        const auto count = GetServiceInitList().size();
        auto& finals = GetServiceFinalList();
        for (auto i = count; i-- > 0;) {
            if (i < finals.size())
                runGuarded(finals[i]);
        }
    } catch (...) {
    }
}

qint32 QV_STDCALL GetServiceClass_50F165E61988(const char16_t* Name, BSTR* Error)
{
    qint32 result = 0;
    QString error;
    const QString name = platform::fromBSTR(Name);
    try {
        auto registry = GetServiceClassRegistry();
        const qint32 index = registry ? registry->IndexOfName(name) : -1;
        if (index < 0)
            error = QStringLiteral("%1服务不存在或尚未注册！").arg(name);
        else
            result = registry->GetObject(index);
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    } catch (...) {
        error = QStringLiteral("%1服务不存在或尚未注册！").arg(name);
    }
    if (Error) {
        SysFreeString(*Error);
        *Error = error.isEmpty() ? nullptr : platform::toBSTR(error);
    }
    return result;
}

void ReleaseFrameworkExportsState()
{
    delete gState;
    gState = nullptr;
}
