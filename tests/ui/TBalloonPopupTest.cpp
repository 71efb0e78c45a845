#include "ui/hints/TBalloonPopup.h"

#include "host/tessalib/TBalloonTipForm.h"
#include "shell/intf/TessalibIntf.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Everything here is private to this file: other test files use the same case names.
namespace {

namespace {

// What the host library kept of the balloon it was asked for.
struct TShown
{
    QString text;
    QString title;
    QPoint anchor;
    QRect rect;
    int value;
    int timeout;
    bool plain;
    bool closeOnClick;
};

} // namespace

struct TBalloonCase
{
    const char* name;
    std::function<void(TBalloonPopup&)> call;
    TShown expected;
    int kindAfter;
};

void PrintTo(const TBalloonCase& c, std::ostream* os)
{
    *os << c.name;
}

class TBalloonPopupArguments : public testing::TestWithParam<TBalloonCase>
{
protected:
    void TearDown() override { DoCloseBalloon(); }
};

TEST_P(TBalloonPopupArguments, ReachTheHostLibraryInOrder)
{
    const TBalloonCase& c = GetParam();
    TBalloonPopup popup;
    c.call(popup);
    TBalloonTipForm* balloon = tessalib::CurrentBalloon();
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->text(), c.expected.text);
    EXPECT_EQ(balloon->titleText(), c.expected.title);
    EXPECT_EQ(balloon->anchor(), c.expected.anchor);
    EXPECT_EQ(balloon->options().rect, c.expected.rect);
    EXPECT_EQ(balloon->options().value, c.expected.value);
    EXPECT_EQ(balloon->options().timeoutMs, c.expected.timeout);
    EXPECT_EQ(balloon->options().plain, c.expected.plain);
    EXPECT_EQ(balloon->options().closeOnClick, c.expected.closeOnClick);
    EXPECT_EQ(popup.Kind(), c.kindAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TBalloonPopupArguments,
    testing::Values(
        TBalloonCase{
            "Defaults",
            [](TBalloonPopup& p) { p.ShowBalloon(QStringLiteral("内容"), QStringLiteral("标题"), 300, 200); },
            {QStringLiteral("内容"), QStringLiteral("标题"), {300, 200}, QRect(0, 0, 0, 0), 0, 5000, false, true},
            0},
        TBalloonCase{"EverySettingPassed",
                     [](TBalloonPopup& p) {
                         p.setRect({10, 20, 110, 220});
                         p.setValue(7);
                         p.setTimeOut(12345);
                         p.setFlag(0);
                         p.setKind(2);
                         p.ShowBalloon(QStringLiteral("请选择部门"), QStringLiteral("提示"), 41, 52);
                     },
                     {QStringLiteral("请选择部门"),
                      QStringLiteral("提示"),
                      {41, 52},
                      QRect(10, 20, 100, 200),
                      7,
                      12345,
                      true,
                      false},
                     2},
        TBalloonCase{"PopupTextIsPlainWithoutTitle",
                     [](TBalloonPopup& p) { p.PopupText(QStringLiteral("密码不能为空"), 60, 70); },
                     {QStringLiteral("密码不能为空"), QString(), {60, 70}, QRect(0, 0, 0, 0), 0, 5000, true, true},
                     2},
        TBalloonCase{"TimeOutTimesTenAsTwoDialogsDo",
                     [](TBalloonPopup& p) {
                         p.setTimeOut(p.TimeOut() * 10);
                         p.PopupText(QStringLiteral("企业已存在"), 1, 2);
                     },
                     {QStringLiteral("企业已存在"), QString(), {1, 2}, QRect(0, 0, 0, 0), 0, 50000, true, true},
                     2}),
    [](const testing::TestParamInfo<TBalloonCase>& info) { return std::string(info.param.name); });

TEST(TBalloonPopup, SecondPopupReplacesTheFirstAndCloseBalloonClosesIt)
{
    TBalloonPopup popup;
    popup.PopupText(QStringLiteral("第一条"), 10, 10);
    QPointer<TBalloonTipForm> first = tessalib::CurrentBalloon();
    ASSERT_TRUE(first);
    popup.PopupText(QStringLiteral("第二条"), 20, 20);
    ASSERT_TRUE(tessalib::CurrentBalloon());
    EXPECT_EQ(tessalib::CurrentBalloon()->text(), QStringLiteral("第二条"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    popup.CloseBalloon();
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
}

} // namespace
