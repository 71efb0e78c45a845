// taxsim reads what the module sends within the same limits as the host reads what it gets back.
#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimXml.h"

#include "shell/intf/ExchangeLimits.h"
#include "tests/taxsim/HostileArchives.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace exchangelimits;

struct TLimitCase
{
    const char* name;
    QList<std::pair<QString, qint64>> entries; // name, and how many bytes it inflates to
    qint64 declared; // the size every entry claims; -1: the true one
    bool accepted;
};

void PrintTo(const TLimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaxSimUnpack : public ::testing::TestWithParam<TLimitCase>
{
};

TEST_P(TaxSimUnpack, RefusesTheWholeArchiveBeyondTheLimits)
{
    const TLimitCase& c = GetParam();
    QList<TTaxSimArchive::Entry> packed;
    for (const auto& [name, size] : c.entries)
        packed.append({name, QByteArray(static_cast<qsizetype>(size), 'a')});
    QByteArray zip = TTaxSimArchive::Pack(packed);
    ASSERT_FALSE(zip.isEmpty());
    if (c.declared >= 0)
        zip = taxsimtest::WithDeclaredSize(zip, static_cast<quint32>(c.declared));
    QList<TTaxSimArchive::Entry> entries{{QStringLiteral("stale"), QByteArray("x")}};
    QString error;
    EXPECT_EQ(TTaxSimArchive::Unpack(zip, entries, error), c.accepted) << error.toStdString();
    if (!c.accepted) {
        EXPECT_TRUE(entries.isEmpty());
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    ASSERT_EQ(entries.size(), c.entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, c.entries[i].first);
        EXPECT_EQ(entries[i].data.size(), c.entries[i].second);
    }
}

QList<std::pair<QString, qint64>> smallEntries(int count)
{
    QList<std::pair<QString, qint64>> r;
    for (int i = 0; i < count; ++i)
        r.append({QStringLiteral("f%1.xml").arg(i), 10});
    return r;
}

constexpr qint64 DOC = MAX_DOCUMENT_BYTES;

INSTANTIATE_TEST_SUITE_P(
    Archives, TaxSimUnpack,
    ::testing::Values(
        TLimitCase{"OneEntryAtItsLimit", {{QStringLiteral("request.xml"), DOC}}, -1, true},
        TLimitCase{"OneEntryOverItsLimit", {{QStringLiteral("request.xml"), DOC + 1}}, -1, false},
        TLimitCase{"EntriesTogetherAtTheLimit",
                   {{QStringLiteral("a.xml"), DOC}, {QStringLiteral("b.xml"), MAX_UNPACKED_BYTES - DOC}},
                   -1,
                   true},
        TLimitCase{"EntriesTogetherOverTheLimit",
                   {{QStringLiteral("a.xml"), DOC}, {QStringLiteral("b.xml"), DOC}, {QStringLiteral("c.xml"), 1}},
                   -1,
                   false},
        TLimitCase{"AsManyEntriesAsAllowed", smallEntries(MAX_ENTRIES), -1, true},
        TLimitCase{"OneEntryTooMany", smallEntries(MAX_ENTRIES + 1), -1, false},
        TLimitCase{"AnEntryDeclaredSmallerThanItInflates", {{QStringLiteral("request.xml"), DOC + 1}}, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaxSimXml, ADocumentOverTheLimitIsRefusedBeforeParsing)
{
    const QByteArray head = "<taxML><ticket>BJ-TICKET-0001</ticket></taxML>";
    const QByteArray atLimit = head + QByteArray(static_cast<qsizetype>(MAX_DOCUMENT_BYTES) - head.size(), ' ');
    ASSERT_EQ(atLimit.size(), MAX_DOCUMENT_BYTES);
    EXPECT_NE(TTaxSimXml::Parse(atLimit), nullptr);
    EXPECT_EQ(TTaxSimXml::Parse(atLimit + ' '), nullptr);
}

TEST(TaxSimXml, ValuesKeepEveryCharacter)
{
    // A leading U+FEFF is part of the value, as much as one at its end.
    const auto doc = TTaxSimXml::Parse("<taxML><ticket>\xEF\xBB\xBF"
                                       "BJ-1\xEF\xBB\xBF</ticket>"
                                       "<BTXX KJYWRBM=\"\xEF\xBB\xBF"
                                       "9111\"/></taxML>");
    ASSERT_NE(doc, nullptr);
    xmlNode* root = TTaxSimXml::Root(doc);
    EXPECT_EQ(TTaxSimXml::Text(TTaxSimXml::Child(root, "ticket")), QStringLiteral("\uFEFFBJ-1\uFEFF"));
    EXPECT_EQ(TTaxSimXml::Attribute(TTaxSimXml::Child(root, "BTXX"), "KJYWRBM"), QStringLiteral("\uFEFF9111"));
}

} // namespace
