/*
 * Checks a radio button by driving it with simulated mouse, keyboard and focus events and then
 * reading back its state or single pixels of its painted image. Each test builds its own window
 * with a fresh fixture, so focus, hover and checked state do not leak between cases. Pixel tests
 * first replace the strips or colours with distinct ones, so that one sampled pixel identifies the
 * frame or part that was drawn.
 */
#include "ui/controls/TYRNRadioButton.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace pngtest;

namespace {

// Red marks the unchecked strip and blue the checked one, while the brightness gives the frame
// index: a pixel of (0, 0, 200) is frame 1 of the checked strip.
const QColor G[5] = {QColor(250, 0, 0), QColor(200, 0, 0), QColor(150, 0, 0), QColor(100, 0, 0), QColor(50, 0, 0)};
const QColor C[5] = {QColor(0, 0, 250), QColor(0, 0, 200), QColor(0, 0, 150), QColor(0, 0, 100), QColor(0, 0, 50)};

// Three radio buttons in one group box, one in another, and an edit after them.
struct Stage
{
    QWidget window;
    // The raw pointers do not own anything: the widgets are children of the window and are
    // destroyed with it.
    QWidget* group;
    TYRNRadioButton* radios[3];
    TYRNRadioButton* other;
    QLineEdit* next;
    Stage()
    {
        window.setGeometry(100, 100, 300, 160);
        group = new QWidget(&window);
        group->setGeometry(0, 0, 300, 90);
        // Rows are 28 pixels apart, so the third button covers y 61 to 84 and still fits in the
        // 90-pixel group.
        for (int i = 0; i < 3; ++i) {
            radios[i] = new TYRNRadioButton(QStringLiteral("选项%1").arg(i + 1), group);
            radios[i]->setGeometry(10, 5 + 28 * i, 120, 24);
        }
        other = new TYRNRadioButton(QStringLiteral("其他"), &window);
        other->setGeometry(150, 95, 120, 24);
        next = new QLineEdit(&window);
        next->setGeometry(10, 125, 120, 24);
        // Puts the edit directly after the first button in the tab order; the Enter test relies on
        // this to know where the focus goes.
        QWidget::setTabOrder(radios[0], next);
        window.show();
        window.activateWindow();
        // EXPECT is used because a fatal ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Activation focuses the first button, and a focused button is hot: start from the edit.
        next->setFocus();
    }
    void useTestStrips(TYRNRadioButton* radio)
    {
        radio->setGlyph(stripes(18, 18, {G[0], G[1], G[2], G[3], G[4]}));
        radio->setCheckedGlyph(stripes(18, 18, {C[0], C[1], C[2], C[3], C[4]}));
    }
};

// The default point lies in the middle of the box, at half the height of the 24-pixel button.
QColor boxPixel(TYRNRadioButton* radio, QPoint at = QPoint(8, 12))
{
    return paintOnly(radio).pixelColor(at);
}

} // namespace

TEST(TYRNRadioButton, DefaultsOfTheControl)
{
    Stage s;
    TYRNRadioButton* r = s.radios[0];
    EXPECT_EQ(r->glyph().size(), QSize(90, 18));
    EXPECT_EQ(r->checkedGlyph().size(), QSize(90, 18));
    EXPECT_EQ(r->alignment(), qmrt::taLeftJustify);
    EXPECT_TRUE(r->tabOnEnter());
    EXPECT_TRUE(r->tabStop());
    EXPECT_EQ(r->checkPointColor(), QColor(0, 0, 128));
    EXPECT_EQ(r->unFocusBorderColor(), QColor(0, 0, 128));
    // A width of 1 is not kept as given but reads back as 13.
    r->setThumbWidth(1);
    EXPECT_EQ(r->thumbWidth(), 13);
}

TEST(TYRNRadioButton, GlyphFrameFollowsTheState)
{
    struct Case
    {
        const char* name;
        std::function<void(TYRNRadioButton*)> act;
        QColor expected;
    };
    // The pressed case sends no release and still expects the unchecked strip, so the mouse button
    // going down must not check the control yet.
    const Case cases[] = {
        {"unchecked", [](TYRNRadioButton*) {}, G[0]},
        {"hot", [](TYRNRadioButton* r) { enter(r); }, G[2]},
        {"pressed", [](TYRNRadioButton* r) { QTest::mousePress(r, Qt::LeftButton); }, G[3]},
        // The click focuses the button; checking it ends the hover.
        {"clicked", [](TYRNRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton); }, C[1]},
        {"checked disabled",
         [](TYRNRadioButton* r) {
             r->setChecked(true);
             r->setEnabled(false);
         },
         C[4]},
    };
    for (const Case& c : cases) {
        Stage s;
        s.useTestStrips(s.radios[1]);
        c.act(s.radios[1]);
        EXPECT_EQ(boxPixel(s.radios[1]), c.expected) << c.name;
    }
}

TEST(TYRNRadioButton, VectorCircleAndDot)
{
    Stage s;
    TYRNRadioButton* r = s.radios[0];
    // Null pixmaps take away both strips, which leaves the circle and dot to be drawn from the
    // colours set below.
    r->setGlyph(QPixmap());
    r->setCheckedGlyph(QPixmap());
    r->setMouseOutBorderColor(QColor(0, 128, 0));
    r->setMouseOutInnerColor(QColor(255, 255, 240));
    r->setCheckPointColor(QColor(128, 0, 128));
    r->setDisabledColor(QColor(255, 0, 0));
    // Circle in the 16-pixel box at rows 4..19: its left edge at (0, 12), its inside at (3, 12).
    EXPECT_EQ(boxPixel(r, {0, 12}), QColor(0, 128, 0));
    EXPECT_EQ(boxPixel(r, {3, 12}), QColor(255, 255, 240));
    // The centre has the inner colour while unchecked, so the later change to the check point
    // colour at the same pixel proves the dot.
    EXPECT_EQ(boxPixel(r, {8, 12}), QColor(255, 255, 240));
    r->setChecked(true);
    EXPECT_EQ(boxPixel(r, {8, 12}), QColor(128, 0, 128));
    r->setEnabled(false);
    EXPECT_EQ(boxPixel(r, {0, 12}), QColor(255, 0, 0));
}

TEST(TYRNRadioButton, ExclusiveWithinOneParent)
{
    Stage s;
    // Checked before the group is touched, so that the last expectation can show that clicks in
    // the group left it alone.
    s.other->setChecked(true);
    QSignalSpy clicked(s.radios[1], &QAbstractButton::clicked);
    QTest::mouseClick(s.radios[0], Qt::LeftButton);
    EXPECT_TRUE(s.radios[0]->isChecked());
    QTest::mouseClick(s.radios[1], Qt::LeftButton);
    EXPECT_TRUE(s.radios[1]->isChecked());
    EXPECT_FALSE(s.radios[0]->isChecked());
    QTest::mouseClick(s.radios[1], Qt::LeftButton);
    EXPECT_TRUE(s.radios[1]->isChecked()) << "clicking a checked button keeps it checked";
    // Both clicks on this button count, including the second one that changed nothing; the click
    // on its neighbour does not.
    EXPECT_EQ(clicked.count(), 2);

    s.radios[2]->setFocus();
    QTest::keyPress(s.radios[2], Qt::Key_Space);
    EXPECT_TRUE(s.radios[2]->isChecked()) << "Space checks on the key going down";
    QTest::keyRelease(s.radios[2], Qt::Key_Space);
    EXPECT_TRUE(s.radios[2]->isChecked());
    EXPECT_FALSE(s.radios[1]->isChecked());
    EXPECT_TRUE(s.other->isChecked()) << "a button of another parent is not in the group";
}

TEST(TYRNRadioButton, EnterMovesTheFocusOnWithTabOnEnter)
{
    for (const bool tabOnEnter : {true, false}) {
        Stage s;
        s.radios[0]->setTabOnEnter(tabOnEnter);
        s.radios[0]->setFocus();
        ASSERT_TRUE(s.radios[0]->hasFocus());
        QTest::keyClick(s.radios[0], Qt::Key_Return);
        // Lets the event loop run, so that a focus change that is queued would be done before the
        // check, in the case that forbids it as well.
        QTest::qWait(20);
        EXPECT_EQ(s.next->hasFocus(), tabOnEnter) << "TabOnEnter " << tabOnEnter;
        EXPECT_EQ(s.radios[0]->hasFocus(), !tabOnEnter) << "TabOnEnter " << tabOnEnter;
    }
}
