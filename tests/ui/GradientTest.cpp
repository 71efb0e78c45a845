#include "ui/draw/Gradient.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace qmrt;

namespace {

QImage paint(int w, int h, TGradientDirection direction, QColor start, QColor stop)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintGradient(painter, image.rect(), direction, start, stop, 1);
    return image;
}

int grey(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

int countUnpainted(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 0;
    return n;
}

} // namespace

TEST(Gradient, HorizontalEndStepsRowsFromStartToStop)
{
    const QImage image = paint(20, 4, gdHorizontalEnd, Qt::white, Qt::black);
    const int expected[4] = {191, 127, 63, 0}; // the top row is one step short of white
    for (int y = 0; y < 4; ++y)
        for (int x : {0, 7, 8, 19}) {
            EXPECT_EQ(image.pixel(x, y), qRgb(expected[y], expected[y], expected[y])) << x << "," << y;
        }
}

TEST(Gradient, VerticalEndStepsColumns)
{
    const QImage image = paint(4, 11, gdVerticalEnd, Qt::white, Qt::black);
    const int expected[4] = {191, 127, 63, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(grey(image, x, 0), expected[x]);
        EXPECT_EQ(grey(image, x, 10), expected[x]);
    }
}

TEST(Gradient, HorizontalCenterHasStopOnTheMiddleRow)
{
    const QImage image = paint(10, 9, gdHorizontalCenter, Qt::white, Qt::black);
    EXPECT_EQ(grey(image, 3, 4), 0);
    EXPECT_GT(grey(image, 3, 0), 190);
    EXPECT_GT(grey(image, 3, 8), 190);
    EXPECT_LT(grey(image, 3, 3), grey(image, 3, 1));
    EXPECT_LT(grey(image, 3, 5), grey(image, 3, 7));
}

TEST(Gradient, BoxDirectionsHaveStopInTheCentreAndStartTowardTheCorners)
{
    for (TGradientDirection d : {gdHorizontalBox, gdVerticalBox, gdSquareBox, gdBigSquareBox}) {
        const QImage image = paint(41, 31, d, Qt::white, Qt::black);
        EXPECT_EQ(grey(image, 20, 15), 0) << d;
        for (QPoint corner : {QPoint(0, 0), QPoint(40, 0), QPoint(0, 30), QPoint(40, 30)})
            EXPECT_GT(grey(image, corner.x(), corner.y()), 200) << d << " at " << corner.x() << "," << corner.y();
        // Mirrored quarters.
        EXPECT_EQ(image.pixel(5, 7), image.pixel(35, 23)) << d;
    }
}

TEST(Gradient, DiagonalsRunBetweenOppositeCorners)
{
    const QImage up = paint(40, 30, gdDiagonalUp, Qt::white, Qt::black);
    EXPECT_GT(grey(up, 0, 29), 200);
    EXPECT_LT(grey(up, 39, 0), 50);
    const QImage down = paint(40, 30, gdDiagonalDown, Qt::white, Qt::black);
    EXPECT_LT(grey(down, 39, 29), 50);
    EXPECT_GT(grey(down, 0, 0), 200);
}

TEST(Gradient, EqualColoursFillSolid)
{
    for (TGradientDirection d : {gdDiagonalUp, gdDiagonalDown, gdHorizontalBox, gdSquareBox, gdBigSquareBox}) {
        const QImage image = paint(13, 9, d, QColor(10, 20, 30), QColor(10, 20, 30));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(image.pixel(x, y), qRgb(10, 20, 30)) << d << " at " << x << "," << y;
    }
}

// Small and narrow sizes would never finish in the box fill, or leave pixels out.
TEST(Gradient, EverySizePaintsEveryPixelAndReturns)
{
    const QSize sizes[] = {{1, 1}, {2, 2}, {1, 7}, {7, 1}, {4, 3}, {3, 4}, {64, 2}, {2, 64}, {100, 60}};
    for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d)
        for (QSize size : sizes) {
            const QImage image =
                paint(size.width(), size.height(), TGradientDirection(d), QColor(250, 250, 250), QColor(0, 0, 0));
            EXPECT_EQ(countUnpainted(image), 0)
                << "direction " << d << " size " << size.width() << "x" << size.height();
        }
}

TEST(Gradient, CloseColoursStillReachTheBoxCorners)
{
    // One band covers everything: the last band ends past the corner and must still be painted.
    const QImage image = paint(30, 20, gdSquareBox, QColor(100, 100, 101), QColor(100, 100, 100));
    EXPECT_EQ(countUnpainted(image), 0);
}

namespace {

struct TBandProbe
{
    int x;
    int y;
    int grey;
};

struct TBandCase
{
    const char* name;
    TGradientDirection direction;
    int size; // width and height
    int bands;
    std::vector<TBandProbe> probes;
};

void PrintTo(const TBandCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientBands : public ::testing::TestWithParam<TBandCase>
{
};

} // namespace

// A band is at least Bands steps long up to eight, and 255 div Bands + 1 beyond (256 div Bands + 1
// in the box fill). White to black in 64 rows steps 261120 (in 16.16) a row from black at the
// bottom; the box of 129 pixels steps the colour 257102 and the edges 64527 from the centre.
TEST_P(GradientBands, HoldEachColourForTheBandLength)
{
    const TBandCase& c = GetParam();
    QImage image(c.size, c.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintGradient(painter, image.rect(), c.direction, Qt::white, Qt::black, c.bands);
    painter.end();
    for (const TBandProbe& p : c.probes) {
        EXPECT_EQ(image.pixel(p.x, p.y), qRgb(p.grey, p.grey, p.grey)) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, GradientBands,
    ::testing::Values(
        // Eight rows a band: the first ends at row 56, the eighth (rows 7 to 0) is 56 steps in.
        TBandCase{"EightRowsForEightBands", gdHorizontalEnd, 64, 8, {{3, 56, 0}, {3, 55, 31}, {3, 0, 223}}},
        // 255 div 9 + 1 = 29 rows: black to row 35, then 29 and 58 steps in.
        TBandCase{"TwentyNineRowsForNineBands",
                  gdHorizontalEnd,
                  64,
                  9,
                  {{3, 35, 0}, {3, 34, 115}, {3, 6, 115}, {3, 5, 231}, {3, 0, 231}}},
        // 255 div 16 + 1 = 16 rows, not the box fill's 17.
        TBandCase{"SixteenRowsForSixteenBands",
                  gdHorizontalEnd,
                  64,
                  16,
                  {{3, 48, 0}, {3, 47, 63}, {3, 16, 127}, {3, 15, 191}}},
        // 255 div 255 + 1 = 2 rows: row 0 shares the band that begins 62 steps in.
        TBandCase{
            "TwoRowsForTheMostBands", gdHorizontalEnd, 64, 255, {{3, 62, 0}, {3, 61, 7}, {3, 1, 247}, {3, 0, 247}}},
        // Eight steps: the centre band reaches column 56 of the 129-pixel square.
        TBandCase{"BoxEightStepsForEightBands", gdSquareBox, 129, 8, {{56, 64, 0}, {55, 64, 31}, {72, 64, 0}}},
        // 256 div 9 + 1 = 29 steps.
        TBandCase{"BoxTwentyNineStepsForNineBands", gdSquareBox, 129, 9, {{35, 64, 0}, {34, 64, 113}, {64, 93, 0}}},
        // 256 div 16 + 1 = 17 steps, not the linear fill's 16.
        TBandCase{"BoxSeventeenStepsForSixteenBands",
                  gdSquareBox,
                  129,
                  16,
                  {{47, 64, 0}, {46, 64, 66}, {30, 64, 66}, {29, 64, 133}, {64, 81, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gradient, EmptyRectanglePaintsNothing)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d) {
        PaintGradient(painter, QRect(2, 2, 0, 5), TGradientDirection(d), Qt::white, Qt::black, 1);
        PaintGradient(painter, QRect(6, 6, -4, -4), TGradientDirection(d), Qt::white, Qt::black, 1);
    }
    painter.end();
    EXPECT_EQ(countUnpainted(image), 64);
}

TEST(Gradient, PaintsAtTheRectangleOnly)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintGradient(painter, QRect(5, 6, 10, 4), gdHorizontalEnd, Qt::white, Qt::black, 1);
    painter.end();
    EXPECT_EQ(image.pixel(4, 7), 0u);
    EXPECT_EQ(image.pixel(15, 7), 0u);
    EXPECT_EQ(image.pixel(5, 6), qRgb(191, 191, 191));
    EXPECT_EQ(image.pixel(14, 9), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 10), 0u);
}

TEST(Gradient, BackgroundPictureStretchedOrAtTheCorner)
{
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(Qt::red);
    const QPixmap picture = QPixmap::fromImage(source);
    const QRect client(1, 1, 10, 8);
    auto draw = [&](bool transparent, bool stretch) {
        QImage image(12, 10, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QPainter painter(&image);
        DrawBackgroundPicture(painter, client, picture, transparent, stretch);
        return image;
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const QImage stretched = draw(false, true);
    EXPECT_EQ(stretched.pixel(1, 1), red);
    EXPECT_EQ(stretched.pixel(10, 8), red);
    EXPECT_EQ(stretched.pixel(0, 0), blue); // outside the client area
    const QImage opaque = draw(false, false);
    EXPECT_EQ(opaque.pixel(1, 1), red);
    EXPECT_EQ(opaque.pixel(4, 2), red);
    EXPECT_EQ(opaque.pixel(5, 2), white);
    EXPECT_EQ(opaque.pixel(10, 8), white);
    const QImage seeThrough = draw(true, false);
    EXPECT_EQ(seeThrough.pixel(4, 2), red);
    EXPECT_EQ(seeThrough.pixel(10, 8), blue);
}

TEST(Gradient, AllDirectionsScreenshot)
{
    QImage sheet(5 * 84, 2 * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int d = gdDiagonalUp; d <= gdBigSquareBox; ++d) {
        const QRect tile((d % 5) * 84 + 2, (d / 5) * 64 + 2, 80, 60);
        PaintGradient(painter, tile, TGradientDirection(d), QColor(255, 255, 255), QColor(17, 140, 222), 1);
    }
    painter.end();
    testsupport::saveScreenshot(sheet, QStringLiteral("GradientDirections"));
    // Tiles are painted edge to edge and nowhere else.
    EXPECT_EQ(countUnpainted(sheet), 5 * 84 * 2 * 64 - 10 * 80 * 60);
}
