// A taxpayer id handed over by another program, on the external call's road of every regional
// variant: only ids of the form registration accepts are looked up, registered or entered.
#include "tests/company/core/CoreTestHost.h"

#include <gtest/gtest.h>

#include <ostream>

using coretest::CoreHost;
using coretest::texts;

namespace {

const QString refusal =
    QStringLiteral("外部程序传入的纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），未进入企业。");

struct TRegion
{
    const char* name;
    const char* code;
    bool beijing; // without an id the ticket is exchanged
};

const TRegion regions[] = {
    {"Standard", "44", false},
    {"Beijing", "11", true},
    {"Shanghai", "31", false},
    {"Zhejiang", "33", false},
};

enum class TOutcome
{
    Registered, // a company of that id is registered (and, with the officer, the road succeeds)
    Refused, // one message and a trace line; nothing registered or entered
    Empty, // the empty-id trace line; nothing registered or entered
};

struct TIdRow
{
    const char* name;
    QString nsrsbh;
    TOutcome outcome;
};

const TIdRow idRows[] = {
    {"Valid18", QStringLiteral("91110108MA01C6QX2H"), TOutcome::Registered},
    {"Exactly20", QStringLiteral("11010519491231002X01"), TOutcome::Registered},
    {"LowerCaseLetters", QStringLiteral("91110108ma01c6qx2h"), TOutcome::Registered},
    {"ApostropheOnly", QStringLiteral("91110108MA01C6QX2'"), TOutcome::Refused},
    {"Characters21", QStringLiteral("11010519491231002X012"), TOutcome::Refused},
    {"RelativePath", QStringLiteral("../x"), TOutcome::Refused},
    {"PathOutOfTheFolder", QStringLiteral("../../evil"), TOutcome::Refused},
    {"FullWidthLetter", QStringLiteral("91110108MA01C6QX2Ｈ"), TOutcome::Refused},
    {"ChineseText", QStringLiteral("北京星河"), TOutcome::Refused},
    {"ByteOrderMark", QStringLiteral("\uFEFF91110108MA01C6QX2H"), TOutcome::Refused},
    {"LeadingBlank", QStringLiteral(" 91110108MA01C6QX2H"), TOutcome::Refused},
    {"InnerBlank", QStringLiteral("91110108 MA01C6QX2H"), TOutcome::Refused},
    {"BlanksOnly", QStringLiteral("   "), TOutcome::Refused},
    {"Empty", QString(), TOutcome::Empty},
};

struct TCase
{
    TRegion region;
    TIdRow id;
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.region.name << "/" << c.id.name;
}

std::vector<TCase> allCases()
{
    std::vector<TCase> cases;
    for (const TRegion& region : regions)
        for (const TIdRow& id : idRows)
            cases.push_back({region, id});
    return cases;
}

bool logged(const CoreHost& h, const QString& text)
{
    for (const QString& line : h.host.logLines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

qint32 storedRows(const QString& nsrsbh = QString())
{
    std::shared_ptr<IKjywrInfos> list;
    if (THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 0) != 0 || !list)
        return -1;
    return list->Count();
}

class ExternalTaxpayerId : public ::testing::TestWithParam<TCase>
{
};

TEST_P(ExternalTaxpayerId, OnlyAnAcceptedIdIsRegisteredOrEntered)
{
    const TCase& c = GetParam();
    CoreHost h;
    h.setRegion(QString::fromLatin1(c.region.code));
    // The officer's data are there: a registration of the called id succeeds.
    h.storeOfficer();
    h.access->SetCallMode(QStringLiteral("1"));
    h.access->PlatformManager()->SetStartParams(
        {QStringLiteral("nsrsbh=") + c.id.nsrsbh, QStringLiteral("ticket=BJ-TICKET-0001")});
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);

    const bool result = manager->LogIn();
    const QStringList registrations = h.kprx()->Calls().filter(QStringLiteral("RegisterThirdPartCompany"));
    switch (c.id.outcome) {
    case TOutcome::Registered:
        EXPECT_TRUE(result);
        EXPECT_EQ(texts(registrations), QStringLiteral("RegisterThirdPartCompany %1 0").arg(c.id.nsrsbh).toStdString());
        EXPECT_EQ(storedRows(c.id.nsrsbh), 1);
        EXPECT_EQ(texts(h.messages()), "");
        break;
    case TOutcome::Refused:
        EXPECT_FALSE(result);
        EXPECT_TRUE(registrations.isEmpty()) << texts(registrations);
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(texts(h.messages()), refusal.toStdString()) << "one clear message";
        EXPECT_TRUE(
            logged(h, QStringLiteral("外部传入的NSRSBH格式不正确，不予使用（%1个字符）。").arg(c.id.nsrsbh.size())));
        EXPECT_FALSE(logged(h, QStringLiteral("TCompanyMgr.SwitchInfoToNSRSBH"))) << "no ticket is tried instead";
        break;
    case TOutcome::Empty:
        EXPECT_FALSE(result);
        EXPECT_TRUE(registrations.isEmpty()) << texts(registrations);
        EXPECT_EQ(storedRows(), 0);
        EXPECT_TRUE(logged(h, QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号为空。")));
        // Beijing exchanges the ticket instead, which this host cannot reach: the exchange's
        // own message.
        EXPECT_EQ(texts(h.messages()), c.region.beijing ? "连接税务局受理服务器失败！" : "");
        break;
    }
    EXPECT_TRUE(h.enterCalls().isEmpty() || c.id.outcome == TOutcome::Registered) << texts(h.enterCalls());
    EXPECT_EQ(manager->LoggedIn(), result);
}

INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ExternalTaxpayerId, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                             return std::string(info.param.region.name) + info.param.id.name;
                         });

TEST(TCompanyMgr, ExternalCallWithARefusedIdTouchesNoLocalCompany)
{
    CoreHost h;
    h.storeOfficer();
    auto local = h.addCompany(QStringLiteral("A1"), QStringLiteral("甲"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    // Handed in directly, not through the start parameters: a trace line, no message.
    for (const QString& id : {QStringLiteral("A1'"), QStringLiteral("A1 "), QStringLiteral("../A1")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(manager->DoLogInByThirdPart(id));
        EXPECT_TRUE(logged(h,
                           QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号格式不正确（%1个字符）。")
                               .arg(id.size())));
    }
    EXPECT_TRUE(h.kprx()->Calls().filter(QStringLiteral("RegisterThirdPartCompany")).isEmpty());
    EXPECT_TRUE(h.enterCalls().isEmpty());
    EXPECT_TRUE(h.messages().isEmpty()) << texts(h.messages());
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(local->GetNsrsbh(), QStringLiteral("A1"));
}

} // namespace
