// Replies no honest service sends, from a fake service on loopback, through the host's real HTTP
// client, file functions and download service: each ends in one clear message, keeps memory and
// disk within the exchange's limits and leaves nothing unpacked behind.
#include "tests/company/exchange/ExchangeTestHost.h"

#include "company/exchange/TBaseDataRefresh.h"
#include "company/exchange/TSwitchExchange.h"

#include "host/services/store/TKPRXInfos.h"
#include "shell/intf/ExchangeLimits.h"
#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimCipher.h"
#include "taxsim/TTaxSimReplies.h"
#include "tests/taxsim/FakeTaxService.h"
#include "tests/taxsim/HostileArchives.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using exchange::TSwitchVariant;
using exchangetest::TExchangeHost;
using exchangetest::TExchangeParts;
using taxsimtest::TFakeTaxService;
using namespace exchangelimits;

// The two messages tell the stages apart: UNZIP_FAILED when the archive cannot be unpacked,
// REPLY_WRONG when a reply is refused as a web page or its document gives no usable result.
const QString REPLY_WRONG = QStringLiteral("局端反馈信息错误！");
const QString UNZIP_FAILED = QStringLiteral("系统异常，解压缩失败！");
const QString BJ_ID = QStringLiteral("91110108MA01C6QX2H");
const QString ZJ_ID = QStringLiteral("91330106MA2H0LQX3B");

// Reads from the resources built into the test program. A missing file is reported by name and
// gives an empty array, so the case goes on and fails visibly.
QByteArray hostileFile(const char* name)
{
    QFile f(QStringLiteral(":/exchange/hostile/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QByteArray archive(const QString& name, const QByteArray& document)
{
    return TTaxSimArchive::Pack({{name, document}});
}

// A Beijing reply is sent as the plain archive; Zhejiang replies and base data are enciphered with
// the host's key after packing.
QByteArray beijingBundle(const QByteArray& document)
{
    return archive(QStringLiteral("sb_head.xml"), document);
}

// Document with Count more attributes in the first tag named Tag: libxml2 checks each against all
// before it, so a hundred thousand took it a quarter of a minute.
QByteArray crowded(QByteArray Document, const QByteArray& Tag, int Count)
{
    QByteArray more;
    for (int i = 0; i < Count; ++i)
        more += " a" + QByteArray::number(i) + "=\"1\"";
    // Finds the first place where the tag's name begins, so Tag must not also begin a longer name
    // that comes earlier. sb:GGCW works because it encloses sb:GGCWDM and so stands before it.
    const qsizetype at = Document.indexOf("<" + Tag);
    EXPECT_GE(at, 0) << Tag.constData();
    // The 1 is for the angle bracket: with ROW found at position 0 the attributes go in at 4,
    // right behind the name and before the tag's own attributes.
    return Document.insert(at + 1 + Tag.size(), more);
}

// The fake service in place of taxsim, as the host's service address and download source.
struct THostileHost
{
    // host is complete by now and points to taxsim, so these calls replace its address, source and
    // timeouts. The 800 that TExchangeHost uses to give up on a slow service becomes 10000 here,
    // which leaves time for big bodies.
    THostileHost()
    {
        host.platform()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), fake.Port());
        TDownloadService::SetRequestSource(TTaxServiceSource::Make(host.platform(), host.access->Debugger(), 5000));
        host.access->HttpClient()->setTimeouts(2000, 10000);
    }
    // Files of the data folder bigger than a document may be, or left half-written.
    QStringList oversizedOrPartial() const
    {
        QStringList found;
        QDirIterator it(host.host.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // Files with this prefix are exempt from the document limit, since a reply may have up
            // to MAX_REPLY_BYTES; a half-written one is still reported.
            const bool reply = info.fileName().startsWith(QLatin1String("Response_"));
            // A file still being written is hidden beside its name: ".name.XXXXXX".
            const bool partial = info.fileName().startsWith(u'.') && info.fileName().size() > 8
                && info.fileName().at(info.fileName().size() - 7) == u'.';
            // For example .jbxx.xml.Ab12Cd has 16 characters and a dot at index 16 - 7 = 9, so it
            // counts as partial; .jbxx.xml has 9 characters and no dot at index 2, so it does not.
            if (partial || (!reply && info.size() > MAX_DOCUMENT_BYTES))
                found << info.filePath();
        }
        return found;
    }

    // Declared before fake, so it is destroyed after it, and its destructor clears the request
    // source.
    TExchangeHost host;
    TFakeTaxService fake;
};

struct TSwitchCase
{
    const char* name;
    TSwitchVariant variant;
    // A function and not a finished reply, because the key exists only once the running test has
    // its host. It also means that a large archive is built only when its own case runs.
    std::function<TFakeTaxService::TReply(const QString& Key)> reply;
    QString message; // the one message; empty: the exchange succeeds
    QString nsrsbh;
    const char* traceLine; // a line the error trace must hold, or none
};

void PrintTo(const TSwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileSwitchReply : public ::testing::TestWithParam<TSwitchCase>
{
};

// Runs one whole switch against a prepared reply and then looks at everything it may leave behind:
// the id, the messages, the splash, the files on disk and the trace.
TEST_P(HostileSwitchReply, EndsInOneMessageWithinTheLimits)
{
    const TSwitchCase& c = GetParam();
    THostileHost h;
    // Must come before the switch, which posts once and takes whatever reply is set at that
    // moment.
    h.fake.SetReply(c.reply(h.host.access->GetCryptKey()));
    // Puts a splash up, so that the observer in TExchangeHost can notice a message shown while it
    // is still there.
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    TExchangeParts parts(c.variant);
    // Ticket, user name and password are all filled in, so that the same body serves both
    // variants.
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(QStringLiteral("BJ-TICKET-0001"));
    info->SetUserName(QStringLiteral("zjuser01"));
    info->SetPassword(QStringLiteral("Zj-2026-pass"));
    // Starts with a value, so that an empty id at the end shows that the switch cleared it.
    QString nsrsbh = QStringLiteral("stale");
    // The flag is true for Zhejiang, whose replies in these rows are enciphered, and false for
    // Beijing, whose replies are plain archives.
    TSwitchExchange::SwitchInfoToNSRSBH(parts, info, c.variant == TSwitchVariant::Zhejiang, nsrsbh);

    // Exactly one request: a refused reply is not asked for again.
    EXPECT_EQ(h.fake.Posts(), 1);
    EXPECT_EQ(nsrsbh, c.nsrsbh);
    EXPECT_EQ(h.host.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_TRUE(h.host.shownOverSplash.isEmpty()) << "the splash goes first";
    EXPECT_TRUE(h.oversizedOrPartial().isEmpty()) << h.oversizedOrPartial().join(u'\n').toStdString();
    // Looked at only when the archive itself was refused; in other cases it may have been unpacked
    // properly before the reply was turned down.
    if (c.message == UNZIP_FAILED) {
        for (const QString& f : h.host.files())
            EXPECT_FALSE(f.startsWith(QLatin1String("Temp/")))
                << "nothing of a refused archive stays: " << f.toStdString();
    }
    // A row without an expected line holds an empty string, never null, because the pointer is
    // dereferenced here.
    if (*c.traceLine) {
        EXPECT_TRUE(h.host.logged(QString::fromUtf8(c.traceLine))) << h.host.logLines().join(u'\n').toStdString();
    }
}

// 6058 is the action code TExchangeParts uses for Beijing. The last field stays 0 when there is a
// bundle; the rows about the body limit leave the bundle empty and give a length there instead.
TFakeTaxService::TReply beijing(const QByteArray& bundle, const char* contentType = "application/octet-stream")
{
    return {"6058", contentType, bundle, 0};
}

// Each 错 is one QChar, so the length in the expected trace line is exactly the 100000 given here.
const QString LONG_TEXT = QString(100000, u'错');

INSTANTIATE_TEST_SUITE_P(
    Replies, HostileSwitchReply,
    ::testing::Values(
        TSwitchCase{"DocumentOverItsLimit", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // One byte more than a document may have. The message expected is that of
                        // the unpacking, so the refusal comes before any reader opens the
                        // document.
                        return beijing(beijingBundle(QByteArray(static_cast<qsizetype>(MAX_DOCUMENT_BYTES + 1), ' ')));
                    },
                    UNZIP_FAILED, QString(), ""},
        TSwitchCase{"DocumentDeclaredSmallerThanItInflates", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // The archive declares 200 bytes and holds one more than the limit. A
                        // check of the declared size alone would let it pass, so the bytes have to
                        // be counted as they are unpacked.
                        return beijing(taxsimtest::WithDeclaredSize(
                            beijingBundle(QByteArray(static_cast<qsizetype>(MAX_DOCUMENT_BYTES + 1), ' ')), 200));
                    },
                    UNZIP_FAILED, QString(), ""},
        TSwitchCase{"MoreEntriesThanAReplyHas", TSwitchVariant::Beijing,
                    [](const QString&) {
                        QList<TTaxSimArchive::Entry> entries{
                            {QStringLiteral("sb_head.xml"),
                             TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID)}};
                        // With sb_head.xml this makes MAX_ENTRIES + 1, one too many. The first
                        // entry is a valid success, yet no id may be taken from it, because the
                        // archive is refused as a whole.
                        for (int i = 0; i < MAX_ENTRIES; ++i)
                            entries.append({QStringLiteral("f%1.txt").arg(i), QByteArray("x")});
                        return beijing(TTaxSimArchive::Pack(entries));
                    },
                    UNZIP_FAILED, QString(), ""},
        TSwitchCase{"BodyOverItsLimit", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // One byte over the limit ends the request itself, so the message is that
                        // of a failed request and unpacking is not reached.
                        return TFakeTaxService::TReply{"6058", "application/octet-stream", {}, MAX_REPLY_BYTES + 1};
                    },
                    QStringLiteral("获取局端请求失败！"), QString(), ""},
        TSwitchCase{"BodyAtItsLimit", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // Exactly at the limit the body is accepted and goes on to the unpacking,
                        // where it fails. The different message is what shows that the limit is
                        // inclusive.
                        return TFakeTaxService::TReply{"6058", "application/octet-stream", {}, MAX_REPLY_BYTES};
                    },
                    UNZIP_FAILED, QString(), ""},
        TSwitchCase{"BundleSentAsAWebPage", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // The bundle is the one that succeeds as application/zip below, so the
                        // content type alone causes the refusal. The trace line repeats the type
                        // with its charset.
                        return beijing(
                            beijingBundle(TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID)),
                            "text/html; charset=utf-8");
                    },
                    REPLY_WRONG, QString(),
                    "TCompanyMgr.SwitchInfoToNSRSBH 局端反馈的是网页（text/html; charset=utf-8），不是反馈文件。"},
        TSwitchCase{"BundleSentAsAnXhtmlPageInCapitals", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // XHTML counts as a web page too, and the type is compared without regard
                        // to case.
                        return beijing(
                            beijingBundle(TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID)),
                            "Application/XHTML+XML");
                    },
                    REPLY_WRONG, QString(), ""},
        TSwitchCase{"BundleSentAsAZip", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // A type other than application/octet-stream is no reason for refusal as
                        // long as it is not a web page.
                        return beijing(
                            beijingBundle(TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID)),
                            "application/zip");
                    },
                    QString(), BJ_ID, ""},
        TSwitchCase{"RefusalTextOverTheShownLength", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // Of 100,000 characters the user sees the first 300 and an ellipsis, while
                        // the trace keeps the true length.
                        return beijing(
                            beijingBundle(TTaxSimReplies::BeijingReply(QStringLiteral("1001"), LONG_TEXT, {})));
                    },
                    QString(MAX_SHOWN_CHARS, u'错') + QStringLiteral("……"), QString(),
                    "局端反馈的信息有100000个字符，只显示前300个。"},
        TSwitchCase{"RefusalTextAtTheShownLength", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // A text of exactly MAX_SHOWN_CHARS is shown whole, with no ellipsis
                        // added.
                        return beijing(beijingBundle(
                            TTaxSimReplies::BeijingReply(QStringLiteral("1001"), QString(MAX_SHOWN_CHARS, u'错'), {})));
                    },
                    QString(MAX_SHOWN_CHARS, u'错'), QString(), ""},
        TSwitchCase{"RefusalTextZhejiang", TSwitchVariant::Zhejiang,
                    [](const QString& key) {
                        // The same cut applies to Zhejiang, where the document is named jyjg.xml
                        // and 1 is the code of a refusal.
                        const QByteArray bundle =
                            archive(QStringLiteral("jyjg.xml"),
                                    TTaxSimReplies::ZhejiangReply(QStringLiteral("1"), LONG_TEXT, {}));
                        return TFakeTaxService::TReply{"6071", "application/octet-stream",
                                                       TTaxSimCipher::Encipher(bundle, key, 1), 0};
                    },
                    QString(MAX_SHOWN_CHARS, u'错') + QStringLiteral("……"), QString(), ""},
        TSwitchCase{"CodeAfterAByteOrderMark", TSwitchVariant::Beijing,
                    [](const QString&) { return beijing(beijingBundle(hostileFile("sb_head_bom_code.xml"))); },
                    QStringLiteral("票据已被使用。"), QString(), ""},
        TSwitchCase{"TaxpayerIdAfterAByteOrderMark", TSwitchVariant::Beijing,
                    [](const QString&) { return beijing(beijingBundle(hostileFile("sb_head_bom_nsrsbh.xml"))); },
                    REPLY_WRONG, QString(), ""},
        TSwitchCase{"ZhejiangCodeAfterAByteOrderMark", TSwitchVariant::Zhejiang,
                    [](const QString& key) {
                        return TFakeTaxService::TReply{
                            "6071", "application/octet-stream",
                            TTaxSimCipher::Encipher(
                                archive(QStringLiteral("jyjg.xml"), hostileFile("jyjg_bom_code.xml")), key, 1),
                            0};
                    },
                    REPLY_WRONG, QString(), ""},
        TSwitchCase{
            "SuccessWithoutErrorText", TSwitchVariant::Beijing,
            [](const QString&) { return beijing(beijingBundle(hostileFile("sb_head_without_error_text.xml"))); },
            QString(), BJ_ID, ""},
        TSwitchCase{"SuccessWithoutErrorTextZhejiang", TSwitchVariant::Zhejiang,
                    [](const QString& key) {
                        return TFakeTaxService::TReply{
                            "6071", "application/octet-stream",
                            TTaxSimCipher::Encipher(
                                archive(QStringLiteral("jyjg.xml"), hostileFile("jyjg_without_error_text.xml")), key,
                                1),
                            0};
                    },
                    QString(), ZJ_ID, ""},
        // Codes and texts lose only the characters of code 32 and below at their ends, as the host
        // trims; a wide space is text.
        TSwitchCase{"CodeInBlanksAndLineBreaks", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // Trimming leaves 7000, so this is a success: the id is taken and the text
                        // x is not shown.
                        return beijing(beijingBundle(
                            TTaxSimReplies::BeijingReply(QStringLiteral(" \r\n7000\t "), QStringLiteral("x"), BJ_ID)));
                    },
                    QString(), BJ_ID, ""},
        TSwitchCase{"CodeInIdeographicSpaces", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // U+3000 lies above 32 and stays, so the code is not 7000 and the reply
                        // counts as a refusal even though it has an id. The text loses only its
                        // leading blank and its line break; the wide spaces remain in the message.
                        return beijing(beijingBundle(TTaxSimReplies::BeijingReply(
                            QStringLiteral("\u30007000\u3000"), QStringLiteral(" \u3000票据无效\u3000\n"), BJ_ID)));
                    },
                    QStringLiteral("\u3000票据无效\u3000"), QString(), ""},
        TSwitchCase{"ZhejiangCodeInNoBreakSpaces", TSwitchVariant::Zhejiang,
                    [](const QString& key) {
                        // U+00A0 is not trimmed either, so the code is not 1. In Zhejiang only 1
                        // is a refusal, so this reply is a success: the id is taken and the text x
                        // is not shown.
                        const QByteArray bundle = archive(
                            QStringLiteral("jyjg.xml"),
                            TTaxSimReplies::ZhejiangReply(QStringLiteral("\u00A01\u00A0"), QStringLiteral("x"), ZJ_ID));
                        return TFakeTaxService::TReply{"6071", "application/octet-stream",
                                                       TTaxSimCipher::Encipher(bundle, key, 1), 0};
                    },
                    QString(), ZJ_ID, ""},
        TSwitchCase{"ZhejiangCodeInBlanks", TSwitchVariant::Zhejiang,
                    [](const QString& key) {
                        // The opposite of the row before: the tab and the blank go, the code is 1,
                        // and the trimmed text is shown as a refusal although the reply has an id.
                        const QByteArray bundle =
                            archive(QStringLiteral("jyjg.xml"),
                                    TTaxSimReplies::ZhejiangReply(QStringLiteral("\t1 "),
                                                                  QStringLiteral("\n 用户不存在 "), ZJ_ID));
                        return TFakeTaxService::TReply{"6071", "application/octet-stream",
                                                       TTaxSimCipher::Encipher(bundle, key, 1), 0};
                    },
                    QStringLiteral("用户不存在"), QString(), ""},
        TSwitchCase{"ATagOfAHundredThousandAttributes", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // Far over the 64 attributes a tag may have. The archive itself is fine
                        // and unpacks, so the message is the one for an unusable reply.
                        return beijing(beijingBundle(
                            crowded(TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID), "sb:GGCW",
                                    100000)));
                    },
                    REPLY_WRONG, QString(), ""},
        TSwitchCase{"RefusalWithoutErrorText", TSwitchVariant::Beijing,
                    [](const QString&) {
                        // A refusal has to bring a text to show; without one the document is not
                        // readable, and the general message takes its place.
                        return beijing(beijingBundle(hostileFile("sb_head_refusal_without_error_text.xml")));
                    },
                    REPLY_WRONG, QString(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The base-data refresh against the same kind of replies.
struct TRefreshCase
{
    const char* name;
    std::function<TFakeTaxService::TReply(const QString& Key)> reply;
    // What Run returns. It can be true although a message is shown, as when some entries are
    // skipped and the others used.
    bool result;
    QString message; // the one message
    bool unpacked = false; // the document is unpacked, and refused when it is read
};

void PrintTo(const TRefreshCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileBaseData : public ::testing::TestWithParam<TRefreshCase>
{
};

// The company starts under OLD_ID. A generated delivery names NEW_ID together with the same DJXH
// and OLD_ID, so a refresh that goes through gives the company its new number.
const QString NEW_ID = QStringLiteral("91110105MA00B7N85B");
const QString OLD_ID = QStringLiteral("110105600123456");
const QString DJXH = QStringLiteral("10111050000000000003");

TEST_P(HostileBaseData, EndsInOneMessageWithinTheLimits)
{
    const TRefreshCase& c = GetParam();
    THostileHost h;
    // The company must be in the database before Run, otherwise there would be nothing to re-key.
    h.host.addCompany(OLD_ID, DJXH);
    h.fake.SetReply(c.reply(h.host.access->GetCryptKey()));
    SplashStatus(QStringLiteral("正在登录，请稍后..."));
    // No variant is needed: a refresh neither generates a switch request nor parses a switch
    // reply.
    TExchangeParts parts;
    EXPECT_EQ(TBaseDataRefresh::Run(parts, NEW_ID), c.result);
    const QStringList messages = h.host.messages();
    // An ASSERT, because the lines below read messages[0].
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], c.message);
    // The two extra characters are the ellipsis that follows a shortened text.
    EXPECT_LE(messages[0].size(), MAX_SHOWN_CHARS + 2);
    EXPECT_TRUE(h.host.shownOverSplash.isEmpty()) << "the splash goes first";
    EXPECT_TRUE(h.oversizedOrPartial().isEmpty()) << h.oversizedOrPartial().join(u'\n').toStdString();
    const QString prefix = h.host.access->GetCommonFunctions()->GetFilePrefix();
    // jbxx.xml stands in the work folder after a success and also when it was unpacked but refused
    // on reading. After a failed download or unpacking it must not be there.
    EXPECT_EQ(h.host.files().contains(QStringLiteral("Work/%1/jbxx.xml").arg(prefix)), c.result || c.unpacked);
}

QByteArray baseDataBundle(const QByteArray& jbxx, const QString& key)
{
    // Packed first and enciphered afterwards, so the receiver has to decipher before it can
    // unpack. The last argument is 0 for base data, where Zhejiang replies have 1.
    return TTaxSimCipher::Encipher(archive(QStringLiteral("jbxx.xml"), jbxx), key, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HostileBaseData,
    ::testing::Values(
        TRefreshCase{"DocumentOverItsLimit",
                     [](const QString& key) {
                         // The same oversized document as in the switch cases; a refresh reports
                         // it with a message of its own.
                         return TFakeTaxService::TReply{
                             "6002", "application/octet-stream",
                             baseDataBundle(QByteArray(static_cast<qsizetype>(MAX_DOCUMENT_BYTES + 1), ' '), key), 0};
                     },
                     false, QStringLiteral("解压缩企业信息文件失败。")},
        TRefreshCase{"DeliverySentAsAWebPage",
                     [](const QString& key) {
                         // The same delivery succeeds in the last row as application/octet-stream,
                         // so only the content type makes the difference here.
                         return TFakeTaxService::TReply{"6002", "text/html",
                                                        baseDataBundle(hostileFile("jbxx_hostile_ids.xml"), key), 0};
                     },
                     false, QStringLiteral("下载失败：税务局服务返回的是网页（text/html），不是企业信息文件。")},
        TRefreshCase{"RefusalTextOverTheShownLength",
                     [](const QString&) {
                         // The limit covers the whole message: 下载失败： takes five characters, so
                         // with a limit of 300 there are 295 left for the service's text. With the
                         // ellipsis that makes 302, the most the test allows.
                         return TFakeTaxService::TReply{"9999", "text/plain; charset=utf-8", LONG_TEXT.toUtf8(), 0};
                     },
                     false, QStringLiteral("下载失败：") + QString(MAX_SHOWN_CHARS - 5, u'错') + QStringLiteral("……")},
        TRefreshCase{"ATagOfAHundredThousandAttributes",
                     [](const QString& key) {
                         // The attributes go into the first ROW tag of an otherwise valid
                         // delivery. It deciphers and unpacks, so jbxx.xml is in the work folder
                         // when the reader refuses it.
                         return TFakeTaxService::TReply{
                             "6002", "application/octet-stream",
                             baseDataBundle(
                                 crowded(TTaxSimReplies::BaseData({{NEW_ID, QStringLiteral("企业"), DJXH, OLD_ID}}),
                                         "ROW", 100000),
                                 key),
                             0};
                     },
                     false, QStringLiteral("当前获取的企业信息异常，无法保存，请联系主管税务机关处理。"), true},
        TRefreshCase{"EntriesWithHostileIds",
                     [](const QString& key) {
                         // Three entries are left out and counted in the message; the refresh as a
                         // whole still succeeds.
                         return TFakeTaxService::TReply{"6002", "application/octet-stream",
                                                        baseDataBundle(hostileFile("jbxx_hostile_ids.xml"), key), 0};
                     },
                     true, QStringLiteral("获取的企业信息中有3条纳税人识别号格式不正确，已跳过。")}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the same delivery as the last row above, but looks at the database and the trace, which
// that test does not check.
TEST(HostileBaseData, AnEntryWithAHostileIdIsSkippedAndTheRestReKeyed)
{
    THostileHost h;
    h.host.addCompany(OLD_ID, DJXH);
    h.fake.SetReply({"6002", "application/octet-stream",
                     baseDataBundle(hostileFile("jbxx_hostile_ids.xml"), h.host.access->GetCryptKey()), 0});
    TExchangeParts parts;
    ASSERT_TRUE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(h.host.rows()[0].kjywrbm, NEW_ID) << "the entry of a valid id re-keys the company";
    // The user sees only how many entries were skipped; the trace names the id itself, in
    // brackets.
    EXPECT_TRUE(h.host.logged(QStringLiteral("获取的企业新税号[../x]格式不正确，未使用。")))
        << h.host.logLines().join(u'\n').toStdString();
}

// A reply that is no XML, with a name of 40,000 characters that libxml2 quotes in its error: the
// trace keeps short lines.
TEST(HostileSwitchReply, AParserErrorQuotingTheReplyAtLengthLeavesShortTraceLines)
{
    THostileHost h;
    // Refers to an entity that is not declared, which makes the parser fail and quote the name in
    // its error.
    h.fake.SetReply(beijing(beijingBundle("<taxML>&" + QByteArray(40000, 'A') + ";</taxML>")));
    TExchangeParts parts(TSwitchVariant::Beijing);
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(QStringLiteral("BJ-TICKET-0001"));
    QString nsrsbh;
    TSwitchExchange::SwitchInfoToNSRSBH(parts, info, false, nsrsbh);
    EXPECT_EQ(h.host.messages(), QStringList{REPLY_WRONG});
    // With an empty log the loop below would pass without having checked a single line.
    ASSERT_FALSE(h.host.logLines().isEmpty());
    // 1000 leaves room for the path, the wording and the shortened parser message, yet is far
    // below the 40,000 characters of the name.
    for (const QString& line : h.host.logLines())
        EXPECT_LE(line.size(), 1000) << line.left(200).toStdString();
}

// An entry named "x\n/elsewhere/sb_head.xml": the list of unpacked paths, one a line, would end in a
// path outside the unpack folder, and the exchange would read a file there as its reply.
TEST(HostileSwitchReply, AnEntryNameWithALineBreakDoesNotPointTheReaderOutsideTheFolder)
{
    THostileHost h;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("sb_head.xml"));
    // Holds ZJ_ID while the archive holds BJ_ID, so the id that comes back would tell which of the
    // two files was read.
    const QByteArray planted = TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), ZJ_ID);
    {
        // The enclosing block closes the file, so its bytes are on disk before the switch starts.
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(planted);
    }
    h.fake.SetReply(beijing(archive(QStringLiteral("x\n") + outside,
                                    TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), BJ_ID))));
    TExchangeParts parts(TSwitchVariant::Beijing);
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(QStringLiteral("BJ-TICKET-0001"));
    QString nsrsbh = QStringLiteral("stale");
    TSwitchExchange::SwitchInfoToNSRSBH(parts, info, false, nsrsbh);

    EXPECT_EQ(nsrsbh, QString()) << "the id of a file outside the folder was taken";
    // The archive is refused as a whole, so BJ_ID from its own document is not used either.
    EXPECT_EQ(h.host.messages(), QStringList{UNZIP_FAILED});
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file outside must also keep its bytes: the entry may neither be read from there nor
    // unpacked over it.
    EXPECT_EQ(f.readAll(), planted);
}

// The same entry name in a base-data delivery: a jbxx.xml outside the folder would re-key the company.
TEST(HostileBaseData, AnEntryNameWithALineBreakDoesNotPointTheReaderOutsideTheFolder)
{
    THostileHost h;
    h.host.addCompany(OLD_ID, DJXH);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("jbxx.xml"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A complete, valid delivery: if it were read, the company would move from OLD_ID to
        // NEW_ID.
        f.write(TTaxSimReplies::BaseData({{NEW_ID, QStringLiteral("企业"), DJXH, OLD_ID}}));
    }
    // The document inside the archive has no entries, so a changed company row could come only
    // from the file outside.
    const QByteArray bundle = TTaxSimCipher::Encipher(archive(QStringLiteral("x\n") + outside, QByteArray("<DZSBB/>")),
                                                      h.host.access->GetCryptKey(), 0);
    h.fake.SetReply({"6002", "application/octet-stream", bundle, 0});
    TExchangeParts parts;
    EXPECT_FALSE(TBaseDataRefresh::Run(parts, NEW_ID));
    EXPECT_EQ(h.host.messages(), QStringList{QStringLiteral("解压缩企业信息文件失败。")});
    // The row is read from the database itself, because a false result from Run alone would not
    // show that nothing had been written.
    EXPECT_EQ(h.host.rows()[0].kjywrbm, OLD_ID) << "the company was re-keyed from a file outside the folder";
}

} // namespace
