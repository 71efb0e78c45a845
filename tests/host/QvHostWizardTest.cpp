// qvhost as a process on an empty data folder: a new user walks through the registration wizard,
// and what was set in it holds at the next start.
#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKjywrInfoManager.h"

#include "shell/intf/HostIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qvhosttest::TRun;

// A crashed run counts as exit code -1.
TRun runQvHost(const QString& folder, const QString& steps, const QStringList& options = {})
{
    TRun run = qvhosttest::runScript(folder, steps, options);
    if (run.status != QProcess::NormalExit)
        run.exitCode = -1;
    return run;
}

// The steps of a new user: the welcome picture closes by itself, then the wizard's five steps.
constexpr const char16_t* kWalk = u"type edtNSRSBH 110105600037341\n"
                                  u"type edtQRNSRSBH 110105600037341\n"
                                  u"click btnNext\n"
                                  u"# the tax base data are only shown\n"
                                  u"click btnNext\n"
                                  u"type edt_XM 张三\n"
                                  u"type edt_SJ 13800138000\n"
                                  u"click btnNext\n"
                                  u"click chkQDDLMM\n"
                                  u"type edt_PassWord Qv#2024ab\n"
                                  u"type edt_QRPassWord Qv#2024ab\n"
                                  u"click btnNext\n"
                                  u"# the backup settings as offered\n"
                                  u"click btnNext\n"
                                  u"idle\n"
                                  u"menu 退出\n";

// The next start through the module's own road, which asks for the log-in password: a wrong one
// first, then the one set in the wizard.
constexpr const char16_t* kLogIn = u"type edt_PassWord Wrong#2024\n"
                                   u"click btn_Login\n"
                                   u"box ok\n"
                                   u"type edt_PassWord Qv#2024ab\n"
                                   u"click btn_Login\n"
                                   u"idle\n"
                                   u"menu 退出\n";

} // namespace

TEST(QvHostWizard, ANewUserRegistersTheCompanyItIsEnteredAndThePasswordHoldsAtTheNextStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun first = runQvHost(dir.path(), QString::fromUtf16(kWalk));
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=True")))
        << first.output.toStdString();
    EXPECT_TRUE(first.log.contains(QStringLiteral("HOST 当前企业：110105600037341（110105600037341）")))
        << first.log.toStdString();
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("data/Images/BeginAPP.png"));
    EXPECT_TRUE(QFileInfo::exists(picture));
    EXPECT_EQ(QFile::permissions(picture) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions())
        << "the host's picture is its user's alone";

    const TRun second = runQvHost(dir.path(), QString::fromUtf16(kLogIn), {QStringLiteral("--no-company-manager")});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=True")))
        << second.output.toStdString();
    EXPECT_TRUE(second.log.contains(QStringLiteral("HOST 当前企业：110105600037341（110105600037341）")))
        << second.log.toStdString();

    // What the data folder holds: the company, the officer and a password hash that verifies.
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QDir(dir.path()).filePath(QStringLiteral("data")));
    std::shared_ptr<IKjywrInfos> companies;
    ASSERT_EQ(host.KjywrInfoManager()->LoadKjywrInfos(companies, QStringLiteral("110105600037341"), 1), 0);
    ASSERT_TRUE(companies);
    EXPECT_EQ(companies->Count(), 1);
    const auto officer = host.CZYManager();
    EXPECT_EQ(officer->Stored().name, QStringLiteral("张三"));
    EXPECT_EQ(officer->Stored().mobile, QStringLiteral("13800138000"));
    EXPECT_TRUE(officer->IsLoginPasswordEnabled());
    EXPECT_EQ(officer->VerifyPassword(QStringLiteral("Qv#2024ab")), 0);
    host.Reset();
}
