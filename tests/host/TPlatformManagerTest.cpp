#include "tests/host/HostSession.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/TStringList.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"

#include "platform/Gbk.h"
#include "shell/intf/HostIntf.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using TPlatformManagerTest = HostSession;

const QString knownNsrsbh = QStringLiteral("91310000MA1FL8XQ30");

struct SwitchCase
{
    const char* name;
    QString nsrsbh;
    qint32 result;
    QString errorText;
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

const SwitchCase switchCases[] = {
    {"Known", knownNsrsbh, 0, QString()},
    {"KnownInOtherCase", QStringLiteral("91310000ma1fl8xq30"), 0, QString()},
    {"Unknown", QStringLiteral("91330000MA27U0XG4K"), -1,
     QStringLiteral("平台中没有纳税人识别号为91330000MA27U0XG4K的企业。")},
    {"Empty", QString(), -1, QStringLiteral("纳税人识别号为空。")},
};

class TPlatformManagerSwitch : public HostSession, public ::testing::WithParamInterface<SwitchCase>
{
};

} // namespace

TEST_F(TPlatformManagerTest, SavedPasswordRoundTripLeavesNoPlainTextOnDisk)
{
    const QString plain = QStringLiteral("Kp#2024口令");
    auto platform = access->PlatformManager();
    const QString stored = platform->EncodeSavedPassword(plain);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(plain));
    EXPECT_NE(platform->EncodeSavedPassword(plain), stored) << "the same password gave the same text twice";
    EXPECT_EQ(access->GetPlatformManager()->DecodeSavedPassword(stored), plain);

    // Stored by the next run of the host, too.
    Restart();
    EXPECT_EQ(access->GetPlatformManager()->DecodeSavedPassword(stored), plain);

    for (const QByteArray& form : {plain.toUtf8(), gbk::fromUnicode(plain), QByteArray("Kp#2024")})
        EXPECT_TRUE(filesContaining(form).isEmpty()) << filesContaining(form).join(QLatin1Char(' ')).toStdString();
}

TEST_F(TPlatformManagerTest, ATextNotSealedWithThisKeyDecodesToNothing)
{
    const QString stored = access->PlatformManager()->EncodeSavedPassword(QStringLiteral("secret"));
    QByteArray tampered = QByteArray::fromBase64(stored.toLatin1());
    tampered[tampered.size() - 1] = static_cast<char>(tampered[tampered.size() - 1] ^ 1);
    auto platform = access->GetPlatformManager();
    for (const QString& s : {QString(), QStringLiteral("secret"), QStringLiteral("@@@"),
                             QString::fromLatin1(tampered.toBase64()), stored.left(20)})
        EXPECT_TRUE(platform->DecodeSavedPassword(s).isEmpty()) << s.toStdString();

    Restart(dir.filePath(QStringLiteral("another")));
    EXPECT_TRUE(access->GetPlatformManager()->DecodeSavedPassword(stored).isEmpty());
}

TEST_F(TPlatformManagerTest, StartParametersAsOneParameterStringAndByName)
{
    auto platform = access->PlatformManager();
    auto list = std::make_shared<TStringList>();
    EXPECT_EQ(platform->GetStartParams(list), 0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(platform->GetStartParam(QStringLiteral("nsrsbh")).isEmpty());

    platform->SetStartParams(
        {QStringLiteral("QYSBH=%1").arg(knownNsrsbh), QStringLiteral("ticket=t=1;u=2"), QStringLiteral("nsrsbh=")});
    EXPECT_EQ(platform->GetStartParams(list), 1);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetText(0),
              QStringLiteral("QYSBH=") + knownNsrsbh + QStringLiteral(";ticket=t&eq%1&lim%u&eq%2;nsrsbh=;"));
    EXPECT_EQ(platform->GetStartParam(QStringLiteral("qysbh")), knownNsrsbh);
    EXPECT_EQ(platform->GetStartParam(QStringLiteral("TICKET")), QStringLiteral("t=1;u=2"));
    EXPECT_TRUE(platform->GetStartParam(QStringLiteral("nsrsbh")).isEmpty());
    EXPECT_TRUE(platform->GetStartParam(QStringLiteral("other")).isEmpty());
}

TEST_P(TPlatformManagerSwitch, AnswersAsTheRegisterKnowsTheCompany)
{
    const auto& c = GetParam();
    auto platform = access->PlatformManager();
    platform->AddKnownCompany(knownNsrsbh);
    EXPECT_EQ(access->GetPlatformManager()->SwitchCompanyByNsrsbh(c.nsrsbh), c.result);
    EXPECT_EQ(platform->GetLastErrorText(), c.errorText);
    EXPECT_EQ(platform->CurrentNsrsbh(), c.result == 0 ? knownNsrsbh : QString());
}

INSTANTIATE_TEST_SUITE_P(Table, TPlatformManagerSwitch, ::testing::ValuesIn(switchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TPlatformManagerTest, CompaniesOfTheHostsRecordsCanBeSwitchedTo)
{
    QString message;
    ASSERT_TRUE(THostServices::instance().KPRXCompanyManager()->Register(
        QStringLiteral("91110105MA00B7N85B"), QStringLiteral("甲公司"), QString(), 1, message))
        << message.toStdString();
    auto platform = access->GetPlatformManager();
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(QStringLiteral(" 91110105MA00B7N85B ")), 0);
    EXPECT_EQ(access->PlatformManager()->CurrentNsrsbh(), QStringLiteral("91110105MA00B7N85B"));
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(QStringLiteral("91110108MA01C6QX2H")), -1);
    EXPECT_EQ(platform->GetLastErrorText(), QStringLiteral("平台中没有纳税人识别号为91110108MA01C6QX2H的企业。"));
    // A quote in the id is a character of it, nothing more.
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(QStringLiteral("x' or '1'='1")), -1);
}

TEST_F(TPlatformManagerTest, ASuccessClearsTheLastErrorText)
{
    auto platform = access->PlatformManager();
    platform->AddKnownCompany(knownNsrsbh);
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(QStringLiteral("X")), -1);
    EXPECT_FALSE(platform->GetLastErrorText().isEmpty());
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(knownNsrsbh), 0);
    EXPECT_TRUE(platform->GetLastErrorText().isEmpty());
}

TEST_F(TPlatformManagerTest, CompanyIdsAndDeletionGoByTaxpayerId)
{
    auto platform = access->PlatformManager();
    platform->AddKnownCompany(knownNsrsbh, QStringLiteral("Q-77"));
    platform->AddKnownCompany(QStringLiteral("91330000MA27U0XG4K"));
    EXPECT_EQ(platform->GetQyidByNsrsbh(knownNsrsbh), QStringLiteral("Q-77"));
    EXPECT_EQ(platform->GetQyidByNsrsbh(QStringLiteral("91330000MA27U0XG4K")), QStringLiteral("1"));
    EXPECT_TRUE(platform->GetQyidByNsrsbh(QStringLiteral("none")).isEmpty());
    EXPECT_FALSE(platform->GetLastErrorText().isEmpty());

    ASSERT_EQ(platform->SwitchCompanyByNsrsbh(knownNsrsbh), 0);
    EXPECT_EQ(platform->DeleteCompany(knownNsrsbh), 0);
    EXPECT_TRUE(platform->CurrentNsrsbh().isEmpty());
    EXPECT_EQ(platform->KnownCompanies(), QStringList{QStringLiteral("91330000MA27U0XG4K")});
    EXPECT_EQ(platform->DeleteCompany(knownNsrsbh), -1);
    EXPECT_EQ(platform->GetLastErrorText(), QStringLiteral("平台中没有纳税人识别号为%1的企业。").arg(knownNsrsbh));
    EXPECT_EQ(platform->SwitchCompanyByNsrsbh(knownNsrsbh), -1);
}

TEST_F(TPlatformManagerTest, OfficersAreRegisteredPerCompany)
{
    auto platform = access->GetPlatformManager();
    platform->SetCurrentCompanyId(7);
    QString id = QStringLiteral("x"), v2, v3, v4, v5;
    platform->GetBsyUser(id, v2, v3, v4, v5);
    EXPECT_TRUE(id.isEmpty());

    QString options = QStringLiteral("SyncType=2");
    QString userId;
    ASSERT_EQ(platform->AddBsyUser(QStringLiteral("13800138000"), 0, QStringLiteral("李四"), QStringLiteral("admin"),
                                   QStringLiteral("上海市"), QStringLiteral("7"), userId, options),
              0);
    EXPECT_FALSE(userId.isEmpty());
    platform->GetBsyUser(id, v2, v3, v4, v5);
    EXPECT_EQ(id, userId);
    EXPECT_EQ((QStringList{v2, v3, v4, v5}),
              (QStringList{QStringLiteral("13800138000"), QStringLiteral("李四"), QStringLiteral("admin"),
                           QStringLiteral("上海市")}));

    QString again;
    EXPECT_EQ(platform->AddBsyUser(QStringLiteral("13900139000"), 0, QStringLiteral("王五"), QStringLiteral("admin"),
                                   QString(), QStringLiteral("7"), again, options),
              -1);
    EXPECT_EQ(platform->GetLastErrorText(), QStringLiteral("该企业已登记办税员。"));
    EXPECT_EQ(platform->AddBsyUser(QString(), 0, QStringLiteral("王五"), QStringLiteral("admin"), QString(),
                                   QStringLiteral("8"), again, options),
              -1);
    EXPECT_EQ(platform->GetLastErrorText(), QStringLiteral("办税员手机号码不能为空。"));

    QString updateOptions = QStringLiteral("SyncType=2;VerifyMobile=2");
    EXPECT_EQ(platform->UpdateBsyUser(userId, QStringLiteral("13900139000"), 0, QStringLiteral("李四"),
                                      QStringLiteral("admin"), QStringLiteral("杭州市"), updateOptions),
              0);
    const auto officers = access->PlatformManager()->Officers();
    ASSERT_EQ(officers.size(), 1);
    EXPECT_EQ(officers[0].mobile, QStringLiteral("13900139000"));
    EXPECT_EQ(officers[0].address, QStringLiteral("杭州市"));
    EXPECT_EQ(officers[0].options, updateOptions);
    EXPECT_EQ(platform->UpdateBsyUser(QStringLiteral("BSY999999"), QStringLiteral("13900139000"), 0,
                                      QStringLiteral("李四"), QStringLiteral("admin"), QString(), updateOptions),
              -1);

    // Another company has no officer yet.
    platform->SetCurrentCompanyId(8);
    platform->GetBsyUser(id, v2, v3, v4, v5);
    EXPECT_TRUE(id.isEmpty());
}

TEST_F(TPlatformManagerTest, SettingsDefaultsAndOverrides)
{
    auto platform = access->GetPlatformManager();
    EXPECT_EQ(platform->GetRegionCode(), QStringLiteral("00"));
    EXPECT_EQ(platform->GetHostVersion(), QStringLiteral("V3.1.000"));
    EXPECT_TRUE(platform->IsNormalStart());
    EXPECT_TRUE(platform->GetLoginChannel().isEmpty());
    auto address = Supports<IServiceAddress>(
        platform->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), QStringLiteral("KEY1")));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetEntry()->GetHost(), QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(address->GetEntry()->GetPort(), 0);
    auto proxy = platform->GetProxyInfo(0, 0);
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(proxy->IsEnabled());

    auto host = access->PlatformManager();
    ASSERT_TRUE(host->SetValue(QStringLiteral("RegionCode"), QStringLiteral("3100")));
    ASSERT_TRUE(host->SetValue(QStringLiteral("NormalStart"), false));
    ASSERT_TRUE(host->SetValue(QStringLiteral("LoginChannel"), QStringLiteral("93")));
    ASSERT_TRUE(host->SetValue(QStringLiteral("ServicePort"), 39517));
    ASSERT_TRUE(host->SetValue(QStringLiteral("ProxyEnabled"), true));
    ASSERT_TRUE(host->SetValue(QStringLiteral("ProxyHost"), QStringLiteral("proxy.local")));
    host->SetProxyPassword(QStringLiteral("pw-9xq"));
    EXPECT_FALSE(host->SetValue(QStringLiteral("ServicePort"), QStringLiteral("high")));
    EXPECT_FALSE(host->SetValue(QStringLiteral("NoSuchSetting"), 1));

    Restart();
    platform = access->GetPlatformManager();
    EXPECT_EQ(platform->GetRegionCode(), QStringLiteral("3100"));
    EXPECT_FALSE(platform->IsNormalStart());
    EXPECT_EQ(platform->GetLoginChannel(), QStringLiteral("93"));
    address = Supports<IServiceAddress>(platform->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), {}));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetEntry()->GetPort(), 39517);
    proxy = platform->GetProxyInfo(0, 0);
    EXPECT_TRUE(proxy->IsEnabled());
    EXPECT_EQ(proxy->GetHost(), QStringLiteral("proxy.local"));
    // The proxy password was never written down, so a new session does not have it.
    EXPECT_TRUE(proxy->GetPassword().isEmpty());
    EXPECT_TRUE(filesContaining("pw-9xq").isEmpty());
}

TEST_F(TPlatformManagerTest, FunctionCodesFillTheList)
{
    auto platform = access->PlatformManager();
    ASSERT_TRUE(platform->SetValue(QStringLiteral("FunctionCodes"),
                                   QStringList{QStringLiteral("07570100010000"), QStringLiteral("07570100020000")}));
    auto list = std::make_shared<TStringList>();
    access->GetPlatformManager()->GetFunctionCodes(list);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->IndexOf(QStringLiteral("07570100010000")), 0);
}

TEST_F(TPlatformManagerTest, NoticesAreRecorded)
{
    auto platform = access->GetPlatformManager();
    platform->SetCurrentCompanyId(12);
    platform->SetCryptType(QStringLiteral("KEY12"), QStringLiteral("0013"));
    platform->ShowNetworkSettings();
    platform->FormActivated(HWND(42));
    platform->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), QStringLiteral("KEY12"));
    auto host = access->PlatformManager();
    EXPECT_EQ(host->Calls(),
              (QStringList{QStringLiteral("SetCurrentCompanyId 12 0"), QStringLiteral("SetCryptType KEY12 0013"),
                           QStringLiteral("ShowNetworkSettings"), QStringLiteral("FormActivated 42"),
                           QStringLiteral("GetServiceAddress GRSDSFSJSCOMMUNICATION KEY12")}));
    EXPECT_EQ(host->CurrentCompanyId(), 12);
    EXPECT_EQ(host->CryptType(QStringLiteral("KEY12")), QStringLiteral("0013"));
}
