#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/exchange/ExchangeDocuments.h"
#include "company/exchange/TBaseDataRefresh.h"

#include "host/services/store/TKPRXInfos.h"
#include "platform/TClock.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using exchange::TSwitchVariant;
using exchangetest::TExchangeHost;
using exchangetest::TExchangeParts;

QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(":/exchange/golden/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExchangeDocuments, SwitchRequestsMatchTheServicesLayout)
{
    EXPECT_EQ(exchange::BeijingSwitchRequest(QStringLiteral("BJ-TICKET-0001")),
              golden("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"));
    // Markup in a ticket is escaped; what code page 936 cannot hold is "?".
    EXPECT_EQ(exchange::BeijingSwitchRequest(QStringLiteral("a&b<c>\"d'\U0001F600")), golden("beijing_escaped.xml"));
    EXPECT_EQ(exchange::SwitchRequestFileName(TSwitchVariant::Beijing, QStringLiteral("6058")),
              QStringLiteral("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"));
    EXPECT_EQ(exchange::SwitchRequestFileName(TSwitchVariant::Zhejiang, QStringLiteral("6071")),
              QStringLiteral("TaxMLBw_ZJDS_JY_6071_Request_V1.0.xml"));
    EXPECT_EQ(exchange::BaseDataRequestFileName(QStringLiteral("91110105MA00B7N85B"), QStringLiteral("P1")),
              QStringLiteral("6002_91110105MA00B7N85B_P1.xml"));
    // Escaped attributes keep a hostile value inside its quotes.
    EXPECT_TRUE(exchange::BaseDataRequest(QStringLiteral("1\"/><X a=\""), QStringLiteral("202612"), QStringLiteral("3"))
                    .contains("KJYWRBM=\"1&quot;/&gt;&lt;X a=&quot;\""));
}

TEST(ExchangeDocuments, RegionalPartsWriteTheRequestOwnerOnlyIntoTheWorkFolder)
{
    TExchangeHost host;
    struct Case
    {
        TSwitchVariant variant;
        const char* golden;
    };
    for (const Case& c : {Case{TSwitchVariant::Beijing, "TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"},
                          Case{TSwitchVariant::Zhejiang, "TaxMLBw_ZJDS_JY_6071_Request_V1.0.xml"}}) {
        SCOPED_TRACE(c.golden);
        TExchangeParts parts(c.variant);
        auto info = std::make_shared<TKPRXTicketInfo>();
        info->SetTicket(QStringLiteral("BJ-TICKET-0001"));
        info->SetUserName(QStringLiteral("张三"));
        info->SetPassword(QStringLiteral("Zj-2026-pass"));
        QString file;
        ASSERT_TRUE(parts.DoGenerateSwitchRpt(info, file)) << parts.failures.join(u'\n').toStdString();
        EXPECT_EQ(file, host.workDir() + QLatin1String(c.golden));
        EXPECT_EQ(readFile(file), golden(c.golden));
        EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0) << "nobody but the owner may read it";
    }
}

TEST(ExchangeDocuments, BaseDataRequestTakesThePreviousMonthFromTheClock)
{
    TExchangeHost host;
    platform::TManualClock clock(QDateTime(QDate(2027, 1, 15), QTime(10, 30)));
    platform::TClockOverride useClock(&clock);
    host.taxsim->SetFailure(TTaxSimFailure::Code9999);
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, QStringLiteral("91110105MA00B7N85B")));
    QDir work(host.workDir());
    const QStringList requests = work.entryList({QStringLiteral("6002_91110105MA00B7N85B_*.xml")}, QDir::Files);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(readFile(work.filePath(requests[0])), golden("6002_request.xml"));
    ASSERT_EQ(host.taxsim->Requests().size(), 1);
    EXPECT_EQ(host.taxsim->Requests()[0].period, QStringLiteral("202612"));
    EXPECT_EQ(host.taxsim->Requests()[0].dataFileName, requests[0]);
}

} // namespace
