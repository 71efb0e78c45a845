/*
 * Checks the balloon hints from the inside out: how TDrawHint cuts and measures text, how
 * TDrawFrame builds the outline, and how TCustomHint combines both into an image and places it on
 * the desktop. The last tests cover switching balloons on and off for the whole application and
 * the pauses read from the Tfrm_QVKPRXHint form. Balloon hints are global state, so a test that
 * switches them on must switch them off again, mostly through TBalloonHintsOn. Expected sizes are
 * computed from the metrics of the form's hint font and not written down as pixels.
 */
#include "ui/hints/TCustomHint.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TDrawFrame.h"
#include "ui/hints/TDrawHint.h"
#include "ui/hints/Tfrm_QVKPRXHint.h"

#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <vector>

using testsupport::findByName;
using testsupport::saveScreenshot;

// Everything here is private to this file: other test files use the same case names.
namespace {

namespace {

QString repeat(const QString& unit, int n)
{
    return unit.repeated(n);
}

const QString kTax = QStringLiteral("税");

// Reads the font from a temporary form and returns it by value, so the result outlives the form.
QFont hintFont()
{
    Tfrm_QVKPRXHint style;
    return style.hintFont();
}

// Counts hidden hint windows too, since topLevelWidgets() lists them whether or not they are
// shown.
int liveHintWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TCustomHint*>(w))
            ++n;
    return n;
}

// Compares red, green and blue separately and ignores alpha. The tolerance absorbs small
// differences from blending and antialiasing.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Balloon hints on for one test, off again at its end.
struct TBalloonHintsOn
{
    TBalloonHintsOn() { TCustomHint::SetBalloonHints(true, nullptr); }
    ~TBalloonHintsOn() { TCustomHint::SetBalloonHints(false, nullptr); }
};

// Delivers the event directly, without a hover delay, and returns after it was handled, so callers
// can check the outcome at once.
void sendToolTip(QWidget* w, QPoint at = {4, 4})
{
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
}

} // namespace

// Widths: the text's own width, a full Chinese line (27 characters) or one and a half characters more.
enum class TWidth
{
    Text,
    FullLine,
    FullLineAndHalf
};

struct THintLayoutCase
{
    const char* name;
    QString text;
    std::vector<int> lineChars; // characters per drawn line
    TWidth width;
    // 0 and 1 differ: a plain single line has the bare character height, while one line from the
    // wrapping path also gets the line gap.
    int rows; // 0: one line of the character height, no gap
};

void PrintTo(const THintLayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TDrawHintLayout : public testing::TestWithParam<THintLayoutCase>
{
};

TEST_P(TDrawHintLayout, CutsAndMeasures)
{
    const THintLayoutCase& c = GetParam();
    TDrawHint layout;
    layout.setFont(hintFont());
    layout.setText(c.text);
    // Nothing is drawn on this image. It only supplies the resolution, and the expected metrics
    // below use the same one so that both sides agree.
    const QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    layout.Measure(&canvas);

    std::vector<int> chars;
    for (const QString& line : layout.lines()) {
        chars.push_back(static_cast<int>(line.size()));
        // The limit is in bytes and not in characters, and a Chinese character takes two: 27 of
        // them fill a line of 54.
        EXPECT_LE(TDrawHint::ByteLength(line), TDrawHint::LineLength) << line.toStdString();
    }
    EXPECT_EQ(chars, c.lineChars);

    const QFontMetrics fm(hintFont(), &canvas);
    const int wc = fm.horizontalAdvance(QStringLiteral("中"));
    const int h = fm.height();
    // The gap is a tenth of the height, rounded down. With h = 17 the pitch is 17 + 1 = 18, so
    // three rows are 54 high.
    const int pitch = h + static_cast<int>(h * 0.1);
    switch (c.width) {
    case TWidth::Text:
        EXPECT_EQ(layout.width(), fm.horizontalAdvance(c.text));
        break;
    // Text with line breaks gets the width of 27 Chinese characters even when its lines are short.
    case TWidth::FullLine:
        EXPECT_EQ(layout.width(), 27 * wc);
        break;
    // Wrapped text without breaks gets half a character more; wc / 2 rounds down, so 13 adds 6.
    case TWidth::FullLineAndHalf:
        EXPECT_EQ(layout.width(), 27 * wc + wc / 2);
        break;
    }
    EXPECT_EQ(layout.height(), c.rows == 0 ? h : pitch * c.rows);
}

// The limit lies exactly at 54 bytes: 53 letters are measured as plain text, 27 Chinese characters
// already take the wrapping path. Sixty characters are 120 bytes, cut into 54 + 54 + 12. A letter
// followed by 53 Chinese characters gives a first line of 1 + 26 * 2 = 53 bytes, because one more
// character would make 55 and is moved on whole. A break at the very end opens no further line,
// but an empty line between two breaks counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDrawHintLayout,
    testing::Values(
        THintLayoutCase{"TwentyChineseIsOneLine", repeat(kTax, 20), {20}, TWidth::Text, 0},
        THintLayoutCase{"SixtyChineseWrapsInto27And27And6", repeat(kTax, 60), {27, 27, 6}, TWidth::FullLineAndHalf, 3},
        THintLayoutCase{"Exactly54BytesIsOneLongLine", repeat(kTax, 27), {27}, TWidth::FullLineAndHalf, 1},
        THintLayoutCase{"FiftyThreeAsciiBytes", repeat(QStringLiteral("a"), 53), {53}, TWidth::Text, 0},
        THintLayoutCase{"CharacterNeverSplitAtLineEnd",
                        QStringLiteral("a") + repeat(kTax, 53),
                        {27, 27},
                        TWidth::FullLineAndHalf,
                        2},
        THintLayoutCase{"ShortLineDoesNotPushTheLastOut",
                        QStringLiteral("a") + repeat(kTax, 53) + QStringLiteral("b"),
                        {27, 27, 1},
                        TWidth::FullLineAndHalf,
                        3},
        THintLayoutCase{"LineBreak", QStringLiteral("甲\n乙"), {1, 1}, TWidth::FullLine, 2},
        THintLayoutCase{"EmptyMiddleLineCounts", QStringLiteral("甲\n\n乙"), {1, 0, 1}, TWidth::FullLine, 3},
        THintLayoutCase{"TrailingBreakAddsNoLine", QStringLiteral("甲\n"), {1}, TWidth::FullLine, 1},
        THintLayoutCase{"CrLfIsOneBreak", QStringLiteral("甲\r\n乙"), {1, 1}, TWidth::FullLine, 2},
        THintLayoutCase{
            "LongSegmentBeforeBreak", repeat(kTax, 30) + QStringLiteral("\n乙"), {27, 3, 1}, TWidth::FullLine, 3},
        THintLayoutCase{"CapitalAIsOrdinaryText", QStringLiteral("CA证书已过期"), {7}, TWidth::Text, 0}),
    [](const testing::TestParamInfo<THintLayoutCase>& info) { return std::string(info.param.name); });

TEST(TDrawFrame, BodyAndPointerFollowTheDirection)
{
    TDrawFrame frame;
    frame.setBounds(QRect(0, 0, 130, 60));
    frame.setDirection(TDrawFrame::pdTop);
    // Both corners are inclusive, so the body is 124 wide and 47 high; the rows above 11 are left
    // to the pointer.
    EXPECT_EQ(frame.BodyRect(), QRect(QPoint(2, 11), QPoint(125, 57)));
    QPolygonF up = frame.Pointer();
    // The 16 pixel base is centred on the body: 2 + (124 - 16) / 2 = 56, which puts the tip at
    // (64, 2) and the far corner at (72, 11).
    EXPECT_EQ(up[0], QPointF(2 + (124 - 16) / 2, 11));
    EXPECT_EQ(up[1], QPointF(up[0].x() + 8, 2));
    EXPECT_EQ(up[2], QPointF(up[0].x() + 16, 11));

    frame.setDirection(TDrawFrame::pdBottom);
    // Turning the pointer round keeps the body's size and moves it to the top, leaving the free
    // strip underneath.
    EXPECT_EQ(frame.BodyRect(), QRect(QPoint(2, 0), QPoint(125, 46)));
    const QPolygonF down = frame.Pointer();
    EXPECT_EQ(down[1], QPointF(down[0].x() + 8, 56));
    // Row 52 lies between the body's last row 46 and the tip at 56, so only the pointer can cover
    // it.
    EXPECT_TRUE(frame.Path().contains(QPointF(down[1].x(), 52))) << "the pointer is part of the outline";
    EXPECT_FALSE(frame.Path().contains(QPointF(5, 52))) << "beside the pointer lies outside";
}

struct TPlacementCase
{
    const char* name;
    bool nearBottomFirst; // a hint near the bottom of the desktop comes first
    int fromTop; // >= 0: y = desktop top + fromTop
    int fromBottom; // used when fromTop < 0: y = desktop bottom edge - fromBottom
    int direction;
    // 24 with the pointer on top and 15 with it at the bottom: the text has to stay clear of the
    // pointer strip.
    int textTop;
    bool movedUp;
};

void PrintTo(const TPlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class TCustomHintPlacement : public testing::TestWithParam<TPlacementCase>
{
};

TEST_P(TCustomHintPlacement, PointerAndTextFollowThePlace)
{
    const TPlacementCase& c = GetParam();
    TBalloonHintsOn on;
    TCustomHint* hint = TCustomHint::ApplicationHint();
    ASSERT_TRUE(hint);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Computed from the height because QRect::bottom() would be one pixel short.
    const int bottom = desktop.top() + desktop.height();
    // Leaves the pointer facing down, so the following hint can show whether it keeps that
    // direction.
    if (c.nearBottomFirst)
        hint->ActivateHint(QRect(300, bottom - 5, 1, 1), QStringLiteral("先前"));
    const int y = c.fromTop >= 0 ? desktop.top() + c.fromTop : bottom - c.fromBottom;
    const QString text = QStringLiteral("纳税人识别号");
    hint->ActivateHint(QRect(400, y, 1, 1), text);

    const QSize size = hint->image().size();
    // The 30 is 15 pixels at either side of the text; the 39 is 24 on the pointer side and 15 on
    // the opposite one.
    EXPECT_EQ(size, QSize(hint->layout().width() + 30, hint->layout().height() + 39));
    EXPECT_EQ(hint->pointerDirection(), c.direction);
    EXPECT_EQ(hint->textTop(), c.textTop);
    // The hint is centred on the given x, with half the width rounded down.
    EXPECT_EQ(hint->geometry().left(), 400 - size.width() / 2);
    // A hint that would not fit goes above the spot by its own height plus 15. An image 56 high
    // for y = 1000 starts at 929.
    EXPECT_EQ(hint->geometry().top(), c.movedUp ? y - size.height() - 15 : y);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->isActiveWindow());
}

// In the last case the hint is at the desktop's top edge: it stays at y, and the direction of the
// earlier hint remains, so the text starts at 15 although nothing was moved up.
INSTANTIATE_TEST_SUITE_P(
    Cases, TCustomHintPlacement,
    testing::Values(TPlacementCase{"MiddleOpensBelowPointerUp", false, 300, 0, TDrawFrame::pdTop, 24, false},
                    TPlacementCase{"NearBottomOpensAbovePointerDown", false, -1, 10, TDrawFrame::pdBottom, 15, true},
                    TPlacementCase{"AtDesktopTopKeepsThePreviousDirection", true, 0, 0, TDrawFrame::pdBottom, 15,
                                   false}),
    [](const testing::TestParamInfo<TPlacementCase>& info) { return std::string(info.param.name); });

struct TStyleCase
{
    const char* name;
    bool withHost; // the substitute host answers IsNewStyle with true
    QColor border;
    QColor text;
};

void PrintTo(const TStyleCase& c, std::ostream* os)
{
    *os << c.name;
}

class TCustomHintStyle : public testing::TestWithParam<TStyleCase>
{
};

TEST_P(TCustomHintStyle, BalloonOverWhatLiesBehind)
{
    const TStyleCase& c = GetParam();
    // Declared ahead of the balloon switch and therefore destroyed after it, so the host stays in
    // place as long as the hint exists.
    std::unique_ptr<testsupport::TestHost> host;
    if (c.withHost)
        host = std::make_unique<testsupport::TestHost>();
    // A plain red window under the hint gives the pixels behind it a known colour.
    QWidget behind(nullptr, Qt::FramelessWindowHint);
    behind.setGeometry(100, 100, 500, 300);
    behind.setAutoFillBackground(true);
    QPalette pal = behind.palette();
    pal.setColor(QPalette::Window, QColor(200, 20, 20));
    behind.setPalette(pal);
    behind.show();
    // The hint's image contains what is on the screen behind it, so the red must be visible before
    // ActivateHint runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));

    TBalloonHintsOn on;
    TCustomHint* hint = TCustomHint::ApplicationHint();
    hint->ActivateHint(QRect(350, 200, 1, 1), QStringLiteral("请输入纳税人识别号"));
    const QImage& image = hint->image();
    saveScreenshot(image, QStringLiteral("TCustomHint_") + QString::fromLatin1(c.name));

    EXPECT_TRUE(near(image.pixelColor(0, 0), QColor(200, 20, 20))) << "the corner shows the screen behind";
    const QRect body = hint->painter().BodyRect();
    EXPECT_TRUE(near(image.pixelColor(body.left() - 1, body.center().y()), c.border)) << "the outline's outer half";
    EXPECT_EQ(image.pixelColor(body.left() + 5, body.top() + 5), QColor(Qt::white)) << "the fill";
    const QPolygonF pointer = hint->painter().Pointer();
    // Samples 4 pixels below the tip, inside the upward pointer, and only asks that the red no
    // longer shows there.
    EXPECT_FALSE(near(image.pixelColor(int(pointer[1].x()), int(pointer[1].y()) + 4), QColor(200, 20, 20)))
        << "the pointer is drawn";
    // Antialiasing leaves few pixels in the pure text colour, so near matches inside the text
    // rectangle are counted instead of testing one fixed point.
    int textPixels = 0;
    for (int y = hint->textTop(); y < hint->textTop() + hint->layout().height(); ++y)
        for (int x = 15; x < 15 + hint->layout().width(); ++x)
            if (near(image.pixelColor(x, y), c.text, 10))
                ++textPixels;
    EXPECT_GT(textPixels, 10) << "the text in the style's colour";
}

INSTANTIATE_TEST_SUITE_P(Styles, TCustomHintStyle,
                         testing::Values(TStyleCase{"Classic", false, vcl::toQColor(15262947), vcl::toQColor(3355443)},
                                         TStyleCase{"NewStyle", true, vcl::toQColor(11064001), vcl::toQColor(7237230)}),
                         [](const testing::TestParamInfo<TStyleCase>& info) { return std::string(info.param.name); });

TEST(TCustomHint, ApplicationHintsSwitchOnAndBackToQtsOwnToolTips)
{
    QWidget outer;
    outer.setGeometry(120, 120, 200, 100);
    outer.setToolTip(QStringLiteral("企业名称"));
    QWidget inner(&outer); // no tip of its own: the outer one's applies
    inner.setGeometry(10, 10, 50, 30);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));

    TCustomHint::SetBalloonHints(true, nullptr);
    ASSERT_TRUE(TCustomHint::BalloonHintsOn());
    TCustomHint* hint = TCustomHint::ApplicationHint();
    ASSERT_TRUE(hint);
    // The event goes to the child without a tip, so the text checked below can only come from its
    // parent.
    sendToolTip(&inner);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->hintText(), QStringLiteral("企业名称"));
    // The balloon must replace Qt's own tip and not appear next to it.
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::mouseClick(&inner, Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible()) << "a click takes the balloon away";

    TCustomHint::SetBalloonHints(false, nullptr);
    EXPECT_FALSE(TCustomHint::BalloonHintsOn());
    EXPECT_EQ(TCustomHint::ApplicationHint(), nullptr);
    // Runs any queued deleteLater() first, so that a window already given up is not counted as
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(liveHintWindows(), 0);
    sendToolTip(&inner);
    EXPECT_TRUE(QToolTip::isVisible()) << "Qt's tool tip is back";
    EXPECT_EQ(QToolTip::text(), QStringLiteral("企业名称"));
    // Qt's tool tip is shared by the whole process and would otherwise still be visible in the
    // next test.
    QToolTip::hideText();
}

TEST(TCustomHint, ImageButtonsShowTheBalloonOnlyWithShowHint)
{
    QWidget form;
    form.setGeometry(150, 150, 200, 100);
    TPNGImageButtonEx button(&form);
    button.setGeometry(10, 10, 60, 30);
    button.setToolTip(QStringLiteral("保存"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TBalloonHintsOn on;
    TCustomHint* hint = TCustomHint::ApplicationHint();
    sendToolTip(&button);
    // The tip text is set already; ShowHint alone holds it back, unlike the plain widgets in the
    // test before.
    EXPECT_FALSE(hint->isVisible()) << "ShowHint off keeps the hint back";
    button.setShowHint(true);
    sendToolTip(&button);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->hintText(), QStringLiteral("保存"));
}

TEST(TCustomHint, SwitchingOnTwiceKeepsOneHintWindow)
{
    TCustomHint::SetBalloonHints(true, nullptr);
    TCustomHint::SetBalloonHints(true, nullptr);
    // The second call must reuse or replace the first window, as a leftover would be counted here
    // and again after switching off.
    EXPECT_EQ(liveHintWindows(), 1);
    TCustomHint::SetBalloonHints(false, nullptr);
    EXPECT_EQ(liveHintWindows(), 0);
}

struct TPauseCase
{
    const char* name;
    // Object name of the edit to overwrite, or null to leave the form as it was laid out.
    const char* edit;
    QString text;
    int hidePause;
    int pause;
};

void PrintTo(const TPauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmQVKPRXHintPauses : public testing::TestWithParam<TPauseCase>
{
};

TEST_P(TfrmQVKPRXHintPauses, FromTheEditsOrTheDefaults)
{
    // A new form per case, so text typed for one case does not reach the next.
    Tfrm_QVKPRXHint style;
    if (GetParam().edit)
        findByName<QLineEdit>(&style, GetParam().edit)->setText(GetParam().text);
    EXPECT_EQ(style.hintHidePause(), GetParam().hidePause);
    EXPECT_EQ(style.hintPause(), GetParam().pause);
}

TEST(TfrmQVKPRXHint, HintFontIsThirteenPixelsHigh)
{
    // pixelSize() is -1 for a font set in points, so this also proves the size is given in pixels.
    const QFont font = hintFont();
    EXPECT_EQ(font.family(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(font.pixelSize(), 13);
}

// The form's layout supplies 600000 and 100. Text that is no number falls back to 60000 for the
// hide pause, and an empty field to 500 for the pause; the field left alone keeps its layout
// value.
INSTANTIATE_TEST_SUITE_P(Cases, TfrmQVKPRXHintPauses,
                         testing::Values(TPauseCase{"Layout", nullptr, QString(), 600000, 100},
                                         TPauseCase{"HidePauseNotANumber", "edt_HHPause", QStringLiteral("abc"), 60000,
                                                    100},
                                         TPauseCase{"PauseEmpty", "edt_HintPause", QString(), 600000, 500}),
                         [](const testing::TestParamInfo<TPauseCase>& info) { return std::string(info.param.name); });

} // namespace
