#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TKjywrInfos.h"
#include "host/services/store/TSHCAManager.h"

#include "shell/intf/f_CommonIntf.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString pin = QStringLiteral("Ca-Pin#4821");

class TSHCAManagerTest : public HostSession
{
protected:
    std::shared_ptr<TSHCAManager> manager() { return THostServices::instance().SHCAManager(); }

    std::shared_ptr<TKjywrInfo> company(const QString& nsrsbh)
    {
        auto record =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(nsrsbh);
        record->SetAccount(nsrsbh + QStringLiteral("-1"));
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
        return record;
    }

    void withCertificate(const QString& nsrsbh = QString())
    {
        manager()->SetCertificate(true, nsrsbh, QStringLiteral("310101000000000-1"));
        ASSERT_TRUE(manager()->SetPin(pin)) << manager()->lastError().toStdString();
    }
};

struct PinCase
{
    const char* name;
    bool driver;
    bool certificate;
    QString pin;
    qint32 answer;
    qint32 code;
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

const PinCase pinCases[] = {
    {"RightPin", true, true, pin, 0, 0},
    {"WrongPin", true, true, QStringLiteral("Ca-Pin#4822"), -1, TSHCAManager::WrongPin},
    {"EmptyPin", true, true, QString(), -1, TSHCAManager::WrongPin},
    {"NoCertificate", true, false, pin, -1, TSHCAManager::NoCertificate},
    {"NoDriver", false, true, pin, -1, TSHCAManager::NoDriver},
};

class TSHCAManagerPin : public TSHCAManagerTest, public ::testing::WithParamInterface<PinCase>
{
};

} // namespace

TEST_F(TSHCAManagerTest, FactoryCreatesTheSessionsManager)
{
    std::shared_ptr<IInterface> intf;
    auto factory = THostServices::instance().Factory();
    ASSERT_TRUE(factory->CreateService(ISHCAManager::IID.toString(), ISHCAManager::IID, intf));
    EXPECT_EQ(Supports<ISHCAManager>(intf), std::static_pointer_cast<ISHCAManager>(manager()));
}

TEST_P(TSHCAManagerPin, AnswersZeroOnlyForTheRightPinOfAPresentCertificate)
{
    const auto& c = GetParam();
    withCertificate();
    manager()->SetCertificate(c.certificate);
    manager()->SetDriverInstalled(c.driver);
    EXPECT_EQ(manager()->VerifyPin(c.pin), c.answer);
    EXPECT_EQ(manager()->GetLastErrorCode(), c.code);
    EXPECT_EQ(manager()->GetLastError()->GetMessage().isEmpty(), c.answer == 0);
    EXPECT_EQ(manager()->PinVerified(), c.answer == 0);
    EXPECT_FALSE(manager()->Calls().join(u' ').contains(pin));
}

INSTANTIATE_TEST_SUITE_P(TSHCAManager, TSHCAManagerPin, ::testing::ValuesIn(pinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TSHCAManagerTest, PinIsStoredAsHashOnlyAndOutlivesTheSession)
{
    withCertificate();
    ASSERT_EQ(manager()->VerifyPin(pin), 0);
    EXPECT_EQ(filesContaining(pin.toUtf8()), QStringList());
    EXPECT_FALSE(filesContaining(QByteArrayLiteral("$argon2id$")).isEmpty()) << "no hash stored";

    Restart();
    manager()->SetCertificate(true);
    EXPECT_EQ(manager()->VerifyPin(pin), 0) << manager()->GetLastError()->GetMessage().toStdString();
    EXPECT_EQ(manager()->VerifyPin(QStringLiteral("other")), -1);
}

TEST_F(TSHCAManagerTest, RepeatedWrongPinsLockTheCertificate)
{
    withCertificate();
    for (int i = 1; i < TSHCAManager::MaxWrongPins; ++i) {
        EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
        EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::WrongPin);
    }
    EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::Locked);
    // Locked, the right PIN does not open it either.
    EXPECT_EQ(manager()->VerifyPin(pin), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::Locked);
}

TEST_F(TSHCAManagerTest, WrongPinsCountOnAcrossHostRestartsAndStillLock)
{
    const QString nsrsbh = QStringLiteral("310101000000000");
    withCertificate(nsrsbh);
    auto nextStart = [&] {
        Restart();
        // The host configures its key again at every start.
        manager()->SetCertificate(true, nsrsbh, QStringLiteral("310101000000000-1"));
    };
    auto wrongPin = [&](qint32 code) {
        EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
        EXPECT_EQ(manager()->GetLastErrorCode(), code);
    };
    // Five wrong PINs in all, spread over three runs of the host.
    for (int i = 0; i < 3; ++i)
        wrongPin(TSHCAManager::WrongPin);
    nextStart();
    wrongPin(TSHCAManager::WrongPin);
    nextStart();
    wrongPin(TSHCAManager::Locked);
    nextStart();
    EXPECT_EQ(manager()->VerifyPin(pin), -1) << "a restart opened the locked certificate";
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::Locked);

    // Another key in the slot counts for itself.
    manager()->SetCertificate(true, QStringLiteral("310101000000009"));
    EXPECT_EQ(manager()->VerifyPin(pin), 0);
}

TEST_F(TSHCAManagerTest, RightPinStartsTheCountAgainAlsoAfterARestart)
{
    withCertificate();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
    ASSERT_EQ(manager()->VerifyPin(pin), 0);
    Restart();
    manager()->SetCertificate(true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
        EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::WrongPin) << "wrong PIN number " << i + 1;
    }
}

TEST_F(TSHCAManagerTest, CertificateTableOfAnOlderHostGetsItsCountOfWrongPins)
{
    // The table as an older host made it: no count of wrong PINs.
    ASSERT_TRUE(access->DBAccess()->NewCommand()->Execute(
        QStringLiteral("CREATE TABLE SHCAZS (ID INTEGER PRIMARY KEY CHECK (ID = 1), PINHASH TEXT NOT NULL DEFAULT '', "
                       "BCMM TEXT NOT NULL DEFAULT '')")));
    withCertificate();
    EXPECT_EQ(manager()->VerifyPin(QStringLiteral("wrong")), -1);
    Restart();
    manager()->SetCertificate(true);
    EXPECT_EQ(manager()->WrongPinCount(), 1) << manager()->lastError().toStdString();
    EXPECT_EQ(manager()->VerifyPin(pin), 0) << manager()->GetLastError()->GetMessage().toStdString();
}

TEST_F(TSHCAManagerTest, HostSetErrorCodeFailsEveryCheck)
{
    withCertificate();
    manager()->SetErrorCode(qint32(0x82040003), QStringLiteral("证书已过期。"));
    EXPECT_EQ(manager()->VerifyPin(pin), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), qint32(0x82040003));
    EXPECT_EQ(manager()->GetLastError()->GetMessage(), QStringLiteral("证书已过期。"));
    manager()->SetErrorCode(0);
    EXPECT_EQ(manager()->VerifyPin(pin), 0);
}

TEST_F(TSHCAManagerTest, VerifyCompanyRefusesAnotherCompanysCertificate)
{
    withCertificate(QStringLiteral("310101000000000"));
    EXPECT_EQ(manager()->VerifyCompany(company(QStringLiteral("310101000000009")), pin, nullptr), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::WrongCompany);
    EXPECT_FALSE(manager()->GetLastError()->GetMessage().isEmpty());
    EXPECT_EQ(manager()->VerifyCompany(company(QStringLiteral("310101000000000")), QStringLiteral("x"), nullptr), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::WrongPin);
    EXPECT_EQ(manager()->VerifyCompany(nullptr, pin, nullptr), -1);
}

TEST_F(TSHCAManagerTest, VerifyCompanyAcceptsItsCompanyAndResetForgetsTheKeyState)
{
    withCertificate(QStringLiteral("310101000000000"));
    EXPECT_EQ(manager()->VerifyCompany(company(QStringLiteral("310101000000000")), pin, nullptr), 0);
    EXPECT_TRUE(manager()->PinVerified());
    manager()->SetIdentityChecked(true);
    EXPECT_TRUE(manager()->IdentityChecked());
    manager()->Reset();
    EXPECT_FALSE(manager()->PinVerified());
    EXPECT_FALSE(manager()->IdentityChecked());
    EXPECT_EQ(manager()->GetLastErrorCode(), 0);
    EXPECT_TRUE(manager()->CertificatePresent()) << "Reset dropped the configuration";
}

TEST_F(TSHCAManagerTest, CertAccountAndViewAreStored)
{
    withCertificate();
    EXPECT_EQ(manager()->GetCertAccount(), QStringLiteral("310101000000000-1"));
    manager()->SetCertAccount(QStringLiteral(" 310101000000000-2 "));
    EXPECT_EQ(manager()->GetCertAccount(), QStringLiteral("310101000000000-2"));
    manager()->SetCertificate(false);
    EXPECT_EQ(manager()->GetCertAccount(), QString());

    auto view = std::make_shared<TKjywrInfos>();
    manager()->SetPrivateKeyInputView(view);
    EXPECT_EQ(manager()->PrivateKeyInputView(), view);
    manager()->SetPrivateKeyInputView(nullptr);
    EXPECT_EQ(manager()->PrivateKeyInputView(), nullptr);
}

TEST_F(TSHCAManagerTest, RememberedPinIsSealedAndFollowsTheUsersChoice)
{
    withCertificate();
    auto current = company(QStringLiteral("310101000000000"));
    current->InitContext();
    const QString key = QStringLiteral("SHCARember") + QString::number(current->GetId());
    EXPECT_FALSE(manager()->IsRememberPassword());

    access->UserConfig()->WriteString(QStringLiteral("SysConfig"), key, QStringLiteral("1"));
    EXPECT_TRUE(manager()->IsRememberPassword());
    ASSERT_EQ(manager()->VerifyPin(pin), 0);
    EXPECT_EQ(manager()->GetSavedPassword(), pin);
    EXPECT_EQ(filesContaining(pin.toUtf8()), QStringList());

    access->UserConfig()->WriteString(QStringLiteral("SysConfig"), key, QStringLiteral("0"));
    ASSERT_EQ(manager()->VerifyPin(pin), 0);
    EXPECT_EQ(manager()->GetSavedPassword(), QString());
}

TEST_F(TSHCAManagerTest, KeyStateIsTheHostConfigurationsAndOutlivesTheSession)
{
    ASSERT_TRUE(manager()->SetPin(pin));
    // As an installer or a person would write it: a key in the slot without its driver.
    {
        QFile ini(TSHCAManager::ConfigFileName(access->AppEnvironment()->GetConfigDir()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Key]\nDriver=0\nCertificate=1\nAccount=310101000000000-1\n");
    }
    Restart();
    EXPECT_EQ(manager()->VerifyPin(pin), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::NoDriver);
    EXPECT_EQ(manager()->GetCertAccount().toStdString(), "310101000000000-1");

    // What the host sets is kept for its next run.
    manager()->SetDriverInstalled(true);
    Restart();
    EXPECT_EQ(manager()->VerifyPin(pin), 0) << manager()->GetLastError()->GetMessage().toStdString();
    manager()->SetCertificate(false);
    Restart();
    EXPECT_EQ(manager()->VerifyPin(pin), -1);
    EXPECT_EQ(manager()->GetLastErrorCode(), TSHCAManager::NoCertificate);
}
