#pragma once

#include "company/core/ICompanyDialogs.h"

// The module's own dialogs for the company manager: the real forms.
class TCompanyDialogs : public ICompanyDialogs
{
public:
    int ShowRegisteCompany(const std::function<void(IRegisteWizard&)>& InitSteps) override;
    int ShowCompanyMgr(int Mode, IMutilCompanyMgrCore& Core) override;
    int ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) override;
    int ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) override;
    int ShowNewCompany(TNewCompanyForm Form) override;
    int ShowKPRXLogin() override;
    void ShowDepartmentSetting() override;
    bool InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember, bool LoadSaved,
                                 const QString& Caption) override;
    void ShowCAErrorDialog(int Kind) override;
    void ShowNoDriverDialog() override;
};
