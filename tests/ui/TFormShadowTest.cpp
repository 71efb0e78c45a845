/*
 * Runs TFormShadow against real top-level windows and checks where the shadow lies, how its alpha
 * fades and when it shows or hides. The shadow filters its owner's events and follows moves,
 * resizes, hiding and state changes; switching it on shows it only after a delay, so most tests
 * begin with showWithShadow and poll for later changes. A shadow constructed with an owner is
 * deleted by that owner, so on the stack it must be declared after the owner and thus destroyed
 * first. A shadow joined through AttachOwner is merely detached.
 */
#include "ui/dialogs/TFormShadow.h"

#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <memory>

using testsupport::saveScreenshot;

namespace {

// Width of the shadow band on one side. The image is therefore 2 * M larger than the owner in both
// directions.
constexpr int M = TFormShadow::Margin;

// A borderless dialog stand-in that counts the events it still gets while the shadow watches it.
class OwnerForm : public QWidget
{
public:
    OwnerForm()
        : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        setGeometry(200, 150, 240, 120);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x2E, 0x6B, 0xC6));
        setPalette(pal);
    }
    int moves = 0;
    int resizes = 0;

protected:
    void moveEvent(QMoveEvent* e) override
    {
        // Counted before the base handler runs; the counts show that the shadow's filter lets
        // these events pass.
        ++moves;
        QWidget::moveEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        ++resizes;
        QWidget::resizeEvent(e);
    }
};

QRect expectedGeometry(const QWidget& owner, int offset = 0)
{
    // With a margin of 16, an owner at (200, 150) sized 240 x 120 gives (184, 134) sized 272 x
    // 152; an offset of 5 moves that to (189, 139) without changing the size.
    return owner.frameGeometry().adjusted(-M, -M, M, M).translated(offset, offset);
}

// Serves both directions, waiting for the shadow to appear or to vanish, and gives false after two
// seconds.
bool waitShown(TFormShadow& shadow, bool shown)
{
    return QTest::qWaitFor([&] { return shadow.isVisible() == shown; }, 2000);
}

// Owner shown, shadow switched on and through its activation step.
void showWithShadow(OwnerForm& owner, TFormShadow& shadow)
{
    owner.show();
    shadow.setActive(true);
    // A failing ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(waitShown(shadow, true)) << "the activation step did not show the shadow";
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

TEST(TFormShadow, ShowsAsAClickThroughWindowThatNeverTakesFocus)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    owner.show();
    owner.activateWindow();
    // The owner has to be active beforehand, or the later check that it kept the activation would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    shadow.setActive(true);
    ASSERT_TRUE(waitShown(shadow, true));
    // Leaves time for a late activation change to arrive.
    QTest::qWait(20);
    EXPECT_TRUE(shadow.isWindow());
    EXPECT_TRUE(owner.isActiveWindow()) << "showing the shadow must not take activation from its owner";
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    // The native window handle exists only once the window has been created, so the flags are read
    // after showing.
    EXPECT_TRUE(shadow.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(shadow.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST(TFormShadow, SurroundsTheOwnerOnceActivated)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    owner.show();
    EXPECT_FALSE(shadow.isVisible()) << "inactive shadows stay hidden";
    shadow.setActive(true);
    // setActive merely starts the activation step, so the shadow cannot be visible before the
    // event loop runs.
    EXPECT_FALSE(shadow.isVisible()) << "the shadow appears after its activation step, not at once";
    ASSERT_TRUE(waitShown(shadow, true));
    EXPECT_EQ(shadow.geometry(), expectedGeometry(owner));
    EXPECT_EQ(shadow.shadowImage().size(), owner.size() + QSize(2 * M, 2 * M));
}

TEST(TFormShadow, AlphaFallsOutwardFromTheOwnersEdge)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    const QImage image = testsupport::renderWidget(&shadow);
    ASSERT_EQ(image.size(), shadow.size());
    // The middle of a side is away from the corners, so only the straight band is sampled. Column
    // M - 1 is the last one left of the owner, and width - M the first one right of it: 272 - 16 =
    // 256 = 16 + 240.
    const int midY = image.height() / 2;
    const int midX = image.width() / 2;

    // Left band: strongest next to the owner, fading to nothing well before the outer edge.
    EXPECT_EQ(alphaAt(image, M - 1, midY), 116);
    // Compares neighbours from the owner's edge outwards. Equal values are allowed, because the
    // band ends in several columns of 0.
    for (int x = M - 1; x > 0; --x)
        EXPECT_GE(alphaAt(image, x, midY), alphaAt(image, x - 1, midY)) << "left band at x " << x;
    EXPECT_EQ(alphaAt(image, 0, midY), 0);
    // The other sides carry a shadow too, and the bands mirror left and right.
    EXPECT_EQ(alphaAt(image, image.width() - M, midY), 116);
    EXPECT_GT(alphaAt(image, midX, M - 1), 0);
    EXPECT_GT(alphaAt(image, midX, image.height() - M), 0);
    EXPECT_EQ(alphaAt(image, midX, 0), 0);
    // Nothing under the owner, and a black shadow is black.
    EXPECT_EQ(alphaAt(image, M, midY), 0);
    EXPECT_EQ(alphaAt(image, midX, midY), 0);
    EXPECT_EQ(qRed(image.pixel(M - 1, midY)), 0);

    // Puts shadow and owner together on a light background for the saved picture; nothing is
    // checked on it.
    QImage desk(image.size(), QImage::Format_ARGB32);
    desk.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter p(&desk);
    p.drawImage(0, 0, image);
    p.drawImage(M, M, owner.grab().toImage());
    p.end();
    saveScreenshot(desk, QStringLiteral("TFormShadow"));
}

TEST(TFormShadow, FollowsTheOwnersMovesAndResizes)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);

    owner.move(320, 260);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner); }, 2000))
        << "after a move the shadow is at " << shadow.geometry().x() << "," << shadow.geometry().y();

    owner.resize(400, 300); // grows
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner); }, 2000));
    // 400 + 32 by 300 + 32, with a margin of 16 on both sides.
    EXPECT_EQ(shadow.shadowImage().size(), QSize(432, 332));
    // Row 166 is the middle of the 332 rows. A stale image of the old size would not have the edge
    // there.
    EXPECT_EQ(alphaAt(shadow.shadowImage(), M - 1, 166), 116) << "the grown shadow is composed again";

    owner.resize(80, 40); // shrinks below the corner size: the bands are dropped, the corners kept
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner); }, 2000));
    // 80 + 32 by 40 + 32: the image keeps its full margin even where the owner is too small for
    // the bands.
    EXPECT_EQ(shadow.shadowImage().size(), QSize(112, 72));
    EXPECT_GT(owner.moves, 0) << "the owner still gets its own move events";
    // Above 1 and not 0, because showing the form already delivers a first resize event.
    EXPECT_GT(owner.resizes, 1) << "the owner still gets its own resize events";
}

TEST(TFormShadow, OffsetShiftsTheShadowRightAndDown)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    shadow.setOffset(5);
    // A new offset applies at once, without a wait; the move below shows that it is kept while
    // following.
    EXPECT_EQ(shadow.geometry(), expectedGeometry(owner, 5));
    owner.move(100, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner, 5); }, 2000));
}

TEST(TFormShadow, HidesAndShowsWithItsOwner)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    owner.hide();
    EXPECT_TRUE(waitShown(shadow, false));
    owner.move(50, 60); // moved while hidden: the shadow comes back at the new place
    owner.show();
    EXPECT_TRUE(waitShown(shadow, true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner); }, 2000));
}

TEST(TFormShadow, MaximisedOrMinimisedOwnersHaveNoShadow)
{
    struct Case
    {
        const char* name;
        // Pointer to the QWidget method that brings the owner into the state under test.
        void (QWidget::*enter)();
    };
    const Case cases[] = {{"maximised", &QWidget::showMaximized},
                          {"minimised", &QWidget::showMinimized},
                          {"full screen", &QWidget::showFullScreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner and shadow per state, so one window state cannot carry over into the next.
        OwnerForm owner;
        TFormShadow shadow(&owner);
        showWithShadow(owner, shadow);
        (owner.*c.enter)();
        EXPECT_TRUE(waitShown(shadow, false));
        owner.showNormal();
        EXPECT_TRUE(waitShown(shadow, true)) << "restoring brings the shadow back";
        // Polled separately, since the restored window may reach its final place after the shadow
        // is visible again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.geometry() == expectedGeometry(owner); }, 2000));
    }
}

TEST(TFormShadow, SwitchingOffHidesAndStopsFollowing)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    const QRect before = shadow.geometry();
    shadow.setActive(false);
    EXPECT_FALSE(shadow.isVisible());
    owner.move(10, 10);
    // Hiding and showing would bring an active shadow back, so this proves the owner is no longer
    // watched.
    owner.hide();
    owner.show();
    QTest::qWait(50);
    EXPECT_FALSE(shadow.isVisible());
    // The owner was moved to (10, 10), yet the switched-off shadow stays where it last was.
    EXPECT_EQ(shadow.geometry(), before);
}

TEST(TFormShadow, OwnerInsideAnotherWidgetGetsNoShadow)
{
    QWidget top;
    top.resize(300, 200);
    auto* inner = new QWidget(&top);
    inner->setGeometry(10, 10, 100, 50);
    TFormShadow shadow(inner);
    top.show();
    shadow.setActive(true);
    // Waits three activation delays, long enough for a shadow to have appeared if one were coming.
    QTest::qWait(TFormShadow::ActivationDelayMs * 3);
    EXPECT_FALSE(shadow.isVisible());

    // A form that becomes a child of another loses its shadow.
    OwnerForm owner;
    TFormShadow second(&owner);
    showWithShadow(owner, second);
    owner.setParent(&top);
    // setParent() hides the widget, so it is shown again; the shadow must vanish because the owner
    // is no longer a window, not just because it was hidden.
    owner.show();
    EXPECT_TRUE(waitShown(second, false));
    // Taken out of top again, so that the two stack objects are not parent and child when they are
    // destroyed.
    owner.setParent(nullptr);
}

TEST(TFormShadow, GoesAwayWithTheOwnerItWasMadeFor)
{
    auto owner = std::make_unique<OwnerForm>();
    // There is no delete for this shadow: its owner deletes it, and the QPointer turns null when
    // that happens.
    QPointer<TFormShadow> shadow = new TFormShadow(owner.get());
    showWithShadow(*owner, *shadow);
    owner.reset();
    EXPECT_TRUE(shadow.isNull()) << "a shadow made for an owner is deleted with it";
}

TEST(TFormShadow, AttachedShadowOnlyDetachesWhenItsOwnerGoes)
{
    // Built without an owner, so nothing else deletes it and it may live on the stack beyond the
    // form's scope.
    TFormShadow shadow;
    {
        OwnerForm owner;
        shadow.AttachOwner(&owner);
        showWithShadow(owner, shadow);
        EXPECT_EQ(shadow.owner(), &owner);
    }
    EXPECT_EQ(shadow.owner(), nullptr);
    EXPECT_FALSE(shadow.isVisible());
    // An attached shadow must also stop tracking, because the form it would look at no longer
    // exists.
    EXPECT_FALSE(shadow.tracking());
}

TEST(TFormShadow, ReattachingMovesTheShadowToTheNewOwner)
{
    OwnerForm first;
    OwnerForm second;
    second.setGeometry(500, 400, 100, 90);
    TFormShadow shadow(&first);
    showWithShadow(first, shadow);
    second.show();
    shadow.AttachOwner(&second);
    // The active shadow jumps to the new owner within the call, with no second activation step.
    EXPECT_EQ(shadow.geometry(), expectedGeometry(second));
    // A move of the old owner would pull the shadow along if its event filter were still
    // installed.
    first.move(0, 0);
    QTest::qWait(20);
    EXPECT_EQ(shadow.geometry(), expectedGeometry(second)) << "the old owner is no longer followed";
}

TEST(TFormShadow, WatchdogHidesTheShadowOfAnOwnerThatVanishedUnnoticed)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    // Hidden without the shadow being told: the filter is switched off for a moment.
    owner.removeEventFilter(&shadow);
    owner.hide();
    // Put back only after hide() has delivered its events, so the shadow has missed them and still
    // believes the owner is visible.
    owner.installEventFilter(&shadow);
    ASSERT_TRUE(shadow.isVisible());
    // Called by hand, which makes the check immediate: it finds the owner hidden, hides the shadow
    // and ends the tracking.
    shadow.Watchdog();
    EXPECT_FALSE(shadow.isVisible());
    EXPECT_FALSE(shadow.tracking());
}

TEST(TFormShadow, ColourChangesRecolourTheShadow)
{
    OwnerForm owner;
    TFormShadow shadow(&owner);
    showWithShadow(owner, shadow);
    shadow.setShadowColor(QColor(255, 0, 0));
    const QImage image = testsupport::renderWidget(&shadow);
    const QColor edge = image.pixelColor(M - 1, image.height() / 2);
    // The same edge alpha as for the black shadow: the colour changes the pixels' hue and not
    // their strength.
    EXPECT_EQ(edge.alpha(), 116);
    EXPECT_GT(edge.red(), 200);
    EXPECT_EQ(edge.green(), 0);

    shadow.setBlurPasses(0); // no blur: a hard edge with the full colour and nothing beyond it
    // The blurred shadow had 116 in this column. Row 80 lies beside the owner, which covers rows
    // 16 to 135 of the 152.
    EXPECT_EQ(alphaAt(shadow.shadowImage(), M - 1, 80), 0);
}
