#pragma once

#include "shell/TBaseDll.h"

#include <memory>

class ICACommonCheck;

namespace CompanyLib {

// The host's company library in its "Modules" folder. Every export is bound when present; the
// module calls only CACommonCheck.
class TCompanyMgr : public TBaseDll
{
public:
    explicit TCompanyMgr(const QString& FileName);
    ~TCompanyMgr() override;

    // Each export's address, null until bound or when the library lacks it.
    void* CallBackToWriteQYDSXX = nullptr;
    void* GetCompSWJGDM = nullptr;
    void* CallBackToWriteQYJCXX = nullptr;
    void* ShowComapnayInfoProc = nullptr;
    void* SyncHZPersonAccount = nullptr;
    void* CallBackToWriteQYGSXX = nullptr;
    void* SetIgnoreQylist = nullptr;
    void* RefreshCurrentCompanyInfo = nullptr;
    void* ValidateCACompany = nullptr;
    void* CACommonCheck = nullptr;
    void* FreeCACommonCheck = nullptr;
    void* AddICCardInfo = nullptr;
    void* ChangeHYxx = nullptr;
    void* RegisterCompanyInfo = nullptr;
    void* IsIncludeCWGSCompany = nullptr;
    void* NewCompanyMgrService = nullptr;
    void* GetHZOldNsrsbh = nullptr;
    void* ChangeNsrsbh = nullptr;
    void* GetHistoryNsrsbhList = nullptr;
    void* CheckUpgrade = nullptr;
    void* UpgradeApp = nullptr;
    void* doInvoiceInfoEx = nullptr;

protected:
    void BindFunctions(HMODULE Handle) override;
    void UnbindFunctions() override;

private:
    void** slots_[22];
};

// The CACommonCheck export: stores the check object in *Check.
using TCACommonCheckProc = void (*)(std::shared_ptr<ICACommonCheck>* Check);

// "Modules/libKVModules.so" under the program's folder when it exists, else "Modules/libCorvane.so".
QString CompanyLibraryPath(const QString& ProgramFolder);

} // namespace CompanyLib

// The company library of this process, created on first use with the program's folder.
CompanyLib::TCompanyMgr& CompanyLibrary();
// The library's check object; null without the library or its export.
std::shared_ptr<ICACommonCheck> GetCACommonCheck();
// At unload: frees the library.
void FreeCompanyLibrary();
