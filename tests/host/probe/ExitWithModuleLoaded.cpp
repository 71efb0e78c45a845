// A host that loads the module, uses it and exits without unloading it: the process must end
// cleanly. Exit code 0 on a clean exit.
#include "host/services/THostServices.h"
#include "platform/Library.h"
#include "platform/SysString.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    THostServices::instance().Configure(data.path(), true);
    HMODULE module = platform::LoadLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqvCompanyMgrView.so")));
    if (!module) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::LastLibraryError()));
        return 2;
    }
    auto init = reinterpret_cast<void (*)(const char16_t*)>(platform::GetProcAddress(module, "ServicesInit_50F165E61988"));
    auto setApp = reinterpret_cast<void (*)(HWND)>(platform::GetProcAddress(module, "SetAppHandle_50F165E61988"));
    auto getClass = reinterpret_cast<qint32 (*)(const char16_t*, BSTR*)>(platform::GetProcAddress(module, "GetServiceClass_50F165E61988"));
    if (!init || !setApp || !getClass)
        return 3;
    setApp(0x77);
    BSTR params = platform::toBSTR(QStringLiteral("SERVICEDLL=/x/libqvservices.so;"));
    init(params);
    SysFreeString(params);
    BSTR name = platform::toBSTR(QStringLiteral("Svc"));
    BSTR error = nullptr;
    getClass(name, &error);
    SysFreeString(name);
    SysFreeString(error);
    return 0; // the module stays loaded
}
