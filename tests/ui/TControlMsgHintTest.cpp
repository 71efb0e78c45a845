/*
 * Shows hint bubbles on screen and checks their size, placement, line breaking and lifetime. The
 * first four tests hand ShowAt a control rectangle in screen coordinates and read the measurements
 * back. The later ones go through ComboForm, where moving the focus to the combo box brings up the
 * bubble and a watcher thread keeps it at the box. Visibility, focus and position settle through
 * the event loop, so they are polled with a time limit.
 */
#include "ui/hints/TControlMsgHint.h"

#include "tests/common/TestSupport.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TPostionCheckThread.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using testsupport::saveScreenshot;

namespace {

const QString kShort = QStringLiteral("名称不能为空");

// Runs the event loop until the widget is visible and gives false after one second, so a bubble
// that never shows fails the test instead of blocking it.
bool waitVisible(QWidget* w)
{
    return QTest::qWaitFor([w] { return w->isVisible(); }, 1000);
}

int screenHeight()
{
    return QGuiApplication::primaryScreen()->geometry().height();
}

// Must equal the font the bubble measures with, since expected line heights and line widths are
// computed from it.
QFont balloonFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    return font;
}

// A window holding an error combo box and an edit to move the focus to.
struct ComboForm
{
    QWidget window;
    TYRNComboBox* combo = nullptr;
    TYRNEdit* edit = nullptr;

    // The window has to be active before the edit can take the focus, and starting in the edit
    // makes focusCombo a real focus change. The checks are EXPECT because the ASSERT macros return
    // and cannot be used in a constructor.
    explicit ComboForm(TYRNComboBox::TComboBoxStyle style = TYRNComboBox::csDropDownList)
    {
        window.setGeometry(100, 200, 260, 100);
        auto* layout = new QVBoxLayout(&window);
        combo = new TYRNComboBox(&window);
        combo->setComboStyle(style);
        combo->addItems({QStringLiteral("北京"), QStringLiteral("上海")});
        combo->setCustomedHintText(QStringLiteral("请选择地区"));
        edit = new TYRNEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(edit);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([this] { return edit->hasFocus(); }, 1000));
    }

    QRect comboRect() const { return QRect(combo->mapToGlobal(QPoint(0, 0)), combo->size()); }

    // Gives null when the combo box made no bubble. The bubble is deleted after the focus leaves,
    // so a test that moves the focus on must hold the result in a QPointer.
    TControlMsgHint* focusCombo()
    {
        combo->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([this] { return combo->hasFocus(); }, 1000));
        return combo->errorBubble();
    }

    // Where the bubble of a combo box belongs: above it, 2 pixels to the left.
    QPoint expectedBubblePos(const TControlMsgHint& bubble) const
    {
        const QRect r = comboRect();
        return QPoint(r.left() - 2, r.top() - bubble.balloonHeight());
    }
};

} // namespace

TEST(TControlMsgHint, ShortTextIsOneLineBelowTheControl)
{
    TControlMsgHint bubble;
    const QRect control(50, 100, 120, 24);
    bubble.ShowAt(control, kShort, 0, false);
    ASSERT_TRUE(waitVisible(&bubble));

    const int lineHeight = int(std::ceil(QFontMetricsF(balloonFont()).height()));
    EXPECT_EQ(bubble.lineCount(), 1);
    EXPECT_EQ(bubble.lineHeight(), lineHeight);
    // A single line carries 12 pixels of padding, 6 above and 6 below, and no line gap.
    EXPECT_EQ(bubble.textBlockHeight(), lineHeight + 12);
    EXPECT_EQ(bubble.placement(), TControlMsgHint::plBelow);
    // The top is 100 + 24 = 124, directly under the control. 292 is the width for controls
    // narrower than that, and the last 7 pixels of height are the pointer strip.
    EXPECT_EQ(bubble.geometry(), QRect(50, 124, 292, lineHeight + 12 + 7));

    // Pointer up at the top left, balloon below it; outside both is see-through.
    const QImage& image = bubble.balloonImage();
    const QColor back = vcl::toQColor(15724798);
    EXPECT_EQ(QColor(image.pixel(21, 5)).rgb(), back.rgb()) << "pointer";
    EXPECT_EQ(qAlpha(image.pixel(5, 2)), 0) << "beside the pointer";
    EXPECT_EQ(qAlpha(image.pixel(0, 7)), 0) << "rounded corner";
    EXPECT_EQ(QColor(image.pixel(200, image.height() - 3)).rgb(), back.rgb()) << "body";
    bool hasText = false;
    // Text starts 12 pixels in and at row 13, which is 7 for the pointer plus 6 of padding. The
    // loose red and green limits accept antialiased strokes, and one such pixel is enough.
    for (int x = 12; x < 120 && !hasText; ++x) {
        for (int y = 13; y < 7 + 6 + lineHeight && !hasText; ++y)
            hasText = QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 150;
    }
    EXPECT_TRUE(hasText) << "red text in the balloon";
    saveScreenshot(image, QStringLiteral("TControlMsgHint_below"));
}

TEST(TControlMsgHint, PlacementAboveWhenNoRoomBelow)
{
    // Measures the real bubble height first, so the rows below sit exactly on the limit whatever
    // the font metrics are.
    TControlMsgHint probe;
    probe.ShowAt(QRect(0, 0, 100, 20), kShort, 0, false);
    const int needed = probe.balloonHeight(); // pointer + text block
    struct Row
    {
        const char* name;
        int bottomRoom; // screen height minus control bottom
        int verticalGap;
        bool force;
        TControlMsgHint::TPlacement expected;
    };
    // With a height of 40, for example, 40 free pixels keep the bubble below, 39 send it above,
    // and 40 with a gap of 1 also send it above because 41 would be needed.
    const Row rows[] = {
        {"exactly enough room stays below", needed, 0, false, TControlMsgHint::plBelow},
        {"one pixel short goes above", needed - 1, 0, false, TControlMsgHint::plAbove},
        {"the gap counts", needed, 1, false, TControlMsgHint::plAbove},
        {"forced above", 400, 0, true, TControlMsgHint::plAbove},
    };
    for (const Row& row : rows) {
        TControlMsgHint bubble;
        const QRect control(40, screenHeight() - row.bottomRoom - 24, 120, 24);
        // The vertical gap travels in the high byte of the offsets: a gap of 1 is passed as 256.
        bubble.ShowAt(control, kShort, quint16(row.verticalGap << 8), row.force);
        ASSERT_TRUE(waitVisible(&bubble)) << row.name;
        EXPECT_EQ(bubble.placement(), row.expected) << row.name;
        // QRect::bottom() is top + height - 1, hence the + 1 to reach the first row under the
        // control.
        const int y = row.expected == TControlMsgHint::plBelow
            ? control.bottom() + 1 + row.verticalGap
            : control.top() - bubble.balloonHeight() - row.verticalGap;
        EXPECT_EQ(bubble.pos(), QPoint(40, y)) << row.name;
    }
}

TEST(TControlMsgHint, WideControlWidensTheBubble)
{
    TControlMsgHint bubble;
    bubble.ShowAt(QRect(10, 10, 400, 24), kShort, 5, false);
    ASSERT_TRUE(waitVisible(&bubble));
    // The control is wider than the 292 minimum, so its own width wins.
    EXPECT_EQ(bubble.width(), 400);
    EXPECT_EQ(bubble.x(), 5) << "the low byte of the offsets shifts it left";
}

TEST(TControlMsgHint, LongTextBreaksBetweenCharacters)
{
    const QString text =
        QStringLiteral("纳税人识别号必须为十五位、十八位或二十位的数字与大写字母组合，请核对后重新输入");
    TControlMsgHint bubble;
    bubble.ShowAt(QRect(10, 10, 100, 24), text, 0, false);
    const int lines = bubble.lineCount();
    ASSERT_GE(lines, 2);
    // Lines are separated by 4 pixels, so three lines take 3 line heights + 12 + 8.
    EXPECT_EQ(bubble.textBlockHeight(), lines * bubble.lineHeight() + 12 + (lines - 1) * 4);

    const QFontMetricsF metrics(balloonFont());
    QString rest = text;
    QString joined;
    // TakeLine cuts the returned characters off the front of rest. The loop ends only because of
    // that, and the ASSERT on an empty line keeps it from running forever.
    while (!rest.isEmpty()) {
        const QString line = TControlMsgHint::TakeLine(rest, metrics, 292 - 24);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_LE(metrics.horizontalAdvance(line), 268.0);
        joined += line;
    }
    EXPECT_EQ(joined, text) << "every character whole, in order, none lost";

    rest = QStringLiteral("宽");
    // When not even one character fits, the result is empty and rest is left untouched, so callers
    // that loop must handle this case themselves.
    EXPECT_EQ(TControlMsgHint::TakeLine(rest, metrics, 5), QString()) << "a character wider than the line";
    EXPECT_EQ(rest, QStringLiteral("宽"));
}

TEST(TControlMsgHint, ComboBubbleFollowsTheBoxAndGoesAway)
{
    ComboForm form;
    QPointer<TControlMsgHint> bubble = form.focusCombo();
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(waitVisible(bubble));
    EXPECT_EQ(bubble->text(), QStringLiteral("请选择地区"));
    EXPECT_EQ(bubble->placement(), TControlMsgHint::plAbove);
    EXPECT_EQ(bubble->pos(), form.expectedBubblePos(*bubble));

    // Only the window moves here; the bubble catches up later from the watcher's message, which is
    // why the position is polled.
    form.window.move(form.window.pos() + QPoint(37, 21));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubble->pos() == form.expectedBubblePos(*bubble); }, 1000))
        << "the watcher moves it with the window";
    EXPECT_TRUE(form.combo->hasFocus());

    form.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.edit->hasFocus(); }, 1000));
    // The combo box has already let go of the bubble once the edit has the focus, while the widget
    // itself may live a little longer, so its deletion is waited for.
    EXPECT_EQ(form.combo->errorBubble(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubble.isNull(); }, 1000));
}

TEST(TControlMsgHint, ClickingTheBubbleKeepsTheFocus)
{
    ComboForm form;
    TControlMsgHint* bubble = form.focusCombo();
    ASSERT_TRUE(bubble && waitVisible(bubble));
    QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(40, 10));
    // A wrong focus change would arrive late, so the loop runs for a while before checking that
    // nothing happened.
    QTest::qWait(50);
    EXPECT_TRUE(form.combo->hasFocus());
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_FALSE(bubble->isActiveWindow());
}

TEST(TControlMsgHint, DropDownStyleHasNoBubble)
{
    // Same hint text as in the other forms; only the style decides that no bubble appears.
    ComboForm form(TYRNComboBox::csDropDown);
    EXPECT_EQ(form.focusCombo(), nullptr);
}

// The watcher may be blocked sending to the bubble while the bubble is destroyed.
TEST(TControlMsgHint, DestroyingWhileTheWatcherSendsDoesNotHang)
{
    ComboForm form;
    QPointer<TControlMsgHint> bubble = form.focusCombo();
    ASSERT_TRUE(bubble && waitVisible(bubble));
    QPointer<TPostionCheckThread> watcher = bubble->watcher();
    ASSERT_TRUE(watcher);
    // Proves the thread is running and sending before the race is set up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->sentCount() >= 1; }, 1000)) << "first pass always sends";

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i) {
        form.window.move(form.window.pos() + QPoint(1, 0));
        // Sleeping blocks this thread without running its event loop, so a send from the watcher
        // stays pending when the delete below begins.
        QThread::msleep(5); // let the watcher post a send that nobody serves yet
    }
    delete bubble.data();
    // The watcher must be gone by the time the bubble's destructor returns, or it could send to a
    // dead object.
    EXPECT_TRUE(watcher.isNull());
    // The limit includes the 20 sleeps of 5 ms, at least 100 ms in total.
    EXPECT_LT(clock.elapsed(), 2000);
}
