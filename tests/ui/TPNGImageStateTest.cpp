#include "ui/controls/TPNGImageState.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"

#include <QSignalSpy>
#include <QTest>

using namespace pngtest;

namespace {

const QColor First(200, 0, 0);
const QColor Second(0, 200, 0);
const QColor Greyed(128, 128, 128);

} // namespace

TEST(TPNGImageState, StateIndexSelectsOnlyStatesThatHaveAnImage)
{
    TPNGImageState image;
    image.setPngState1(solid(20, 20, First));
    image.setPngState2(solid(20, 20, Second));
    EXPECT_EQ(centre(paintOnly(&image)), First) << "the first state shows before any index is set";

    struct Step
    {
        int set;
        int expectedIndex;
        QColor expectedColour;
    };
    const Step steps[] = {
        {2, 2, Second}, {3, 2, Second}, // the third state has no image: ignored
        {5, 1, First},  {2, 2, Second}, {0, 1, First}, {-1, 1, First},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.set);
        image.setStateIndex(step.set);
        EXPECT_EQ(image.stateIndex(), step.expectedIndex);
        EXPECT_EQ(centre(paintOnly(&image)), step.expectedColour);
    }
    EXPECT_TRUE(image.setProperty("StateIndex", 2));
    EXPECT_EQ(centre(paintOnly(&image)), Second);
}

TEST(TPNGImageState, EmptyingTheShownStateFallsBackToTheFirst)
{
    TPNGImageState image;
    image.setPngState1(solid(20, 20, First));
    image.setPngState2(solid(20, 20, Second));
    image.setPngState3(solid(20, 20, Greyed));
    image.setStateIndex(2);
    image.setPngState3(QPixmap());
    EXPECT_EQ(centre(paintOnly(&image)), Second) << "emptying another state keeps the shown one";
    image.setPngState2(QPixmap());
    EXPECT_EQ(centre(paintOnly(&image)), First);
}

TEST(TPNGImageState, DisabledShowsTheDisabledStateWhenThereIsOne)
{
    QWidget window;
    auto* image = new TPNGImageState(&window);
    image->setPngState1(solid(20, 20, First));
    image->setEnabled(false);
    EXPECT_EQ(centre(paintOnly(image)), First) << "no disabled image: the state image, unfaded";
    image->setStateDisabled(solid(20, 20, Greyed));
    EXPECT_EQ(centre(paintOnly(image)), Greyed);
    image->setEnabled(true);
    EXPECT_EQ(centre(paintOnly(image)), First);
}

TEST(TPNGImageState, StateImagesGiveTheSizeTheDisabledOneOnlyEnlargesIt)
{
    TPNGImageState image;
    EXPECT_EQ(image.size(), QSize(50, 50));
    image.setPngState1(solid(40, 30, First));
    EXPECT_EQ(image.size(), QSize(40, 30));
    image.setPngState2(solid(20, 20, Second));
    EXPECT_EQ(image.size(), QSize(20, 20)) << "every state image sets the size";
    image.setStateDisabled(solid(30, 10, Greyed));
    EXPECT_EQ(image.size(), QSize(30, 20));

    TPNGImageState fixed; // as the log-in viewer's QR code
    fixed.setAutoSize(false);
    fixed.resize(131, 131);
    fixed.setPngState1(solid(100, 100, First));
    EXPECT_EQ(fixed.size(), QSize(131, 131));
    const QImage picture = paintOnly(&fixed);
    EXPECT_EQ(picture.pixelColor(16, 16), First) << "centred: (131 + 1 - 100) / 2";
    EXPECT_EQ(picture.pixelColor(15, 15).alpha(), 0);
}

TEST(TPNGImageState, ClicksFireWhileEnabledHoverAlways)
{
    QWidget window;
    auto* image = new TPNGImageState(&window);
    image->setPngState1(solid(20, 20, First));
    window.show();
    QSignalSpy clicked(image, &QAbstractButton::clicked);
    QSignalSpy down(image, &PngImageControl::mouseDown);
    QSignalSpy entered(image, &PngImageControl::mouseEnter);
    QSignalSpy left(image, &PngImageControl::mouseLeave);

    QTest::mouseClick(image, Qt::LeftButton);
    QTest::mouseClick(image, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(down.count(), 2) << "the platform's mouse-down fires for every button";

    image->setEnabled(false);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    enter(image);
    leave(image);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(centre(paintOnly(image)), First) << "hover changes no image";
}
