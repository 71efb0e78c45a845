#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/exchange/TCompanyRekey.h"

#include <gtest/gtest.h>

namespace {

using exchangetest::TCompanyRow;
using exchangetest::TExchangeHost;

TEST(TCompanyRekey, FindsByBoundSerialNumberAndReKeysBothTablesTogether)
{
    TExchangeHost host;
    host.addCompany(QStringLiteral("110105600123456"), QStringLiteral("10111050000000000003"));
    host.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("1' OR '1'='1"));
    TCompanyRekey records(host.access->GetDBAccess());

    QString number;
    EXPECT_EQ(records.LocalNumber(QStringLiteral("10111050000000000003"), number), TCompanyRekey::TLookup::Found);
    EXPECT_EQ(number, QStringLiteral("110105600123456"));
    EXPECT_EQ(records.LocalNumber(QStringLiteral("1' OR '1'='1"), number), TCompanyRekey::TLookup::Found);
    EXPECT_EQ(number, QStringLiteral("91110108MA01C6QX2H")) << "the quote is part of the value";
    EXPECT_EQ(records.LocalNumber(QStringLiteral("' OR 1=1 --"), number), TCompanyRekey::TLookup::NoRow);
    EXPECT_TRUE(number.isEmpty());

    ASSERT_TRUE(records.Rekey(QStringLiteral("110105600123456"), QStringLiteral("91110105MA00B7N85B")));
    EXPECT_EQ(host.rows(),
              (QList<TCompanyRow>{{QStringLiteral("91110105MA00B7N85B"), QStringLiteral("10111050000000000003")},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("1' OR '1'='1")},
                                  {QStringLiteral("91110105MA00B7N85B"), QStringLiteral("BMFB")},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("BMFB")}}));

    // The department table refusing takes the company table's change back with it.
    ASSERT_TRUE(host.access->DBAccess()->connection()->withDatabase([](QSqlDatabase& db) {
        return QSqlQuery(db).exec(QStringLiteral(
            "create trigger NO_BMFB_UPDATE before update on KJYWRXXBMFB begin select raise(abort, 'locked'); end"));
    }));
    const auto before = host.rows();
    EXPECT_FALSE(records.Rekey(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("91110108MA01C6QX2X")));
    EXPECT_EQ(host.rows(), before);
    EXPECT_EQ(records.FailedStatement(),
              TCompanyRekey::RekeyCompanySql + QStringLiteral("; ") + TCompanyRekey::RekeyBranchSql);
    // And the connection is free for the next one.
    ASSERT_TRUE(host.sql(QStringLiteral("drop trigger NO_BMFB_UPDATE")));
    EXPECT_TRUE(records.Rekey(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("91110108MA01C6QX2X")));
}

} // namespace
