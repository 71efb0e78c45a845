// Taxpayer ids from outside reach the host's store and its company flow only in the form
// registration accepts: ASCII letters and digits, at most 20.
#include "tests/host/CompanyStoreSession.h"

#include "host/services/config/TSysConfig.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TPlatformManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct TIdRow
{
    const char* name;
    QString nsrsbh;
    bool accepted;
};

void PrintTo(const TIdRow& row, std::ostream* os)
{
    *os << row.name;
}

const TIdRow idRows[] = {
    {"Valid", QStringLiteral("91110108MA01C6QX2H"), true},
    {"Exactly20", QStringLiteral("11010519491231002X01"), true},
    {"SurroundingBlanksTrimmed", QStringLiteral(" 91110108MA01C6QX2H "), true},
    {"ApostropheOnly", QStringLiteral("91110108MA01C6QX2'"), false},
    {"Characters21", QStringLiteral("11010519491231002X012"), false},
    {"RelativePath", QStringLiteral("../x"), false},
    {"PathOutOfTheFolder", QStringLiteral("../../evil"), false},
    {"NonAscii", QStringLiteral("91110108MA01C6QX2Ｈ"), false},
    {"ByteOrderMark", QStringLiteral("\uFEFF91110108MA01C6QX2H"), false},
    {"InnerBlank", QStringLiteral("91110108 MA01C6QX2H"), false},
    {"BlanksOnly", QStringLiteral("   "), false},
    {"Empty", QString(), false},
};

class HostRegisterId : public CompanyStoreSession, public ::testing::WithParamInterface<TIdRow>
{
};

TEST_P(HostRegisterId, OnlyTheAcceptedFormIsRegistered)
{
    const TIdRow& row = GetParam();
    QString message;
    const auto company = companies()->Register(row.nsrsbh, QStringLiteral("企业"), QString(), 0, message);
    std::shared_ptr<IKjywrInfos> all;
    ASSERT_EQ(store()->LoadKjywrInfos(all, QString(), 0), 0);
    if (row.accepted) {
        ASSERT_TRUE(company) << message.toStdString();
        EXPECT_EQ(company->GetNsrsbh(), row.nsrsbh.trimmed());
        EXPECT_EQ(all->Count(), 1);
        return;
    }
    EXPECT_EQ(company, nullptr);
    EXPECT_TRUE(message.contains(QStringLiteral("企业未注册"))) << message.toStdString();
    EXPECT_EQ(all->Count(), 0);

    // An outside program's company through the system manager is refused the same way.
    auto info = THostServices::instance().KPRXManager()->GetCompanyInfo(nullptr);
    info->SetNsrsbh(row.nsrsbh);
    EXPECT_FALSE(THostServices::instance().KPRXManager()->RegisterThirdPartCompany(info, nullptr, 0));
    ASSERT_EQ(store()->LoadKjywrInfos(all, QString(), 0), 0);
    EXPECT_EQ(all->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(TKPRXCompanyManager, HostRegisterId, ::testing::ValuesIn(idRows),
                         [](const auto& info) { return std::string(info.param.name); });

class FlowStartId : public CompanyStoreSession, public ::testing::WithParamInterface<TIdRow>
{
};

// The rows with an id: without one the flow chooses as it always does.
std::vector<TIdRow> rowsWithAnId()
{
    std::vector<TIdRow> rows;
    for (const TIdRow& row : idRows) {
        if (!row.nsrsbh.trimmed().isEmpty())
            rows.push_back(row);
    }
    return rows;
}

TEST_P(FlowStartId, LooksUpOnlyTheAcceptedForm)
{
    const TIdRow& row = GetParam();
    access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    add(QStringLiteral("A1"));
    access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=") + row.nsrsbh});
    companies()->ClearCalls();
    EXPECT_FALSE(companies()->Execute(nullptr)) << "no company of that id";
    const QString failure = companies()->GetLastError()->GetMessage();
    if (row.accepted) {
        EXPECT_EQ(failure, QStringLiteral("未找到纳税人识别号为%1的企业。").arg(row.nsrsbh.trimmed()));
    } else {
        EXPECT_EQ(
            failure,
            QStringLiteral("外部程序传入的纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），未进入企业。"));
        EXPECT_TRUE(
            hostLog().contains(QStringLiteral("company flow: the taxpayer id of the start parameters is refused")));
    }
    EXPECT_TRUE(companies()->Calls().filter(QStringLiteral("SwitchCompany")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TCompanyFlow, FlowStartId, ::testing::ValuesIn(rowsWithAnId()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
