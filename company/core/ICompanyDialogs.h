#pragma once

#include <QString>

#include <functional>
#include <memory>

class IKjywrInfo;
class IKjywrInfos;
class IMutilCompanyMgrCore;
class IRegisteWizard;

// The regional add-company forms.
enum class TNewCompanyForm
{
    Tfrm_NewCompany_STD,
    Tfrm_NewCompany_ZJ,
    Tfrm_NewCompany_SH,
    Tfrm_NewCompany_SBMM,
};

// Every dialog the company manager opens, one entry per kind, so that the manager's road runs the
// same with the real forms and with a test's scripted answers. Each entry creates its dialog, shows
// it modally and frees it, unless it says otherwise.
class ICompanyDialogs
{
public:
    virtual ~ICompanyDialogs() = default;

    // TFrmRegisteCompany, owned by the application and centred; InitSteps puts the frames in before
    // it is shown. The modal result.
    virtual int ShowRegisteCompany(const std::function<void(IRegisteWizard&)>& InitSteps) = 0;
    // TFrmCompanyMgr, owned by the application, centred on the screen, in Mode, asking Core for
    // the checks before entering and for adding. The modal result.
    virtual int ShowCompanyMgr(int Mode, IMutilCompanyMgrCore& Core) = 0;
    // The company picker TfrmSelectQYXX over List, without owner: 0 with Item the confirmed
    // company, -1 (Item untouched) otherwise.
    virtual int ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) = 0;
    // The department picker Tfrm_SelectBM over List, without owner: the modal result, Item the
    // chosen department's company record when it is 1.
    virtual int ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) = 0;
    // An add-company form, owned by the application and centred on the screen. The modal result.
    virtual int ShowNewCompany(TNewCompanyForm Form) = 0;
    // The password log-in form TFrmKPRXLogin, centred. The modal result: 1 once the password was
    // accepted.
    virtual int ShowKPRXLogin() = 0;
    // The department settings form without a company: the module's one instance, centred on the
    // screen and left hidden.
    virtual void ShowDepartmentSetting() = 0;
    // The certificate password prompt Tfrm_PrivateKeyInput: true with Password (as typed) on OK.
    // An empty Caption keeps the form's own title.
    virtual bool InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember, bool LoadSaved,
                                         const QString& Caption) = 0;
    // The certificate advice Tfrm_CANumberErr with the panel of Kind (0 to 2).
    virtual void ShowCAErrorDialog(int Kind) = 0;
    // The missing-driver notice Tfrm_NoDriver.
    virtual void ShowNoDriverDialog() = 0;
};

// The dialogs in use: those a test installed, else the module's own.
ICompanyDialogs& CompanyDialogs();
// Installs Dialogs for the company manager; null puts the module's own back.
void SetCompanyDialogs(std::shared_ptr<ICompanyDialogs> Dialogs);
