#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Stands in for every program the desktop could hand an address to.
class TUrlRecorder : public QObject
{
    Q_OBJECT

public:
    static inline const QStringList schemes{QStringLiteral("http"),       QStringLiteral("https"),
                                            QStringLiteral("file"),       QStringLiteral("ftp"),
                                            QStringLiteral("javascript"), QStringLiteral("httpx")};
    TUrlRecorder()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~TUrlRecorder() override
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

struct TAddressCase
{
    const char* name;
    const char* address;
    const char* opened; // what the browser is handed; null: refused
};

void PrintTo(const TAddressCase& c, std::ostream* os)
{
    *os << c.name;
}

class WebAddress : public ::testing::TestWithParam<TAddressCase>
{
};

} // namespace

TEST_P(WebAddress, OnlyHttpOrHttpsWithAHostOpens)
{
    const TAddressCase& c = GetParam();
    const QString address = QString::fromLatin1(c.address);
    EXPECT_EQ(platform::IsWebAddress(address), c.opened != nullptr);
    TUrlRecorder browser;
    EXPECT_EQ(platform::OpenWebPage(address), c.opened != nullptr);
    EXPECT_EQ(browser.opened, c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddress,
                         ::testing::Values(TAddressCase{"Http", "http://host/x", "http://host/x"},
                                           TAddressCase{"Https", "https://host/x", "https://host/x"},
                                           TAddressCase{"HttpInUpperCase", "HTTP://host/x", "http://host/x"},
                                           TAddressCase{"HttpsInMixedCase", "HtTpS://host/x", "https://host/x"},
                                           TAddressCase{"SurroundingBlanks", " http://host/x ", "http://host/x"},
                                           TAddressCase{"FileOfAHost", "file://host/x", nullptr},
                                           TAddressCase{"LocalFile", "file:///etc/passwd", nullptr},
                                           TAddressCase{"FtpOfAHost", "ftp://host/x", nullptr},
                                           TAddressCase{"Script", "javascript:alert(1)", nullptr},
                                           TAddressCase{"ScriptWithAHost", "javascript://host/%0Aalert(1)", nullptr},
                                           TAddressCase{"SchemeThatBeginsLikeHttp", "httpx://host/x", nullptr},
                                           TAddressCase{"NoScheme", "host/x", nullptr},
                                           TAddressCase{"SchemeRelative", "//host/x", nullptr},
                                           TAddressCase{"HttpWithoutHost", "http:///x", nullptr},
                                           TAddressCase{"Empty", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

#include "DesktopTest.moc"
