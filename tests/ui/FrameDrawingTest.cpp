#include "ui/draw/FrameDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace qmrt;

namespace {

QRgb rgbOf(vcl::TColor color)
{
    return vcl::toQColor(color).rgb();
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

vcl::TColor rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST(FrameDrawing, SplitHlsOnTheTwoFortyScale)
{
    EXPECT_EQ(SplitHls(vcl::clWhite), (THls{0, 0, 240}));
    EXPECT_EQ(SplitHls(rgb(255, 0, 0)), (THls{0, 240, 120}));
    EXPECT_EQ(SplitHls(rgb(142, 142, 142)), (THls{0, 0, 134}));
    EXPECT_EQ(SplitHls(rgb(0, 0, 255)), (THls{160, 240, 120}));
    // A system colour is resolved first: button shadow is grey 160.
    EXPECT_EQ(SplitHls(vcl::clBtnShadow), SplitHls(rgb(160, 160, 160)));
}

TEST(FrameDrawing, JoinHlsDividesHueBy239)
{
    const THls blue = SplitHls(rgb(0, 0, 255));
    EXPECT_EQ(JoinHls(blue.hue, blue.saturation, blue.luminance), rgb(4, 0, 255));
    const THls red = SplitHls(rgb(255, 0, 0));
    EXPECT_EQ(JoinHls(red.hue, red.saturation, red.luminance), rgb(255, 0, 0));
    const THls grey = SplitHls(rgb(128, 128, 128));
    EXPECT_EQ(JoinHls(grey.hue, grey.saturation, grey.luminance), rgb(128, 128, 128));
    EXPECT_EQ(JoinHls(0, 0, 0), vcl::clBlack);
}

TEST(FrameDrawing, ShadesMoveLuminance)
{
    EXPECT_EQ(ShadeUp(rgb(142, 142, 142), 100), rgb(249, 249, 249));
    EXPECT_EQ(ShadeDown(vcl::clWhite, 50), rgb(202, 202, 202));
    EXPECT_EQ(ShadeUp(vcl::clWhite, 1), vcl::clWhite);
    EXPECT_EQ(ShadeUp(vcl::clWhite, 255), vcl::clWhite);
    EXPECT_EQ(ShadeDown(rgb(10, 10, 10), 200), vcl::clBlack);
    EXPECT_EQ(ShadeBy(vcl::clWhite, -50), rgb(202, 202, 202));
    EXPECT_EQ(ShadeBy(rgb(142, 142, 142), 100), rgb(249, 249, 249));
    // Zero hands the colour back untouched, a system colour unresolved.
    EXPECT_EQ(ShadeBy(vcl::clBtnFace, 0), vcl::clBtnFace);
    // Only the low byte counts: 256 is no shade at all, but the colour is resolved.
    EXPECT_EQ(ShadeBy(vcl::clBtnFace, 256), rgb(240, 240, 240));
}

TEST(FrameDrawing, FrameLinesOnThreeSidesLeaveTheBottomOpen)
{
    QImage image = blank(10, 8);
    QPainter painter(&image);
    const QColor red(Qt::red), blue(Qt::blue);
    const QRect inner = DrawFrameLines(painter, image.rect(), red, blue, sdLeft | sdTop | sdRight, 2);
    painter.end();
    EXPECT_EQ(inner, QRect(2, 2, 6, 6)); // bottom edge unchanged
    // No bottom line: only the side lines reach the last row.
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(image.pixel(x, 7), 0u) << "bottom row touched at x " << x;
    EXPECT_EQ(image.pixel(0, 7), red.rgb());
    EXPECT_EQ(image.pixel(9, 7), blue.rgb());
    EXPECT_EQ(image.pixel(1, 5), red.rgb());
    EXPECT_EQ(image.pixel(5, 0), red.rgb());
    EXPECT_EQ(image.pixel(5, 1), red.rgb());
    EXPECT_EQ(image.pixel(9, 5), blue.rgb());
    EXPECT_EQ(image.pixel(8, 5), blue.rgb());
    EXPECT_EQ(image.pixel(2, 2), 0u);
}

TEST(FrameDrawing, NoneColourDrawsNothingButStillInsets)
{
    QImage image = blank(6, 6);
    QPainter painter(&image);
    const QRect inner = DrawFrameLine(painter, image.rect(), vcl::toQColor(vcl::clNone), Qt::red, allSides);
    painter.end();
    EXPECT_EQ(inner, QRect(1, 1, 4, 4));
    EXPECT_EQ(image.pixel(0, 3), 0u);
    EXPECT_EQ(image.pixel(3, 0), 0u);
    EXPECT_EQ(image.pixel(5, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(3, 5), QColor(Qt::red).rgb());
}

TEST(FrameDrawing, EmptyRectanglesDrawNothing)
{
    QImage image = blank(6, 6);
    QPainter painter(&image);
    for (const QRect& r : {QRect(1, 1, 0, 4), QRect(1, 1, 4, 0), QRect(4, 4, -3, 2)}) {
        EXPECT_EQ(DrawFrameLines(painter, r, Qt::red, Qt::red, allSides, 3), r);
        EXPECT_EQ(DrawFrameStyle(painter, r, fsRaised, allSides), r);
        EXPECT_EQ(DrawCutCornerFrame(painter, r, Qt::red, allSides), r);
        TPanelFrame frame;
        frame.outer = fsFlatRounded;
        frame.borderWidth = 2;
        frame.borderColor = Qt::red;
        EXPECT_EQ(DrawPanelFrame(painter, r, frame), r);
    }
    painter.end();
    EXPECT_EQ(image, blank(6, 6));
}

struct TStyleCase
{
    const char* name;
    TFrameStyleEx style;
    vcl::TColor leftOuter, leftInner, rightOuter, rightInner;
};

void PrintTo(const TStyleCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameDrawingStyle : public ::testing::TestWithParam<TStyleCase>
{
};

TEST_P(FrameDrawingStyle, PaintsTwoLinesOnEachSide)
{
    const TStyleCase& c = GetParam();
    QImage image = blank(12, 10);
    QPainter painter(&image);
    const QRect inner = DrawFrameStyle(painter, image.rect(), c.style, allSides);
    painter.end();
    EXPECT_EQ(inner, QRect(2, 2, 8, 6));
    EXPECT_EQ(image.pixel(0, 5), rgbOf(c.leftOuter));
    EXPECT_EQ(image.pixel(1, 5), rgbOf(c.leftInner));
    EXPECT_EQ(image.pixel(6, 0), rgbOf(c.leftOuter)); // top pairs with left
    EXPECT_EQ(image.pixel(11, 5), rgbOf(c.rightOuter));
    EXPECT_EQ(image.pixel(10, 5), rgbOf(c.rightInner));
    EXPECT_EQ(image.pixel(6, 9), rgbOf(c.rightOuter)); // bottom pairs with right
    EXPECT_EQ(image.pixel(5, 5), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameDrawingStyle,
    ::testing::Values(
        TStyleCase{"Raised", fsRaised, vcl::cl3DLight, vcl::clBtnHighlight, vcl::cl3DDkShadow, vcl::clBtnShadow},
        TStyleCase{"Lowered", fsLowered, vcl::clBtnShadow, vcl::cl3DDkShadow, vcl::clBtnHighlight, vcl::cl3DLight},
        TStyleCase{"ButtonUp", fsButtonUp, vcl::clBtnHighlight, vcl::cl3DLight, vcl::cl3DDkShadow, vcl::clBtnShadow},
        TStyleCase{"ButtonDown", fsButtonDown, vcl::clBtnText, vcl::clBtnShadow, vcl::clBtnText, vcl::clBtnShadow},
        // Etched: the outer line is A on the left and top, B on the right and bottom.
        TStyleCase{"Groove", fsGroove, vcl::clBtnShadow, vcl::clBtnHighlight, vcl::clBtnHighlight, vcl::clBtnShadow},
        TStyleCase{"Bump", fsBump, vcl::clBtnHighlight, vcl::clBtnShadow, vcl::clBtnShadow, vcl::clBtnHighlight}),
    [](const ::testing::TestParamInfo<TStyleCase>& info) { return std::string(info.param.name); });

TEST(FrameDrawing, GrooveCornerPixels)
{
    QImage image = blank(8, 8);
    QPainter painter(&image);
    DrawFrameStyle(painter, image.rect(), fsGroove, allSides);
    painter.end();
    const QRgb a = rgbOf(vcl::clBtnShadow), b = rgbOf(vcl::clBtnHighlight);
    EXPECT_EQ(image.pixel(7, 0), b);
    EXPECT_EQ(image.pixel(0, 7), b);
    EXPECT_EQ(image.pixel(0, 0), a);
    EXPECT_EQ(image.pixel(7, 7), b);
    EXPECT_EQ(image.pixel(6, 6), a);
}

TEST(FrameDrawing, CutCornerFrameLeavesTheCornersOut)
{
    QImage image = blank(8, 6);
    QPainter painter(&image);
    const QRect inner = DrawCutCornerFrame(painter, image.rect(), Qt::red, allSides);
    painter.end();
    const QRgb red = QColor(Qt::red).rgb();
    EXPECT_EQ(inner, QRect(2, 2, 4, 2));
    for (QPoint corner : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 5), QPoint(7, 5), QPoint(1, 0), QPoint(0, 1)})
        EXPECT_EQ(image.pixel(corner), 0u) << corner.x() << "," << corner.y();
    for (QPoint inside : {QPoint(1, 1), QPoint(6, 1), QPoint(6, 4), QPoint(1, 4)})
        EXPECT_EQ(image.pixel(inside), red) << inside.x() << "," << inside.y();
    EXPECT_EQ(image.pixel(2, 0), red);
    EXPECT_EQ(image.pixel(0, 2), red);
    EXPECT_EQ(image.pixel(7, 3), red);
    EXPECT_EQ(image.pixel(5, 5), red);
}

TEST(FrameDrawing, FlatRoundedKeepsTheParentColourInTheCorners)
{
    QImage image = blank(10, 10);
    QPainter painter(&image);
    TPanelFrame frame;
    frame.outer = fsFlatRounded;
    frame.flatColor = vcl::toQColor(vcl::clBtnShadow);
    frame.flatAdjustment = 30;
    frame.face = Qt::white;
    frame.parentFace = Qt::green;
    frame.borderColor = Qt::blue;
    const QRect inner = DrawPanelFrame(painter, image.rect(), frame);
    painter.end();
    EXPECT_EQ(inner, QRect(2, 2, 6, 6));
    const QRgb flat = rgbOf(ShadeBy(vcl::clBtnShadow, 30));
    EXPECT_EQ(flat, qRgb(192, 192, 192));
    for (QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9)})
        EXPECT_EQ(image.pixel(corner), QColor(Qt::green).rgb()) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(5, 0), flat);
    EXPECT_EQ(image.pixel(1, 1), flat);
    // No border and no inner style: the second ring is the face.
    EXPECT_EQ(image.pixel(5, 1), QColor(Qt::white).rgb());
}

TEST(FrameDrawing, PanelFrameBorderBandThenInnerStyle)
{
    QImage image = blank(12, 12);
    QPainter painter(&image);
    TPanelFrame frame;
    frame.outer = fsStatus;
    frame.bevelWidth = 2;
    frame.inner = fsFlat;
    frame.borderWidth = 1;
    frame.borderColor = Qt::blue;
    frame.shadow = Qt::black;
    frame.highlight = Qt::white;
    frame.flatColor = Qt::red;
    frame.flatAdjustment = 0;
    const QRect inner = DrawPanelFrame(painter, image.rect(), frame);
    painter.end();
    EXPECT_EQ(inner, QRect(4, 4, 4, 4));
    EXPECT_EQ(image.pixel(0, 6), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixel(1, 6), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixel(11, 6), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixel(2, 6), QColor(Qt::blue).rgb());
    EXPECT_EQ(image.pixel(3, 6), QColor(Qt::red).rgb());
    EXPECT_EQ(image.pixel(4, 6), 0u);
}

TEST(FrameDrawing, StyleWidths)
{
    EXPECT_EQ(FrameStyleWidth(fsNone, 3), 0);
    EXPECT_EQ(FrameStyleWidth(fsFlat, 3), 1);
    EXPECT_EQ(FrameStyleWidth(fsStatus, 3), 3);
    EXPECT_EQ(FrameStyleWidth(fsPopup, 4), 4);
    EXPECT_EQ(FrameStyleWidth(fsFlatRounded, 3), 2);
    EXPECT_EQ(FrameStyleWidth(fsFlatBold, 3), 2);
    EXPECT_EQ(FrameStyleWidth(fsGroove, 3), 2);
}
