/*
 * Feeds the reply readers and the base-data reader with documents in a temporary folder and checks
 * what comes back: a code, a text and a taxpayer id, or a refusal with an error. One fixture
 * writes the bytes and returns the path, and the parameterised fixtures build on it, so a parsing
 * test goes through a real file. Size and attribute cases run through both ReadBeijingReply and
 * TBaseDataFile::Load, which holds the two to the same limits. The round-trip cases take their
 * documents from TTaxSimReplies instead of literals, so that writer and reader are checked against
 * each other.
 */
#include "company/exchange/ExchangeReplies.h"
#include "company/exchange/TBaseDataFile.h"

#include "platform/Gbk.h"
#include "shell/intf/ExchangeLimits.h"
#include "taxsim/TTaxSimReplies.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// gtest builds a new fixture for each test and each parameter, so every case has a folder of its
// own, which QTemporaryDir removes with its contents when the fixture goes.
class ReplyFiles : public ::testing::Test
{
protected:
    // Writes the bytes as they are, so the encoding is whatever the caller chose. A second call
    // with the same name truncates the first file: a test with several documents must finish
    // reading one before it writes the next. The file is closed when f goes out of scope, so the
    // returned path is ready to be read.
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

// One document and what ReadBeijingReply must make of it. Where readable is false the test ends
// after the error, so the remaining fields of such a row are never compared and stay empty.
struct TReplyCase
{
    // Becomes the end of the test's name, so it must be unique within its list and hold only
    // letters, digits and underscores, or gtest rejects it.
    const char* name;
    // Bytes instead of text, so that a row can hold a document whose encoding contradicts its own
    // declaration.
    QByteArray document;
    bool readable;
    const char* code;
    QString message;
    QString nsrsbh;
};

// WithParamInterface and not TestWithParam, because ReplyFiles already brings in ::testing::Test
// and a second one would make the base ambiguous.
class BeijingReply : public ReplyFiles, public ::testing::WithParamInterface<TReplyCase>
{
};

TEST_P(BeijingReply, ReadsCodeTextAndTaxpayerId)
{
    const TReplyCase& c = GetParam();
    exchange::TSwitchReply reply;
    QString error;
    EXPECT_EQ(exchange::ReadBeijingReply(write(c.document), reply, error), c.readable) << error.toStdString();
    // Return value and error go together: a document that is read leaves error empty, a refused
    // one must say why.
    EXPECT_EQ(error.isEmpty(), c.readable);
    if (!c.readable)
        return;
    EXPECT_EQ(reply.code, QLatin1String(c.code));
    EXPECT_EQ(reply.message, c.message);
    EXPECT_EQ(reply.nsrsbh, c.nsrsbh);
}

// Shows two rules at once. The code stands between blanks and is read as 7000, and the text 成功 is
// dropped, since the row Success expects an empty message: a text is reported only for a code
// other than 7000.
const QByteArray BJ_OK = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><GGCW><GGCWDM> 7000 </GGCWDM><GGCWXX>成功</GGCWXX></GGCW>"
    "<NSRSBH>91110108MA01C6QX2H</NSRSBH></taxML>");

// How the rows pair up: 7000 reads without GGCWXX, 1001 does not. An empty NSRSBH under taxML
// gives an empty id, while one inside GGCW does not count and the document is refused. Prefixes, a
// default namespace, comments and CDATA change nothing in what is read. WrongDeclaredEncoding has
// GBK bytes under a UTF-8 declaration and the last two rows have a document type; all three are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Documents, BeijingReply,
    ::testing::Values(
        TReplyCase{"Success", BJ_OK, true, "7000", QString(), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"SuccessWithoutErrorText",
                   "<taxML><GGCW><GGCWDM>7000</GGCWDM></GGCW><NSRSBH>91110108MA01C6QX2H</NSRSBH></taxML>", true, "7000",
                   QString(), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"ErrorWithoutText", "<taxML><GGCW><GGCWDM>1001</GGCWDM></GGCW></taxML>", false, "", {}, {}},
        TReplyCase{"PrefixedElements",
                   "<sb:taxML xmlns:sb=\"http://www.chinatax.gov.cn/dataspec/\"><sb:GGCW><sb:GGCWDM>7000</sb:GGCWDM>"
                   "<sb:GGCWXX/></sb:GGCW><sb:NSRSBH>91110108MA01C6QX2H</sb:NSRSBH></sb:taxML>",
                   true, "7000", QString(), QStringLiteral("91110108MA01C6QX2H")},
        TReplyCase{"DefaultNamespaceAndComments",
                   "<taxML xmlns=\"http://www.chinatax.gov.cn/dataspec/\"><!-- head --><GGCW><GGCWDM>7000</GGCWDM>"
                   "<GGCWXX>ok</GGCWXX></GGCW><NSRSBH><![CDATA[91110108MA01C6QX2H]]></NSRSBH></taxML>",
                   true, "7000", QString(), QStringLiteral("91110108MA01C6QX2H")},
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
    // Converted to GBK so that the bytes agree with the declaration; the Chinese text below comes
    // out right only if the reader follows that declaration.
    const QByteArray doc = gbk::fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><jyjg><yhdlxxcx>"
                                                           "<rtncode>1</rtncode><rtnmesg>用户名或密码错误。</rtnmesg>"
                                                           "</yhdlxxcx></jyjg>"));
    exchange::TSwitchReply reply;
    QString error;
    ASSERT_TRUE(exchange::ReadZhejiangReply(write(doc), reply, error)) << error.toStdString();
    // The codes differ from Beijing's: here 1 is a refusal that carries a text, and 0 is a success
    // that carries an id.
    EXPECT_EQ(reply.code, QStringLiteral("1"));
    EXPECT_EQ(reply.message, QStringLiteral("用户名或密码错误。"));

    // The same reply object is filled again. This document has no declaration, so XML takes it as
    // UTF-8, and the id is found inside yhxxlb and yhxx.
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
    // The second path has blanks around it and a carriage return at its end. The result must come
    // back without them, but in the file's own capitals and not in those of the name searched for.
    const QStringList files{QStringLiteral("/w/t/readme.txt"), QStringLiteral(" /w/t/SB_HEAD.XML \r")};
    EXPECT_EQ(exchange::FindFile(files, QStringLiteral("sb_head.xml"), Qt::CaseInsensitive),
              QStringLiteral("/w/t/SB_HEAD.XML"));
    EXPECT_TRUE(exchange::FindFile(files, QStringLiteral("sb_head.xml"), Qt::CaseSensitive).isEmpty());
    // A name that is not in the list gives an empty string, which a caller has to test for.
    EXPECT_TRUE(exchange::FindFile(files, QStringLiteral("jyjg.xml"), Qt::CaseInsensitive).isEmpty());
}

TEST_F(ReplyFiles, BaseDataEntriesTakeTheirRowFromJcxxWhenThereIsOne)
{
    // One entry for each rule: a ROW inside JCXX with a decoy beside it, a ROW without JCXX, an
    // empty JCXX with a ROW beside it, and an entry without BTXX. With the comment between them
    // not counted, that makes four.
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
    // Follows from the SB_KJYWRJBXX entry: the next document has only SB_BMXX and must give false.
    EXPECT_TRUE(data.hasKjywrFile());
    // An ASSERT, since the lines below index up to e[3] and would run past the end of a shorter
    // list.
    ASSERT_EQ(data.entries().size(), 4);
    const auto& e = data.entries();
    EXPECT_TRUE(e[0].hasBtxx);
    // The attribute is written with a blank on either side, so this also checks that values are
    // trimmed.
    EXPECT_EQ(e[0].kjywrbm, QStringLiteral("110105600123456"));
    EXPECT_EQ(e[0].swdjzh, QStringLiteral("91110105MA00B7N85B"));
    EXPECT_EQ(e[0].djxh, QStringLiteral("1"));
    EXPECT_EQ(e[1].djxh, QStringLiteral("2")) << "no JCXX: the ROW under the entry";
    EXPECT_TRUE(e[2].djxh.isEmpty()) << "JCXX without ROW: the ROW beside it is not the entry's";
    EXPECT_FALSE(e[3].hasBtxx);
    EXPECT_EQ(e[3].swdjzh, QStringLiteral("C"));
    EXPECT_TRUE(e[3].kjywrbm.isEmpty());

    // Loaded into the same object, so the flag set by the first document must be taken back and
    // not merely left unset.
    ASSERT_TRUE(data.Load(write("<DZSBB><SB_BMXX><BTXX/></SB_BMXX></DZSBB>", "jbxx.xml"), error));
    EXPECT_FALSE(data.hasKjywrFile());
    EXPECT_FALSE(data.Load(write("<DZSBB><SB_KJYWRJBXX>", "jbxx.xml"), error));
    EXPECT_FALSE(error.isEmpty());
    // A failed Load leaves no entries at all, neither from the document that broke off nor from
    // the one loaded before it.
    EXPECT_TRUE(data.entries().isEmpty());
    // Nothing is expanded: a document type is refused before any entry is taken.
    EXPECT_FALSE(data.Load(write("<?xml version=\"1.0\"?><!DOCTYPE DZSBB [<!ENTITY n \"91110105MA00B7N85B\">]>"
                                 "<DZSBB><SB_KJYWRJBXX><BTXX/><ROW SWDJZH=\"&n;\"/></SB_KJYWRJBXX></DZSBB>",
                                 "jbxx.xml"),
                           error));
    EXPECT_TRUE(data.entries().isEmpty());
}

// A document bigger than the exchange's limit is refused before it is read, whatever its size;
// nothing cuts a size down (a file of 4 GiB and k bytes was once read as its first k bytes).
struct TSizeCase
{
    const char* name;
    qint64 size; // the file's size: the document, then spaces (or a hole) up to it
    bool readable;
};

// gtest calls this to print a parameter. Without it, it would print the raw bytes of the struct,
// among them a pointer that can change from run to run.
void PrintTo(const TSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentSize : public ReplyFiles, public ::testing::WithParamInterface<TSizeCase>
{
protected:
    // The document at the start of a file of Size bytes: spaces after it up to the limit, a hole
    // (a sparse file, never written) beyond.
    QString sized(const QByteArray& document, qint64 size)
    {
        // The padding is the smaller of size and limit + 1, less the document's length. At the
        // limit this makes the whole file; for 4 GiB and more just limit + 1 bytes are written.
        // XML allows spaces after the root element, so the padded file still parses. Size must not
        // be below the document's length, or resize would cut the document.
        const QString path = write(
            document
            + QByteArray(
                static_cast<qsizetype>(std::min(size, exchangelimits::MAX_DOCUMENT_BYTES + 1) - document.size()), ' '));
        QFile f(path);
        // Changes nothing for sizes up to limit + 1, as the file already has that length; only a
        // bigger size adds the hole.
        EXPECT_TRUE(f.resize(size));
        return path;
    }
};

// LL makes the product 64 bits wide, as it would overflow an int. The value is 2 to the power of
// 32, so a size of FOUR_GIB + k cut down to 32 bits leaves exactly k.
constexpr qint64 FOUR_GIB = 4LL * 1024 * 1024 * 1024;

TEST_P(DocumentSize, IsRefusedBeyondTheLimitBeforeItIsRead)
{
    const TSizeCase& c = GetParam();
    exchange::TSwitchReply reply;
    QString error;
    EXPECT_EQ(exchange::ReadBeijingReply(sized(BJ_OK, c.size), reply, error), c.readable) << error.toStdString();
    // reply is new in this test, so an empty id after a refusal shows that nothing was stored in
    // it.
    EXPECT_EQ(reply.nsrsbh, c.readable ? QStringLiteral("91110108MA01C6QX2H") : QString());

    // Declared as GBK but plain ASCII throughout, which has the same bytes in GBK, so no
    // conversion is needed.
    const QByteArray jbxx = "<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB><SB_KJYWRJBXX><BTXX/>"
                            "<ROW KJYWRBM=\"1\" SWDJZH=\"2\" DJXH=\"3\"/></SB_KJYWRJBXX></DZSBB>";
    TBaseDataFile data;
    EXPECT_EQ(data.Load(sized(jbxx, c.size), error), c.readable) << error.toStdString();
    EXPECT_EQ(data.entries().size(), c.readable ? 1 : 0);
}

// The limit itself is still allowed and one byte more is not. The last size, cut down to 32 bits,
// would be exactly the length of BJ_OK and so look like a small valid document.
INSTANTIATE_TEST_SUITE_P(Files, DocumentSize,
                         ::testing::Values(TSizeCase{"AtTheLimit", exchangelimits::MAX_DOCUMENT_BYTES, true},
                                           TSizeCase{"OneByteOverTheLimit", exchangelimits::MAX_DOCUMENT_BYTES + 1,
                                                     false},
                                           TSizeCase{"FourGiBAndTheDocument", FOUR_GIB + BJ_OK.size(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tag of very many attributes is refused before libxml2 sees it: it checks each attribute against
// all before it, so 100,000 of them took a quarter of a minute and 8 MiB of them many minutes.
struct TAttributesCase
{
    const char* name;
    QByteArray inTag; // written into the GGCW tag of a reply (UTF-8) and the ROW tag of a base-data file (GBK)
    QByteArray elsewhere; // written after that tag
    bool readable;
};

void PrintTo(const TAttributesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Count attributes " a0="1" a1="1" ...", in quotes of their own kind.
QByteArray attributes(int Count, char Quote = '"', const QByteArray& Value = "1")
{
    // attributes(2) gives a0 and a1, each with a blank before it, so the result can follow a tag
    // name or another attribute directly. The numbers keep the names apart: a repeated name is not
    // well-formed and would be refused for that instead. Nothing is escaped, so Value must not
    // hold the Quote character.
    QByteArray out;
    for (int i = 0; i < Count; ++i)
        out += " a" + QByteArray::number(i) + '=' + Quote + Value + Quote;
    return out;
}

class AttributeCount : public ReplyFiles, public ::testing::WithParamInterface<TAttributesCase>
{
};

TEST_P(AttributeCount, IsRefusedBeyondTheLimitBeforeAnyParser)
{
    const TAttributesCase& c = GetParam();
    exchange::TSwitchReply reply;
    QString error;
    // x, y and z are the tag's own attributes: with 61 more it has 64, with 62 more 65. What goes
    // in as elsewhere stands inside GGCW before the code, so it must neither be counted nor
    // disturb the reading.
    const QByteArray beijing = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><GGCW x=\"1\" y=\"2\" z=\"3\""
        + c.inTag + ">" + c.elsewhere
        + "<GGCWDM>7000</GGCWDM><GGCWXX>成功</GGCWXX></GGCW><NSRSBH>91110108MA01C6QX2H</NSRSBH></taxML>";
    EXPECT_EQ(exchange::ReadBeijingReply(write(beijing), reply, error), c.readable) << error.toStdString();
    EXPECT_EQ(reply.nsrsbh, c.readable ? QStringLiteral("91110108MA01C6QX2H") : QString());
    // The number in the text proves that the count was the reason; a document refused as malformed
    // would return false as well.
    if (!c.readable) {
        EXPECT_TRUE(error.contains(QStringLiteral("超过了64个"))) << error.toStdString();
    }

    // KJYWRBM, SWDJZH and DJXH again make three. inTag is held as UTF-8 and has to be converted,
    // or the row with Chinese values would contradict the GBK declaration; elsewhere is ASCII in
    // every row and can be added as it is.
    const QByteArray jbxx = "<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB><SB_KJYWRJBXX><BTXX/><ROW KJYWRBM=\"1\" "
                            "SWDJZH=\"2\" DJXH=\"3\""
        + gbk::fromUnicode(QString::fromUtf8(c.inTag)) + "/>" + c.elsewhere + "</SB_KJYWRJBXX></DZSBB>";
    TBaseDataFile data;
    EXPECT_EQ(data.Load(write(jbxx, "jbxx.xml"), error), c.readable) << error.toStdString();
    EXPECT_EQ(data.entries().size(), c.readable ? 1 : 0);
}

// Both tags have three attributes of their own.
INSTANTIATE_TEST_SUITE_P(
    Documents, AttributeCount,
    ::testing::Values(TAttributesCase{"AtTheLimit", attributes(61), "", true},
                      TAttributesCase{"OneOverTheLimit", attributes(62), "", false},
                      TAttributesCase{"AHundredThousand", attributes(100000), "", false},
                      TAttributesCase{"SingleQuotesOneOver", attributes(62, '\''), "", false},
                      TAttributesCase{"ValuesWithAnAngleBracketOneOver", attributes(62, '"', ">"), "", false},
                      TAttributesCase{"EqualsSignsInAValue", " v=\"" + QByteArray(200, '=') + '"', "", true},
                      TAttributesCase{"ChineseValuesAtTheLimit", attributes(61, '"', "中文"), "", true},
                      TAttributesCase{"EqualsSignsInAComment", "", "<!--" + attributes(200) + "-->", true},
                      TAttributesCase{"EqualsSignsInACdataSection", "", "<![CDATA[<x" + attributes(200) + ">]]>", true},
                      TAttributesCase{"EqualsSignsInAProcessingInstruction", "", "<?pi" + attributes(200) + "?>", true},
                      TAttributesCase{"EqualsSignsInText", "", "<x>" + QByteArray(200, '=') + "</x>", true},
                      TAttributesCase{"ManyTagsAtTheLimit", "", QByteArray("<x" + attributes(64) + "/>").repeated(50),
                                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// libxml2 quotes the document's names in its messages, each up to 50,000 characters: what a reader
// says of a document that is not XML holds at most 200 characters of that message.
TEST_F(ReplyFiles, WhatAReaderSaysOfABrokenDocumentIsBounded)
{
    // Below the 50,000 characters a name may have, so it is quoted as a name instead of being
    // refused for its length.
    const QByteArray name(40000, 'A');
    // The first and third refer to an entity that is not declared, the second closes a tag under
    // another name. Each of them goes through all three readers, whatever its root element is.
    const QByteArray documents[] = {"<taxML>&" + name + ";</taxML>", "<taxML><" + name + "></B" + name + "></taxML>",
                                    "<DZSBB><SB_KJYWRJBXX>&" + name + ";</SB_KJYWRJBXX></DZSBB>"};
    for (const QByteArray& document : documents) {
        const QString file = write(document);
        // Worked out for each file, since the path of the temporary folder is part of the
        // sentence: the sentence with the path, 200 characters of the parser's message and two
        // more.
        const qsizetype most = QStringLiteral("文件%1不是有效的XML：").arg(file).size() + 200 + 2;
        exchange::TSwitchReply reply;
        QString error;
        EXPECT_FALSE(exchange::ReadBeijingReply(file, reply, error));
        EXPECT_TRUE(error.contains(QStringLiteral("AAAA"))) << "the parser's own words are kept";
        EXPECT_LE(error.size(), most);
        EXPECT_FALSE(exchange::ReadZhejiangReply(file, reply, error));
        EXPECT_LE(error.size(), most);
        TBaseDataFile data;
        EXPECT_FALSE(data.Load(file, error));
        EXPECT_TRUE(error.contains(QStringLiteral("AAAA")));
        EXPECT_LE(error.size(), most);
    }
}

// Round trip: what the service writes into a reply is what the reader reads, every character of it
// (a leading U+FEFF once vanished, so "\uFEFF7000" read as success).
struct TRoundTripCase
{
    const char* name;
    QString code;
    QString message;
    QString nsrsbh;
};

void PrintTo(const TRoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplyRoundTrip : public ReplyFiles, public ::testing::WithParamInterface<TRoundTripCase>
{
};

// Each row goes through both pairs of writer and reader, and its code decides which fields must
// survive. Beijing keeps the id for 7000 and the text for any other code; Zhejiang keeps the text
// for 1 and the id for any other code.
TEST_P(ReplyRoundTrip, KeepsEveryCharacter)
{
    const TRoundTripCase& c = GetParam();
    exchange::TSwitchReply reply;
    QString error;
    ASSERT_TRUE(
        exchange::ReadBeijingReply(write(TTaxSimReplies::BeijingReply(c.code, c.message, c.nsrsbh)), reply, error))
        << error.toStdString();
    EXPECT_EQ(reply.code, c.code);
    // The comparison is exact: U+FEFF followed by 7000 is not 7000, so that row expects its text
    // and no id.
    EXPECT_EQ(reply.message, c.code == QLatin1String("7000") ? QString() : c.message);
    EXPECT_EQ(reply.nsrsbh, c.code == QLatin1String("7000") ? c.nsrsbh : QString());

    ASSERT_TRUE(
        exchange::ReadZhejiangReply(write(TTaxSimReplies::ZhejiangReply(c.code, c.message, c.nsrsbh)), reply, error))
        << error.toStdString();
    EXPECT_EQ(reply.code, c.code);
    // Only 1 is a refusal here, so 7000, 1001 and U+FEFF followed by 1 all count as successes: the
    // text goes and the id stays. reply still holds the Beijing result, so each field must be
    // written anew.
    EXPECT_EQ(reply.message, c.code == QLatin1String("1") ? c.message : QString());
    EXPECT_EQ(reply.nsrsbh, c.code == QLatin1String("1") ? QString() : c.nsrsbh);
}

// The row with code 1001 checks two more things: markup in a text has to be escaped by the writer
// and restored by the reader, and the id keeps the blanks at its ends in the Zhejiang reply. The
// last row's character takes two QChars, which must stay together.
INSTANTIATE_TEST_SUITE_P(
    Values, ReplyRoundTrip,
    ::testing::Values(TRoundTripCase{"Plain", QStringLiteral("7000"), QStringLiteral("成功"),
                                     QStringLiteral("91110108MA01C6QX2H")},
                      TRoundTripCase{"ByteOrderMarkBeforeTheId", QStringLiteral("7000"), QString(),
                                     QStringLiteral("\uFEFF91110108MA01C6QX2H")},
                      TRoundTripCase{"ByteOrderMarkAfterTheId", QStringLiteral("7000"), QString(),
                                     QStringLiteral("91110108MA01C6QX2H\uFEFF")},
                      TRoundTripCase{"ByteOrderMarkBeforeTheCode", QStringLiteral("\uFEFF7000"),
                                     QStringLiteral("\uFEFF票据无效"), QStringLiteral("91110108MA01C6QX2H")},
                      TRoundTripCase{"ByteOrderMarkBeforeAFailureCode", QStringLiteral("\uFEFF1"), QStringLiteral("x"),
                                     QStringLiteral("\uFEFF91330106MA2H0LQX3B")},
                      TRoundTripCase{"IdeographicSpaceAndMarkup", QStringLiteral("1001"),
                                     QStringLiteral("<b>&amp;'\"</b>"), QStringLiteral(" \u30009111 ")},
                      TRoundTripCase{"CharacterBeyondTheBasicPlane", QStringLiteral("1"), QStringLiteral("\U00020000"),
                                     QStringLiteral("\U00020000")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
