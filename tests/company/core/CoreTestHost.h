#pragma once

#include "company/core/ICompanyDialogs.h"
#include "company/core/IRegisteWizard.h"
#include "company/core/TCompanyMgr.h"

#include "shell/HostAccess.h"
#include "ui/dialogs/FormTypes.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace coretest {

// Lists compared as one readable text: "a | b | c".
inline std::string texts(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

inline QString frameName(TRegisteFrame frame)
{
    switch (frame) {
    case TRegisteFrame::TFrameBaseInfo_STD:
        return QStringLiteral("TFrameBaseInfo_STD");
    case TRegisteFrame::TframeBaseInfo_SBMM:
        return QStringLiteral("TframeBaseInfo_SBMM");
    case TRegisteFrame::TframeBaseInfo_SH:
        return QStringLiteral("TframeBaseInfo_SH");
    case TRegisteFrame::TframeBaseInfo_ZJ:
        return QStringLiteral("TframeBaseInfo_ZJ");
    case TRegisteFrame::TframeTaxInfo:
        return QStringLiteral("TframeTaxInfo");
    case TRegisteFrame::TframeTaxorCollect:
        return QStringLiteral("TframeTaxorCollect");
    case TRegisteFrame::TframePWDSet:
        return QStringLiteral("TframePWDSet");
    case TRegisteFrame::TframeDBBackup:
        return QStringLiteral("TframeDBBackup");
    }
    return QStringLiteral("?");
}

inline QString formName(TNewCompanyForm form)
{
    switch (form) {
    case TNewCompanyForm::Tfrm_NewCompany_STD:
        return QStringLiteral("Tfrm_NewCompany_STD");
    case TNewCompanyForm::Tfrm_NewCompany_ZJ:
        return QStringLiteral("Tfrm_NewCompany_ZJ");
    case TNewCompanyForm::Tfrm_NewCompany_SH:
        return QStringLiteral("Tfrm_NewCompany_SH");
    case TNewCompanyForm::Tfrm_NewCompany_SBMM:
        return QStringLiteral("Tfrm_NewCompany_SBMM");
    }
    return QStringLiteral("?");
}

// Writes down what the manager puts into the wizard: "TframeTaxInfo@1", "ShowTaxInfoOnly".
class TRecordingWizard : public IRegisteWizard
{
public:
    void AddStep(TRegisteFrame Frame, int Position) override
    {
        steps << QStringLiteral("%1@%2").arg(frameName(Frame)).arg(Position);
    }
    void ShowTaxInfoOnly() override { steps << QStringLiteral("ShowTaxInfoOnly"); }
    void ResumeRegistration(const std::shared_ptr<IKjywrInfo>& Company) override
    {
        steps << QStringLiteral("ResumeRegistration %1").arg(Company ? Company->GetNsrsbh() : QString());
        resumed = Company;
    }

    QStringList steps;
    std::shared_ptr<IKjywrInfo> resumed;
};

// The user's answers, given in advance; every dialog the manager opens is written down.
class TScriptedDialogs : public ICompanyDialogs
{
public:
    int ShowRegisteCompany(const std::function<void(IRegisteWizard&)>& InitSteps) override
    {
        calls << QStringLiteral("ShowRegisteCompany");
        InitSteps(wizard);
        if (onRegiste)
            onRegiste(wizard);
        return registeAnswer;
    }
    int ShowCompanyMgr(int Mode, IMutilCompanyMgrCore& Core) override
    {
        calls << QStringLiteral("ShowCompanyMgr %1").arg(Mode);
        companyMgrCore = &Core;
        if (onCompanyMgr)
            onCompanyMgr(Core);
        return companyMgrAnswer;
    }
    int ShowSelectCompany(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) override
    {
        calls << QStringLiteral("ShowSelectCompany %1").arg(List ? List->Count() : -1);
        if (pickIndex < 0 || !List || pickIndex >= List->Count())
            return -1;
        Item = List->GetItem(pickIndex);
        return 0;
    }
    int ShowSelectDepartment(const std::shared_ptr<IKjywrInfos>& List, std::shared_ptr<IKjywrInfo>& Item) override
    {
        calls << QStringLiteral("ShowSelectDepartment %1").arg(List ? List->Count() : -1);
        if (pickIndex < 0 || !List || pickIndex >= List->Count())
            return vcl::mrCancel;
        Item = List->GetItem(pickIndex);
        return vcl::mrOk;
    }
    int ShowNewCompany(TNewCompanyForm Form) override
    {
        calls << QStringLiteral("ShowNewCompany ") + formName(Form);
        return newCompanyAnswer;
    }
    int ShowKPRXLogin() override
    {
        calls << QStringLiteral("ShowKPRXLogin");
        return loginAnswer;
    }
    void ShowDepartmentSetting() override { calls << QStringLiteral("ShowDepartmentSetting"); }
    bool InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember, bool LoadSaved,
                                 const QString& Caption) override
    {
        calls << QStringLiteral("InputPrivateKeyPassword %1 %2 %3 %4")
                     .arg(Account)
                     .arg(ShowRemember ? 1 : 0)
                     .arg(LoadSaved ? 1 : 0)
                     .arg(Caption);
        if (pins.isEmpty())
            return false;
        Password = pins.takeFirst();
        return true;
    }
    void ShowCAErrorDialog(int Kind) override { calls << QStringLiteral("ShowCAErrorDialog %1").arg(Kind); }
    void ShowNoDriverDialog() override { calls << QStringLiteral("ShowNoDriverDialog"); }

    QStringList calls;
    TRecordingWizard wizard;
    int registeAnswer = vcl::mrCancel;
    // What the wizard does while it is shown (the user walking its steps).
    std::function<void(TRecordingWizard&)> onRegiste;
    int companyMgrAnswer = vcl::mrCancel;
    // The core the multi-company manager was handed, and what the user does in the form with it.
    IMutilCompanyMgrCore* companyMgrCore = nullptr;
    std::function<void(IMutilCompanyMgrCore&)> onCompanyMgr;
    int pickIndex = -1;
    int newCompanyAnswer = vcl::mrCancel;
    int loginAnswer = vcl::mrCancel;
    QStringList pins;
};

// The substitute host on its own folder, the scripted dialogs installed; the company manager is
// freed when the host goes.
class CoreHost
{
public:
    CoreHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        access->SetCallMode(QStringLiteral("0"));
        SetCompanyDialogs(dialogs);
        // Not the test program's own arguments, which name the test (and may hold "Token").
        TCompanyMgr::SetCommandLine({QStringLiteral("qvhost")});
    }
    ~CoreHost()
    {
        ReleaseCompanyManager();
        SetCompanyDialogs(nullptr);
        TCompanyMgr::SetCommandLine({});
    }
    CoreHost(const CoreHost&) = delete;
    CoreHost& operator=(const CoreHost&) = delete;

    std::shared_ptr<TKPRXManager> kprx() const { return THostServices::instance().KPRXManager(); }
    std::shared_ptr<TKPRXCompanyManager> companies() const { return THostServices::instance().KPRXCompanyManager(); }
    std::shared_ptr<TCZYManager> czy() const { return THostServices::instance().CZYManager(); }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    void setRegion(const QString& code)
    {
        EXPECT_TRUE(access->PlatformManager()->SetValue(QStringLiteral("RegionCode"), code));
    }
    void setSys(const char* name, const QVariant& value)
    {
        EXPECT_TRUE(access->SysConfig()->SetValue(QString::fromLatin1(name), value)) << name;
    }
    std::shared_ptr<TKjywrInfo> addCompany(const QString& nsrsbh, const QString& name, qint32 registerMode = 1)
    {
        QString message;
        auto company = companies()->Register(nsrsbh, name, QString(), registerMode, message);
        EXPECT_TRUE(company) << message.toStdString();
        return company;
    }
    // A further department record of a registered taxpayer id; its name "部门<number>" unless given.
    std::shared_ptr<TKjywrInfo> addDepartment(const QString& nsrsbh, const QString& number,
                                              const QString& name = QString())
    {
        auto record =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(nsrsbh);
        record->SetName(name.isEmpty() ? QStringLiteral("部门") + number : name);
        record->SetBranchStatus(1);
        record->SetBranchNo(number);
        record->SetBranchEnabled(true);
        record->SetRegisterMode(1);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
        return record;
    }
    // The officer's data the host keeps once collected.
    void storeOfficer()
    {
        auto officer = czy();
        officer->SetName(QStringLiteral("张三"));
        officer->SetMobile(QStringLiteral("13800000000"));
        officer->SetPhone(QString());
        officer->SetPosition(TCZYManager::Positions().value(0));
        officer->SetAddress(QStringLiteral("北京市"));
        officer->SetEditState(1);
        ASSERT_EQ(officer->Save(), 0) << officer->GetLastError()->GetMessage().toStdString();
    }
    void enableLoginPassword()
    {
        auto officer = czy();
        ASSERT_EQ(officer->SetPassword(QStringLiteral("abc12345")), 0);
        officer->SetLoginPasswordEnabled(true);
        ASSERT_EQ(officer->Save(), 0) << officer->GetLastError()->GetMessage().toStdString();
    }
    // "EnterCompany <id> <0|1>" calls the system manager received.
    QStringList enterCalls() const { return kprx()->Calls().filter(QStringLiteral("EnterCompany")); }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TScriptedDialogs> dialogs = std::make_shared<TScriptedDialogs>();
};

} // namespace coretest
