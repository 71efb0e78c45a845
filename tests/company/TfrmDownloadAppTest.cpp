#include "company/login/Tfrm_DownloadApp.h"

#include "shell/HostAccess.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <qrencode.h>

#include <gtest/gtest.h>

namespace {

// The side the module's options give: (symbol width + 2 x 2) x 5 pixels.
int expectedSide(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString(utf8.constData(), 1, QR_ECLEVEL_L, QR_MODE_8, 1);
    const int side = code ? (code->width + 4) * 5 : -1;
    QRcode_free(code);
    return side;
}

struct DownloadHost
{
    DownloadHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
    }
    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
};

} // namespace

TEST(TfrmDownloadApp, CodeOfTheDownloadPageIsWrittenInTheWorkingDirectory)
{
    DownloadHost h;
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QStringLiteral("http://127.0.0.1:8080"));
    QString path;
    ASSERT_TRUE(GenerateQRCode(path));
    EXPECT_EQ(path, QDir(h.access->AppEnvironment()->GetWorkDir()).filePath(QStringLiteral("ewm.bmp")));
    const QImage image(path);
    const int side = expectedSide(QStringLiteral("http://127.0.0.1:8080/download.html"));
    EXPECT_EQ(image.size(), QSize(side, side));
    EXPECT_TRUE(h.host.logLines().filter(QStringLiteral("ERROR")).isEmpty());
}

// As every file the module writes: the user's alone, whatever the umask, also where an older file
// of the name was open to others.
TEST(TfrmDownloadApp, TheCodeFileIsTheUsersAloneWhateverTheUmask)
{
    DownloadHost h;
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QStringLiteral("http://127.0.0.1:8080"));
    testsupport::OpenUmask open;
    QString path;
    ASSERT_TRUE(GenerateQRCode(path));
    EXPECT_EQ(testsupport::fileMode(path), 0600);
    ASSERT_TRUE(QFile::setPermissions(path,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther));
    ASSERT_TRUE(GenerateQRCode(path));
    EXPECT_EQ(testsupport::fileMode(path), 0600);
    EXPECT_FALSE(QImage(path).isNull());
}

TEST(TfrmDownloadApp, NoBaseAddressOrAnEncoderFailureShowsTheFailureMessage)
{
    DownloadHost h;
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QString());
    QString path = QStringLiteral("stale");
    EXPECT_FALSE(GenerateQRCode(path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(h.host.logLines().filter(QStringLiteral("ERROR")).isEmpty()) << "nothing logged without an address";
    ShowDownloadAppView(nullptr);

    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QString(3000, QLatin1Char('x')));
    EXPECT_FALSE(GenerateQRCode(path));
    EXPECT_TRUE(h.host.logLines().contains(QStringLiteral("ERROR [GenerateQRCode]Operation aborted生成二维码异常。")));
    ShowDownloadAppView(nullptr);

    EXPECT_EQ(h.access->UIService()->MessageTexts(),
              (QStringList{QStringLiteral("加载APP二维码失败，请联系服务提供商。"), QStringLiteral("加载APP二维码失败，请联系服务提供商。")}));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<Tfrm_DownloadApp*>(w), nullptr) << "no form on failure";
}

TEST(TfrmDownloadApp, ShowsTheCodeCentredInItsClientArea)
{
    DownloadHost h;
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QStringLiteral("http://127.0.0.1:8080"));
    bool seen = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<Tfrm_DownloadApp*>(w);
            if (!form || !form->isVisible())
                continue;
            seen = true;
            EXPECT_EQ(form->size(), QSize(360, 314));
            const int side = expectedSide(QStringLiteral("http://127.0.0.1:8080/download.html"));
            EXPECT_EQ(form->imgAPP()->pixmap().size(), QSize(side, side));
            EXPECT_EQ(form->imgAPP()->geometry(), QRect(100, 59, 160, 160));
            EXPECT_EQ(form->lblTitle()->text(), QStringLiteral("扫码下载“Orvane平台”APP"));
            EXPECT_EQ(form->lblTitle()->font().pixelSize(), 16);
            EXPECT_FALSE(form->lblSysTitle()->isVisible());
            testsupport::saveScreenshot(form->grab().toImage(), QStringLiteral("TfrmDownloadApp"));
            form->setModalResult(1);
        }
    });
    ShowDownloadAppView(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(h.access->UIService()->MessageTexts().isEmpty());
}
