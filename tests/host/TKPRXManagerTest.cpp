#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class TKPRXManagerTest : public HostSession
{
protected:
    std::shared_ptr<TKPRXManager> manager() { return THostServices::instance().KPRXManager(); }

    std::shared_ptr<IKjywrInfo> stored(const QString& nsrsbh)
    {
        auto record = std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(nsrsbh);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
        return record;
    }
};

int proc1 = 0;
int proc2 = 0;
int data1 = 0;
int data2 = 0;

} // namespace

TEST_F(TKPRXManagerTest, FactoryCreatesTheSessionsManager)
{
    std::shared_ptr<IInterface> intf;
    auto factory = THostServices::instance().Factory();
    ASSERT_TRUE(factory->CreateService(IKPRXManager::IID.toString(), IKPRXManager::IID, intf));
    EXPECT_EQ(Supports<IKPRXManager>(intf), std::static_pointer_cast<IKPRXManager>(manager()));
    EXPECT_NE(Supports<IAppManager>(intf), nullptr);
    EXPECT_EQ(manager()->GetCompanyInfo(), manager()->GetCompanyInfo());
    EXPECT_EQ(manager()->GetCheckHandler(), manager()->GetCheckHandler());
}

TEST_F(TKPRXManagerTest, CheckHandlerKeepsTheCallbacksAsGiven)
{
    auto handler = manager()->GetCheckHandler();
    handler->SetCACheckCallback(&proc1, &data1);
    handler->SetIdentityCheckCallback(&proc2, &data2);
    const TMethod ca = manager()->CheckHandler()->CACheckCallback();
    const TMethod id = manager()->CheckHandler()->IdentityCheckCallback();
    EXPECT_EQ(ca.Code, &proc1);
    EXPECT_EQ(ca.Data, &data1);
    EXPECT_EQ(id.Code, &proc2);
    EXPECT_EQ(id.Data, &data2);
    EXPECT_EQ(handler->GetPin(), QString());
    manager()->CheckHandler()->SetPin(QStringLiteral("1234"));
    EXPECT_EQ(handler->GetPin(), QStringLiteral("1234"));
}

TEST_F(TKPRXManagerTest, CompanyInfoKeepsWhatItIsGivenAndClearKeepsTheCallback)
{
    auto info = manager()->GetCompanyInfo();
    info->SetNsrsbh(QStringLiteral(" A1 "));
    info->SetName(QStringLiteral("甲"));
    info->SetExtra(&data1);
    info->SetSelectCallback(&proc1, &data2);
    EXPECT_EQ(manager()->CompanyInfo()->Nsrsbh(), QStringLiteral("A1"));
    EXPECT_EQ(manager()->CompanyInfo()->Name(), QStringLiteral("甲"));
    EXPECT_EQ(manager()->CompanyInfo()->Extra(), &data1);
    info->Clear();
    EXPECT_EQ(manager()->CompanyInfo()->Nsrsbh(), QString());
    EXPECT_EQ(manager()->CompanyInfo()->Extra(), nullptr);
    EXPECT_EQ(info->GetSelectCallback().Code, &proc1);
    EXPECT_EQ(info->GetSelectCallback().Data, &data2);
}

TEST_F(TKPRXManagerTest, TicketKeepsItsTicket)
{
    auto ticket = manager()->NewTicketInfo();
    ASSERT_NE(ticket, nullptr);
    EXPECT_NE(ticket, manager()->NewTicketInfo());
    ticket->SetTicket(QStringLiteral("T-1"));
    EXPECT_EQ(ticket->GetTicket(), QStringLiteral("T-1"));
    EXPECT_EQ(ticket->GetNsrsbh(), QString());
}

TEST_F(TKPRXManagerTest, InitGlobalVarsNeedsACurrentCompany)
{
    QString msg;
    EXPECT_EQ(manager()->InitGlobalVars(msg), -1);
    EXPECT_FALSE(manager()->GetLastError()->GetMessage().isEmpty());
    std::dynamic_pointer_cast<TKjywrInfo>(stored(QStringLiteral("A1")))->InitContext();
    EXPECT_EQ(manager()->InitGlobalVars(msg), 0);
    EXPECT_EQ(manager()->GetLastError()->GetMessage(), QString());
}

TEST_F(TKPRXManagerTest, EnterCompanyMakesItCurrentAndKeepsTheCallback)
{
    auto company = stored(QStringLiteral("A1"));
    ASSERT_TRUE(manager()->EnterCompany(company, true, nullptr, TMethod{&proc1, &data1}));
    EXPECT_EQ(access->GetCurrentCompany(), company);
    EXPECT_EQ(manager()->EnterCallback().Code, &proc1);
    EXPECT_EQ(manager()->Calls(), QStringList{QStringLiteral("EnterCompany %1 1").arg(company->GetId())});
    auto blank = THostServices::instance().KjywrInfoManager()->NewKjywrInfo();
    EXPECT_FALSE(manager()->EnterCompany(blank, false, nullptr, TMethod{}));
    EXPECT_FALSE(manager()->GetLastError()->GetMessage().isEmpty());
    QString msg;
    EXPECT_FALSE(manager()->CheckCompany(blank, msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_TRUE(manager()->CheckCompany(company, msg));
}

TEST_F(TKPRXManagerTest, AnswersWhatTheHostConfigured)
{
    auto company = stored(QStringLiteral("A1"));
    QString msg;
    struct
    {
        const char* name;
        std::function<void(qint32, const QString&)> configure;
        std::function<qint32()> call;
    } const cases[] = {
        {"VerifyIdentity", [&](qint32 c, const QString& m) { manager()->SetIdentityResult(c, m); },
         [&] { return manager()->VerifyIdentity(company, msg, nullptr); }},
        {"InitBaseInfo", [&](qint32 c, const QString& m) { manager()->SetInitBaseInfoResult(c, m); },
         [&] { return manager()->InitBaseInfo(msg, nullptr); }},
        {"AfterLogIn", [&](qint32 c, const QString& m) { manager()->SetAfterLogInResult(c, m); },
         [&] { return manager()->AfterLogIn(msg, nullptr); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), 0) << c.name;
        EXPECT_EQ(msg, QString()) << c.name;
        c.configure(3, QStringLiteral("不通过"));
        EXPECT_EQ(c.call(), 3) << c.name;
        EXPECT_EQ(msg, QStringLiteral("不通过")) << c.name;
        EXPECT_EQ(manager()->GetLastError()->GetMessage(), QStringLiteral("不通过")) << c.name;
    }
    EXPECT_FALSE(manager()->IsChannelVisible());
    manager()->SetChannelVisible(true);
    EXPECT_TRUE(manager()->IsChannelVisible());
}

TEST_F(TKPRXManagerTest, ThirdPartCompanyIsRegisteredOnce)
{
    auto info = manager()->GetCompanyInfo();
    info->SetNsrsbh(QStringLiteral("B1"));
    info->SetName(QStringLiteral("乙"));
    ASSERT_TRUE(manager()->RegisterThirdPartCompany(info, nullptr)) << manager()->GetLastError()->GetMessage().toStdString();
    EXPECT_TRUE(manager()->RegisterThirdPartCompany(info, nullptr)) << "a known company is no failure";
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, QStringLiteral("B1"), 0), 0);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0)->GetName(), QStringLiteral("乙"));
    info->Clear();
    EXPECT_FALSE(manager()->RegisterThirdPartCompany(info, nullptr));
    EXPECT_FALSE(manager()->GetLastError()->GetMessage().isEmpty());
}
