#include "company/wizard/TProcedureFlow.h"

#include "tests/common/TestSupport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QSize stripSize(855, 104);
constexpr int centreY = 43;

const QColor white(255, 255, 255);
const QColor active(255, 132, 0);
const QColor idle(225, 225, 225);
const QColor activeBar(255, 232, 207);
const QColor idleBar(207, 207, 207);

QImage paint(TProcedureFlow& flow, int step)
{
    QImage image(stripSize, QImage::Format_ARGB32);
    image.fill(Qt::black);
    flow.LocateFlow(image, step, stripSize);
    return image;
}

// Ring i's centre for n steps: the 160*n pixels of strip centred, a 50-pixel bar first.
double ringCentreX(int n, int i)
{
    const double x0 = (stripSize.width() - 160.0 * n) / 2.0;
    return x0 + 50 + 30 + i * 160.0;
}

QColor at(const QImage& image, double x, int y)
{
    return image.pixelColor(int(x), y);
}

// A pixel in the middle of ring i's band (radius 27.5), left of its centre.
QColor ring(const QImage& image, int n, int i)
{
    return at(image, ringCentreX(n, i) - 27.5, centreY);
}

// A pixel in the middle of the connector after ring i.
QColor connector(const QImage& image, int n, int i)
{
    return at(image, ringCentreX(n, i) + 30 + 50, centreY - 1);
}

} // namespace

TEST(TProcedureFlow, FirstRingCentredForFourAndFiveSteps)
{
    for (const int n : {4, 5}) {
        TProcedureFlow flow(n, {});
        const QImage image = paint(flow, 1);
        EXPECT_DOUBLE_EQ(flow.Origin().x(), n == 5 ? 27.5 : 107.5) << n;
        EXPECT_DOUBLE_EQ(flow.Origin().y(), 40.0);
        const double cx = n == 5 ? 107.5 : 187.5;
        EXPECT_EQ(at(image, cx - 27.5, centreY), active) << n << " steps: the first ring's band";
        EXPECT_EQ(at(image, cx + 27.0, centreY), active) << n;
        EXPECT_EQ(at(image, cx - 33.0, centreY - 10), white) << n << " steps: outside the ring";
        EXPECT_EQ(at(image, cx - 53.0, centreY - 1), activeBar) << n << " steps: the leading bar";
        EXPECT_EQ(at(image, cx - 85.0, centreY - 1), white) << n << " steps: left of the strip";
        EXPECT_EQ(image.pixelColor(2, 2), white) << "the picture is cleared to white";
    }
}

TEST(TProcedureFlow, OnlyTheCurrentStepAndItsBarsAreActive)
{
    TProcedureFlow flow(5, {});
    const QImage image = paint(flow, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ring(image, 5, i), i == 2 ? active : idle) << "ring " << i + 1;
    // The bars that touch ring 3: the connectors before and after it.
    const QColor expected[] = {idleBar, activeBar, activeBar, idleBar};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(connector(image, 5, i), expected[i]) << "connector after ring " << i + 1;
    EXPECT_EQ(at(image, ringCentreX(5, 0) - 55, centreY - 1), idleBar) << "leading bar";
    EXPECT_EQ(at(image, ringCentreX(5, 4) + 55, centreY - 1), idleBar) << "trailing bar";
}

TEST(TProcedureFlow, StepZeroIsTheFirstAndAStepPastTheEndTheLast)
{
    TProcedureFlow flow(5, {});
    const QImage first = paint(flow, 0);
    EXPECT_EQ(ring(first, 5, 0), active);
    EXPECT_EQ(ring(first, 5, 1), idle);
    EXPECT_EQ(connector(first, 5, 0), activeBar);

    const QImage last = paint(flow, 9);
    EXPECT_EQ(ring(last, 5, 4), active);
    EXPECT_EQ(ring(last, 5, 3), idle);
    EXPECT_EQ(at(last, ringCentreX(5, 4) + 55, centreY - 1), activeBar) << "the trailing bar touches the last step";
    EXPECT_EQ(at(last, ringCentreX(5, 0) - 55, centreY - 1), idleBar);
}

TEST(TProcedureFlow, ThreeStepsWithTheMiddleOneCurrent)
{
    TProcedureFlow flow(3, {});
    const QImage image = paint(flow, 2);
    EXPECT_EQ(connector(image, 3, 0), activeBar);
    EXPECT_EQ(connector(image, 3, 1), activeBar);
    EXPECT_EQ(at(image, ringCentreX(3, 0) - 55, centreY - 1), idleBar);
    EXPECT_EQ(at(image, ringCentreX(3, 2) + 55, centreY - 1), idleBar);
}

// The interface the wizard holds: its ten operations in the values the strip is drawn with.
TEST(TProcedureFlow, TheInterfaceAnswersTheStripsMeasuresAndColours)
{
    const std::shared_ptr<IProcedureFlow> flow = std::make_shared<TProcedureFlow>(4, QStringList{});
    ASSERT_NE(flow->GetInstance(), nullptr);
    EXPECT_EQ(static_cast<IProcedureFlow*>(flow->GetInstance()), flow.get());
    EXPECT_EQ(flow->GetInstance()->StepCount(), 4);
    EXPECT_EQ(flow->GetEdgeLength(), 50);
    EXPECT_EQ(flow->GetGapLength(), 100);
    EXPECT_EQ(flow->GetOuterRadius(), 30);
    EXPECT_EQ(flow->GetInnerRadius(), 25);
    EXPECT_EQ(flow->GetActiveBarColor(), activeBar);
    EXPECT_EQ(flow->GetIdleBarColor(), idleBar);
    EXPECT_EQ(flow->GetActiveColor(), active);
    EXPECT_EQ(flow->GetIdleColor(), idle);
    // LocateFlow through the interface paints any device: a pixmap here.
    QPixmap pixmap(stripSize);
    pixmap.fill(Qt::black);
    flow->LocateFlow(pixmap, 3, stripSize);
    const QImage image = pixmap.toImage();
    EXPECT_EQ(image.pixelColor(2, 2), white);
    EXPECT_EQ(ring(image, 4, 2), active);
    EXPECT_EQ(ring(image, 4, 0), idle);
    EXPECT_DOUBLE_EQ(flow->GetInstance()->Origin().x(), 107.5);
}

namespace {

// The strip's font at an em of Px pixels, the way the test reads its metrics.
struct TFontAt
{
    QFontMetricsF metrics;
    double px;
    explicit TFontAt(double Px)
        : metrics(font(Px))
        , px(Px)
    {
    }
    static QFont font(double px)
    {
        QFont f(QStringLiteral("微软雅黑"));
        f.setPixelSize(qRound(px * 16)); // 16 times larger, scaled down: a fraction of a pixel counts
        return f;
    }
    double advance(const QString& text) const { return metrics.horizontalAdvance(text) / 16; }
    double line() const { return metrics.lineSpacing() / 16; }
    double ascent() const { return metrics.ascent() / 16; }
    // The outline's ink relative to the start of the advance on the baseline.
    QRectF ink(const QString& text) const
    {
        QPainterPath path;
        path.addText(0, 0, font(px), text);
        const QRectF r = path.boundingRect();
        return QRectF(r.x() / 16, r.y() / 16, r.width() / 16, r.height() / 16);
    }
};

// Where a text's ink lands when its laid-out box (its advance with a sixth of an em at each end,
// one line high, at Em pixels) is centred on Centre.
QRectF inkCentredOn(const QString& text, double em, const QPointF& centre)
{
    const TFontAt f(em);
    const QPointF topLeft = centre - QPointF((f.advance(text) + em / 3) / 2, f.line() / 2);
    return f.ink(text).translated(topLeft.x() + em / 6, topLeft.y() + f.ascent());
}

// The box the layout measures a text in: the font of that many points, at 96 dots an inch.
QSizeF measured(const QString& text, double points)
{
    const double em = points * 96 / 72;
    const TFontAt f(em);
    return QSizeF(f.advance(text) + em / 3, f.line());
}

// The pixels inside Area (and, with a radius, within it of Centre) that the colour covers at
// least half, as one rectangle.
QRect inkOf(const QImage& image, const QRect& area, const QColor& colour, const QPointF& centre = {}, double radius = 0)
{
    const int full = 3 * 255 - colour.red() - colour.green() - colour.blue();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (radius > 0 && std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius)
                continue;
            const QColor c = image.pixelColor(x, y);
            if (3 * 255 - c.red() - c.green() - c.blue() >= full / 2)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

bool contains(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

void expectNear(const QRect& shown, const QRectF& expected, const char* what, int step)
{
    EXPECT_NEAR(shown.left(), expected.left(), 1.5) << what << " of step " << step;
    EXPECT_NEAR(shown.right() + 1, expected.right(), 1.5) << what << " of step " << step;
    EXPECT_NEAR(shown.top(), expected.top(), 1.5) << what << " of step " << step;
    EXPECT_NEAR(shown.bottom() + 1, expected.bottom(), 1.5) << what << " of step " << step;
}

} // namespace

// Each step's number and caption where the layout puts them, in the current and the other steps'
// colours. The fonts are of 36 and 16 points: every box is measured in them (48 and 21.3 pixels
// on the picture), and the outlines are added at their size as an em in the picture's pixels, as
// the platform's path takes a text. So the number's box is centred 22 pixels right of and 6 below
// the point where a box of the measured size would sit centred on the ring, and the caption is
// centred in its measured box grown by 5 pixels, 20 below the ring.
TEST(TProcedureFlow, NumbersAndCaptionsWhereTheLayoutPutsThem)
{
    const QStringList names{QStringLiteral("录入单位信息"), QStringLiteral("获取办税信息"),
                            QStringLiteral("备案办税人员信息"), QStringLiteral("设置登录密码")};
    TProcedureFlow flow(4, names);
    const QImage image = paint(flow, 2);
    testsupport::saveScreenshot(image, QStringLiteral("TProcedureFlow"));
    for (int i = 0; i < 4; ++i) {
        const QColor colour = i == 1 ? active : idle;
        const double cx = ringCentreX(4, i);
        const double cursor = cx - 30;

        const QString digits = QString::number(i + 1);
        const QSizeF box = measured(digits, 36);
        const QPointF numberCentre(cursor + (60 - box.width()) / 2 + 22, centreY + (60 - box.height()) / 2 + 6);
        const QRectF expectedNumber = inkCentredOn(digits, 36, numberCentre);
        // Inside the ring's hole, clear of the ring.
        const QRect number =
            inkOf(image, QRect(static_cast<int>(cx) - 25, centreY - 25, 51, 51), colour, QPointF(cx, centreY), 24);
        expectNear(number, expectedNumber, "the number", i + 1);
        // Drawn at an em of 36 pixels: a digit 48 pixels high would be half as tall again.
        EXPECT_NEAR(number.height(), TFontAt(36).ink(digits).height(), 1.5) << "step " << i + 1;
        EXPECT_LT(number.bottom(), centreY + 25) << "the number stays inside the ring, step " << i + 1;

        const QSizeF captionBox = measured(names.at(i), 16);
        const QRectF layout(cx - captionBox.width() / 2, centreY + 30 - captionBox.height() / 2 + 20,
                            captionBox.width() + 5, captionBox.height() + 5);
        const QRectF expectedCaption = inkCentredOn(names.at(i), 16, layout.center());
        const QRect caption =
            inkOf(image, QRect(static_cast<int>(cx) - 79, centreY + 31, 159, 104 - centreY - 31), colour);
        expectNear(caption, expectedCaption, "the caption", i + 1);
        EXPECT_LT(caption.bottom(), 104) << "the caption is not cut off, step " << i + 1;

        // Whole pixels of the text are in the step's colour.
        EXPECT_TRUE(contains(image, number, colour)) << "step " << i + 1;
        EXPECT_TRUE(contains(image, caption, colour)) << "step " << i + 1;
    }
}
