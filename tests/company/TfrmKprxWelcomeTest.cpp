#include "company/welcome/TfrmKprxWelcome.h"

#include "tests/common/TestSupport.h"

#include "platform/TClock.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

TEST(TfrmKprxWelcome, ClosesAtTheHundredEightiethTickWhichStillUpdatesTheBar)
{
    platform::TManualClock clock;
    platform::TClockOverride use(&clock);
    TfrmKprxWelcome form;
    form.show();
    EXPECT_EQ(clock.SleptMs(), 500) << "the picture stands still first";
    ASSERT_TRUE(form.tmShow()->isActive());
    form.tmShow()->stop(); // the test gives the ticks itself
    auto* inner = testsupport::findByName<QLabel>(&form, "imgProcessInner");
    auto* caption = testsupport::findByName<QLabel>(&form, "lblPosition");
    ASSERT_TRUE(inner && caption);

    const struct
    {
        int tick;
        int width; // whole part of (tick + 1) / 1000 of the outer bar's 796
        const char* text;
        bool open;
    } steps[] = {{1, 1, "已加载 0 %", true}, {10, 8, "已加载 1 %", true}, {179, 143, "已加载 17 %", true},
                 {180, 144, "已加载 18 %", false}};
    for (const auto& step : steps) {
        while (form.tickCount() < step.tick)
            form.tmShowTimer();
        EXPECT_EQ(inner->width(), step.width) << step.tick;
        EXPECT_EQ(caption->text(), QString::fromUtf8(step.text)) << step.tick;
        EXPECT_EQ(form.isVisible(), step.open) << step.tick;
    }
    EXPECT_EQ(form.result(), 2);
    EXPECT_FALSE(form.tmShow()->isActive());
}

TEST(TfrmKprxWelcome, ShowWelcomeRunsUntilTheFormClosesItself)
{
    platform::TManualClock clock;
    platform::TClockOverride use(&clock);
    TfrmKprxWelcome form;
    auto* picture = testsupport::findByName<QLabel>(&form, "Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(799, 492)) << "our own welcome picture";
    EXPECT_EQ(form.size(), QSize(799, 492));
    QTimer::singleShot(0, testsupport::testScope(),
                       [&] { testsupport::saveScreenshot(form.grab().toImage(), QStringLiteral("TfrmKprxWelcome")); });

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(form.View()->ShowWelcome(), 2);
    EXPECT_EQ(form.tickCount(), TfrmKprxWelcome::ClosingTick);
    // 180 ticks of 10 ms; the 500 ms pause went by on the test's clock.
    EXPECT_GE(elapsed.elapsed(), 1700);
    EXPECT_FALSE(form.isVisible());
}

// The picture fills the form to its last row: the panel at the bottom that holds the hidden
// progress bar shows the picture through it, so no strip of the panel's face is seen there.
TEST(TfrmKprxWelcome, ThePictureReachesTheBottomRows)
{
    TfrmKprxWelcome form;
    const QImage picture = QImage(QStringLiteral(":/shell/images/welcome.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), QSize(799, 492));
    const QImage shown = testsupport::renderWidget(&form);
    ASSERT_EQ(shown.size(), QSize(799, 492));
    int differing = 0;
    for (int y = 470; y < 492; ++y)
        for (int x = 0; x < 799; ++x)
            differing += shown.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels of the bottom 22 rows that are not the picture's";
    EXPECT_EQ(shown.pixelColor(400, 491), picture.pixelColor(400, 491));
    EXPECT_EQ(shown.pixelColor(0, 484), picture.pixelColor(0, 484));
}
