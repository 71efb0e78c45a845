#include "company/exchange/ExchangeReplies.h"
#include "company/exchange/TBaseDataFile.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReplyFiles : public ::testing::Test
{
protected:
    QString write(const QByteArray& bytes, const char* name = "reply.xml")
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

struct TReplyCase
{
    const char* name;
    QByteArray document;
    bool readable;
    const char* code;
    QString message;
    QString nsrsbh;
};

class BeijingReply : public ReplyFiles, public ::testing::WithParamInterface<TReplyCase>
{
};

TEST_P(BeijingReply, ReadsCodeTextAndTaxpayerId)
{
    const TReplyCase& c = GetParam();
    exchange::TSwitchReply reply;
    QString error;
    EXPECT_EQ(exchange::ReadBeijingReply(write(c.document), reply, error), c.readable) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.readable);
    if (!c.readable)
        return;
    EXPECT_EQ(reply.code, QLatin1String(c.code));
    EXPECT_EQ(reply.message, c.message);
    EXPECT_EQ(reply.nsrsbh, c.nsrsbh);
}

const QByteArray BJ_OK = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><GGCW><GGCWDM> 7000 </GGCWDM><GGCWXX>成功</GGCWXX></GGCW>"
    "<NSRSBH>91110108MA01C6QX2H</NSRSBH></taxML>");

INSTANTIATE_TEST_SUITE_P(
    Documents, BeijingReply,
    ::testing::Values(
        TReplyCase{"Success", BJ_OK, true, "7000", QStringLiteral("成功"), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"PrefixedElements",
                   "<sb:taxML xmlns:sb=\"http://www.chinatax.gov.cn/dataspec/\"><sb:GGCW><sb:GGCWDM>7000</sb:GGCWDM>"
                   "<sb:GGCWXX/></sb:GGCW><sb:NSRSBH>91110108MA01C6QX2H</sb:NSRSBH></sb:taxML>",
                   true, "7000", QString(), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"DefaultNamespaceAndComments",
                   "<taxML xmlns=\"http://www.chinatax.gov.cn/dataspec/\"><!-- head --><GGCW><GGCWDM>7000</GGCWDM>"
                   "<GGCWXX>ok</GGCWXX></GGCW><NSRSBH><![CDATA[91110108MA01C6QX2H]]></NSRSBH></taxML>",
                   true, "7000", QStringLiteral("ok"), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"ErrorWithText", "<taxML><GGCW><GGCWDM>1001</GGCWDM><GGCWXX>\n 票据无效 \n</GGCWXX></GGCW></taxML>",
                   true, "1001", QStringLiteral("票据无效"), QString()},
        TReplyCase{"SuccessWithEmptyId", "<taxML><GGCW><GGCWDM>7000</GGCWDM><GGCWXX/></GGCW><NSRSBH/></taxML>", true,
                   "7000", QString(), QString()},
        TReplyCase{"IdOnlyBesideGgcw",
                   "<taxML><GGCW><GGCWDM>7000</GGCWDM><GGCWXX/><NSRSBH>X</NSRSBH></GGCW></taxML>",
                   false,
                   "",
                   {},
                   {}},
        TReplyCase{"NoGgcw", "<taxML><NSRSBH>X</NSRSBH></taxML>", false, "", {}, {}},
        TReplyCase{"Malformed", "<taxML><GGCW><GGCWDM>7000</GGCW>", false, "", {}, {}},
        TReplyCase{"WrongDeclaredEncoding",
                   gbk::fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><GGCW><GGCWDM>"
                                                   "1001</GGCWDM><GGCWXX>票据无效</GGCWXX></GGCW></taxML>")),
                   false,
                   "",
                   {},
                   {}},
        TReplyCase{"EntityIsNotExpanded",
                   "<?xml version=\"1.0\"?><!DOCTYPE taxML [<!ENTITY id \"91110108MA01C6QX2H\">]><taxML><GGCW>"
                   "<GGCWDM>7000</GGCWDM><GGCWXX/></GGCW><NSRSBH>&id;</NSRSBH></taxML>",
                   false,
                   "",
                   {},
                   {}},
        TReplyCase{"ExternalEntityIsNotRead",
                   "<?xml version=\"1.0\"?><!DOCTYPE taxML [<!ENTITY id SYSTEM \"file:///etc/hostname\">]><taxML>"
                   "<GGCW><GGCWDM>7000</GGCWDM><GGCWXX/></GGCW><NSRSBH>&id;</NSRSBH></taxML>",
                   false,
                   "",
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplyFiles, GbkReplyIsReadAsItDeclares)
{
    const QByteArray doc = gbk::fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><jyjg><yhdlxxcx>"
                                                           "<rtncode>1</rtncode><rtnmesg>用户名或密码错误。</rtnmesg>"
                                                           "</yhdlxxcx></jyjg>"));
    exchange::TSwitchReply reply;
    QString error;
    ASSERT_TRUE(exchange::ReadZhejiangReply(write(doc), reply, error)) << error.toStdString();
    EXPECT_EQ(reply.code, QStringLiteral("1"));
    EXPECT_EQ(reply.message, QStringLiteral("用户名或密码错误。"));

    ASSERT_TRUE(exchange::ReadZhejiangReply(
        write("<jyjg><yhdlxxcx><rtncode>0</rtncode><rtnmesg/><yhxxlb><yhxx><nsrsbh>91330106MA2H0LQX3B</nsrsbh>"
              "</yhxx></yhxxlb></yhdlxxcx></jyjg>"),
        reply, error));
    EXPECT_EQ(reply.nsrsbh, QStringLiteral("91330106MA2H0LQX3B"));
    EXPECT_FALSE(exchange::ReadZhejiangReply(write("<jyjg><yhdlxxcx><rtncode>0</rtncode><rtnmesg/></yhdlxxcx></jyjg>"),
                                             reply, error))
        << "a success names the taxpayer";
}

TEST_F(ReplyFiles, ReplyFileIsFoundByNameWithoutRegardToCase)
{
    const QStringList files{QStringLiteral("/w/t/readme.txt"), QStringLiteral(" /w/t/SB_HEAD.XML \r")};
    EXPECT_EQ(exchange::FindFile(files, QStringLiteral("sb_head.xml"), Qt::CaseInsensitive),
              QStringLiteral("/w/t/SB_HEAD.XML"));
    EXPECT_TRUE(exchange::FindFile(files, QStringLiteral("sb_head.xml"), Qt::CaseSensitive).isEmpty());
    EXPECT_TRUE(exchange::FindFile(files, QStringLiteral("jyjg.xml"), Qt::CaseInsensitive).isEmpty());
}

TEST_F(ReplyFiles, BaseDataEntriesTakeTheirRowFromJcxxWhenThereIsOne)
{
    const QByteArray doc = gbk::fromUnicode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB>"
        "<SB_KJYWRJBXX><BTXX/><JCXX><ROW KJYWRBM=\" 110105600123456 \" SWDJZH=\"91110105MA00B7N85B\" DJXH=\"1\" "
        "KJYWRMC=\"北京朝阳商贸有限公司\"/></JCXX><ROW KJYWRBM=\"IGNORED\" SWDJZH=\"IGNORED\" DJXH=\"IGNORED\"/>"
        "</SB_KJYWRJBXX><!-- a comment is no entry -->"
        "<SB_BMXX><BTXX/><ROW KJYWRBM=\"A\" SWDJZH=\"B\" DJXH=\"2\"/></SB_BMXX>"
        "<SB_QT><BTXX/><JCXX/><ROW KJYWRBM=\"A\" SWDJZH=\"B\" DJXH=\"3\"/></SB_QT>"
        "<SB_NOHEAD><ROW SWDJZH=\"C\"/></SB_NOHEAD></DZSBB>"));
    TBaseDataFile data;
    QString error;
    ASSERT_TRUE(data.Load(write(doc, "jbxx.xml"), error)) << error.toStdString();
    EXPECT_TRUE(data.hasKjywrFile());
    ASSERT_EQ(data.entries().size(), 4);
    const auto& e = data.entries();
    EXPECT_TRUE(e[0].hasBtxx);
    EXPECT_EQ(e[0].kjywrbm, QStringLiteral("110105600123456"));
    EXPECT_EQ(e[0].swdjzh, QStringLiteral("91110105MA00B7N85B"));
    EXPECT_EQ(e[0].djxh, QStringLiteral("1"));
    EXPECT_EQ(e[1].djxh, QStringLiteral("2")) << "no JCXX: the ROW under the entry";
    EXPECT_TRUE(e[2].djxh.isEmpty()) << "JCXX without ROW: the ROW beside it is not the entry's";
    EXPECT_FALSE(e[3].hasBtxx);
    EXPECT_EQ(e[3].swdjzh, QStringLiteral("C"));
    EXPECT_TRUE(e[3].kjywrbm.isEmpty());

    ASSERT_TRUE(data.Load(write("<DZSBB><SB_BMXX><BTXX/></SB_BMXX></DZSBB>", "jbxx.xml"), error));
    EXPECT_FALSE(data.hasKjywrFile());
    EXPECT_FALSE(data.Load(write("<DZSBB><SB_KJYWRJBXX>", "jbxx.xml"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(data.entries().isEmpty());
    // Nothing is expanded: a document type is refused before any entry is taken.
    EXPECT_FALSE(data.Load(write("<?xml version=\"1.0\"?><!DOCTYPE DZSBB [<!ENTITY n \"91110105MA00B7N85B\">]>"
                                 "<DZSBB><SB_KJYWRJBXX><BTXX/><ROW SWDJZH=\"&n;\"/></SB_KJYWRJBXX></DZSBB>",
                                 "jbxx.xml"),
                           error));
    EXPECT_TRUE(data.entries().isEmpty());
}

} // namespace
