/*
 * Paints check boxes, and radio buttons beside them, in their states and identifies what was drawn
 * by the colour of single pixels. Stage shows a box on a panel with the focus parked on an edit,
 * because focus alone already makes the box hot. With glyph strips set, a pixel tells the strip
 * and the frame; with a strip emptied, the box is drawn from its colour properties instead. The
 * later tests send clicks and keys and check the toggling, the focus and the background.
 */
#include "ui/controls/TYRNCheckBox.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNRadioButton.h"
#include "ui/draw/YRNGrafx.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace pngtest;

namespace {

// Frame colours of the test strips: unchecked in reds, checked in blues.
const QColor G[5] = {QColor(250, 0, 0), QColor(200, 0, 0), QColor(150, 0, 0), QColor(100, 0, 0), QColor(50, 0, 0)};
// Both strips use the same frame order, as the cases below show: 0 normal, 1 focused, 2 hot, 3
// pressed, 4 disabled. The ten colours differ, so one pixel names both the strip and the frame.
const QColor C[5] = {QColor(0, 0, 250), QColor(0, 0, 200), QColor(0, 0, 150), QColor(0, 0, 100), QColor(0, 0, 50)};

// A shown window holding a panel, the check box on it and an edit after it in the tab order.
struct Stage
{
    QWidget window;
    TQmrtPanel* panel;
    TYRNCheckBox* box;
    QLineEdit* next;
    Stage()
    {
        window.setGeometry(100, 100, 260, 100);
        panel = new TQmrtPanel(&window);
        panel->setGeometry(0, 0, 260, 100);
        box = new TYRNCheckBox(QStringLiteral("记住密码"), panel);
        box->setGeometry(10, 10, 160, 24);
        next = new QLineEdit(panel);
        next->setGeometry(10, 50, 160, 24);
        window.show();
        // Focus reaches a widget only in the active window, and several cases depend on the box
        // really getting it.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Activation focuses the first control, and a focused box is hot: start from the edit.
        next->setFocus();
    }
    // Replaces both strips by frames of plain colour. Call it before the state is changed and
    // before a single strip is emptied, since it sets both.
    void useTestStrips()
    {
        box->setGlyph(stripes(18, 18, {G[0], G[1], G[2], G[3], G[4]}));
        box->setCheckedGlyph(stripes(18, 18, {C[0], C[1], C[2], C[3], C[4]}));
    }
    // Inside the box: the box is 16 pixels at the left, centred in the 24-pixel height.
    QColor boxPixel(int x = 8, int y = 12) const { return paintOnly(box).pixelColor(x, y); }
};

} // namespace

TEST(TYRNCheckBox, ModuleStripsShowTheirFramePerState)
{
    // Box column 1 of the 16-pixel box is column 2 of the 18-pixel frame, which starts a pixel
    // before it: the left edge of the drawn box.
    struct Case
    {
        const char* name;
        bool radio;
        bool checked;
        std::function<void(QAbstractButton*)> act;
        const char* resource;
        int frame;
    };
    const Case cases[] = {
        {"box", false, false, [](QAbstractButton*) {}, "MulSelect1", 0},
        {"box checked", false, true, [](QAbstractButton*) {}, "MulSelect2", 0},
        {"box hot", false, false, [](QAbstractButton* b) { enter(b); }, "MulSelect1", 2},
        {"box pressed", false, true, [](QAbstractButton* b) { QTest::mousePress(b, Qt::LeftButton); }, "MulSelect2", 3},
        {"box disabled", false, true, [](QAbstractButton* b) { b->setEnabled(false); }, "MulSelect2", 4},
        {"radio", true, false, [](QAbstractButton*) {}, "SinSelect1", 0},
        {"radio checked", true, true, [](QAbstractButton*) {}, "SinSelect2", 0},
        {"radio hot", true, false, [](QAbstractButton* b) { enter(b); }, "SinSelect1", 2},
        {"radio disabled", true, false, [](QAbstractButton* b) { b->setEnabled(false); }, "SinSelect1", 4},
    };
    QWidget gallery;
    // The buttons stand in two columns. Nine cases plus one make 10, and 28 * 10 / 2 + 8 = 148
    // pixels hold five rows of 28 and a margin.
    gallery.setGeometry(100, 100, 340, 28 * int(std::size(cases) + 1) / 2 + 8);
    TQmrtPanel panel(&gallery);
    panel.setGeometry(gallery.rect());
    panel.setColor(QColor(255, 255, 255));
    int row = 0;
    for (const Case& c : cases) {
        const QString caption = QString::fromLatin1(c.name);
        QAbstractButton* button = nullptr;
        if (c.radio) {
            auto* radio = new TYRNRadioButton(caption, &panel);
            // Qt makes radio buttons with the same parent exclude each other; switched off, the
            // cases sharing this panel cannot change each other's checked state.
            radio->setAutoExclusive(false);
            radio->setColor(Qt::white);
            button = radio;
        } else {
            auto* box = new TYRNCheckBox(caption, &panel);
            box->setColor(Qt::white);
            button = box;
        }
        // Even cases go left and odd ones right: case 3 lands at x = 8 + 165 = 173, y = 8 + 28 =
        // 36. The height of 24 matters for the pixel compared below.
        button->setGeometry(8 + 165 * (row % 2), 8 + 28 * (row / 2), 160, 24);
        ++row;
        // The checked state comes before the action, because a check ends a hover and would undo
        // what the action sets up.
        button->setChecked(c.checked);
        button->show();
        c.act(button);
        const QImage strip = yrn::LoadPngResource(QString::fromLatin1(c.resource)).toImage();
        // Five frames of 18 pixels make the 90. Stopping here keeps the pixel lookup below from
        // reading a strip of another layout.
        ASSERT_EQ(strip.size(), QSize(90, 18)) << c.resource;
        // An 18-pixel frame centred in the height of 24 starts at row 3, so widget row 12 is frame
        // row 9. Across, frame 3 for example is read at 2 + 18 * 3 = 56.
        EXPECT_EQ(paintOnly(button).pixel(1, 12), strip.pixel(2 + 18 * c.frame, 9)) << c.name;
    }
    // Neighbouring frames differ at that pixel, so a wrong frame cannot pass.
    const QImage unchecked = yrn::LoadPngResource(QStringLiteral("MulSelect1")).toImage();
    EXPECT_NE(unchecked.pixel(2, 9), unchecked.pixel(2 + 18 * 2, 9));
    EXPECT_NE(unchecked.pixel(2, 9), unchecked.pixel(2 + 18 * 4, 9));
    testsupport::saveScreenshot(testsupport::renderWidget(&panel), QStringLiteral("TYRNCheckBox"));
}

TEST(TYRNCheckBox, GlyphFrameFollowsTheState)
{
    struct Case
    {
        const char* name;
        std::function<void(Stage&)> act;
        QColor expected;
    };
    // A press without a release leaves the box unchecked but down, so it shows frame 3 of the
    // unchecked strip. Disabling the parent panel must give the same frame as disabling the box
    // itself.
    const Case cases[] = {
        {"unchecked", [](Stage&) {}, G[0]},
        {"checked", [](Stage& s) { s.box->setChecked(true); }, C[0]},
        {"hot", [](Stage& s) { enter(s.box); }, G[2]},
        {"pressed", [](Stage& s) { QTest::mousePress(s.box, Qt::LeftButton); }, G[3]},
        {"disabled", [](Stage& s) { s.box->setEnabled(false); }, G[4]},
        {"checked disabled",
         [](Stage& s) {
             s.box->setChecked(true);
             s.box->setEnabled(false);
         },
         C[4]},
        {"parent panel disabled", [](Stage& s) { s.panel->setEnabled(false); }, G[4]},
        // Focus makes the box hot; the check that follows ends the hover, leaving the focus frame.
        {"focused after Space",
         [](Stage& s) {
             s.box->setFocus();
             QTest::keyClick(s.box, Qt::Key_Space);
         },
         C[1]},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that a held mouse button, the focus or a disabled panel
        // does not reach the next one.
        Stage s;
        s.useTestStrips();
        c.act(s);
        EXPECT_EQ(s.boxPixel(), c.expected) << c.name;
    }
}

TEST(TYRNCheckBox, VectorBoxWithoutGlyph)
{
    // Each part of the drawing gets its own colour, so a pixel tells which part was painted there.
    const QColor outBorder(0, 128, 0), outInner(255, 255, 240), inInner(255, 255, 0), selectFill(0, 255, 255),
        hook(128, 0, 128), disabled(255, 0, 0);
    struct Case
    {
        const char* name;
        bool keepGlyph; // Glyph stays, only CheckedGlyph is emptied
        std::function<void(Stage&)> act;
        QPoint at;
        QColor expected;
    };
    // Row 12 crosses the middle of the box: column 0 is the left border, column 1 the fill just
    // inside it, column 8 the centre and column 15 the right border.
    const Case cases[] = {
        {"border", false, [](Stage&) {}, {0, 12}, outBorder},
        {"fill", false, [](Stage&) {}, {8, 12}, outInner},
        {"hot fill", false, [](Stage& s) { enter(s.box); }, {8, 12}, inInner},
        // ThumbWidth stays 16 whatever a layout stores: the right edge is at column 15.
        {"layout thumb width 13", false, [](Stage& s) { s.box->setThumbWidth(13); }, {15, 12}, outBorder},
        {"rectangle mark",
         false,
         [](Stage& s) {
             s.box->setHookStyle(TYRNCheckBox::HS_Rectangle);
             s.box->setChecked(true);
         },
         {8, 12},
         hook},
        {"Space held fills the box",
         false,
         [](Stage& s) {
             s.box->setFocus();
             // Pressed and not released: the select fill shows while the key is held, and it
             // reaches right up to the border.
             QTest::keyPress(s.box, Qt::Key_Space);
         },
         {1, 12},
         selectFill},
        {"Space released",
         false,
         [](Stage& s) {
             s.box->setFocus();
             // The toggle made by Space ends the hover that the focus had started, so the
             // mouse-out fill is back. Column 1 lies clear of the check mark.
             QTest::keyClick(s.box, Qt::Key_Space);
         },
         {1, 12},
         outInner},
        {"disabled pen", false, [](Stage& s) { s.box->setEnabled(false); }, {0, 12}, disabled},
        {"checked without CheckedGlyph draws no unchecked strip",
         true,
         [](Stage& s) { s.box->setChecked(true); },
         {0, 12},
         outBorder},
    };
    for (const Case& c : cases) {
        Stage s;
        // With the unchecked strip kept, a wrong fallback would paint its first frame, (250, 0,
        // 0), at column 0 instead of the green border.
        if (c.keepGlyph)
            s.useTestStrips();
        else
            s.box->setGlyph(QPixmap());
        // Must follow useTestStrips(), which sets this strip too.
        s.box->setCheckedGlyph(QPixmap());
        s.box->setMouseOutBorderColor(outBorder);
        s.box->setMouseOutInnerColor(outInner);
        s.box->setMouseInInnerColor(inInner);
        s.box->setCheckedAreaSelectColor(selectFill);
        s.box->setHookColor(hook);
        s.box->setDisabledColor(disabled);
        c.act(s);
        EXPECT_EQ(s.boxPixel(c.at.x(), c.at.y()), c.expected) << c.name;
    }
}

TEST(TYRNCheckBox, HookIsDrawnInHookColor)
{
    Stage s;
    // Only the checked strip is emptied; that is enough for a checked box to be drawn with its
    // hook.
    s.box->setCheckedGlyph(QPixmap());
    s.box->setHookColor(QColor(128, 0, 128));
    s.box->setChecked(true);
    const QImage image = paintOnly(s.box);
    int marks = 0;
    // The box covers columns 0 to 15 and rows 4 to 19. Scanning two pixels further in leaves the
    // border out of the count.
    for (int y = 6; y < 18; ++y)
        for (int x = 2; x < 14; ++x)
            marks += image.pixelColor(x, y) == QColor(128, 0, 128);
    // Exact matches are counted, so blended pixels along the strokes add nothing. The bound asks
    // for a visible mark, not for a certain shape.
    EXPECT_GE(marks, 10);
}

TEST(TYRNCheckBox, CaptionTakesDisabledColorUnderADisabledPanel)
{
    Stage s;
    s.box->setDisabledColor(QColor(255, 0, 0));
    // Counts the pixels of exactly this colour from column 26 on, which is well to the right of
    // the 16-pixel box, so only the caption's area is searched.
    auto captionPixels = [&](const QColor& color) {
        const QImage image = paintOnly(s.box);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 26; x < image.width(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    };
    EXPECT_GT(captionPixels(Qt::black), 0);
    s.panel->setEnabled(false);
    // Qt passes the disabled state of a parent down to its children, so the box must react
    // although setEnabled() was never called on it.
    EXPECT_TRUE(s.box->testAttribute(Qt::WA_Disabled));
    EXPECT_GT(captionPixels(QColor(255, 0, 0)), 0);
    // No black may remain: the whole caption changes colour, not a part of it.
    EXPECT_EQ(captionPixels(Qt::black), 0);
}

TEST(TYRNCheckBox, ClicksAndSpaceToggleOnce)
{
    Stage s;
    QSignalSpy clicked(s.box, &QAbstractButton::clicked);
    QTest::mouseClick(s.box, Qt::LeftButton, {}, QPoint(80, 12)); // on the caption
    EXPECT_TRUE(s.box->isChecked());
    QTest::mouseClick(s.box, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_FALSE(s.box->isChecked());

    s.box->setFocus();
    // QAbstractButton by itself clicks when Space is released. This box does it on the press, so
    // neither the auto-repeat nor the release may toggle it again.
    QTest::keyPress(s.box, Qt::Key_Space);
    EXPECT_TRUE(s.box->isChecked()) << "Space toggles on the key going down";
    EXPECT_TRUE(s.box->isSpaceHeld());
    QTest::simulateEvent(s.box, true, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true); // auto-repeat
    EXPECT_TRUE(s.box->isChecked()) << "a held key toggles once";
    QTest::keyRelease(s.box, Qt::Key_Space);
    EXPECT_TRUE(s.box->isChecked());
    EXPECT_FALSE(s.box->isSpaceHeld());
    // Two mouse clicks and one Space. A second toggle would be hidden by a third in the checked
    // state, but not in this count.
    EXPECT_EQ(clicked.count(), 3);
}

TEST(TYRNCheckBox, DisabledBoxIgnoresClicksAndHover)
{
    Stage s;
    s.box->setEnabled(false);
    QTest::mouseClick(s.box, Qt::LeftButton);
    // The box starts cold and unchecked, since Stage left the focus on the edit, so a flag found
    // set below could only come from these two events.
    enter(s.box);
    EXPECT_FALSE(s.box->isChecked());
    EXPECT_FALSE(s.box->isHot());
}

TEST(TYRNCheckBox, EnterMovesTheFocusOn)
{
    Stage s;
    s.box->setFocus();
    ASSERT_TRUE(s.box->hasFocus());
    QTest::keyClick(s.box, Qt::Key_Return);
    // Waits up to a second, so it does not matter whether the focus moves during the key event or
    // shortly after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.next->hasFocus(); }, 1000));
    // Return moves on without toggling, unlike Space.
    EXPECT_FALSE(s.box->isChecked());
}

TEST(TYRNCheckBox, TransparentBoxShowsThePanel)
{
    Stage s;
    s.panel->setColor(QColor(0, 160, 0));
    s.box->setColor(QColor(255, 255, 255));
    const QPoint gap(150, 2); // right of the caption, above the text
    // The whole window is rendered, because a transparent box shows what its parent painted. The
    // panel sits at (0, 0) of the window, so the box's geometry serves as window coordinates: (10,
    // 10) + (150, 2) gives (160, 12).
    EXPECT_EQ(testsupport::renderWidget(&s.window).pixelColor(s.box->geometry().topLeft() + gap),
              QColor(255, 255, 255));
    s.box->setTransparent(true);
    EXPECT_EQ(testsupport::renderWidget(&s.window).pixelColor(s.box->geometry().topLeft() + gap), QColor(0, 160, 0));
}
