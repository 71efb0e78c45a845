// The external-call road of the company manager against the loopback tax-authority service.

#include "tests/company/core/CoreTestHost.h"
#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/core/TCompanyMgr.h"
#include "company/core/TCompanyMgr_BJ.h"

#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using exchangetest::TCompanyRow;
using exchangetest::TExchangeHost;

// The exchange host with the manager's dialogs and an external call ("1") in Region.
class TCallHost : public TExchangeHost
{
public:
    explicit TCallHost(const QString& Region)
    {
        access->SetCallMode(QStringLiteral("1"));
        SetCompanyDialogs(dialogs);
        TCompanyMgr::SetCommandLine({QStringLiteral("qvhost")});
        EXPECT_TRUE(platform()->SetValue(QStringLiteral("RegionCode"), Region));
    }
    ~TCallHost()
    {
        ReleaseCompanyManager();
        SetCompanyDialogs(nullptr);
        TCompanyMgr::SetCommandLine({});
    }

    qint64 companyId(const QString& Nsrsbh)
    {
        qint64 id = -1;
        access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select KJYWRID from KJYWRXXB where KJYWRBM = ?"));
            q.addBindValue(Nsrsbh);
            if (q.exec() && q.next())
                id = q.value(0).toLongLong();
            return true;
        });
        return id;
    }
    QStringList enterCalls() const
    {
        return THostServices::instance().KPRXManager()->Calls().filter(QStringLiteral("EnterCompany"));
    }

    std::shared_ptr<coretest::TScriptedDialogs> dialogs = std::make_shared<coretest::TScriptedDialogs>();
};

TEST(TCompanyMgrExchange, BeijingTicketBecomesTheTaxpayerIdAndItsCompanyIsEntered)
{
    TCallHost h(QStringLiteral("11"));
    const QString nsrsbh = QStringLiteral("91110108MA01C6QX2H");
    h.addCompany(nsrsbh, QStringLiteral("10111100000000000001"));
    h.addCompany(QStringLiteral("91110105MA00B7N85B"), QStringLiteral("10111050000000000003"));
    const qint64 id = h.companyId(nsrsbh);
    h.platform()->SetStartParams({QStringLiteral("ticket=BJ-TICKET-0001")});
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(dynamic_cast<TCompanyMgr_BJ*>(manager), nullptr);
    EXPECT_TRUE(manager->LogIn()) << coretest::texts(h.messages()) << coretest::texts(h.logLines());
    EXPECT_TRUE(manager->LoggedIn());
    EXPECT_EQ(coretest::texts(h.enterCalls()), QStringLiteral("EnterCompany %1 0").arg(id).toStdString());
    EXPECT_TRUE(h.messages().isEmpty()) << coretest::texts(h.messages());
    // The ticket is a credential: it never reaches the trace in full.
    for (const QString& line : h.logLines())
        EXPECT_FALSE(line.contains(QLatin1String("BJ-TICKET-0001"))) << line.toStdString();
}

TEST(TCompanyMgrExchange, BeijingTicketTheServiceRefusesEntersNothing)
{
    TCallHost h(QStringLiteral("11"));
    h.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001"));
    const QList<TCompanyRow> before = h.rows();
    h.platform()->SetStartParams({QStringLiteral("ticket=BJ-TICKET-UNKNOWN")});
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    EXPECT_FALSE(manager->LogIn());
    EXPECT_TRUE(h.enterCalls().isEmpty());
    // The service's own refusal, shown once the splash is gone.
    EXPECT_EQ(coretest::texts(h.messages()), "票据无效或已过期，请重新登录。");
    EXPECT_TRUE(h.shownOverSplash.isEmpty()) << coretest::texts(h.shownOverSplash);
    EXPECT_EQ(h.rows(), before);
}

TEST(TCompanyMgrExchange, TaxpayerIdKnownUnderANewNumberReKeysTheLocalCompanyAndEntersIt)
{
    TCallHost h{QString()};
    const QString oldId = QStringLiteral("110105600123456");
    const QString newId = QStringLiteral("91110105MA00B7N85B");
    const QString djxh = QStringLiteral("10111050000000000003");
    h.addCompany(oldId, djxh);
    h.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001"));
    const qint64 id = h.companyId(oldId);
    h.platform()->SetStartParams({QStringLiteral("nsrsbh=") + newId});
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->LogIn()) << coretest::texts(h.messages()) << coretest::texts(h.logLines());
    EXPECT_EQ(h.companyId(newId), id);
    EXPECT_EQ(h.companyId(oldId), -1);
    EXPECT_EQ(h.rows(),
              (QList<TCompanyRow>{{newId, djxh},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001")},
                                  {newId, QStringLiteral("BMFB")},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("BMFB")}}));
    EXPECT_EQ(coretest::texts(h.enterCalls()), QStringLiteral("EnterCompany %1 0").arg(id).toStdString());
    EXPECT_TRUE(h.messages().isEmpty()) << coretest::texts(h.messages());
}

// Each region's manager runs the exchange with its own action code, request and reply.
struct TRegionSwitchCase
{
    const char* name;
    QString region;
    QString ticket;
    QString user;
    QString password;
    bool decrypt;
    QString nsrsbh; // empty: no exchange, and nothing sent
    QString actionCode;
};

void PrintTo(const TRegionSwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegionSwitch : public ::testing::TestWithParam<TRegionSwitchCase>
{
};

TEST_P(RegionSwitch, TheManagersOwnExchange)
{
    const TRegionSwitchCase& c = GetParam();
    TCallHost h(c.region);
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(c.ticket);
    info->SetUserName(c.user);
    info->SetPassword(c.password);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    QString nsrsbh;
    manager->SwitchInfoToNSRSBH(info, c.decrypt, nsrsbh);
    EXPECT_EQ(nsrsbh, c.nsrsbh);
    EXPECT_TRUE(h.messages().isEmpty()) << coretest::texts(h.messages());
    if (c.actionCode.isEmpty()) {
        EXPECT_TRUE(h.taxsim->Requests().isEmpty());
    } else {
        ASSERT_EQ(h.taxsim->Requests().size(), 1);
        EXPECT_EQ(h.taxsim->Requests()[0].actionCode, c.actionCode);
    }
}

const TRegionSwitchCase regionSwitchCases[] = {
    {"BeijingTicket", QStringLiteral("11"), QStringLiteral("BJ-TICKET-0001"), {}, {}, false,
     QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("6058")},
    {"ZhejiangAccount", QStringLiteral("33"), {}, QStringLiteral("张三"), QStringLiteral("Zj-2026-pass"), true,
     QStringLiteral("91330106MA2H0LQX3B"), QStringLiteral("6071")},
    {"StandardHasNoExchange", QString(), QStringLiteral("BJ-TICKET-0001"), {}, {}, false, {}, {}},
    {"ShanghaiHasNoExchange", QStringLiteral("31"), QStringLiteral("BJ-TICKET-0001"), {}, {}, false, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgrExchange, RegionSwitch, ::testing::ValuesIn(regionSwitchCases),
                         [](const ::testing::TestParamInfo<TRegionSwitchCase>& info) { return info.param.name; });

} // namespace
