#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TKjywrInfos.h"
#include "host/services/config/TSysConfig.h"

#include "shell/intf/f_CommonIntf.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TKPRXCompanyManagerTest : public HostSession
{
protected:
    std::shared_ptr<TKPRXCompanyManager> manager() { return THostServices::instance().KPRXCompanyManager(); }

    std::shared_ptr<IKjywrInfo> registerCompany(const QString& nsrsbh, const QString& name)
    {
        auto reg = manager()->NewRegInfo();
        reg->SetNsrsbh(nsrsbh);
        reg->SetName(name);
        reg->SetAccount(nsrsbh + QStringLiteral("-1"));
        reg->SetPassword(QStringLiteral("Net#Pass-77"));
        reg->SetNetMode(1);
        reg->SetKind(0);
        return manager()->RegisterCompany(reg, nullptr);
    }

    QString lastMessage() { return manager()->GetLastError()->GetMessage(); }

    QStringList nsrsbhsStored(const QString& nsrsbh)
    {
        std::shared_ptr<IKjywrInfos> list;
        EXPECT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 0), 0);
        QStringList ids;
        for (qint32 i = 0; list && i < list->Count(); ++i)
            ids << list->GetItem(i)->GetNsrsbh();
        return ids;
    }
};

struct ViewCase
{
    const char* name;
    TCompanyView view;
    void (IKPRXCompanyManager::*set)(const std::shared_ptr<IInterface>&);
};

void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

const ViewCase viewCases[] = {
    {"CompanyMgrView", TCompanyView::CompanyMgr, &IKPRXCompanyManager::SetCompanyMgrView},
    {"SelectQYXXView", TCompanyView::SelectQYXX, &IKPRXCompanyManager::SetSelectQYXXView},
    {"BranchSetView", TCompanyView::BranchSet, &IKPRXCompanyManager::SetBranchSetView},
    {"RegisteView", TCompanyView::Registe, &IKPRXCompanyManager::SetRegisteView},
    {"LoginViewer", TCompanyView::Login, &IKPRXCompanyManager::SetLoginViewer},
    {"SelectBMView", TCompanyView::SelectBM, &IKPRXCompanyManager::SetSelectBMView},
    {"CZYDataCollectView", TCompanyView::CZYDataCollect, &IKPRXCompanyManager::SetCZYDataCollectView},
    {"WelcomeView", TCompanyView::Welcome, &IKPRXCompanyManager::SetWelcomeView},
};

class TKPRXCompanyManagerView : public TKPRXCompanyManagerTest, public ::testing::WithParamInterface<ViewCase>
{
};

struct BranchCase
{
    const char* name;
    QString params;
    bool accepted;
};

void PrintTo(const BranchCase& c, std::ostream* os)
{
    *os << c.name;
}

const BranchCase branchCases[] = {
    {"OneDigitNumber", QStringLiteral("BMBH=1;BMMC=销售部;FBMSBSFQY=True;"), true},
    {"ThreeDigitNumber", QStringLiteral("BMBH=101;BMMC=Sales2;FBMSBSFQY=True;"), true},
    {"SwitchedOffWithoutNumber", QStringLiteral("BMBH=;BMMC=;FBMSBSFQY=False;"), true},
    {"EmptyNumber", QStringLiteral("BMBH=;BMMC=销售部;FBMSBSFQY=True;"), false},
    {"FourDigitNumber", QStringLiteral("BMBH=1001;BMMC=销售部;FBMSBSFQY=True;"), false},
    {"LetterInNumber", QStringLiteral("BMBH=1a;BMMC=销售部;FBMSBSFQY=True;"), false},
    {"EmptyName", QStringLiteral("BMBH=1;BMMC=;FBMSBSFQY=True;"), false},
    {"ElevenCharacterName", QStringLiteral("BMBH=1;BMMC=一二三四五六七八九十一;FBMSBSFQY=True;"), false},
    {"SymbolInName", QStringLiteral("BMBH=1;BMMC=销售-部;FBMSBSFQY=True;"), false},
    {"NumberOfAnotherDepartment", QStringLiteral("BMBH=7;BMMC=财务部;FBMSBSFQY=True;"), false},
};

class TKPRXCompanyManagerBranch : public TKPRXCompanyManagerTest, public ::testing::WithParamInterface<BranchCase>
{
};

} // namespace

TEST_F(TKPRXCompanyManagerTest, FactoryCreatesTheSessionsManager)
{
    std::shared_ptr<IInterface> intf;
    auto factory = THostServices::instance().Factory();
    ASSERT_TRUE(factory->CreateService(IKPRXCompanyManager::IID.toString(), IKPRXCompanyManager::IID, intf));
    EXPECT_EQ(Supports<IKPRXCompanyManager>(intf), std::static_pointer_cast<IKPRXCompanyManager>(manager()));
    EXPECT_NE(manager()->GetMutilSelector(), nullptr);
}

TEST_F(TKPRXCompanyManagerTest, RegisteredCompanyIsFoundAgainAfterARestart)
{
    auto reg = std::dynamic_pointer_cast<TKPRXRegInfo>(manager()->NewRegInfo());
    ASSERT_NE(reg, nullptr);
    reg->SetNsrsbh(QStringLiteral(" 91310000M000100Y43 "));
    reg->SetName(QStringLiteral("上海甲有限公司"));
    reg->SetAccount(QStringLiteral("91310000M000100Y43-1"));
    reg->SetPassword(QStringLiteral("Net#Pass-77"));
    reg->SetNetMode(1);
    auto company = manager()->RegisterCompany(reg, nullptr);
    ASSERT_NE(company, nullptr) << lastMessage().toStdString();
    EXPECT_GT(company->GetId(), 0);
    EXPECT_EQ(company->GetNsrsbh(), QStringLiteral("91310000M000100Y43"));
    EXPECT_EQ(company->GetRegisterMode(), 1);
    EXPECT_EQ(reg->GetUserName(), QStringLiteral("91310000M000100Y43-1"));
    EXPECT_EQ(manager()->Calls(), QStringList{QStringLiteral("RegisterCompany 91310000M000100Y43")});
    EXPECT_EQ(filesContaining(QByteArrayLiteral("Net#Pass-77")), QStringList()) << "the password was stored";

    Restart();
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, QStringLiteral("91310000M000100Y43"), 1), 0);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0)->GetName(), QStringLiteral("上海甲有限公司"));
    EXPECT_EQ(list->GetItem(0)->GetAccount(), QStringLiteral("91310000M000100Y43-1"));
    auto all = manager()->GetKjywrInfos();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Count(), 1);
}

TEST_F(TKPRXCompanyManagerTest, DuplicateOrEmptyTaxpayerIdIsRefusedWithAMessage)
{
    ASSERT_NE(registerCompany(QStringLiteral("91310000M000100Y43"), QStringLiteral("甲")), nullptr);
    for (const QString& id : {QStringLiteral("91310000M000100Y43"), QStringLiteral(" "), QString()}) {
        EXPECT_EQ(registerCompany(id, QStringLiteral("乙")), nullptr) << id.toStdString();
        EXPECT_FALSE(lastMessage().isEmpty());
    }
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("纳税人识别号")));
    EXPECT_EQ(nsrsbhsStored(QString()), QStringList{QStringLiteral("91310000M000100Y43")});
    EXPECT_EQ(manager()->RegisterCompany(nullptr, nullptr), nullptr);
    EXPECT_FALSE(lastMessage().isEmpty());
}

TEST_F(TKPRXCompanyManagerTest, SwitchCompanyMakesTheRecordCurrent)
{
    auto first = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    auto second = registerCompany(QStringLiteral("A2"), QStringLiteral("乙"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(manager()->SwitchCompany(second, nullptr)) << lastMessage().toStdString();
    EXPECT_EQ(access->GetCurrentCompany(), second);
    QString id;
    ASSERT_TRUE(THostServices::instance().KjywrInfoManager()->GetCurrentCompanyId(id));
    EXPECT_EQ(id, QString::number(second->GetId()));

    // A record the host never stored has no id to switch to.
    auto blank = THostServices::instance().KjywrInfoManager()->NewKjywrInfo();
    EXPECT_FALSE(manager()->SwitchCompany(blank, nullptr));
    EXPECT_FALSE(lastMessage().isEmpty());
    EXPECT_FALSE(manager()->SwitchCompany(nullptr, nullptr));
    EXPECT_EQ(access->GetCurrentCompany(), second);
}

TEST_F(TKPRXCompanyManagerTest, DeleteCompanyRemovesItButNotTheCurrentOne)
{
    auto first = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    auto second = registerCompany(QStringLiteral("A2"), QStringLiteral("乙"));
    ASSERT_TRUE(manager()->SwitchCompany(first, nullptr));
    manager()->DeleteCompany(first);
    EXPECT_EQ(lastMessage(), QStringLiteral("不能删除当前登录的企业。"));
    manager()->DeleteCompany(second);
    EXPECT_EQ(lastMessage(), QString());
    EXPECT_EQ(nsrsbhsStored(QString()), QStringList{QStringLiteral("A1")});
}

TEST_P(TKPRXCompanyManagerView, IsStoredAndForgotten)
{
    const auto& c = GetParam();
    auto view = std::make_shared<TKjywrInfos>();
    (manager().get()->*c.set)(view);
    EXPECT_EQ(manager()->View(c.view), view);
    for (int other = 0; other < int(TCompanyView::Count); ++other) {
        if (TCompanyView(other) != c.view) {
            EXPECT_EQ(manager()->View(TCompanyView(other)), nullptr) << other;
        }
    }
    (manager().get()->*c.set)(nullptr);
    EXPECT_EQ(manager()->View(c.view), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TKPRXCompanyManager, TKPRXCompanyManagerView, ::testing::ValuesIn(viewCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
int modeCalls = 0;
void QV_STDCALL modeCallback(quint32)
{
    ++modeCalls;
}
} // namespace

TEST_F(TKPRXCompanyManagerTest, ModeCallbackIsStoredAndExecuteIsRecorded)
{
    void* proc = reinterpret_cast<void*>(&modeCallback);
    manager()->SetModeCallback(proc);
    EXPECT_EQ(manager()->ModeCallback(), proc);
    const auto company = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    THostServices::instance().GlobalAccess()->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    manager()->ClearCalls();
    modeCalls = 0;
    EXPECT_TRUE(manager()->Execute(nullptr));
    EXPECT_EQ(modeCalls, 1) << "the flow starts with the mode callback";
    EXPECT_EQ(manager()->Calls(),
              (QStringList{QStringLiteral("Execute"), QStringLiteral("SwitchCompany %1").arg(company->GetId())}));
}

TEST_F(TKPRXCompanyManagerTest, MutilSelectorAnswersTheHostsChoice)
{
    ASSERT_NE(registerCompany(QStringLiteral("A1"), QStringLiteral("甲")), nullptr) << lastMessage().toStdString();
    ASSERT_NE(registerCompany(QStringLiteral("A2"), QStringLiteral("乙")), nullptr) << lastMessage().toStdString();
    auto list = manager()->GetKjywrInfos();
    ASSERT_NE(list, nullptr) << lastMessage().toStdString();
    auto selector = manager()->GetMutilSelector();
    // A choice that is missing fails the test here instead of ending it with a null dereference.
    auto chosenId = [&] {
        auto chosen = selector->Select(list);
        return chosen ? chosen->GetNsrsbh() : QStringLiteral("(none)");
    };
    EXPECT_EQ(chosenId(), QStringLiteral("A1"));
    manager()->MutilSelector()->SetChoice(1);
    EXPECT_EQ(chosenId(), QStringLiteral("A2"));
    manager()->MutilSelector()->SetChoice(-1);
    EXPECT_EQ(selector->Select(list), nullptr);
    EXPECT_EQ(selector->Select(nullptr), nullptr);
}

TEST_F(TKPRXCompanyManagerTest, FailedSaveEndsTheSelectorRoadCleanlyWithTheLastErrorSet)
{
    auto first = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    ASSERT_NE(first, nullptr) << lastMessage().toStdString();
    // From here on the database refuses every write of a company record: a constraint that fails.
    for (const char* when : {"INSERT", "UPDATE"}) {
        ASSERT_TRUE(access->DBAccess()->connection()->withDatabase([when](QSqlDatabase& db) {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON KJYWRXXB "
                                         "BEGIN SELECT RAISE(ABORT, 'disk refuses the record'); END")
                              .arg(QLatin1String(when)));
        }));
    }

    EXPECT_EQ(registerCompany(QStringLiteral("A2"), QStringLiteral("乙")), nullptr);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("保存企业信息失败："))) << lastMessage().toStdString();

    // The selector's road over what is stored: the list, the host's choice of the company that was
    // not saved, the switch to it.
    auto list = manager()->GetKjywrInfos();
    ASSERT_NE(list, nullptr) << lastMessage().toStdString();
    EXPECT_EQ(list->Count(), 1);
    manager()->MutilSelector()->SetChoice(1);
    const auto chosen = manager()->GetMutilSelector()->Select(list);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(manager()->SwitchCompany(chosen, nullptr));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("切换企业失败："))) << lastMessage().toStdString();
    EXPECT_EQ(access->GetCurrentCompany(), nullptr);

    // A record that is there but cannot be written fails the same way.
    manager()->SaveBranchSetting(first, QStringLiteral("BMBH=1;BMMC=销售部;FBMSBSFQY=True;"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("保存分部门申报设置失败："))) << lastMessage().toStdString();
    EXPECT_TRUE(manager()->SwitchCompany(first, nullptr)) << lastMessage().toStdString();
}

TEST_P(TKPRXCompanyManagerBranch, IsCheckedAndOnlyAnAcceptedOneIsSaved)
{
    const auto& c = GetParam();
    auto company = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    auto other = registerCompany(QStringLiteral("A1B"), QStringLiteral("甲二部"));
    ASSERT_TRUE(company && other);
    // Another department of the same taxpayer, sharing its id, uses number 7.
    auto sibling = std::dynamic_pointer_cast<TKjywrInfo>(other);
    sibling->SetNsrsbh(QStringLiteral("A1"));
    sibling->SetBranchNo(QStringLiteral("7"));
    ASSERT_EQ(sibling->Save(), 0);

    EXPECT_EQ(manager()->CheckBranchSetting(company, c.params), c.accepted ? 0 : -1);
    EXPECT_EQ(lastMessage().isEmpty(), c.accepted) << lastMessage().toStdString();
    manager()->SaveBranchSetting(company, c.params);

    auto stored = THostServices::instance().KjywrInfoManager()->NewKjywrInfo();
    stored->LoadById(company->GetId());
    auto common = access->GetCommonFunctions();
    if (c.accepted) {
        EXPECT_EQ(stored->GetBranchNo(), common->GetParamValue(c.params, QStringLiteral("BMBH")));
        EXPECT_EQ(stored->GetBranchName(), common->GetParamValue(c.params, QStringLiteral("BMMC")));
        EXPECT_EQ(stored->IsBranchEnabled(), common->GetParamValue(c.params, QStringLiteral("FBMSBSFQY")) == u"True");
    } else {
        EXPECT_EQ(stored->GetBranchNo(), QString());
        EXPECT_FALSE(stored->IsBranchEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(TKPRXCompanyManager, TKPRXCompanyManagerBranch, ::testing::ValuesIn(branchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TKPRXCompanyManagerTest, BranchSettingRoundTripsThroughTheFile)
{
    auto company = registerCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    ASSERT_NE(company, nullptr);
    manager()->SaveBranchSetting(company, QStringLiteral("BMBH=101;BMMC=销售部;FBMSBSFQY=True;"));
    ASSERT_EQ(lastMessage(), QString());
    // The caller's own record shows it at once.
    EXPECT_EQ(company->GetBranchNo(), QStringLiteral("101"));
    const qint32 id = company->GetId();

    Restart();
    auto stored = THostServices::instance().KjywrInfoManager()->NewKjywrInfo();
    stored->LoadById(id);
    EXPECT_EQ(stored->GetBranchNo(), QStringLiteral("101"));
    EXPECT_EQ(stored->GetBranchName(), QStringLiteral("销售部"));
    EXPECT_TRUE(stored->IsBranchEnabled());
    // The same number again for the same record is no clash with itself.
    EXPECT_EQ(manager()->CheckBranchSetting(stored, QStringLiteral("BMBH=101;BMMC=销售部;FBMSBSFQY=True;")), 0);
}
