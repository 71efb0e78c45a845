/*
 * Checks a push button's painted colours, stored colour schemes and skins, click handling, group
 * behaviour and glyph frames. Tests act on a fresh window through properties or simulated input,
 * then compare getters, signal counts or pixels of the painted image. Expected colours are mostly
 * written as VCL values and converted before comparison. The window itself holds the focus at the
 * start, so a button looks focused or hot only when a test makes it so.
 */
#include "ui/controls/TYRNSpeedButton.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"
#include "ui/draw/VclColor.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace pngtest;

namespace {

// VCL colours put blue in the high byte and red in the low one: 0xDB7435 is red 0x35, green 0x74,
// blue 0xDB. Writing an expected value in the usual RGB order would swap red and blue.
QColor vclColor(vcl::TColor color)
{
    return vcl::toQColor(color);
}

// A shown, active window with three buttons side by side.
struct Stage
{
    QWidget window;
    // Owned by the window as its children; the pointers are valid as long as the fixture lives.
    TYRNSpeedButton* buttons[3];
    Stage()
    {
        window.setGeometry(100, 100, 300, 60);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new TYRNSpeedButton(&window);
            buttons[i]->setObjectName(QStringLiteral("btn%1").arg(i));
            // Every button is 78 by 24, and the sample points in the tests depend on that size. A
            // step of 90 leaves 12 pixels between neighbours.
            buttons[i]->setGeometry(10 + 90 * i, 10, 78, 24);
            buttons[i]->setFont(QFont(QStringLiteral("微软雅黑"), 10));
        }
        // The window keeps the focus: activation would focus the first button, and focus makes it hot.
        window.setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.setFocus();
    }
};

// Counts exact matches only, so the blended pixels at antialiased edges are not included.
int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

} // namespace

TEST(TYRNSpeedButton, FaceColoursFollowKindAndState)
{
    struct Case
    {
        const char* name;
        TYRNSpeedButton::TModalButtonKind kind;
        bool hot;
        bool enabled;
        vcl::TColor face; // beside the caption
        vcl::TColor row0; // top edge, middle
        vcl::TColor row1; // one row in
        vcl::TColor corner; // pixel (1, 1)
        vcl::TColor text;
    };
    // The filled kinds expect the same colours with and without hover, while the cancel kind
    // changes its face and top edge. Disabled buttons share one set of colours whatever their
    // kind. The text value 10066329 is 0x999999, a mid grey.
    const Case cases[] = {
        {"normal", TYRNSpeedButton::mbkNormal, false, true, 0xDB7435, 0xDB7435, 0xDB7435, 0xDE7E43, 0xFFFFFF},
        {"normal hot", TYRNSpeedButton::mbkOK, true, true, 0xDB7435, 0xDB7435, 0xDB7435, 0xDE7E43, 0xFFFFFF},
        {"cancel", TYRNSpeedButton::mbkCancel, false, true, 0xFFFFFF, 0xF9F8F8, 0xF48545, 0xFFFFFF, 0xF48545},
        {"cancel hot", TYRNSpeedButton::mbkCancel, true, true, 0xFFF4EA, 0xFBD3BB, 0xF48545, 0xFFFFFF, 0xF48545},
        {"disabled", TYRNSpeedButton::mbkNormal, false, false, 0xF5F2F0, 0xE8E4E3, 0xF5F2F0, 0xE9E6E4, 10066329},
        {"disabled cancel", TYRNSpeedButton::mbkCancel, false, false, 0xF5F2F0, 0xE8E4E3, 0xF5F2F0, 0xE9E6E4, 10066329},
    };
    // One 90-pixel column per case: six cases give a strip 540 pixels wide, with a white gap after
    // each 78-pixel button.
    QImage strip(90 * int(std::size(cases)), 24, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    int column = 0;
    for (const Case& c : cases) {
        Stage s;
        TYRNSpeedButton* b = s.buttons[0];
        b->setCaption(QStringLiteral("确定"));
        QFont font(QStringLiteral("微软雅黑"));
        // A size in pixels does not vary with the screen's resolution, as a size in points would.
        font.setPixelSize(20);
        b->setFont(font);
        b->setButtonKind(c.kind);
        b->setEnabled(c.enabled);
        if (c.hot)
            enter(b);
        const QImage image = paintOnly(b);
        // Column 4 is left of the centred caption, so no text covers the face there; column 39 in
        // the next checks is the middle of the width.
        EXPECT_EQ(image.pixelColor(4, 12), vclColor(c.face)) << c.name;
        EXPECT_EQ(image.pixelColor(39, 0), vclColor(c.row0)) << c.name;
        EXPECT_EQ(image.pixelColor(39, 1), vclColor(c.row1)) << c.name;
        EXPECT_EQ(image.pixelColor(1, 1), vclColor(c.corner)) << c.name;
        // The outermost corner pixel stays white even where the face is blue, so the face must not
        // fill its full rectangle.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << c.name;
        // Looks at columns 20 to 57 and rows 2 to 21 only. Starting at row 2 matters for the
        // cancel kind, whose row 1 has the same colour as its text and would satisfy the count
        // without any caption.
        EXPECT_GT(countPixels(image.copy(20, 2, 38, 20), vclColor(c.text)), 3) << c.name;
        // The temporary painter ends with this statement, so the strip is free again for the next
        // case and for saving.
        QPainter(&strip).drawImage(90 * column++, 0, image);
    }
    testsupport::saveScreenshot(strip, QStringLiteral("TYRNSpeedButton"));
}

TEST(TYRNSpeedButton, ColourSchemesSetStoredValuesOnly)
{
    struct Case
    {
        TYRNSpeedButton::TModalColorStyle style;
        vcl::TColor color, light, shadow, down, hotTrack;
        bool flat;
        TYRNSpeedButton::TYRNSpeedButtonStyle buttonStyle;
    };
    const Case cases[] = {
        {TYRNSpeedButton::lcsGold, 0x00C0C0, 0x00FFFF, 0x008080, vcl::clNone, 0x00DFDF, false,
         TYRNSpeedButton::bsModern},
        {TYRNSpeedButton::lcsUltraFlat2, vcl::clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, true,
         TYRNSpeedButton::bsNormal},
        {TYRNSpeedButton::lcsAqua, 0xECCE94, 0xFCE6D4, 0x000000, vcl::clNone, vcl::clNone, false,
         TYRNSpeedButton::bsModern},
    };
    for (const Case& c : cases) {
        Stage s;
        TYRNSpeedButton* b = s.buttons[0];
        // A skin is chosen first so that the scheme has one to drop. The reference image is taken
        // after this setup, which leaves the scheme as the only difference between the two
        // paintings.
        b->setSkinIndex(3);
        b->setAlignment(qmrt::taLeftJustify);
        const QImage before = paintOnly(b);
        b->setColorStyle(c.style);
        // Gives the enumerator's name for failure messages; this works only for an enum registered
        // with Qt's meta-object system.
        const auto name = QMetaEnum::fromType<TYRNSpeedButton::TModalColorStyle>().valueToKey(c.style);
        EXPECT_EQ(b->color(), vclColor(c.color)) << name;
        EXPECT_EQ(b->lightColor(), vclColor(c.light)) << name;
        EXPECT_EQ(b->shadowColor(), vclColor(c.shadow)) << name;
        EXPECT_EQ(b->colorWhenDown(), vclColor(c.down)) << name;
        EXPECT_EQ(b->hotTrackColor(), vclColor(c.hotTrack)) << name;
        EXPECT_EQ(b->flat(), c.flat) << name;
        EXPECT_EQ(b->buttonStyle(), c.buttonStyle) << name;
        EXPECT_EQ(b->skinIndex(), TYRNSpeedButton::noSkin) << name;
        // The scheme is applied once and not remembered: the style reads back as custom, whichever
        // scheme was set.
        EXPECT_EQ(b->colorStyle(), TYRNSpeedButton::lcsCustom) << name;
        EXPECT_EQ(paintOnly(b), before) << name << ": the face keeps its kind's colours";
    }
}

TEST(TYRNSpeedButton, SkinsAreStoredAndFollowTheEnabledState)
{
    Stage s;
    TYRNSpeedButton* b = s.buttons[0];
    b->setSkinIndex(12);
    EXPECT_EQ(b->color(), vclColor(0xFFFFFF));
    EXPECT_EQ(b->hotTrackColor(), vclColor(0xECEEF9));
    EXPECT_EQ(b->fontColor(), vclColor(0x435DCF));
    EXPECT_TRUE(b->hasBorder());
    EXPECT_EQ(b->buttonStyle(), TYRNSpeedButton::bsNormal);

    struct Case
    {
        int skin;
        int disabledSkin;
        vcl::TColor disabledColor;
    };
    // Disabling swaps the skin for its disabled partner, 12 for 16 or 3 for 6, and enabling must
    // bring back the one that was set. The loop ends enabled with skin 3, which gives the colour
    // setter below a skin to drop.
    for (const Case c : {Case{12, 16, 0xF8F8F8}, Case{3, 6, 0xCCCCCC}}) {
        b->setSkinIndex(c.skin);
        b->setEnabled(false);
        EXPECT_EQ(b->skinIndex(), c.disabledSkin) << c.skin;
        EXPECT_EQ(b->color(), vclColor(c.disabledColor)) << c.skin;
        b->setEnabled(true);
        EXPECT_EQ(b->skinIndex(), c.skin);
    }

    b->setHotTrackColor(QColor(1, 2, 3));
    EXPECT_EQ(b->skinIndex(), TYRNSpeedButton::noSkin) << "a stored colour drops the skin";
    // The index is already at noSkin here, and a number without a skin must leave it there.
    b->setSkinIndex(40);
    EXPECT_EQ(b->skinIndex(), TYRNSpeedButton::noSkin) << "no such skin";
}

TEST(TYRNSpeedButton, SpaceAndEnterClickOnceOnKeyDown)
{
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        Stage s;
        TYRNSpeedButton* b = s.buttons[1];
        b->setFocus();
        QSignalSpy clicked(b, &TYRNSpeedButton::clicked);
        // Press and release are sent separately so that the count and the down state can be
        // checked while the key is held.
        QTest::keyPress(b, key);
        EXPECT_EQ(clicked.count(), 1) << key;
        EXPECT_TRUE(b->down()) << key;
        // The fifth argument is the text and the last marks the press as a repeat. A held key must
        // not click again.
        QTest::simulateEvent(b, true, key, Qt::NoModifier, QString(), true); // auto-repeat
        EXPECT_EQ(clicked.count(), 1) << key;
        QTest::keyRelease(b, key);
        EXPECT_FALSE(b->down()) << key;
        EXPECT_EQ(clicked.count(), 1) << key;
    }
}

TEST(TYRNSpeedButton, MouseClickShowsDownAndClicks)
{
    Stage s;
    TYRNSpeedButton* b = s.buttons[0];
    b->setCaption(QStringLiteral("登 录"));
    QSignalSpy clicked(b, &TYRNSpeedButton::clicked);
    QTest::mousePress(b, Qt::LeftButton);
    EXPECT_TRUE(b->down());
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_FALSE(b->down());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(b->hasFocus()) << "a click takes the focus";

    QTest::mousePress(b, Qt::LeftButton);
    // The point is in the button's own coordinates, so x 200 is far beyond its width of 78.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 12));
    EXPECT_EQ(clicked.count(), 1) << "released outside: no click";
    EXPECT_FALSE(b->down());
}

TEST(TYRNSpeedButton, OneButtonDownPerGroup)
{
    Stage s;
    TYRNSpeedButton* a = s.buttons[0];
    TYRNSpeedButton* b = s.buttons[1];
    TYRNSpeedButton* other = s.buttons[2];
    a->setGroupIndex(1);
    b->setGroupIndex(1);
    other->setGroupIndex(2);
    // Set down before the clicks, so that its state at the end shows whether group 1 disturbed
    // group 2.
    other->setDown(true);
    QSignalSpy clicked(a, &TYRNSpeedButton::clicked);

    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(a->down()) << "a group button stays down";
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->down());
    EXPECT_FALSE(a->down()) << "the second raises the first";
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->down()) << "without AllowAllUp the down button stays down";
    // Set on one button only, the one that is down and about to be clicked again.
    b->setAllowAllUp(true);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->down()) << "AllowAllUp raises it";
    EXPECT_TRUE(other->down()) << "another group is left alone";
    // Only the direct click on this button counts; being raised by its neighbour must not report a
    // click.
    EXPECT_EQ(clicked.count(), 1);

    // Both buttons of the group are up at this point, so the first call puts one down and the
    // second must raise it.
    a->setDown(true);
    b->setDown(true);
    EXPECT_FALSE(a->down()) << "setting Down in code keeps the group exclusive";
}

TEST(TYRNSpeedButton, AcceleratorClicksTheButton)
{
    Stage s;
    TYRNSpeedButton* b = s.buttons[2];
    b->setCaption(QStringLiteral("删除(&D)"));
    QSignalSpy clicked(b, &TYRNSpeedButton::clicked);
    QSignalSpy downs(b, &TYRNSpeedButton::downChanged);
    // The key goes to the window, not to the button, so the click can come only through the Alt+D
    // accelerator that the ampersand in the caption defines.
    QTest::keyClick(&s.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(b->down()) << "the former Down state comes back";
    // The count shows that the button did go down and up, which the final state alone would not
    // reveal.
    EXPECT_EQ(downs.count(), 2) << "down for the click, then up";

    b->setEnabled(false);
    QTest::keyClick(&s.window, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicked.count(), 1) << "a disabled button ignores its accelerator";
}

TEST(TYRNSpeedButton, GlyphFrameFollowsHoverAndDown)
{
    // The strip's order is normal, disabled, down, hot, as the frame numbers in the cases show.
    // The colours differ from each other and from the key, so a count of one colour identifies one
    // frame.
    const QColor frames[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 0, 255), QColor(255, 255, 0)};
    const QColor key(0, 128, 128);
    struct Case
    {
        const char* name;
        std::function<void(TYRNSpeedButton*)> act;
        int frame;
    };
    // The third case hovers first and then sets down, so both states hold at once and the expected
    // frame 2 shows which has priority.
    const Case cases[] = {
        {"normal", [](TYRNSpeedButton*) {}, 0},
        {"hot", [](TYRNSpeedButton* b) { enter(b); }, 3},
        {"down wins over hot",
         [](TYRNSpeedButton* b) {
             enter(b);
             b->setDown(true);
         },
         2},
        {"disabled", [](TYRNSpeedButton* b) { b->setEnabled(false); }, 1},
    };
    for (const Case& c : cases) {
        Stage s;
        TYRNSpeedButton* b = s.buttons[0];
        b->setCaption(QStringLiteral("查询"));
        // An opaque strip is keyed on its bottom-left pixel, as a transparent bitmap is.
        QImage strip = stripes(16, 16, {frames[0], frames[1], frames[2], frames[3]}).toImage();
        // Marks the bottom-left pixel of each 16-pixel frame, at x 0, 16, 32 and 48, not just that
        // of the whole strip.
        for (int i = 0; i < 4; ++i)
            strip.setPixelColor(16 * i, 15, key);
        b->setGlyph(QPixmap::fromImage(strip));
        // The test does not set the count: the button must derive 4 from the 64 by 16 strip. A
        // wrong count would make the frame checks meaningless, so the test stops here.
        ASSERT_EQ(b->numGlyphs(), 4);
        c.act(b);
        const QImage image = paintOnly(b);
        // Checks all four colours, so a second frame showing beside the right one fails as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(countPixels(image, frames[i]) > 0, i == c.frame) << c.name << " frame " << i;
        // The keyed pixel must be left out as transparent, not painted in its own colour.
        EXPECT_EQ(countPixels(image, key), 0) << c.name;
    }
}
