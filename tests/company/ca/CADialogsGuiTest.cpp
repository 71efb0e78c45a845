// The certificate dialogs on their own: layout, links, the prompt's boxes and OK, the host's view.
#include "tests/company/ca/CADialogDriver.h"
#include "tests/company/ca/TBrowser.h"
#include "tests/company/core/CoreTestHost.h"

#include "company/ca/CADialogSupport.h"
#include "company/startup/TModuleForms.h"

#include "host/services/config/TUserConfig.h"
#include "host/services/store/TSHCAManager.h"
#include "host/tessalib/TBalloonTipForm.h"
#include "shell/intf/f_SHCAMgrIntf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using catest::TDialogDriver;
using coretest::CoreHost;
using coretest::texts;
using testsupport::findByName;

namespace {

struct DialogHost
{
    DialogHost()
    {
        SetCompanyDialogs(nullptr);
        company = h.addCompany(QStringLiteral("310101000000000"), QStringLiteral("上海甲公司"));
        company->SetAccount(QStringLiteral("310101000000000-1"));
        h.access->SetCurrentCompany(company);
    }
    std::shared_ptr<TSHCAManager> key() const { return THostServices::instance().SHCAManager(); }
    void setLink(const char* key, const QString& url) { this->key()->SetLink(QLatin1String(key), url); }
    QString remembered() const
    {
        return h.access->UserConfig()->ReadString(
            QStringLiteral("SysConfig"), QStringLiteral("SHCARember%1").arg(company->GetId()), QStringLiteral("-"));
    }

    CoreHost h;
    std::shared_ptr<TKjywrInfo> company;
};

// Every text the dialog shows, line by line from the top: labels, check boxes and button captions
// whose tops lie within 4 pixels of each other make one line, their texts joined left to right
// with "|". Edits (the user's data) are left out.
QStringList visibleLines(QWidget* dialog)
{
    struct TPiece
    {
        QPoint at;
        QString text;
    };
    std::vector<TPiece> pieces;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (w->property("Caption").isValid())
            text = w->property("Caption").toString();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (!text.isEmpty())
            pieces.push_back({w->mapTo(dialog, QPoint(0, 0)), text});
    }
    std::sort(pieces.begin(), pieces.end(), [](const TPiece& a, const TPiece& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList lines;
    int lineTop = -100;
    std::vector<TPiece> line;
    const auto flush = [&] {
        std::sort(line.begin(), line.end(), [](const TPiece& a, const TPiece& b) { return a.at.x() < b.at.x(); });
        QStringList texts;
        for (const TPiece& p : line)
            texts << p.text;
        if (!texts.isEmpty())
            lines << texts.join(QLatin1Char('|'));
        line.clear();
    };
    for (const TPiece& p : pieces) {
        if (p.at.y() - lineTop > 4) {
            flush();
            lineTop = p.at.y();
        }
        line.push_back(p);
    }
    flush();
    return lines;
}

void clickLabel(QWidget* dialog, const char* name)
{
    QTest::mouseClick(findByName<QLabel>(dialog, name), Qt::LeftButton);
}

// A dialog's turn: its link label Name clicked, then the dialog confirmed.
TDialogDriver::TAction clickLinkThenConfirm(const char* name)
{
    return [name](QWidget* w) {
        clickLabel(w, name);
        TDialogDriver::confirm()(w);
    };
}

struct LinkCase
{
    const char* name;
    QString address;
    bool opens;
    QString opened = {}; // the address as the browser gets it, when not as configured
};

class CADialogLinks : public ::testing::TestWithParam<LinkCase>
{
};

} // namespace

// Each link opens its configured address, and only a web one.
TEST_P(CADialogLinks, OpenOnlyAWebAddress)
{
    const LinkCase& c = GetParam();
    DialogHost d;
    catest::TBrowser browser;
    d.setLink(cadialogs::DriverDownloadKey, c.address);
    d.setLink(cadialogs::AssistantDownloadKey, c.address);
    TDialogDriver driver(
        {clickLinkThenConfirm("Label6"), clickLinkThenConfirm("Label6"), clickLinkThenConfirm("Label14")});
    ShowNoDriverDialog();
    ShowCAErrorDialog(0);
    ShowCAErrorDialog(2);
    EXPECT_EQ(texts(driver.seen),
              texts({QStringLiteral("Tfrm_NoDriver"), QStringLiteral("Tfrm_CANumberErr 0"),
                     QStringLiteral("Tfrm_CANumberErr 2")}));
    const QString refused = QStringLiteral("未配置有效的下载地址，请联系服务提供商。");
    const QString opened = c.opened.isEmpty() ? c.address : c.opened;
    EXPECT_EQ(texts(browser.opened), texts(c.opens ? QStringList{opened, opened, opened} : QStringList{}));
    EXPECT_EQ(texts(d.h.messages()), texts(c.opens ? QStringList{} : QStringList{refused, refused, refused}));
}

const LinkCase linkCases[] = {
    {"Https", QStringLiteral("https://ca.example.cn/download/driver.html"), true},
    {"Http", QStringLiteral("http://ca.example.cn/tool"), true},
    {"NoneSet", QString(), false},
    {"Ftp", QStringLiteral("ftp://ca.example.cn/driver.exe"), false},
    {"LocalFile", QStringLiteral("file:///usr/bin/xterm"), false},
    {"FileOfAHost", QStringLiteral("file://ca.example.cn/driver.exe"), false},
    {"Script", QStringLiteral("javascript:alert(1)"), false},
    {"ScriptWithAHost", QStringLiteral("javascript://ca.example.cn/%0Aalert(1)"), false},
    {"NoScheme", QStringLiteral("ca.example.cn/driver.exe"), false},
    {"HttpInUpperCase", QStringLiteral("HTTP://ca.example.cn/tool"), true, QStringLiteral("http://ca.example.cn/tool")},
    {"NotAnAddress", QStringLiteral("cmd.exe /c calc"), false},
};
INSTANTIATE_TEST_SUITE_P(CADialogs, CADialogLinks, ::testing::ValuesIn(linkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a browser that takes the page, each link tells the user which address to open by hand.
TEST(CADialogs, ALinkNoBrowserOpensNamesItsAddress)
{
    DialogHost d;
    const QString address = QStringLiteral("https://ca.example.cn/download/driver.html");
    d.setLink(cadialogs::DriverDownloadKey, address);
    d.setLink(cadialogs::AssistantDownloadKey, address);
    TDialogDriver driver({clickLinkThenConfirm("Label6"), clickLinkThenConfirm("Label14")});
    ShowNoDriverDialog();
    ShowCAErrorDialog(2);
    ASSERT_EQ(driver.seen.size(), 2u);
    const QString told = QStringLiteral("未能打开浏览器，请在浏览器中打开以下网址：\n") + address;
    EXPECT_EQ(texts(d.h.messages()), texts({told, told}));
}

// Every line the three dialogs show, as the certificate dialogs' description gives them.
TEST(CADialogs, EveryVisibleLineIsTheDescribedText)
{
    DialogHost d;
    const QString hotline = QStringLiteral("请拨打个税服务热线：12366。");
    const std::map<int, QStringList> advice = {
        {0,
         {QStringLiteral("提示"), QStringLiteral("CA证书初始化失败，请尝试以下解决方法："),
          QStringLiteral("1、确认CA证书是否与电脑连接，若已连接请尝试更换一个USB接口；"),
          QStringLiteral("2、确认电脑上是否只连接了一个CA证书，若有多个请拔除多余的证书；"),
          QStringLiteral("3、请下载安装最新版本的证书驱动，|点击下载|；"),
          QStringLiteral("4、若以上方法还没有解决您的问题，") + hotline, QStringLiteral("确定")}},
        {1,
         {QStringLiteral("提示"), QStringLiteral("您输入的CA证书密码不正确，请尝试以下解决方法："),
          QStringLiteral("1、确认密码是否正确，如大小写；"),
          QStringLiteral("2、确认插入的CA证书是否为当前企业的证书；"),
          QStringLiteral("3、若以上方法还没有解决您的问题，") + hotline, QStringLiteral("确定")}},
        {2,
         {QStringLiteral("提示"), QStringLiteral("CA证书初始化失败，请尝试以下解决方法："),
          QStringLiteral("1、请下载安装最新版本的证书驱动，|点击下载|；"),
          QStringLiteral("2、若以上方法还没有解决您的问题，") + hotline, QStringLiteral("确定")}},
    };
    for (const auto& [kind, lines] : advice) {
        std::unique_ptr<Tfrm_CANumberErr> form(new Tfrm_CANumberErr);
        form->SetKind(kind);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_EQ(texts(visibleLines(form.get())), texts(lines)) << "kind " << kind;
    }

    Tfrm_NoDriver noDriver;
    noDriver.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&noDriver));
    EXPECT_EQ(texts(visibleLines(&noDriver)),
              texts({QStringLiteral("提示信息"), QStringLiteral("当前插入的CA未检测到驱动程序，请先安装CA驱动程序"),
                     QStringLiteral("请您从|上海市数字证书认证中心|选择对应CA驱动下载。"), QStringLiteral("确定")}));

    QString balloon;
    TDialogDriver driver({[&](QWidget* w) {
        EXPECT_EQ(
            texts(visibleLines(w)),
            texts({QStringLiteral("请输入CA密码"), QStringLiteral("网上报税账号："), QStringLiteral("证书私钥密码："),
                   QStringLiteral("记住密码|显示密码"), QStringLiteral("确定|取消")}));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(findByName<QLabel>(w, "XPTamberImage1"), &enter);
        if (TBalloonTipForm* tip = tessalib::CurrentBalloon())
            balloon = tip->text();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(findByName<QLabel>(w, "XPTamberImage1"), &leave);
        TDialogDriver::cancel()(w);
    }});
    QString password;
    EXPECT_FALSE(InputPrivateKeyPassword(password, QStringLiteral("310101000000000-1"), true, false, QString()));
    EXPECT_EQ(balloon.toStdString(), "若密码遗忘，请至上海CA中心办理找回密码业务。");
    EXPECT_EQ(texts(driver.seen), "Tfrm_PrivateKeyInput 请输入CA密码 []");
}

// Enter in the PIN edit moves on as Tab does; only OK confirms.
TEST(CADialogs, EnterInThePinEditMovesOnWithoutConfirming)
{
    DialogHost d;
    bool stayed = false;
    QString focusAfter;
    TDialogDriver driver({[&](QWidget* w) {
        auto* edit = findByName<TYRNEdit>(w, "edtPrivateKey");
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, QStringLiteral("Ca-Pin#4821"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::qWait(50);
        stayed = w->isVisible() && d.h.messages().isEmpty();
        focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        TDialogDriver::cancel()(w);
    }});
    QString password = QStringLiteral("untouched");
    EXPECT_FALSE(InputPrivateKeyPassword(password, QString(), true, false, QString())) << "Enter did not confirm";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focusAfter.toStdString(), "ckPSD") << "the focus moved on to the next control";
    EXPECT_EQ(password.toStdString(), "untouched");
    EXPECT_EQ(d.remembered().toStdString(), "-") << "nothing confirmed, nothing written";
}

TEST(CADialogs, LayoutsOfTheAdviceDialogs)
{
    DialogHost d;
    for (int kind = -1; kind < 4; ++kind) {
        std::unique_ptr<Tfrm_CANumberErr> form(new Tfrm_CANumberErr);
        form->SetKind(kind);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_EQ(form->size(), QSize(520, 275));
        EXPECT_EQ(form->lblSysTitle()->text().toStdString(), "提示");
        int shown = 0;
        for (int k = 0; k < 3; ++k) {
            TQmrtPanel* panel = form->KindPanel(k);
            EXPECT_EQ(panel->isVisible(), k == kind) << "kind " << kind << " panel " << k;
            shown += panel->isVisible() ? 1 : 0;
            if (panel->isVisible()) {
                EXPECT_EQ(panel->color(), QColor(Qt::white));
                EXPECT_EQ(panel->geometry().size(), form->pnlDlgBackground()->size()) << "fills the client area";
                testsupport::saveScreenshot(testsupport::renderWidget(form.get()),
                                            QStringLiteral("Tfrm_CANumberErr_%1").arg(k));
            }
        }
        EXPECT_EQ(shown, kind >= 0 && kind < 3 ? 1 : 0);
        auto* button = findByName<QWidget>(form.get(), "btnSaveSBMS");
        EXPECT_EQ(button->parentWidget(), form->pnl_bottom());
        EXPECT_EQ(button->geometry(), QRect(419, 9, 81, 37));
        // A link sits on the line of the text it ends, after it.
        auto* lead = findByName<QLabel>(form.get(), "Label4");
        auto* link = findByName<QLabel>(form.get(), "Label6");
        EXPECT_EQ(link->y(), lead->y());
        EXPECT_EQ(link->x(), lead->x() + lead->width());
        EXPECT_TRUE(link->font().underline() || link->styleSheet().contains(QLatin1String("underline")));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(findByName<QLabel>(form.get(), "Label5")->font().pixelSize(), 13);
    }

    Tfrm_NoDriver noDriver;
    noDriver.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&noDriver));
    EXPECT_EQ(noDriver.size(), QSize(419, 199));
    EXPECT_EQ(noDriver.lblSysTitle()->text().toStdString(), "提示信息");
    auto* link = findByName<QLabel>(&noDriver, "Label6");
    EXPECT_EQ(link->pos(), QPoint(89, 67));
    EXPECT_EQ(findByName<QLabel>(&noDriver, "Label2")->pos(), QPoint(47, 35));
    EXPECT_EQ(findByName<QWidget>(&noDriver, "btnSaveSBMS")->geometry(), QRect(315, 9, 81, 37));
    // The link's colour, 15233651 as the layout stores it.
    const QImage image = testsupport::renderWidget(&noDriver);
    testsupport::saveScreenshot(image, QStringLiteral("Tfrm_NoDriver"));
    bool linkInk = false;
    const QRect linkArea(link->mapTo(&noDriver, QPoint(0, 0)), link->size());
    for (int y = linkArea.top(); y <= linkArea.bottom() && !linkInk; ++y)
        for (int x = linkArea.left(); x <= linkArea.right() && !linkInk; ++x)
            linkInk = image.pixelColor(x, y) == QColor(0x73, 0x72, 0xE8);
    EXPECT_TRUE(linkInk);
}

TEST(CADialogs, PromptAsksForAPasswordAndStoresTheRememberChoice)
{
    DialogHost d;
    bool answered = false;
    QString password = QStringLiteral("untouched");
    {
        TDialogDriver driver({[&](QWidget* w) {
            EXPECT_EQ(w->size(), QSize(428, 191));
            EXPECT_EQ(findByName<QLineEdit>(w, "edtKJYWRBM")->text().toStdString(), "310101000000000-1");
            EXPECT_FALSE(findByName<QLineEdit>(w, "edtKJYWRBM")->isEnabled());
            auto* remember = findByName<TYRNCheckBox>(w, "ckPSD");
            auto* show = findByName<TYRNCheckBox>(w, "ckShowPsd");
            EXPECT_TRUE(remember->isChecked()) << "ticked by default";
            EXPECT_EQ(show->pos(), QPoint(156, 84)) << "beside a shown remember box";
            EXPECT_EQ(findByName<QWidget>(w, "btnOk")->geometry(), QRect(256, 7, 67, 30));
            EXPECT_EQ(findByName<QWidget>(w, "btnCancel")->geometry(), QRect(338, 7, 67, 30));
            testsupport::saveScreenshot(testsupport::renderWidget(w), QStringLiteral("Tfrm_PrivateKeyInput"));
            // Blanks only: refused, the prompt stays.
            auto* edit = findByName<TYRNEdit>(w, "edtPrivateKey");
            QTest::keyClicks(edit, QStringLiteral("   "));
            QTest::mouseClick(findByName<QWidget>(w, "btnOk"), Qt::LeftButton);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(texts(d.h.messages()), "请输入CA密码。");
            // Shown in clear while the box is ticked.
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral(" pw 1 "));
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->passwordChar(), QStringLiteral("*"));
            EXPECT_EQ(edit->displayText(), QStringLiteral("******"));
            QTest::mouseClick(show, Qt::LeftButton);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
            EXPECT_EQ(edit->displayText(), QStringLiteral(" pw 1 "));
            QTest::mouseClick(show, Qt::LeftButton);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->displayText(), QStringLiteral("******"));
            QTest::mouseClick(remember, Qt::LeftButton);
            QTest::mouseClick(findByName<QWidget>(w, "btnOk"), Qt::LeftButton);
            answered = true;
        }});
        EXPECT_TRUE(InputPrivateKeyPassword(password, QStringLiteral("310101000000000-1"), true, false, QString()));
        EXPECT_TRUE(answered);
        EXPECT_EQ(password.toStdString(), " pw 1 ") << "as typed";
        EXPECT_EQ(d.remembered().toStdString(), "0") << "the box unticked";
        EXPECT_EQ(texts(driver.seen), "Tfrm_PrivateKeyInput 请输入CA密码 []");
    }

    // Without the remember box the show box takes its place; Cancel leaves the password alone.
    {
        TDialogDriver second({[](QWidget* w) {
            EXPECT_FALSE(findByName<QWidget>(w, "ckPSD")->isVisible());
            EXPECT_EQ(findByName<QWidget>(w, "ckShowPsd")->pos(), QPoint(67, 84));
            TDialogDriver::cancel()(w);
        }});
        EXPECT_FALSE(InputPrivateKeyPassword(password, QString(), false, false, QStringLiteral("确认密码")));
        EXPECT_EQ(password.toStdString(), " pw 1 ");
        EXPECT_EQ(texts(second.seen), "Tfrm_PrivateKeyInput 确认密码 []");
    }

    // The help image's balloon while the mouse is over it; the title bar's close is a Cancel.
    bool balloonShown = false;
    bool balloonGone = false;
    TDialogDriver third({[&](QWidget* w) {
        auto* help = findByName<QLabel>(w, "XPTamberImage1");
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(help, &enter);
        balloonShown = tessalib::CurrentBalloon() != nullptr;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(help, &leave);
        balloonGone = tessalib::CurrentBalloon() == nullptr;
        QTest::mouseClick(findByName<QWidget>(w, "sbtn_Close"), Qt::LeftButton);
    }});
    EXPECT_FALSE(InputPrivateKeyPassword(password, QString(), true, false, QString()));
    EXPECT_TRUE(balloonShown);
    EXPECT_TRUE(balloonGone);
    EXPECT_EQ(texts(third.seen), "Tfrm_PrivateKeyInput 请输入CA密码 []");
}

TEST(CADialogs, ViewAnswersTheHostWithTheTrimmedPassword)
{
    DialogHost d;
    Tfrm_PrivateKeyInput view;
    QString password = QStringLiteral("kept");
    EXPECT_EQ(view.ShowViewer(nullptr, password), -1);
    EXPECT_FALSE(view.isVisible()) << "nothing shown without a company";
    EXPECT_EQ(password.toStdString(), "kept");

    // Remembered for this company: the host's password is offered.
    d.h.access->UserConfig()->WriteString(QStringLiteral("SysConfig"),
                                          QStringLiteral("SHCARember%1").arg(d.company->GetId()), QStringLiteral("1"));
    TDialogDriver driver({[](QWidget* w) {
                              auto* edit = findByName<TYRNEdit>(w, "edtPrivateKey");
                              edit->setText(QStringLiteral("  ") + edit->text() + QStringLiteral("  "));
                              TDialogDriver::okAsShown()(w);
                          },
                          TDialogDriver::cancel()});
    password = QStringLiteral("Ca-Pin#4821");
    EXPECT_EQ(view.ShowViewer(d.company, password), 0);
    EXPECT_EQ(password.toStdString(), "Ca-Pin#4821");
    EXPECT_EQ(d.remembered().toStdString(), "1") << "the box as the remember choice showed it";
    EXPECT_FALSE(view.isVisible()) << "hidden, kept for the next call";
    EXPECT_EQ(view.ShowViewer(d.company, password), -1);
    EXPECT_EQ(texts(driver.seen),
              texts({QStringLiteral("Tfrm_PrivateKeyInput 请输入CA密码 [Ca-Pin#4821]"),
                     QStringLiteral("Tfrm_PrivateKeyInput 请输入CA密码 [Ca-Pin#4821]")}));
}

TEST(CADialogs, TheHostGetsThePromptAsItsViewAndLosesItWithTheForm)
{
    DialogHost d;
    auto companies = THostServices::instance().KPRXCompanyManager();
    {
        TModuleForms forms;
        forms.RegisterViews(*companies, d.key().get());
        auto view = std::dynamic_pointer_cast<IPrivateKeyInputView>(d.key()->PrivateKeyInputView());
        ASSERT_NE(view, nullptr);
        QString password;
        EXPECT_EQ(view->ShowViewer(nullptr, password), -1);
        d.key()->ClearCalls();
        delete forms.PrivateKeyInputForm();
        EXPECT_EQ(d.key()->PrivateKeyInputView(), nullptr) << "handed back when the form went";
        EXPECT_EQ(texts(d.key()->Calls()), "SetPrivateKeyInputView 0");
    }
    EXPECT_EQ(texts(d.key()->Calls()), "SetPrivateKeyInputView 0") << "not handed back twice";
}
