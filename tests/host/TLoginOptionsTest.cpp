#include "tests/host/HostSession.h"

#include "host/qvhost/TLocalTaxService.h"
#include "host/qvhost/TLoginOptions.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"

#include "shell/intf/f_CommonIntf.h"
#include "tests/common/TestSupport.h"

#include <QCommandLineParser>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace {

// qvhost's log-in options applied to a fresh host, standard input given as Input.
class TLoginOptionsTest : public HostSession
{
protected:
    bool apply(const QStringList& args, const QByteArray& input, QString& error)
    {
        QCommandLineParser parser;
        options.AddOptions(parser);
        if (!parser.parse(QStringList{QStringLiteral("qvhost")} + args)) {
            error = parser.errorText();
            return false;
        }
        const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::tmpfile(), &std::fclose);
        std::fwrite(input.constData(), 1, static_cast<size_t>(input.size()), in.get());
        std::rewind(in.get());
        auto& host = THostServices::instance();
        return options.Apply(parser, *host.IdentityVerification(), *host.CZYManager(), in.get(), error);
    }
    TLoginOptions options;
};

} // namespace

TEST_F(TLoginOptionsTest, TheModeIsStoredAndNonsenseIsRefused)
{
    const struct
    {
        const char* value;
        bool accepted;
        qint32 configured; // afterwards
    } cases[] = {
        {"1", true, 1},  {"2", true, 2},  {"0", true, 0},
        {"3", false, 0}, {"x", false, 0}, {"none", true, TIdentityVerification::NoLoginMode},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(apply({QStringLiteral("--login-mode"), QLatin1String(c.value)}, {}, error), c.accepted) << c.value;
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.value;
        EXPECT_EQ(THostServices::instance().IdentityVerification()->ConfiguredLoginMode(), c.configured) << c.value;
    }
    QString error;
    ASSERT_TRUE(apply({QStringLiteral("--login-mode"), QStringLiteral("2")}, {}, error));
    Restart();
    EXPECT_EQ(THostServices::instance().IdentityVerification()->GetLoginMode(), 2) << "kept for the next run";
}

TEST_F(TLoginOptionsTest, TheLocalPasswordIsSetFromStandardInputAndSwitched)
{
    auto officers = THostServices::instance().CZYManager();
    QString error;
    EXPECT_FALSE(apply({QStringLiteral("--local-password"), QStringLiteral("on")}, {}, error));
    EXPECT_EQ(error, QStringLiteral("--local-password: 启用登录密码前请先设置登录密码。"));
    EXPECT_FALSE(officers->IsLoginPasswordEnabled());
    EXPECT_FALSE(apply({QStringLiteral("--local-password"), QStringLiteral("set")}, "short\n", error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("--local-password set: "))) << error.toStdString();
    EXPECT_FALSE(apply({QStringLiteral("--local-password"), QStringLiteral("maybe")}, {}, error));

    ASSERT_TRUE(apply({QStringLiteral("--local-password"), QStringLiteral("set")}, "Qv7#Secret-19\n", error))
        << error.toStdString();
    Restart();
    officers = THostServices::instance().CZYManager();
    EXPECT_TRUE(officers->IsLoginPasswordEnabled());
    EXPECT_EQ(officers->VerifyPassword(QStringLiteral("Qv7#Secret-19")), 0);
    EXPECT_EQ(filesContaining("Qv7#Secret-19"), QStringList());

    ASSERT_TRUE(apply({QStringLiteral("--local-password"), QStringLiteral("off")}, {}, error));
    EXPECT_FALSE(THostServices::instance().CZYManager()->IsLoginPasswordEnabled());
    ASSERT_TRUE(apply({QStringLiteral("--local-password"), QStringLiteral("on")}, {}, error));
    EXPECT_TRUE(THostServices::instance().CZYManager()->IsLoginPasswordEnabled());
}

TEST_F(TLoginOptionsTest, TheWebBaseAddressIsTaxsimsWhileItRunsUnlessConfigured)
{
    const QString fallback = TSysConfig::DefaultValue(QStringLiteral("GetWebBaseURL")).toString();
    EXPECT_EQ(access->GetSysConfig()->GetWebBaseURL(), fallback);
    TLocalTaxService service;
    QCommandLineParser parser;
    service.AddOptions(parser);
    ASSERT_TRUE(parser.parse({QStringLiteral("qvhost")}));
    QString error;
    ASSERT_TRUE(service.Start(parser, *access, error)) << error.toStdString();
    const QString base = access->GetSysConfig()->GetWebBaseURL();
    EXPECT_EQ(base, service.Url());
    QByteArray page;
    EXPECT_EQ(testsupport::httpGet(base + QStringLiteral("/wjmm.html"), &page), 200);
    EXPECT_TRUE(page.contains("<title>找回密码</title>"));
    EXPECT_EQ(testsupport::httpGet(base + QStringLiteral("/yhzc.html"), &page), 200);
    EXPECT_TRUE(page.contains("<title>用户注册</title>"));

    // An address the configuration names wins; none of taxsim's is stored.
    ASSERT_TRUE(access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QStringLiteral("https://etax.example")));
    EXPECT_EQ(access->GetSysConfig()->GetWebBaseURL(), QStringLiteral("https://etax.example"));
    ASSERT_TRUE(access->SysConfig()->ResetValue(QStringLiteral("GetWebBaseURL")));
    service.Stop();
    EXPECT_EQ(access->GetSysConfig()->GetWebBaseURL(), fallback);
}

TEST_F(TLoginOptionsTest, QvhostHelpNamesTheLogInSettings)
{
    QProcess help;
    help.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("--login-mode <mode>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("--local-password <on|off|set>"))) << text.toStdString();
}
