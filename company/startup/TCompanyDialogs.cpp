#include "company/startup/TCompanyDialogs.h"

#include "company/startup/TModuleForms.h"

#include "company/branch/TFrmAddCompanyBMXX.h"
#include "company/ca/Tfrm_CANumberErr.h"
#include "company/ca/Tfrm_NoDriver.h"
#include "company/ca/Tfrm_PrivateKeyInput.h"
#include "company/lists/TFrmCompanyMgr.h"
#include "company/login/TFrmKPRXLogin.h"
#include "company/newcompany/Tfrm_NewCompany_SBMM.h"
#include "company/newcompany/Tfrm_NewCompany_SH.h"
#include "company/newcompany/Tfrm_NewCompany_STD.h"
#include "company/newcompany/Tfrm_NewCompany_ZJ.h"
#include "company/pickers/TfrmSelectQYXX.h"
#include "company/pickers/Tfrm_SelectBM.h"
#include "company/wizard/TFrmRegisteCompany.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "ui/dialogs/FormTypes.h"

#include <QPointer>

namespace {

std::shared_ptr<ICompanyDialogs>& installedDialogs()
{
    static std::shared_ptr<ICompanyDialogs> dialogs;
    return dialogs;
}

// Shows an add-company form modally, centred on the screen; it frees itself after its run.
template <class TForm>
int showNewCompanyForm()
{
    TForm* form = Tfrm_CustomDlgNew::Create<TForm>(nullptr);
    form->CentreOnScreen();
    return Tfrm_CustomDlgNew::ShowModalOnce(form);
}

} // namespace

ICompanyDialogs& CompanyDialogs()
{
    static TCompanyDialogs own;
    if (const auto& installed = installedDialogs())
        return *installed;
    return own;
}

void SetCompanyDialogs(std::shared_ptr<ICompanyDialogs> Dialogs)
{
    installedDialogs() = std::move(Dialogs);
}

int TCompanyDialogs::ShowRegisteCompany(const std::function<void(IRegisteWizard&)>& InitSteps)
{
    // The wizard only hides when it closes: it is freed here, on every way out.
    std::unique_ptr<TFrmRegisteCompany> form(Tfrm_CustomDlgNew::Create<TFrmRegisteCompany>(nullptr));
    form->CentreOnScreen();
    if (InitSteps)
        InitSteps(*form);
    return form->ShowModal();
}

int TCompanyDialogs::ShowCompanyMgr(int Mode, IMutilCompanyMgrCore& Core)
{
    TFrmCompanyMgr* form = Tfrm_CustomDlgNew::Create<TFrmCompanyMgr>(Core, nullptr);
    form->SetMode(quint8(Mode));
    form->CentreOnScreen();
    return Tfrm_CustomDlgNew::ShowModalOnce(form);
}

int TCompanyDialogs::ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item)
{
    QPointer<TfrmSelectQYXX> form = Tfrm_CustomDlgNew::Create<TfrmSelectQYXX>(nullptr);
    // The picker only hides when it closes: it is freed here, on every way out.
    struct TFree
    {
        QPointer<TfrmSelectQYXX>& form;
        ~TFree()
        {
            if (form && !Tfrm_CustomDlgNew::Destroy(form.data()))
                LogError(QStringLiteral("[TCompanyMgr.SelectMutilCompany]窗体TfrmSelectQYXX未能释放"));
        }
    } free{form};
    return form->ShowSelectCompany(List, Item);
}

int TCompanyDialogs::ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item)
{
    return Tfrm_SelectBM::ShowSelectDepartment(List, Item);
}

int TCompanyDialogs::ShowNewCompany(TNewCompanyForm Form)
{
    switch (Form) {
    case TNewCompanyForm::Tfrm_NewCompany_STD:
        return showNewCompanyForm<Tfrm_NewCompany_STD>();
    case TNewCompanyForm::Tfrm_NewCompany_ZJ:
        return showNewCompanyForm<Tfrm_NewCompany_ZJ>();
    case TNewCompanyForm::Tfrm_NewCompany_SH:
        return showNewCompanyForm<Tfrm_NewCompany_SH>();
    case TNewCompanyForm::Tfrm_NewCompany_SBMM:
        return showNewCompanyForm<Tfrm_NewCompany_SBMM>();
    }
    return vcl::mrCancel;
}

int TCompanyDialogs::ShowKPRXLogin()
{
    TFrmKPRXLogin* form = Tfrm_CustomDlgNew::Create<TFrmKPRXLogin>(nullptr);
    form->setPosition(vcl::poDesktopCenter);
    return Tfrm_CustomDlgNew::ShowModalOnce(form);
}

void TCompanyDialogs::ShowDepartmentSetting()
{
    // The module's one instance, also the host's registered view: every call reuses it.
    TModuleForms::Instance().BranchSetForm()->CentreOnScreen();
}

bool TCompanyDialogs::InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember,
                                              bool LoadSaved, const QString& Caption)
{
    return ::InputPrivateKeyPassword(Password, Account, ShowRemember, LoadSaved, Caption);
}

void TCompanyDialogs::ShowCAErrorDialog(int Kind)
{
    ::ShowCAErrorDialog(Kind);
}

void TCompanyDialogs::ShowNoDriverDialog()
{
    ::ShowNoDriverDialog();
}
