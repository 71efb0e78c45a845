#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/exchange/TBaseDataRefresh.h"

#include "platform/Gbk.h"
#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimCipher.h"
#include "tests/taxsim/SyncCounter.h"

#include "company/exchange/TCompanyRekey.h"
#include "shell/HostAccess.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using exchangetest::TCompanyRow;
using exchangetest::TExchangeHost;
using exchangetest::TExchangeParts;

const QString NEW_ID = QStringLiteral("91110105MA00B7N85B");
const QString OLD_ID = QStringLiteral("110105600123456");
const QString DJXH = QStringLiteral("10111050000000000003");

TEST(TBaseDataRefresh, ReKeysTheLocalCompanyFromItsOldNumber)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    host.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001"));
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts;
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID))
        << parts.failures.join(u'\n').toStdString() << host.messages().join(u'\n').toStdString();
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_EQ(host.rows(),
              (QList<TCompanyRow>{{NEW_ID, DJXH},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("10111100000000000001")},
                                  {NEW_ID, QStringLiteral("BMFB")},
                                  {QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("BMFB")}}));
    EXPECT_EQ(host.platform()->CurrentNsrsbh(), OLD_ID) << "the host switched to the company before re-keying it";
    // The module's own files stay in the work folder.
    for (const QString& f : host.files()) {
        if (QFileInfo(f).fileName().startsWith(QLatin1String("6002_")) || f.endsWith(QLatin1String("jbxx.xml"))
            || f.endsWith(QLatin1String(".dat"))) {
            EXPECT_TRUE(f.startsWith(QLatin1String("Work/"))) << "outside the work folder: " << f.toStdString();
        }
    }
    const QString prefix = host.access->GetCommonFunctions()->GetFilePrefix();
    EXPECT_TRUE(host.files().contains(QStringLiteral("Work/%1/jbxx.xml").arg(prefix)))
        << host.files().join(u'\n').toStdString();

    // Asked again, the company has its new number already: nothing more to do.
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.rows()[0], (TCompanyRow{NEW_ID, DJXH}));
}

struct TFailureCase
{
    const char* name;
    TTaxSimFailure failure;
    const char* message; // the message, or what it begins with when it ends in "…"
    const char* traceLine; // the error trace's line of the failed step
};

class RefreshFailure : public ::testing::TestWithParam<TFailureCase>
{
};

TEST_P(RefreshFailure, OneClearMessageAfterTheSplashAndNothingChanged)
{
    const TFailureCase& c = GetParam();
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    const auto before = host.rows();
    ASSERT_TRUE(host.taxsim->SetFailure(c.failure));
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, NEW_ID));
    const QStringList messages = host.messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    QString expected = QString::fromUtf8(c.message);
    if (expected.endsWith(u'…')) {
        EXPECT_TRUE(messages[0].startsWith(expected.chopped(1))) << messages[0].toStdString();
    } else {
        EXPECT_EQ(messages[0], expected);
    }
    EXPECT_TRUE(host.shownOverSplash.isEmpty()) << "the splash goes first";
    EXPECT_TRUE(host.logged(QString::fromUtf8(c.traceLine))) << host.logLines().join(u'\n').toStdString();
    EXPECT_EQ(host.rows(), before);
    for (const QString& f : host.files())
        EXPECT_FALSE(f.contains(QLatin1String("evil"))) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RefreshFailure,
    ::testing::Values(
        TFailureCase{"Refused", TTaxSimFailure::Refuse, "下载失败：连接税务局服务失败：…", "网络获取企业信息失败。"},
        TFailureCase{"TooLate", TTaxSimFailure::Slow, "下载失败：连接税务局服务失败：…", "网络获取企业信息失败。"},
        TFailureCase{"Code9999", TTaxSimFailure::Code9999, "下载失败：局端系统维护中，请稍后再试。",
                     "网络获取企业信息失败。"},
        TFailureCase{"ErrorCode", TTaxSimFailure::ErrorCode, "下载失败：企业信息查询失败：纳税人状态为非正常户。",
                     "网络获取企业信息失败。"},
        TFailureCase{"NoArchive", TTaxSimFailure::NotArchive, "解析企业信息文件失败。", "解析企业信息文件失败。"},
        TFailureCase{"TruncatedArchive", TTaxSimFailure::TruncatedArchive, "解压缩企业信息文件失败。",
                     "解压缩企业信息文件失败。"},
        TFailureCase{"HostileEntry", TTaxSimFailure::HostileEntry, "解压缩企业信息文件失败。",
                     "解压缩企业信息文件失败。"},
        TFailureCase{"NoReplyFile", TTaxSimFailure::NoReplyFile, "获取企业信息失败。", "网络获取企业基础信息失败。"},
        TFailureCase{"ReplyNameInUpperCase", TTaxSimFailure::ReplyNameCase, "获取企业信息失败。",
                     "网络获取企业基础信息失败。"},
        TFailureCase{
            "MalformedXml", TTaxSimFailure::MalformedXml, "当前获取的企业信息异常，无法保存，请联系主管税务机关处理。",
            "[TCompanyMgr.UpdateNSRSBHWhenThirdPartCall]当前获取的企业信息异常，无法保存，请联系主管税务机关处理。"},
        TFailureCase{
            "WrongDeclaredEncoding", TTaxSimFailure::WrongEncoding,
            "当前获取的企业信息异常，无法保存，请联系主管税务机关处理。",
            "[TCompanyMgr.UpdateNSRSBHWhenThirdPartCall]当前获取的企业信息异常，无法保存，请联系主管税务机关处理。"}),
    [](const auto& info) { return std::string(info.param.name); });

// jbxx.xml as the download delivers it, whatever taxsim would have made.
void deliver(TExchangeHost& host, const QString& jbxx)
{
    const QString key = host.access->GetCryptKey();
    TDownloadService::SetSource([key, jbxx](const QString&, const QString&, QString&) {
        const QByteArray zip = TTaxSimArchive::Pack({{QStringLiteral("jbxx.xml"), gbk::fromUnicode(jbxx)}});
        return TTaxSimCipher::Encipher(zip, key, 0);
    });
}

QString jbxx(const QString& entries)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB>") + entries + QStringLiteral("</DZSBB>");
}

QString entry(const QString& row, bool inJcxx = true)
{
    return QStringLiteral("<SB_KJYWRJBXX><BTXX/>")
        + (inJcxx ? QStringLiteral("<JCXX>") + row + QStringLiteral("</JCXX>") : row)
        + QStringLiteral("</SB_KJYWRJBXX>");
}

QString row(const QString& kjywrbm, const QString& swdjzh, const QString& djxh)
{
    QString r = QStringLiteral("<ROW");
    if (!kjywrbm.isNull())
        r += QStringLiteral(" KJYWRBM=\"%1\"").arg(kjywrbm);
    if (!swdjzh.isNull())
        r += QStringLiteral(" SWDJZH=\"%1\"").arg(swdjzh);
    if (!djxh.isNull())
        r += QStringLiteral(" DJXH=\"%1\"").arg(djxh);
    return r + QStringLiteral("/>");
}

struct TEntryCase
{
    const char* name;
    QString document;
    bool result;
    bool rekeyed; // the local company has the new number afterwards
    const char* message; // the one message, or none
    const char* traceLine; // a line the error trace must hold, or none
};

class RefreshEntries : public ::testing::TestWithParam<TEntryCase>
{
};

TEST_P(RefreshEntries, OnlyAMatchingEntryWithALocalRowReKeys)
{
    const TEntryCase& c = GetParam();
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    deliver(host, c.document);
    TExchangeParts parts;
    EXPECT_EQ(TBaseDataRefresh::Run(parts, NEW_ID), c.result) << host.messages().join(u'\n').toStdString();
    EXPECT_EQ(host.rows()[0].kjywrbm, c.rekeyed ? NEW_ID : OLD_ID);
    EXPECT_EQ(host.rows()[1].kjywrbm, c.rekeyed ? NEW_ID : OLD_ID) << "the further data goes with the record";
    EXPECT_EQ(host.messages(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    if (*c.traceLine) {
        EXPECT_TRUE(host.logged(QString::fromUtf8(c.traceLine))) << host.logLines().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefreshEntries,
    ::testing::Values(
        TEntryCase{"Matching", jbxx(entry(row(OLD_ID, NEW_ID, DJXH))), true, true, "", ""},
        TEntryCase{"MatchedByTheOldNumber", jbxx(entry(row(NEW_ID, QStringLiteral("91110105MA00B7N85B"), DJXH))), true,
                   true, "", "获取的企业旧税号[91110105MA00B7N85B]和本地数据库的[110105600123456]不一致"},
        TEntryCase{"NoDjxh", jbxx(entry(row(OLD_ID, NEW_ID, QString()))), true, false, "", ""},
        TEntryCase{"NoNumberMatches", jbxx(entry(row(OLD_ID, QStringLiteral("91110108MA01C6QX2H"), DJXH))), true, false,
                   "", ""},
        TEntryCase{"DirectRowWithoutJcxx", jbxx(entry(row(OLD_ID, NEW_ID, DJXH), false)), true, true, "", ""},
        TEntryCase{"JcxxRowWinsOverTheDirectOne",
                   jbxx(QStringLiteral("<SB_KJYWRJBXX><BTXX/><JCXX>") + row(OLD_ID, NEW_ID, QStringLiteral("999"))
                        + QStringLiteral("</JCXX>") + row(OLD_ID, NEW_ID, DJXH) + QStringLiteral("</SB_KJYWRJBXX>")),
                   true, false, "", ""},
        TEntryCase{"NoLocalRow", jbxx(entry(row(OLD_ID, NEW_ID, QStringLiteral("10111050000000000999")))), true, false,
                   "", ""},
        TEntryCase{"OldNumberMismatch", jbxx(entry(row(QStringLiteral("110105999999999"), NEW_ID, DJXH))), true, true,
                   "", "获取的企业旧税号[110105999999999]和本地数据库的[110105600123456]不一致"},
        // The values lose only the characters of code 32 and below at their ends; a wide space is text.
        TEntryCase{"ValuesInBlanksAndLineBreaks",
                   jbxx(entry(row(QStringLiteral("&#9;") + OLD_ID + QStringLiteral("&#10; "),
                                  QStringLiteral(" ") + NEW_ID + QStringLiteral("&#13;"),
                                  QStringLiteral("&#10;") + DJXH + QStringLiteral("&#9;")))),
                   true, true, "", ""},
        TEntryCase{"DjxhInIdeographicSpaces",
                   jbxx(entry(row(OLD_ID, NEW_ID, QStringLiteral("&#12288;") + DJXH + QStringLiteral("&#12288;")))),
                   true, false, "", ""},
        TEntryCase{"NewNumberAfterANoBreakSpace", jbxx(entry(row(OLD_ID, QStringLiteral("&#160;") + NEW_ID, DJXH))),
                   true, false, "", ""},
        TEntryCase{"OldNumberAfterAnIdeographicSpace",
                   jbxx(entry(row(QStringLiteral("&#12288;") + OLD_ID, NEW_ID, DJXH))), true, true, "",
                   "获取的企业旧税号[\u3000110105600123456]和本地数据库的[110105600123456]不一致"},
        TEntryCase{"NoKjywrFile",
                   jbxx(QStringLiteral("<SB_BMXX><BTXX/>") + row(OLD_ID, NEW_ID, DJXH) + QStringLiteral("</SB_BMXX>")),
                   false, false, "规则文件信息不正确：未找到扣缴义务人信息文件。", ""},
        TEntryCase{"EntryWithoutBtxxAfterAMatch",
                   jbxx(entry(row(OLD_ID, NEW_ID, DJXH)) + QStringLiteral("<SB_QT><ROW/></SB_QT>")), false, true,
                   "规则文件信息不正确：未找到扣缴义务人信息文件。", ""},
        TEntryCase{"HostileDjxh", jbxx(entry(row(OLD_ID, NEW_ID, QStringLiteral("1&apos; OR &apos;1&apos;=&apos;1")))),
                   true, false, "", ""},
        TEntryCase{"HostileNewNumber", jbxx(entry(row(NEW_ID, QStringLiteral("../x"), DJXH))), true, false,
                   "获取的企业信息中有1条纳税人识别号格式不正确，已跳过。",
                   "获取的企业新税号[../x]格式不正确，未使用。"},
        TEntryCase{"HostileNewNumbersBesideAGoodOne",
                   jbxx(entry(row(NEW_ID, QStringLiteral("A/B"), DJXH)) + entry(row(OLD_ID, NEW_ID, DJXH))
                        + entry(row(NEW_ID, QStringLiteral("123456789012345678901"), DJXH))),
                   true, true, "获取的企业信息中有2条纳税人识别号格式不正确，已跳过。", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TBaseDataRefresh, HostileTaxpayerIdSendsNothingAndWritesNothing)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    const auto before = host.rows();
    const QStringList filesBefore = host.files();
    const QStringList hostileIds{QStringLiteral("../x"),
                                 QStringLiteral("911' OR '1'='1"),
                                 QStringLiteral("A/B"),
                                 QString(),
                                 QStringLiteral("123456789012345678901"),
                                 QStringLiteral("\uFEFF91110105MA00B7N85B")};
    for (const QString& hostile : hostileIds) {
        SCOPED_TRACE(hostile.toStdString());
        SplashStatus(QStringLiteral("正在登录，请稍后..."));
        TExchangeParts parts;
        EXPECT_FALSE(TBaseDataRefresh::Run(parts, hostile));
    }
    EXPECT_TRUE(host.taxsim->Requests().isEmpty());
    // Each refusal says so, once, after the splash.
    EXPECT_EQ(host.messages(),
              QStringList(hostileIds.size(), QStringLiteral("纳税人识别号格式不正确，无法获取企业信息。")));
    EXPECT_TRUE(host.shownOverSplash.isEmpty());
    EXPECT_EQ(host.rows(), before);
    QStringList filesAfter = host.files();
    filesAfter.removeAll(QStringLiteral("qvhost.log"));
    QStringList expected = filesBefore;
    expected.removeAll(QStringLiteral("qvhost.log"));
    EXPECT_EQ(filesAfter, expected);
    EXPECT_TRUE(host.logged(QStringLiteral("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall 纳税人识别号[../x]格式不正确，"
                                           "不获取企业信息。")));
}

TEST(TBaseDataRefresh, AFailingSecondUpdateReKeysNothing)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    const auto before = host.rows();
    // The department table refuses every change.
    ASSERT_TRUE(host.access->DBAccess()->connection()->withDatabase([](QSqlDatabase& db) {
        return QSqlQuery(db).exec(QStringLiteral(
            "create trigger NO_BMFB_UPDATE before update on KJYWRXXBMFB begin select raise(abort, 'locked'); end"));
    }));
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("更换扣缴义务人税号失败。")});
    EXPECT_TRUE(host.shownOverSplash.isEmpty());
    EXPECT_EQ(host.rows(), before);
    EXPECT_TRUE(host.logged(QStringLiteral("update KJYWRXXB set KJYWRBM = :NEWBM where KJYWRBM = :OLDBM; "
                                           "update KJYWRXXBMFB set KJYWRBM = :NEWBM where KJYWRBM = :OLDBM")))
        << host.logLines().join(u'\n').toStdString();
}

TEST(TBaseDataRefresh, ALookupTheDatabaseCannotRunEndsWithoutAFullStop)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    const auto before = host.rows();
    deliver(host, jbxx(entry(row(OLD_ID, NEW_ID, DJXH))));
    // A damaged company table: the serial number's column is gone.
    ASSERT_TRUE(host.sql(QStringLiteral("alter table KJYWRXXB rename column DJXH to DJXH_LOST")));
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("获取企业信息失败")});
    EXPECT_TRUE(host.shownOverSplash.isEmpty());
    EXPECT_TRUE(host.logged(QStringLiteral("select * from KJYWRXXB where DJXH = :DJXH")))
        << host.logLines().join(u'\n').toStdString();
    ASSERT_TRUE(host.sql(QStringLiteral("alter table KJYWRXXB rename column DJXH_LOST to DJXH")));
    EXPECT_EQ(host.rows(), before);
}

TEST(TBaseDataRefresh, ACompanyTheHostCannotSwitchToIsNotReKeyed)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    // A record the host no longer holds as valid is found by its serial number, but not entered.
    ASSERT_TRUE(host.sql(QStringLiteral("update KJYWRXXB set YXBZ = 0")));
    const auto before = host.rows();
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("更换扣缴义务人税号失败。")});
    EXPECT_EQ(host.rows(), before);
}

// Only the database's transaction is forced to disk: the request, the delivered archive, the
// deciphered file and the unpacked document serve this refresh alone.
TEST(TBaseDataRefresh, SyncsToDiskOnlyWhatTheDatabaseKeeps)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    deliver(host, jbxx(entry(row(OLD_ID, NEW_ID, DJXH))));
    // The reference: the same re-keying, in one transaction of the same database.
    TCompanyRekey records(GetDBAccess());
    const int beforeReference = synccounter::calls;
    ASSERT_TRUE(records.Rekey(OLD_ID, QStringLiteral("110105600999999")));
    const int reference = synccounter::calls - beforeReference;
    ASSERT_TRUE(records.Rekey(QStringLiteral("110105600999999"), OLD_ID));
    EXPECT_GT(reference, 0) << "the database syncs its transaction";

    TExchangeParts parts;
    const int before = synccounter::calls;
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID)) << host.messages().join(u'\n').toStdString();
    EXPECT_EQ(synccounter::calls - before, reference) << "the reference syncs " << reference << " times";
    EXPECT_EQ(host.rows()[0], (TCompanyRow{NEW_ID, DJXH}));
}

// A file that names one company many times: it is re-keyed once, in one transaction, and the
// trace does not fill with a line an entry. An entry that does change the number still counts, in
// the order the file gives.
TEST(TBaseDataRefresh, AnEntryRepeatedThousandsOfTimesReKeysOnce)
{
    TExchangeHost host;
    host.addCompany(OLD_ID, DJXH);
    TCompanyRekey records(GetDBAccess());
    const int beforeReference = synccounter::calls;
    ASSERT_TRUE(records.Rekey(OLD_ID, QStringLiteral("110105600999999")));
    const int reference = synccounter::calls - beforeReference;
    ASSERT_TRUE(records.Rekey(QStringLiteral("110105600999999"), OLD_ID));

    deliver(host, jbxx(entry(row(OLD_ID, NEW_ID, DJXH)).repeated(5000)));
    TExchangeParts parts;
    const int before = synccounter::calls;
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID)) << host.messages().join(u'\n').toStdString();
    EXPECT_EQ(synccounter::calls - before, reference) << "one transaction, as for one entry";
    EXPECT_EQ(host.rows()[0], (TCompanyRow{NEW_ID, DJXH}));
    EXPECT_LT(host.logLines().size(), 50);

    // New, then another valid number, then the new one again: the last change the file gives holds.
    const QString other = QStringLiteral("91110105MA00B7N86C");
    deliver(host,
            jbxx(entry(row(OLD_ID, NEW_ID, DJXH)) + entry(row(NEW_ID, other, DJXH)) + entry(row(other, NEW_ID, DJXH))
                 + entry(row(other, NEW_ID, DJXH))));
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.rows()[0], (TCompanyRow{NEW_ID, DJXH}));
    deliver(host, jbxx(entry(row(NEW_ID, other, DJXH)) + entry(row(NEW_ID, other, DJXH))));
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(host.rows()[0], (TCompanyRow{other, DJXH}));
}

} // namespace
