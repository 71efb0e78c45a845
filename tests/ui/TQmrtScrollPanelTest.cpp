/*
 * Puts one red child in a 200 x 150 scroll panel, provokes scrolling in different ways and reads
 * back the bars and the child's place. Stage builds the window and exposes it, since a bar counts
 * as visible only once its window is shown. Scrolling moves the child itself, so the tests expect
 * its coordinate to be 10 minus the bar's position. A bar's range is the far edge of the content
 * measured from the unscrolled origin, and the last reachable position is that range minus the
 * viewport's size.
 */
#include "ui/controls/TQmrtScrollPanel.h"

#include "tests/common/TestSupport.h"
#include "ui/controls/TQmrtScrollBar.h"
#include "ui/draw/VclColor.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// A shown 200 x 150 panel with one content child at (10, 10).
struct Stage
{
    // Declared by value: it is the Qt parent of the panel, which is the parent of the content, so
    // the raw pointers below are released with it and must not be deleted.
    QWidget window;
    TQmrtScrollPanel* panel;
    QWidget* content;
    explicit Stage(QSize contentSize)
    {
        window.setGeometry(100, 100, 220, 170);
        panel = new TQmrtScrollPanel(&window);
        panel->setGeometry(0, 0, 200, 150);
        panel->setColor(vcl::toQColor(16775668));
        content = new QWidget(panel);
        // A plain child widget paints no background of its own; with this the red palette set
        // below reaches the rendered image.
        content->setAutoFillBackground(true);
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
        content->setPalette(palette);
        content->setGeometry(QRect(QPoint(10, 10), contentSize));
        window.show();
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a window that does not
        // appear is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QScrollBar* vbar() const { return panel->vertScrollBar()->control(); }
    QScrollBar* hbar() const { return panel->horzScrollBar()->control(); }
    bool vShown() const { return vbar()->isVisible(); }
    bool hShown() const { return hbar()->isVisible(); }
};

// Sends a wheel event straight to the target, at its centre. Positive notches scroll down: Qt
// reports 120 units a notch, negative when the wheel turns towards the user. The event is
// delivered before the call returns, so the position can be checked at once.
void wheel(QWidget* target, int notches)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

TEST(TQmrtScrollPanel, BarsAppearOnlyWhenTheContentIsLarger)
{
    const int bar = TQmrtScrollBar::systemExtent;
    struct Case
    {
        const char* name;
        QSize content; // placed at (10, 10) in a 200 x 150 panel
        bool vertical;
        bool horizontal;
    };
    // The content's extent is its offset plus its size. 10 + 190 = 200 and 10 + 140 = 150 equal
    // the panel, which still needs no bar, while 10 + 400 = 410 does. In the last row 10 + 185 =
    // 195 fits into 200, but not beside the vertical bar.
    const Case cases[] = {
        {"small", {50, 50}, false, false},
        {"exactly fits", {190, 140}, false, false},
        {"tall", {50, 400}, true, false},
        {"wide", {400, 50}, false, true},
        {"both", {400, 400}, true, true},
        // Fits across only until the vertical bar takes its width.
        {"tall and nearly full width", {185, 400}, true, true},
    };
    for (const Case& c : cases) {
        Stage s(c.content);
        EXPECT_EQ(s.vShown(), c.vertical) << c.name;
        EXPECT_EQ(s.hShown(), c.horizontal) << c.name;
        // Each bar takes its thickness from the other axis: the vertical one narrows the viewport,
        // the horizontal one lowers its height.
        EXPECT_EQ(s.panel->viewportRect(), QRect(0, 0, 200 - (c.vertical ? bar : 0), 150 - (c.horizontal ? bar : 0)))
            << c.name;
        // The corner is found by its object name, so renaming it in the panel breaks this lookup.
        EXPECT_EQ(s.panel->findChild<QWidget*>(QStringLiteral("ScrollCorner"))->isVisible(), c.vertical && c.horizontal)
            << c.name;
    }
}

TEST(TQmrtScrollPanel, MovingAChildShowsAndHidesTheBar)
{
    Stage s({50, 50});
    ASSERT_FALSE(s.vShown());
    s.content->move(10, 300);
    EXPECT_TRUE(s.vShown());
    // 300 + 50: the range is the full extent of the content, not the distance that can be
    // scrolled.
    EXPECT_EQ(s.panel->vertScrollBar()->range(), 350);
    s.content->move(10, 10);
    EXPECT_FALSE(s.vShown());
    s.content->resize(500, 50);
    EXPECT_TRUE(s.hShown());
    s.content->hide();
    EXPECT_FALSE(s.hShown()) << "a hidden child takes no room";
}

TEST(TQmrtScrollPanel, WheelScrollsTheContentWithinTheRange)
{
    Stage s({50, 400});
    TQmrtScrollBar* v = s.panel->vertScrollBar();
    wheel(s.panel, 1);
    EXPECT_GT(v->position(), 0);
    EXPECT_EQ(s.content->y(), 10 - v->position());
    // Thirty further notches are meant to run past the end, so that the limit and not the wheel
    // decides where the position stops.
    for (int i = 0; i < 30; ++i)
        wheel(s.panel, 1);
    EXPECT_EQ(v->position(), 410 - 150);
    // At position 260 the child's top is 10 - 260 = -250. QRect::bottom() is the last row inside,
    // -250 + 400 - 1 = 149, hence the + 1.
    EXPECT_EQ(s.content->geometry().bottom() + 1, 150) << "the last row ends at the viewport's bottom";
    for (int i = 0; i < 30; ++i)
        wheel(s.panel, -1);
    EXPECT_EQ(v->position(), 0);
    EXPECT_EQ(s.content->y(), 10);
}

TEST(TQmrtScrollPanel, ScrollBarStepsAndThumbScroll)
{
    Stage s({50, 400});
    TQmrtScrollBar* v = s.panel->vertScrollBar();
    // The lower arrow button: one Increment.
    QTest::mouseClick(s.vbar(), Qt::LeftButton, {}, QPoint(s.vbar()->width() / 2, s.vbar()->height() - 4));
    // The increment is 8 while Smooth is off, so the child goes from 10 to 2.
    EXPECT_EQ(v->position(), 8);
    EXPECT_EQ(s.content->y(), 2);
    s.vbar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is the viewport's full height while Smooth is off; 158 is still short of the limit of
    // 410 - 150 = 260.
    EXPECT_EQ(v->position(), 8 + 150);

    // Without Tracking the content moves when the thumb is released.
    s.vbar()->setSliderDown(true);
    s.vbar()->setSliderPosition(100);
    // The thumb already stands at 100, but the panel keeps the position of the page step until the
    // release.
    EXPECT_EQ(v->position(), 158);
    s.vbar()->setSliderDown(false);
    EXPECT_EQ(v->position(), 100);
    EXPECT_EQ(s.content->y(), 10 - 100);

    v->setTracking(true);
    s.vbar()->setSliderDown(true);
    s.vbar()->setSliderPosition(40);
    EXPECT_EQ(v->position(), 40) << "Tracking follows the thumb";
    s.vbar()->setSliderDown(false);
}

TEST(TQmrtScrollPanel, PositionIsClampedToTheScrollableRange)
{
    Stage s({400, 50});
    TQmrtScrollBar* h = s.panel->horzScrollBar();
    h->setPosition(100000);
    // The extent is 10 + 400 = 410 and the panel shows 200 of it, so the request ends at 210 and
    // the child at x = -200.
    EXPECT_EQ(h->position(), 410 - 200);
    EXPECT_EQ(s.content->x(), 10 - 210);
    h->setPosition(-5);
    EXPECT_EQ(h->position(), 0);
    EXPECT_EQ(s.content->x(), 10);
}

TEST(TQmrtScrollPanel, LargeContentScrollsToTheExactThumbPosition)
{
    Stage s({50, 40000});
    s.vbar()->setSliderDown(true);
    // 33333 is more than a signed 16-bit number can hold (32767), so the position must travel from
    // thumb to child in a wider type. The limit here is 40010 - 150 = 39860, so no clamping
    // interferes.
    s.vbar()->setSliderPosition(33333);
    s.vbar()->setSliderDown(false);
    EXPECT_EQ(s.panel->vertScrollBar()->position(), 33333);
    EXPECT_EQ(s.content->y(), 10 - 33333);
}

TEST(TQmrtScrollPanel, TheBarsCoverTheContentBeneathThem)
{
    Stage s({400, 400});
    const QImage image = testsupport::renderWidget(s.panel);
    testsupport::saveScreenshot(image, QStringLiteral("TQmrtScrollPanel"));
    const QColor red(255, 0, 0);
    const QRect view = s.panel->viewportRect();
    // The child covers 10 to 410 on both axes, so it lies beneath this point and beneath the three
    // points tested next. Red there would mean that a bar or the corner did not cover it.
    EXPECT_EQ(image.pixelColor(view.center()), red);
    for (const QPoint at : {QPoint(view.right() + 8, view.center().y()), QPoint(view.center().x(), view.bottom() + 8),
                            QPoint(view.right() + 8, view.bottom() + 8)})
        EXPECT_NE(image.pixelColor(at), red) << at.x() << "," << at.y();
    EXPECT_EQ(image.pixelColor(view.right() + 8, view.bottom() + 8), TQmrtScrollBar::defaultColor()) << "corner";
}

TEST(TQmrtScrollPanel, BringControlIntoViewScrollsToIt)
{
    Stage s({50, 50});
    auto* far = new QLabel(QStringLiteral("远处"), s.panel);
    far->setGeometry(300, 500, 40, 20);
    // A child added to a window already on screen stays hidden until it is shown, and a hidden
    // child would not count in the ranges.
    far->show();
    s.panel->vertScrollBar()->setMargin(5);
    s.panel->BringControlIntoView(far);
    const QRect view = s.panel->viewportRect();
    EXPECT_TRUE(view.contains(far->geometry())) << far->x() << "," << far->y();
    // The label ends at 500 + 20 = 520, so keeping 5 pixels free beneath it takes a vertical
    // position of 525 minus the viewport's height.
    EXPECT_EQ(far->geometry().bottom() + 1 + 5, view.height()) << "the bottom margin stays visible";
    s.panel->BringControlIntoView(s.content);
    // The margin was set on the vertical bar alone. The child at (10, 10) therefore needs position
    // 10 across and 10 - 5 = 5 down, which leaves it at (0, 5).
    EXPECT_EQ(s.content->pos(), QPoint(0, 5)) << "its left edge and its top margin at the viewport's edges";
}

TEST(TQmrtScrollPanel, AutoScrollOffClearsTheRanges)
{
    Stage s({400, 400});
    s.panel->setAutoScroll(false);
    EXPECT_EQ(s.panel->vertScrollBar()->range(), 0);
    EXPECT_FALSE(s.panel->vertScrollBar()->autoScroll());
    EXPECT_FALSE(s.vShown());
    s.content->resize(400, 800);
    EXPECT_FALSE(s.vShown()) << "without AutoScroll the range stays as set";
    s.panel->vertScrollBar()->setRange(1000);
    EXPECT_TRUE(s.vShown());
    s.panel->setAutoScroll(true);
    // Switching AutoScroll on again measures the children anew, 10 + 800 = 810, and drops the 1000
    // set by hand.
    EXPECT_EQ(s.panel->vertScrollBar()->range(), 810);
}

TEST(TQmrtScrollPanel, SmoothStepsEndWhereALineOrPageEnds)
{
    Stage s({50, 400});
    TQmrtScrollBar* v = s.panel->vertScrollBar();
    v->setSmooth(true);
    // Smooth shortens the page to nine tenths of the viewport: 150 * 9 / 10 = 135. The line is 135
    // / 10 = 13 in whole numbers, so a line and then a page end at 13 + 135 = 148, below the limit
    // of 260.
    const int page = v->pageStep();
    EXPECT_EQ(page, 150 * 9 / 10);
    EXPECT_EQ(v->increment(), page / 10) << "a smooth line is a tenth of the smooth page";
    s.vbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->position(), page / 10);
    s.vbar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v->position(), page / 10 + page);
    EXPECT_EQ(s.content->y(), 10 - v->position());
}
