#include "shell/CompanyLibrary.h"

#include "platform/Library.h"

#include "shell/intf/f_CACheckInterface.h"

#include <QDir>
#include <QFileInfo>

namespace CompanyLib {

namespace {
constexpr const char* exportNames[22] = {
    "CallBackToWriteQYDSXX", "GetCompSWJGDM", "CallBackToWriteQYJCXX", "ShowComapnayInfoProc", "SyncHZPersonAccount",
    "CallBackToWriteQYGSXX", "SetIgnoreQylist", "RefreshCurrentCompanyInfo", "ValidateCACompany", "CACommonCheck",
    "FreeCACommonCheck", "AddICCardInfo", "ChangeHYxx", "RegisterCompanyInfo", "IsIncludeCWGSCompany",
    "NewCompanyMgrService", "GetHZOldNsrsbh", "ChangeNsrsbh", "GetHistoryNsrsbhList", "CheckUpgrade", "UpgradeApp",
    "doInvoiceInfoEx",
};
} // namespace

TCompanyMgr::TCompanyMgr(const QString& FileName)
    : TBaseDll(FileName)
    , slots_{&CallBackToWriteQYDSXX, &GetCompSWJGDM, &CallBackToWriteQYJCXX, &ShowComapnayInfoProc,
             &SyncHZPersonAccount, &CallBackToWriteQYGSXX, &SetIgnoreQylist, &RefreshCurrentCompanyInfo,
             &ValidateCACompany, &CACommonCheck, &FreeCACommonCheck, &AddICCardInfo, &ChangeHYxx,
             &RegisterCompanyInfo, &IsIncludeCWGSCompany, &NewCompanyMgrService, &GetHZOldNsrsbh, &ChangeNsrsbh,
             &GetHistoryNsrsbhList, &CheckUpgrade, &UpgradeApp, &doInvoiceInfoEx}
{
    LoadDll();
}

TCompanyMgr::~TCompanyMgr()
{
    // Free while this class's view of the library still exists.
    FreeDll();
}

void TCompanyMgr::BindFunctions(HMODULE Handle)
{
    for (int i = 0; i < 22; ++i)
        *slots_[i] = platform::GetProcAddress(Handle, exportNames[i]);
}

void TCompanyMgr::UnbindFunctions()
{
    for (void** slot : slots_)
        *slot = nullptr;
}

QString CompanyLibraryPath(const QString& ProgramFolder)
{
    const QDir folder(ProgramFolder);
    const QString preferred = folder.filePath(QStringLiteral("Modules/libKVModules.so"));
    if (QFileInfo::exists(preferred))
        return preferred;
    return folder.filePath(QStringLiteral("Modules/libCorvane.so"));
}

} // namespace CompanyLib

namespace {

// A plain pointer: freed by the module's stop, which may run after the static destructors.
CompanyLib::TCompanyMgr* gCompanyLibrary = nullptr;

// The folder of the module's own file: the host installs the module and its Modules folder
// beside its program. Never the current folder, which may be anywhere.
QString moduleFolder()
{
    const QString file = platform::ModuleFileName(reinterpret_cast<const void*>(&CompanyLibrary));
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

} // namespace

CompanyLib::TCompanyMgr& CompanyLibrary()
{
    if (!gCompanyLibrary) {
        // No folder: an empty name, so nothing is loaded.
        const QString folder = moduleFolder();
        const QString file = folder.isEmpty() ? QString() : CompanyLib::CompanyLibraryPath(folder);
        gCompanyLibrary = new CompanyLib::TCompanyMgr(file);
    }
    return *gCompanyLibrary;
}

std::shared_ptr<ICACommonCheck> GetCACommonCheck()
{
    std::shared_ptr<ICACommonCheck> check;
    if (auto proc = reinterpret_cast<CompanyLib::TCACommonCheckProc>(CompanyLibrary().CACommonCheck))
        proc(&check);
    return check;
}

void FreeCompanyLibrary()
{
    delete gCompanyLibrary;
    gCompanyLibrary = nullptr;
}
