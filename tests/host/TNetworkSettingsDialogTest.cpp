#include "tests/host/HostSession.h"

#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TNetworkSettingsDialog.h"

#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using testsupport::findByName;

class TNetworkSettingsDialogTest : public HostSession
{
protected:
    static void replaceText(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void setPort(QSpinBox* box, int value)
    {
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }
};

TEST_F(TNetworkSettingsDialogTest, ShowsAndStoresTheServiceAddressAndProxy)
{
    auto platform = access->PlatformManager();
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServiceHost"), QStringLiteral("http://10.1.1.1")));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServicePort"), 7001));
    TNetworkSettingsDialog dlg(platform);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* host = findByName<QLineEdit>(&dlg, "edtServiceHost");
    auto* port = findByName<QSpinBox>(&dlg, "edtServicePort");
    auto* proxy = findByName<QCheckBox>(&dlg, "chkProxy");
    auto* proxyHost = findByName<QLineEdit>(&dlg, "edtProxyHost");
    auto* password = findByName<QLineEdit>(&dlg, "edtProxyPassword");
    ASSERT_TRUE(host && port && proxy && proxyHost && password);
    EXPECT_EQ(host->text(), QStringLiteral("http://10.1.1.1"));
    EXPECT_EQ(port->value(), 7001);
    EXPECT_FALSE(proxyHost->isEnabled()) << "the proxy fields wait for the check box";

    replaceText(host, QStringLiteral("HTTPS://tax.example.cn"));
    setPort(port, 8443);
    replaceText(findByName<QLineEdit>(&dlg, "edtServicePath"), QStringLiteral("sbzx/ws"));
    QTest::mouseClick(proxy, Qt::LeftButton, {}, QPoint(5, proxy->height() / 2));
    ASSERT_TRUE(proxyHost->isEnabled());
    QTest::keyClicks(proxyHost, QStringLiteral("proxy.local"));
    setPort(findByName<QSpinBox>(&dlg, "edtProxyPort"), 3128);
    auto* kind = findByName<QComboBox>(&dlg, "cboProxyKind");
    kind->setCurrentIndex(kind->findText(QStringLiteral("SOCKS5")));
    QTest::keyClicks(findByName<QLineEdit>(&dlg, "edtProxyUser"), QStringLiteral("agent"));
    QTest::keyClicks(password, QStringLiteral("pw-77x"));
    QTest::mouseClick(findByName<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(platform->Value(QStringLiteral("ServiceHost")).toString(), QStringLiteral("HTTPS://tax.example.cn"));
    EXPECT_EQ(platform->Value(QStringLiteral("ServicePort")).toInt(), 8443);
    EXPECT_EQ(platform->Value(QStringLiteral("ServicePath")).toString(), QStringLiteral("sbzx/ws"));
    auto info = platform->GetProxyInfo(0, 0);
    EXPECT_TRUE(info->IsEnabled());
    EXPECT_EQ(info->GetHost(), QStringLiteral("proxy.local"));
    EXPECT_EQ(info->GetPort(), 3128);
    EXPECT_EQ(info->GetKind(), 3);
    EXPECT_EQ(info->GetUserName(), QStringLiteral("agent"));
    EXPECT_EQ(info->GetPassword(), QStringLiteral("pw-77x"));
    EXPECT_TRUE(filesContaining("pw-77x").isEmpty()) << "the password stays in memory";
}

TEST_F(TNetworkSettingsDialogTest, IncompleteSettingsAreRefusedAndCancelStoresNothing)
{
    auto platform = access->PlatformManager();
    {
        TNetworkSettingsDialog dlg(platform);
        dlg.show();
        replaceText(findByName<QLineEdit>(&dlg, "edtServiceHost"), QStringLiteral("tax.example.cn"));
        setPort(findByName<QSpinBox>(&dlg, "edtServicePort"), 80);
        QTest::mouseClick(findByName<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(findByName<QLabel>(&dlg, "lblError")->text(), QStringLiteral("服务地址须以http://或https://开头。"));
        EXPECT_EQ(platform->Value(QStringLiteral("ServicePort")).toInt(), 0);

        replaceText(findByName<QLineEdit>(&dlg, "edtServiceHost"), QStringLiteral("http://tax.example.cn"));
        auto* proxy = findByName<QCheckBox>(&dlg, "chkProxy");
        QTest::mouseClick(proxy, Qt::LeftButton, {}, QPoint(5, proxy->height() / 2));
        QTest::mouseClick(findByName<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
        EXPECT_EQ(findByName<QLabel>(&dlg, "lblError")->text(), QStringLiteral("请填写代理地址和代理端口。"));
        EXPECT_FALSE(platform->Value(QStringLiteral("ProxyEnabled")).toBool());
    }
    TNetworkSettingsDialog dlg(platform);
    dlg.show();
    replaceText(findByName<QLineEdit>(&dlg, "edtServiceHost"), QStringLiteral("http://other"));
    QTest::mouseClick(findByName<QPushButton>(&dlg, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(platform->Value(QStringLiteral("ServiceHost")).toString(), QStringLiteral("http://127.0.0.1"));
}

TEST_F(TNetworkSettingsDialogTest, UnconfiguredAddressNamesThisRunsOwnService)
{
    auto platform = access->PlatformManager();
    platform->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), 40123);
    TNetworkSettingsDialog dlg(platform);
    EXPECT_EQ(findByName<QLabel>(&dlg, "lblDefault")->text(),
              QStringLiteral("端口为0时使用本机模拟服务：http://127.0.0.1:40123"));
    ASSERT_TRUE(platform->SetValue(QStringLiteral("ServicePort"), 9000));
    TNetworkSettingsDialog configured(platform);
    EXPECT_TRUE(findByName<QLabel>(&configured, "lblDefault")->text().isEmpty());
}

} // namespace
