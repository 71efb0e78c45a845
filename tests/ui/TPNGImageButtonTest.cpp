#include "ui/controls/TPNGImageButton.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace pngtest;

namespace {

const QColor Normal(200, 0, 0);
const QColor Over(0, 200, 0);
const QColor Down(0, 0, 200);
const QColor Up(200, 200, 0);

// A shown parent window, so that QTest's mouse events go through the platform as clicks do.
struct Stage
{
    QWidget window;
    TPNGImageButton* button;
    Stage()
    {
        window.resize(200, 120);
        button = new TPNGImageButton(&window);
        button->move(10, 10);
        window.show();
    }
    QColor shown() const { return centre(paintOnly(button)); }
};

} // namespace

TEST(TPNGImageButton, StateImagesFollowTheMouse)
{
    Stage s;
    s.button->setPngImg(solid(40, 30, Normal));
    s.button->setPngOver(solid(40, 30, Over));
    s.button->setPngDown(solid(40, 30, Down));
    s.button->setPngUp(solid(40, 30, Up));
    ASSERT_EQ(s.shown(), Normal);

    struct Step
    {
        const char* name;
        std::function<void(TPNGImageButton*)> act;
        QColor expected;
        TPNGImageButton::ImageKind kind;
    };
    const Step steps[] = {
        {"enter", [](TPNGImageButton* b) { enter(b); }, Over, TPNGImageButton::ikOver},
        {"press", [](TPNGImageButton* b) { QTest::mousePress(b, Qt::LeftButton); }, Down, TPNGImageButton::ikDown},
        {"release", [](TPNGImageButton* b) { QTest::mouseRelease(b, Qt::LeftButton); }, Up, TPNGImageButton::ikUp},
        {"leave", [](TPNGImageButton* b) { leave(b); }, Normal, TPNGImageButton::ikImg},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(s.button);
        EXPECT_EQ(s.shown(), step.expected);
        EXPECT_EQ(s.button->currentImage(), step.kind);
    }
}

TEST(TPNGImageButton, ReleaseFallsBackToHoverThenNormal)
{
    struct Case
    {
        const char* name;
        bool withUp;
        bool withOver;
        QColor afterRelease;
    };
    const Case cases[] = {
        {"released image", true, true, Up},
        {"no released image: hover", false, true, Over},
        {"neither: normal", false, false, Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.button->setPngImg(solid(20, 20, Normal));
        s.button->setPngDown(solid(20, 20, Down));
        if (c.withUp)
            s.button->setPngUp(solid(20, 20, Up));
        if (c.withOver)
            s.button->setPngOver(solid(20, 20, Over));
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(s.shown(), c.afterRelease);
    }
}

TEST(TPNGImageButton, ClicksAndDoubleClicksFireOnceEach)
{
    Stage s;
    s.button->setPngImg(solid(30, 30, Normal));
    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    QSignalSpy doubleClicked(s.button, &PngImageControl::doubleClicked);
    QSignalSpy down(s.button, &PngImageControl::mouseDown);
    QSignalSpy up(s.button, &PngImageControl::mouseUp);

    QTest::mouseClick(s.button, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 7));
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(down.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(down.at(0).at(2).toInt(), 5);
    EXPECT_EQ(down.at(0).at(3).toInt(), 7);
    EXPECT_EQ(up.count(), 1);

    // What the platform delivers for a double-click: press, release, press, double-click, release.
    clicked.clear();
    down.clear();
    up.clear();
    QTest::mouseClick(s.button, Qt::LeftButton);
    QTest::mousePress(s.button, Qt::LeftButton);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), s.button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.button, &dbl);
    QTest::mouseRelease(s.button, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(clicked.count(), 1) << "a double-click is one click and one double-click";
    EXPECT_EQ(down.count(), 2);
    EXPECT_EQ(up.count(), 2);

    // Pressed inside, released outside: no click.
    clicked.clear();
    QTest::mousePress(s.button, Qt::LeftButton);
    QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(TPNGImageButton, OtherMouseButtonsChangeNothingAndFireNothing)
{
    Stage s;
    s.button->setPngImg(solid(20, 20, Normal));
    s.button->setPngDown(solid(20, 20, Down));
    QSignalSpy down(s.button, &PngImageControl::mouseDown);
    QSignalSpy up(s.button, &PngImageControl::mouseUp);
    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(s.button, b);
        EXPECT_EQ(s.shown(), Normal);
        QTest::mouseRelease(s.button, b);
    }
    EXPECT_EQ(down.count(), 0);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(TPNGImageButton, DisabledShowsTheNormalImageAtAThirdOfItsOpacity)
{
    Stage s;
    s.button->setPngImg(solid(20, 20, Normal));
    QSignalSpy clicked(s.button, &QAbstractButton::clicked);
    QSignalSpy entered(s.button, &PngImageControl::mouseEnter);

    s.button->setEnabled(false);
    QColor shown = s.shown();
    EXPECT_EQ(shown.alpha(), 255 / 3);
    EXPECT_NEAR(shown.red(), Normal.red(), 2); // premultiplied at a third of the alpha
    ASSERT_FALSE(s.button->pngDisabled().isNull()) << "the faded image is kept";
    QTest::mouseClick(s.button, Qt::LeftButton);
    enter(s.button);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(s.shown().alpha(), 85) << "hovering a disabled button changes nothing";

    s.button->setEnabled(true);
    EXPECT_EQ(s.shown(), Normal);

    // A new normal image is faded anew rather than showing the old one faded.
    s.button->setPngImg(solid(20, 20, Over));
    s.button->setEnabled(false);
    shown = s.shown();
    EXPECT_NEAR(shown.green(), Over.green(), 2);
    EXPECT_EQ(shown.alpha(), 85);

    // Disabling a parent disables the button too.
    s.button->setEnabled(true);
    s.window.setEnabled(false);
    EXPECT_EQ(s.shown().alpha(), 85);
}

TEST(TPNGImageButton, GivenDisabledImageIsUsedAsIs)
{
    Stage s;
    s.button->setPngImg(solid(20, 20, Normal));
    s.button->setPngDisabled(solid(20, 20, QColor(128, 128, 128)));
    s.button->setEnabled(false);
    EXPECT_EQ(s.shown(), QColor(128, 128, 128));
    s.button->setPngImg(solid(20, 20, Over)); // a given disabled image stays
    EXPECT_EQ(s.shown(), QColor(128, 128, 128));
}

TEST(TPNGImageButton, WithoutAnyImageADashedOutlineIsDrawn)
{
    Stage s;
    s.button->resize(30, 20);
    const QImage image = paintOnly(s.button);
    auto blackOn = [&](int x0, int y0, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += image.pixelColor(x0 + i * dx, y0 + i * dy) == QColor(Qt::black);
        return count;
    };
    struct Edge
    {
        const char* name;
        int x0, y0, dx, dy, n;
    };
    for (const Edge& e : {Edge{"top", 0, 0, 1, 0, 30}, Edge{"bottom", 0, 19, 1, 0, 30}, Edge{"left", 0, 0, 0, 1, 20},
                          Edge{"right", 29, 0, 0, 1, 20}}) {
        const int black = blackOn(e.x0, e.y0, e.dx, e.dy, e.n);
        EXPECT_GT(black, e.n / 2) << e.name;
        EXPECT_LT(black, e.n) << e.name << " is dashed";
    }
    EXPECT_EQ(centre(image).alpha(), 0);
}

TEST(TPNGImageButton, UnstretchedImagesAreCentredLeavingTheOddPixelLeftAndTop)
{
    struct Case
    {
        int imageSize;
        int expectedOffset;
    };
    for (const Case c : {Case{26, 2}, Case{27, 2}, Case{28, 1}, Case{40, 0}}) {
        SCOPED_TRACE(c.imageSize);
        Stage s;
        s.button->setAutoSize(false);
        s.button->resize(30, 30);
        s.button->setPngImg(solid(c.imageSize, c.imageSize, Normal));
        ASSERT_EQ(s.button->size(), QSize(30, 30));
        const QImage image = paintOnly(s.button);
        EXPECT_EQ(image.pixelColor(c.expectedOffset, c.expectedOffset), Normal);
        if (c.expectedOffset > 0) {
            EXPECT_EQ(image.pixelColor(c.expectedOffset - 1, c.expectedOffset - 1).alpha(), 0);
        }
        // An image larger than the button is squeezed into it.
        EXPECT_EQ(image.pixelColor(29, 29), c.imageSize < 29 ? QColor(0, 0, 0, 0) : Normal);
    }
}

TEST(TPNGImageButton, StretchKeepsFixedEdgesUnscaled)
{
    const QColor r(255, 0, 0), g(0, 255, 0), b(0, 0, 255);
    struct Case
    {
        const char* name;
        int fixedWidth;
        int x;
        QColor expected;
    };
    const Case cases[] = {
        {"left slice kept", 10, 9, r},
        {"middle starts after it", 10, 10, g},
        {"middle stretched", 10, 25, g},
        {"middle ends before the right slice", 10, 89, g},
        {"right slice kept", 10, 90, b},
        {"half the width or more: plain stretch", 50, 25, r},
        {"plain stretch reaches the middle", 50, 50, g},
        {"negative fixed width is none", -4, 25, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.button->setAutoSize(false);
        s.button->setStretch(true);
        s.button->setFixedWidth(c.fixedWidth);
        s.button->setPngImg(stripes(10, 10, {r, g, b}));
        s.button->resize(100, 20);
        const QImage image = paintOnly(s.button);
        EXPECT_EQ(image.pixelColor(c.x, 10), c.expected);
    }
    Stage s;
    s.button->setFixedWidth(-4);
    EXPECT_EQ(s.button->fixedWidth(), 0);
}

TEST(TPNGImageButton, StretchKeepsFixedTopAndBottomRows)
{
    const QColor r(255, 0, 0), g(0, 255, 0), b(0, 0, 255);
    Stage s;
    s.button->setAutoSize(false);
    s.button->setStretch(true);
    s.button->setFixedHeight(6);
    s.button->setPngImg(bands(10, 6, {r, g, b}));
    s.button->resize(20, 60);
    const QImage image = paintOnly(s.button);
    EXPECT_EQ(image.pixelColor(10, 5), r);
    EXPECT_EQ(image.pixelColor(10, 6), g);
    EXPECT_EQ(image.pixelColor(10, 53), g);
    EXPECT_EQ(image.pixelColor(10, 54), b);
    EXPECT_EQ(image.pixelColor(19, 30), g) << "the width is stretched too";
}

TEST(TPNGImageButton, TileRepeatsTheImage)
{
    const QColor r(255, 0, 0), b(0, 0, 255);
    Stage s;
    s.button->setAutoSize(false);
    s.button->setTile(true);
    s.button->setPngImg(stripes(5, 10, {r, b}));
    s.button->resize(40, 10);
    const QImage image = paintOnly(s.button);
    for (int x : {2, 12, 22, 32})
        EXPECT_EQ(image.pixelColor(x, 5), r) << x;
    for (int x : {7, 17, 37})
        EXPECT_EQ(image.pixelColor(x, 5), b) << x;
}

TEST(TPNGImageButton, NormalImageGivesTheSizeOtherImagesOnlyEnlargeIt)
{
    Stage s;
    EXPECT_EQ(s.button->size(), QSize(50, 50));
    s.button->setPngImg(solid(40, 20, Normal));
    EXPECT_EQ(s.button->size(), QSize(40, 20));
    s.button->setPngOver(solid(30, 30, Over));
    EXPECT_EQ(s.button->size(), QSize(40, 30));
    s.button->setPngDown(solid(10, 10, Down));
    EXPECT_EQ(s.button->size(), QSize(40, 30));
    s.button->setPngImg(solid(16, 12, Normal));
    EXPECT_EQ(s.button->size(), QSize(16, 12)) << "a smaller normal image shrinks the button";
    EXPECT_EQ(s.button->sizeHint(), QSize(16, 12));

    s.button->setAutoSize(false);
    s.button->setPngImg(solid(60, 60, Normal));
    EXPECT_EQ(s.button->size(), QSize(16, 12));
}

TEST(TPNGImageButton, IconIsCentredAndTheArrowShowsOnlyWithAMenu)
{
    const QColor icon(0, 0, 0);
    const QColor arrow(255, 255, 255);
    Stage s;
    s.button->setPngImg(solid(60, 30, Normal));
    s.button->setIconPicture(solid(10, 10, icon));
    s.button->setIconOffsetX(-5);
    s.button->setPopupArrow(solid(6, 4, arrow));

    QImage image = paintOnly(s.button);
    EXPECT_EQ(image.pixelColor(20, 10), icon) << "icon at (25 - 5, 10)";
    EXPECT_EQ(image.pixelColor(30, 15), Normal);
    EXPECT_EQ(image.pixelColor(50, 14), Normal) << "no arrow without a menu";

    QMenu menu;
    s.button->setPopupMenu(&menu);
    image = paintOnly(s.button);
    EXPECT_EQ(image.pixelColor(49, 13), arrow) << "arrow at (60 - 6 - 5, 13)";
    EXPECT_EQ(image.pixelColor(48, 13), Normal);
    s.button->setEnabled(false);
    image = paintOnly(s.button);
    EXPECT_LT(image.pixelColor(49, 13).green(), 50) << "disabled buttons show no arrow";
}

TEST(TPNGImageButton, PropertiesAreSetByName)
{
    Stage s;
    const QPixmap img = solid(33, 22, Normal);
    EXPECT_TRUE(s.button->setProperty("PngImg", img));
    EXPECT_TRUE(s.button->setProperty("Stretch", true));
    EXPECT_TRUE(s.button->setProperty("FixedWidth", 4));
    EXPECT_EQ(s.button->size(), QSize(33, 22));
    EXPECT_TRUE(s.button->stretch());
    EXPECT_EQ(s.button->fixedWidth(), 4);
    EXPECT_EQ(s.button->property("CurrentImage").toString(), QStringLiteral("ikNone"));
}

TEST(TPNGImageButton, OwnImageResourcesLoad)
{
    struct Case
    {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {":/ui/images/btn_dlg_normal.png", {81, 37}},     {":/ui/images/btn_dlg_over.png", {81, 37}},
        {":/ui/images/btn_dlg_down.png", {81, 37}},       {":/ui/images/title_close_normal.png", {26, 26}},
        {":/ui/images/title_close_over.png", {26, 26}},   {":/ui/images/title_max_normal.png", {26, 26}},
        {":/ui/images/title_max_over.png", {26, 26}},     {":/ui/images/title_restore_normal.png", {26, 26}},
        {":/ui/images/title_restore_over.png", {26, 26}}, {":/ui/images/logo16.png", {16, 16}},
        {":/ui/images/popup_arrow.png", {7, 4}},
    };
    TPNGImageButton button; // registers the resources
    for (const Case& c : cases) {
        const QPixmap pixmap(QString::fromLatin1(c.path));
        EXPECT_EQ(pixmap.size(), c.size) << c.path;
        EXPECT_TRUE(pixmap.hasAlphaChannel()) << c.path;
    }
}
