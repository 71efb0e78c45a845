#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/exchange/TSwitchExchange.h"

#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TKPRXInfos.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using exchange::TSwitchVariant;
using exchangetest::TExchangeHost;
using exchangetest::TExchangeParts;

std::shared_ptr<TKPRXTicketInfo> ticketInfo(const QString& ticket)
{
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(ticket);
    return info;
}

std::shared_ptr<TKPRXTicketInfo> accountInfo(const QString& user, const QString& password)
{
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetUserName(user);
    info->SetPassword(password);
    return info;
}

// What a finished exchange leaves in the work folder: never a file that held the ticket or the
// credentials, always the saved reply.
void expectOnlyRepliesLeft(const TExchangeHost& host)
{
    const QStringList files = host.files();
    for (const QString& f : files) {
        EXPECT_FALSE(f.contains(QStringLiteral("Request"))) << f.toStdString();
    }
}

TEST(TSwitchExchange, TicketBecomesTheTaxpayerIdOverAPlainReply)
{
    TExchangeHost host;
    host.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001"));
    const auto before = host.rows();
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts(TSwitchVariant::Beijing);
    QString nsrsbh = QStringLiteral("stale");
    TSwitchExchange::SwitchInfoToNSRSBH(parts, ticketInfo(QStringLiteral("BJ-TICKET-0001")), false, nsrsbh);

    EXPECT_EQ(nsrsbh, QStringLiteral("91110108MA01C6QX2H"));
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(u'\n').toStdString();
    EXPECT_TRUE(parts.failures.isEmpty()) << parts.failures.join(u'\n').toStdString();
    EXPECT_EQ(host.rows(), before);

    const auto requests = host.taxsim->Requests();
    ASSERT_EQ(requests.size(), 1);
    const auto& r = requests[0];
    EXPECT_EQ(r.actionCode, QStringLiteral("6058"));
    EXPECT_EQ(r.ticket, QStringLiteral("BJ-TICKET-0001"));
    EXPECT_EQ(r.documentName, QStringLiteral("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"));
    const QString prefix = host.access->GetCommonFunctions()->GetFilePrefix();
    EXPECT_EQ(r.dataFileName, QStringLiteral("Request_6058_%1_Encrpt.dat").arg(prefix));
    EXPECT_EQ(r.fields,
              (QList<std::pair<QString, QString>>{{QStringLiteral("ACTION_CODE"), QStringLiteral("6058")},
                                                  {QStringLiteral("QVClient"), QStringLiteral("1")},
                                                  {QStringLiteral("cpbm"), QStringLiteral("QVHOST")}}));

    expectOnlyRepliesLeft(host);
    EXPECT_TRUE(QFileInfo::exists(host.workDir() + QStringLiteral("Response_6058_%1.dat").arg(prefix)));
    for (const QString& line : host.logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("BJ-TICKET-0001"))) << line.toStdString();
}

TEST(TSwitchExchange, AccountBecomesTheTaxpayerIdOverAnEncipheredReply)
{
    TExchangeHost host;
    TExchangeParts parts(TSwitchVariant::Zhejiang);
    QString nsrsbh;
    TSwitchExchange::SwitchInfoToNSRSBH(parts, accountInfo(QStringLiteral("张三"), QStringLiteral("Zj-2026-pass")),
                                        true, nsrsbh);
    EXPECT_EQ(nsrsbh, QStringLiteral("91330106MA2H0LQX3B"));
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(u'\n').toStdString();
    ASSERT_EQ(host.taxsim->Requests().size(), 1);
    EXPECT_EQ(host.taxsim->Requests()[0].userName, QStringLiteral("张三"));
    EXPECT_EQ(host.taxsim->Requests()[0].password, QStringLiteral("Zj-2026-pass"));
    const QString prefix = host.access->GetCommonFunctions()->GetFilePrefix();
    EXPECT_TRUE(QFileInfo::exists(host.workDir() + QStringLiteral("Response_6071_%1.dat_Decrpt.dat").arg(prefix)));
    expectOnlyRepliesLeft(host);
    const QByteArray encoded = QByteArrayLiteral("WmotMjAyNi1wYXNz"); // the password as EncodeText gives it
    for (const QString& line : host.logLines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("Zj-2026-pass"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String(encoded))) << line.toStdString();
    }
}

TEST(TSwitchExchange, InfoThatNamesTheTaxpayerSendsNoRequest)
{
    TExchangeHost host;
    TExchangeParts parts(TSwitchVariant::Beijing);
    auto info = ticketInfo(QStringLiteral("BJ-TICKET-0001"));
    info->SetNsrsbh(QStringLiteral("91110108MA01C6QX2H"));
    QString nsrsbh;
    TSwitchExchange::SwitchInfoToNSRSBH(parts, info, false, nsrsbh);
    EXPECT_EQ(nsrsbh, QStringLiteral("91110108MA01C6QX2H"));
    EXPECT_TRUE(host.taxsim->Requests().isEmpty());
    EXPECT_TRUE(host.messages().isEmpty());

    // A variant without an action code only leaves a trace line.
    TExchangeParts standard;
    TSwitchExchange::SwitchInfoToNSRSBH(standard, ticketInfo(QStringLiteral("BJ-TICKET-0001")), false, nsrsbh);
    EXPECT_TRUE(nsrsbh.isEmpty());
    EXPECT_TRUE(host.taxsim->Requests().isEmpty());
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_TRUE(host.logged(QStringLiteral("TCompanyMgr.SwitchInfoToNSRSBH 请求ID不能空。")))
        << host.logLines().join(u'\n').toStdString();
}

TEST(TSwitchExchange, BeijingTaxpayerIdOfAnExternalCall)
{
    TExchangeHost host;
    TExchangeParts parts(TSwitchVariant::Beijing);
    host.platform()->SetStartParams({QStringLiteral("ticket=BJ-TICKET-0001")});
    EXPECT_EQ(TSwitchExchange::FetchNSRSBHByTicketBJ(parts), QStringLiteral("91110108MA01C6QX2H"));
    EXPECT_EQ(host.access->GetUserConfig()->ReadString(QStringLiteral("CurrentNsrsbh_BJ"),
                                                       QStringLiteral("CurrentNsrsbh"), QStringLiteral("none")),
              QStringLiteral("91110108MA01C6QX2H"));
    EXPECT_TRUE(host.logged(QStringLiteral("根据Tickect[BJ-T***14]获取到的NSRSBH:[91110108MA01C6QX2H]")))
        << host.logLines().join(u'\n').toStdString();
}

struct TNetCase
{
    const char* name;
    const char* host;
    int port;
    const char* path;
    bool proxy;
    const char* url;
    bool tls;
};

class SetNetParam : public ::testing::TestWithParam<TNetCase>
{
};

TEST_P(SetNetParam, PreparesTheClientForTheAcceptanceService)
{
    const TNetCase& c = GetParam();
    TExchangeHost host;
    auto platform = host.platform();
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServiceHost"), QString::fromLatin1(c.host)));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServicePort"), c.port));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServicePath"), QString::fromLatin1(c.path)));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("AddressKind"), 2));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ProxyEnabled"), c.proxy));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ProxyHost"), QStringLiteral("proxy.local")));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ProxyPort"), 3128));
    ASSERT_TRUE(host.access->SysConfig()->SetValue(QStringLiteral("GetSSLOption"), 3));
    host.access->AppEnvironment()->SetCurrentCompanyKey(QStringLiteral("K7"));
    auto http = host.access->HttpClient();
    // What an earlier exchange may have left on the shared client.
    http->SetUseSSL(true);
    http->SetProxy(QStringLiteral("old.proxy"), 8080, QString(), 120, QString(), 0);

    TExchangeParts parts(TSwitchVariant::Beijing);
    parts.SetNetParam();
    EXPECT_TRUE(parts.failures.isEmpty()) << parts.failures.join(u'\n').toStdString();
    EXPECT_EQ(http->url(), QLatin1String(c.url));
    EXPECT_EQ(http->useSSL(), c.tls);
    if (c.tls) {
        EXPECT_EQ(http->sslOption(), 3);
    }
    EXPECT_EQ(http->addressKind(), 2);
    EXPECT_EQ(http->workDir(), host.workDir());
    EXPECT_EQ(http->proxyHost(), c.proxy ? QStringLiteral("proxy.local") : QString());
    EXPECT_EQ(http->proxyPort(), c.proxy ? 3128 : 0);
    EXPECT_TRUE(platform->Calls().contains(QStringLiteral("GetServiceAddress GRSDSFSJSCOMMUNICATION K7")));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SetNetParam,
    ::testing::Values(
        TNetCase{"Http", " http://10.0.0.8 ", 7001, " sbzx/ws ", false, "http://10.0.0.8:7001/sbzx/ws", false},
        TNetCase{"Https", "https://tax.example.cn", 443, "ws", false, "https://tax.example.cn:443/ws", true},
        TNetCase{"HttpsUpperCase", "HTTPS://tax.example.cn", 8443, "ws", false, "HTTPS://tax.example.cn:8443/ws", true},
        TNetCase{"EmptyPathEndsWithTheSlash", "http://10.0.0.8", 7001, "", false, "http://10.0.0.8:7001/", false},
        TNetCase{"ProxyOn", "http://10.0.0.8", 7001, "ws", true, "http://10.0.0.8:7001/ws", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TFailureCase
{
    const char* name;
    TSwitchVariant variant;
    TTaxSimFailure failure;
    const char* message; // the one message; empty: the exchange succeeds
    bool replySaved = true; // the reply is saved as Response_<its code>_<prefix>.dat in the work folder
    // A folder put in the place of this file of the work folder (%1: the file prefix), so that
    // writing it fails.
    const char* blocked = "";
};

class SwitchFailure : public ::testing::TestWithParam<TFailureCase>
{
};

TEST_P(SwitchFailure, OneClearMessageAfterTheSplashAndNothingChanged)
{
    const TFailureCase& c = GetParam();
    TExchangeHost host(exchangetest::TAXSIM_DATA + "[ticket HOSTILE]\nnsrsbh = ../x\n[company ../x]\ndjxh = 1\n");
    host.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001"));
    const auto before = host.rows();
    const bool beijing = c.variant == TSwitchVariant::Beijing;
    ASSERT_TRUE(host.taxsim->SetFailure(c.failure));
    const QString prefix = host.access->GetCommonFunctions()->GetFilePrefix();
    if (*c.blocked) {
        ASSERT_TRUE(QDir().mkpath(host.workDir() + QString::fromLatin1(c.blocked).arg(prefix)));
    }
    SplashStatus(QStringLiteral("正在登录，请稍后..."));

    TExchangeParts parts(c.variant);
    QString nsrsbh;
    const QString ticket = QLatin1String(c.name) == QLatin1String("HostileTaxpayerId") ? QStringLiteral("HOSTILE")
        : QLatin1String(c.name) == QLatin1String("UnknownTicket")                      ? QStringLiteral("NOPE")
                                                                  : QStringLiteral("BJ-TICKET-0001");
    TSwitchExchange::SwitchInfoToNSRSBH(
        parts, beijing ? ticketInfo(ticket) : accountInfo(QStringLiteral("张三"), QStringLiteral("Zj-2026-pass")),
        !beijing, nsrsbh);

    if (*c.message) {
        EXPECT_TRUE(nsrsbh.isEmpty()) << nsrsbh.toStdString();
        EXPECT_EQ(host.messages(), QStringList{QString::fromUtf8(c.message)});
    } else {
        EXPECT_EQ(nsrsbh, beijing ? QStringLiteral("91110108MA01C6QX2H") : QStringLiteral("91330106MA2H0LQX3B"));
        EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(u'\n').toStdString();
    }
    EXPECT_TRUE(host.shownOverSplash.isEmpty()) << "the splash goes first";
    if (*c.message) {
        EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
    }
    EXPECT_EQ(host.rows(), before);
    expectOnlyRepliesLeft(host);
    // The saved reply is named by the code the reply gives.
    EXPECT_EQ(
        !host.files().filter(QRegularExpression(QStringLiteral("^Work/Response_\\d+_%1\\.dat$").arg(prefix))).isEmpty(),
        c.replySaved)
        << host.files().join(u'\n').toStdString();
    // Nothing lands beside the work folder, whatever the reply names.
    for (const QString& f : host.files()) {
        EXPECT_TRUE(f.startsWith(QLatin1String("Work/")) || f.startsWith(QLatin1String("Temp/"))
                    || f.startsWith(QLatin1String("taxsim/")) || !f.contains(u'/'))
            << f.toStdString();
        EXPECT_FALSE(f.contains(QLatin1String("evil")) || f.startsWith(QLatin1String("x_"))) << f.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SwitchFailure,
    ::testing::Values(
        TFailureCase{"Refused", TSwitchVariant::Beijing, TTaxSimFailure::Refuse, "连接税务局受理服务器失败！", false},
        TFailureCase{"TooLate", TSwitchVariant::Beijing, TTaxSimFailure::Slow, "获取局端请求失败！", false},
        TFailureCase{"Code9999", TSwitchVariant::Beijing, TTaxSimFailure::Code9999, "局端反馈信息错误！", false},
        TFailureCase{"RequestNotWritten", TSwitchVariant::Beijing, TTaxSimFailure::None, "组织请求报文出错！", false,
                     "TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"},
        TFailureCase{"RequestNotWrittenZhejiang", TSwitchVariant::Zhejiang, TTaxSimFailure::None, "组织请求报文出错！",
                     false, "TaxMLBw_ZJDS_JY_6071_Request_V1.0.xml"},
        TFailureCase{"RequestNotPacked", TSwitchVariant::Beijing, TTaxSimFailure::None, "系统异常，压缩报文失败！",
                     false, "Request_6058_%1.dat"},
        TFailureCase{"RequestNotEnciphered", TSwitchVariant::Zhejiang, TTaxSimFailure::None, "加密失败！", false,
                     "Request_6071_%1_Encrpt.dat"},
        TFailureCase{"NoArchive", TSwitchVariant::Beijing, TTaxSimFailure::NotArchive, "系统异常，解压缩失败！"},
        TFailureCase{"NoArchiveToDecipher", TSwitchVariant::Zhejiang, TTaxSimFailure::NotArchive, "文件解密失败！"},
        TFailureCase{"TruncatedArchive", TSwitchVariant::Beijing, TTaxSimFailure::TruncatedArchive,
                     "系统异常，解压缩失败！"},
        TFailureCase{"TruncatedEncipheredArchive", TSwitchVariant::Zhejiang, TTaxSimFailure::TruncatedArchive,
                     "系统异常，解压缩失败！"},
        TFailureCase{"NoReplyFile", TSwitchVariant::Beijing, TTaxSimFailure::NoReplyFile, "局端反馈文件缺失。"},
        TFailureCase{"NoReplyFileZhejiang", TSwitchVariant::Zhejiang, TTaxSimFailure::NoReplyFile,
                     "局端反馈文件缺失。"},
        TFailureCase{"ReplyNameInUpperCase", TSwitchVariant::Beijing, TTaxSimFailure::ReplyNameCase, ""},
        TFailureCase{"MalformedXml", TSwitchVariant::Beijing, TTaxSimFailure::MalformedXml, "局端反馈信息错误！"},
        TFailureCase{"MalformedXmlZhejiang", TSwitchVariant::Zhejiang, TTaxSimFailure::MalformedXml,
                     "局端反馈信息错误！"},
        TFailureCase{"WrongDeclaredEncoding", TSwitchVariant::Beijing, TTaxSimFailure::WrongEncoding,
                     "局端反馈信息错误！"},
        TFailureCase{"ErrorCode", TSwitchVariant::Beijing, TTaxSimFailure::ErrorCode, "系统繁忙，请稍后再试。"},
        TFailureCase{"ErrorCodeZhejiang", TSwitchVariant::Zhejiang, TTaxSimFailure::ErrorCode,
                     "账户已被锁定，请联系主管税务机关。"},
        TFailureCase{"UnknownTicket", TSwitchVariant::Beijing, TTaxSimFailure::None, "票据无效或已过期，请重新登录。"},
        TFailureCase{"HostileActionCode", TSwitchVariant::Beijing, TTaxSimFailure::HostileActionCode,
                     "局端反馈信息错误！", false},
        TFailureCase{"HostileEntry", TSwitchVariant::Beijing, TTaxSimFailure::HostileEntry, "系统异常，解压缩失败！"},
        TFailureCase{"HostileTaxpayerId", TSwitchVariant::Beijing, TTaxSimFailure::None, "局端反馈信息错误！"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
