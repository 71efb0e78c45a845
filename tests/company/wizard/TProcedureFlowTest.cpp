#include "company/wizard/TProcedureFlow.h"

#include "tests/common/TestSupport.h"

#include <QImage>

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

int nonWhite(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != white ? 1 : 0;
    return count;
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

TEST(TProcedureFlow, NumbersInsideTheRingsCaptionsBelowThem)
{
    TProcedureFlow named(4, {QStringLiteral("录入单位信息"), QStringLiteral("获取办税信息")});
    const QImage image = paint(named, 2);
    testsupport::saveScreenshot(image, QStringLiteral("TProcedureFlow"));
    for (int i = 0; i < 4; ++i) {
        const int cx = int(ringCentreX(4, i));
        const QRect inner(cx - 15, centreY - 15, 30, 30);
        EXPECT_GT(nonWhite(image, inner), 20) << "the number of step " << i + 1;
        const QRect caption(cx - 60, 80, 120, 24);
        if (i < 2)
            EXPECT_GT(nonWhite(image, caption), 40) << "caption of step " << i + 1;
        else
            EXPECT_EQ(nonWhite(image, caption), 0) << "step " << i + 1 << " has no caption";
    }
    // The current step's number is drawn in the active colour.
    bool activeNumber = false;
    const int cx = int(ringCentreX(4, 1));
    for (int y = centreY - 15; y <= centreY + 15 && !activeNumber; ++y)
        for (int x = cx - 15; x <= cx + 15 && !activeNumber; ++x)
            activeNumber = image.pixelColor(x, y) == active;
    EXPECT_TRUE(activeNumber);
}
