#include "ui/controls/TPNGImageButtonEx.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/PngTestImages.h"
#include "ui/draw/VclColor.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace pngtest;

namespace {

const QColor Normal(200, 0, 0);
const QColor Over(0, 200, 0);
const QColor Down(0, 0, 200);

QFont dialogFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    return font;
}

TPNGImageButtonEx* makeButton(QWidget* parent, int groupIndex, int x)
{
    auto* b = new TPNGImageButtonEx(parent);
    b->setPngImg(solid(30, 20, Normal));
    b->setPngOver(solid(30, 20, Over));
    b->setPngDown(solid(30, 20, Down));
    b->setGroupIndex(groupIndex);
    b->move(x, 10);
    return b;
}

// Columns of the image holding pixels of roughly the given colour.
std::pair<int, int> inkColumns(const QImage& image, const QColor& ink)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && std::abs(c.red() - ink.red()) < 40 && std::abs(c.green() - ink.green()) < 40
                && std::abs(c.blue() - ink.blue()) < 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

TEST(TPNGImageButtonEx, PressingAGroupedButtonReleasesItsSiblings)
{
    QWidget window;
    window.resize(300, 100);
    TPNGImageButtonEx* a = makeButton(&window, 1, 0);
    TPNGImageButtonEx* b = makeButton(&window, 1, 40);
    TPNGImageButtonEx* c = makeButton(&window, 1, 80);
    TPNGImageButtonEx* other = makeButton(&window, 2, 120);
    TPNGImageButtonEx* loose = makeButton(&window, 0, 160);
    window.show();
    const std::vector<TPNGImageButtonEx*> group{a, b, c};
    auto downCount = [&] {
        int n = 0;
        for (auto* x : group)
            n += x->down();
        return n;
    };

    QTest::mouseClick(other, Qt::LeftButton);
    QTest::mouseClick(loose, Qt::LeftButton);
    EXPECT_TRUE(other->down());
    EXPECT_FALSE(loose->down()) << "buttons without a group do not latch";

    for (TPNGImageButtonEx* pressed : {a, b, c, b, b}) {
        QTest::mouseClick(pressed, Qt::LeftButton);
        leave(pressed);
        EXPECT_TRUE(pressed->down());
        EXPECT_EQ(downCount(), 1) << "one button of a group is down at a time";
        EXPECT_EQ(centre(paintOnly(pressed)), Down) << "a down button keeps its pressed image";
        for (auto* x : group) {
            if (x != pressed) {
                EXPECT_EQ(centre(paintOnly(x)), Normal) << "released siblings show their normal image";
            }
        }
    }
    EXPECT_TRUE(other->down()) << "another group is left alone";

    // A sibling in another parent is not part of the group.
    QWidget elsewhere(&window);
    TPNGImageButtonEx* stranger = makeButton(&elsewhere, 1, 0);
    QTest::mouseClick(stranger, Qt::LeftButton);
    EXPECT_TRUE(stranger->down());
    EXPECT_TRUE(b->down());
}

TEST(TPNGImageButtonEx, DownButtonIgnoresHoverAndFiresNoMouseUp)
{
    QWidget window;
    TPNGImageButtonEx* a = makeButton(&window, 1, 0);
    window.show();
    QSignalSpy up(a, &PngImageControl::mouseUp);
    QSignalSpy entered(a, &PngImageControl::mouseEnter);
    QSignalSpy clicked(a, &QAbstractButton::clicked);

    QTest::mouseClick(a, Qt::LeftButton);
    ASSERT_TRUE(a->down());
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(clicked.count(), 1) << "the click still fires";
    leave(a);
    enter(a);
    EXPECT_EQ(entered.count(), 1) << "hover events still fire";
    EXPECT_EQ(centre(paintOnly(a)), Down);
}

TEST(TPNGImageButtonEx, GroupedButtonWithoutPressedImageDoesNotLatch)
{
    QWidget window;
    TPNGImageButtonEx* a = makeButton(&window, 1, 0);
    a->setPngDown(QPixmap());
    window.show();
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_FALSE(a->down());
}

TEST(TPNGImageButtonEx, SettingDownReleasesSiblingsButKeepsItsImage)
{
    QWidget window;
    TPNGImageButtonEx* a = makeButton(&window, 3, 0);
    TPNGImageButtonEx* b = makeButton(&window, 3, 40);
    window.show();
    QTest::mouseClick(a, Qt::LeftButton);
    QSignalSpy changed(b, &TPNGImageButtonEx::downChanged);
    EXPECT_TRUE(b->setProperty("Down", true)); // the form's property, not QAbstractButton's "down"
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(b->down());
    EXPECT_FALSE(b->isDown()) << "not pressed in QAbstractButton's sense";
    EXPECT_FALSE(a->down());
    EXPECT_EQ(centre(paintOnly(a)), Normal);
    EXPECT_EQ(centre(paintOnly(b)), Normal) << "setting Down does not change the image";
}

TEST(TPNGImageButtonEx, CaptionFollowsItsAlignment)
{
    struct Case
    {
        const char* alignment;
        int offsetX;
    };
    const Case cases[] = {{"taLeftJustify", 0}, {"taCenter", 0}, {"taRightJustify", 0}, {"taCenter", 10}};
    const QColor white(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + " offset " + std::to_string(c.offsetX));
        TPNGImageButtonEx button;
        button.setPngImg(solid(120, 37, QColor(0, 0, 0, 0)));
        button.setFont(dialogFont());
        button.setFontColor(white);
        ASSERT_TRUE(button.setProperty("Alignment", c.alignment));
        button.setCaptionOffsetX(c.offsetX);
        button.setCaption(QStringLiteral("保存"));
        ASSERT_EQ(button.size(), QSize(120, 37));

        const auto [first, last] = inkColumns(paintOnly(&button), white);
        ASSERT_GE(first, 0) << "no caption drawn";
        const int textWidth = QFontMetrics(dialogFont()).horizontalAdvance(QStringLiteral("保存"));
        const int slack = 3; // side bearings of the glyphs
        if (button.alignment() == qmrt::taLeftJustify) {
            EXPECT_NEAR(first, 2, slack);
        } else if (button.alignment() == qmrt::taRightJustify) {
            EXPECT_NEAR(last, 120 - 2 - 1, slack);
        } else {
            const int expectedLeft = (120 - textWidth) / 2 + c.offsetX;
            EXPECT_NEAR(first, expectedLeft, slack);
            EXPECT_NEAR(last, expectedLeft + textWidth - 1, slack);
        }
    }
}

TEST(TPNGImageButtonEx, DisabledCaptionIsGrey)
{
    QWidget window;
    auto* button = new TPNGImageButtonEx(&window);
    button->setPngImg(solid(81, 37, QColor(0, 0, 0, 0)));
    button->setFont(dialogFont());
    button->setFontColor(QColor(255, 255, 255));
    button->setCaption(QStringLiteral("关闭"));
    button->setEnabled(false);
    const QColor grey = vcl::toQColor(vcl::clGrayText);
    EXPECT_GE(inkColumns(paintOnly(button), grey).first, 0) << "grey caption";
    EXPECT_LT(inkColumns(paintOnly(button), QColor(255, 255, 255)).first, 0) << "no white left";
    EXPECT_EQ(button->text(), QStringLiteral("关闭"));
}

TEST(TPNGImageButtonEx, DialogButtonsPicture)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFB));
    window.setPalette(pal);
    window.resize(4 * 91 + 10, 100);
    const char* captions[] = {"保存", "关闭", "确定", "取消"};
    std::vector<TPNGImageButtonEx*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = new TPNGImageButtonEx(&window);
        b->setPngImg(QPixmap(QStringLiteral(":/ui/images/btn_dlg_normal.png")));
        b->setPngOver(QPixmap(QStringLiteral(":/ui/images/btn_dlg_over.png")));
        b->setPngDown(QPixmap(QStringLiteral(":/ui/images/btn_dlg_down.png")));
        b->setFont(dialogFont());
        b->setFontColor(QColor(255, 255, 255));
        b->setCaption(QString::fromUtf8(captions[i]));
        b->move(10 + i * 91, 10);
        buttons.push_back(b);
    }
    const char* titles[] = {"logo16", "title_max", "title_restore", "title_close"};
    auto* bar = new QWidget(&window);
    bar->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, QColor(0x2E, 0x6B, 0xC6));
    bar->setPalette(pal);
    bar->setGeometry(10, 58, 4 * 91 - 1, 36);
    for (int i = 0; i < 4; ++i) {
        auto* b = new TPNGImageButtonEx(bar);
        const QString base = QStringLiteral(":/ui/images/") + QString::fromLatin1(titles[i]);
        b->setPngImg(QPixmap(i == 0 ? base + QStringLiteral(".png") : base + QStringLiteral("_normal.png")));
        if (i > 0)
            b->setPngOver(QPixmap(base + QStringLiteral("_over.png")));
        b->move(10 + i * 34, (36 - b->height()) / 2);
        if (i == 3)
            enter(b);
    }
    window.show();
    enter(buttons[1]);
    QTest::mousePress(buttons[2], Qt::LeftButton);
    buttons[3]->setEnabled(false);

    const QImage picture = window.grab().toImage();
    testsupport::saveScreenshot(picture, QStringLiteral("TPNGImageButtonEx"));
    QTest::mouseRelease(buttons[2], Qt::LeftButton);
    // The hover and pressed faces differ from the normal one, the disabled one is paler.
    const QColor normal = picture.pixelColor(10 + 5, 10 + 30);
    const QColor hover = picture.pixelColor(10 + 91 + 5, 10 + 30);
    const QColor pressed = picture.pixelColor(10 + 2 * 91 + 5, 10 + 30);
    const QColor disabled = picture.pixelColor(10 + 3 * 91 + 5, 10 + 30);
    EXPECT_GT(hover.lightness(), normal.lightness());
    EXPECT_LT(pressed.lightness(), normal.lightness());
    EXPECT_GT(disabled.lightness(), hover.lightness());
}
