#include "ui/controls/TQmrtPanel.h"

#include "tests/common/TestSupport.h"
#include "ui/draw/FrameDrawing.h"
#include "ui/draw/VclColor.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qmrt;
using testsupport::renderWidget;

namespace {

// A parent whose painting a transparent panel must show.
class TPaintedParent : public QWidget
{
public:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 128, 0));
        painter.fillRect(QRect(30, 20, 10, 10), Qt::red);
    }
};

QRgb rgbOf(vcl::TColor color)
{
    return vcl::toQColor(color).rgb();
}

// Rows of rect holding a pixel other than the face colour.
std::pair<int, int> inkRows(const QImage& image, const QRect& rect, QRgb face)
{
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != face) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

TEST(TQmrtPanel, DefaultsAreTheStreamedOnes)
{
    TQmrtPanel panel;
    EXPECT_EQ(panel.borderColor().rgb(), qRgb(142, 142, 142));
    EXPECT_EQ(panel.color().rgb(), rgbOf(vcl::clBtnFace));
    EXPECT_EQ(panel.borderSides(), allSides);
    EXPECT_EQ(panel.borderWidth(), 0);
    EXPECT_EQ(panel.flatColorAdjustment(), 30);
    EXPECT_EQ(panel.alignment(), taCenter);
    EXPECT_EQ(panel.gradientDirection(), gdHorizontalEnd);
    EXPECT_TRUE(panel.themeAware());
    EXPECT_TRUE(panel.fullRepaint());
    EXPECT_FALSE(panel.transparent());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(TQmrtPanel, PropertiesAreSetByName)
{
    TQmrtPanel panel;
    EXPECT_TRUE(panel.setProperty("BorderOuter", QStringLiteral("fsStatus")));
    EXPECT_TRUE(panel.setProperty("BorderSides", QStringLiteral("sdLeft|sdTop")));
    EXPECT_TRUE(panel.setProperty("GradientDirection", QStringLiteral("gdSquareBox")));
    EXPECT_TRUE(panel.setProperty("BackgroundOptions", QStringLiteral("poStretch")));
    EXPECT_EQ(panel.borderOuter(), fsStatus);
    EXPECT_EQ(panel.borderSides(), TSides(sdLeft | sdTop));
    EXPECT_EQ(panel.gradientDirection(), gdSquareBox);
    EXPECT_TRUE(panel.backgroundOptions().testFlag(poStretch));
}

TEST(TQmrtPanel, BorderWidthDrawsOneLineOnEachSide)
{
    TQmrtPanel panel;
    panel.resize(40, 30);
    panel.setBorderWidth(1);
    panel.setColor(Qt::white);
    panel.setBorderColor(QColor(224, 224, 224));
    const QImage image = renderWidget(&panel);
    const QRgb border = qRgb(224, 224, 224), face = qRgb(255, 255, 255);
    for (QPoint p : {QPoint(0, 15), QPoint(39, 15), QPoint(20, 0), QPoint(20, 29), QPoint(0, 0), QPoint(39, 29)})
        EXPECT_EQ(image.pixel(p), border) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(1, 1), face);
    EXPECT_EQ(image.pixel(38, 28), face);
    EXPECT_EQ(panel.clientRect(), QRect(1, 1, 38, 28));
    EXPECT_EQ(panel.contentsRect(), QRect(1, 1, 38, 28));
}

TEST(TQmrtPanel, OpenBottomSideKeepsItsStripUnlined)
{
    TQmrtPanel panel;
    panel.resize(40, 30);
    panel.setBorderWidth(1);
    panel.setBorderSides(sdLeft | sdTop | sdRight);
    panel.setColor(Qt::white);
    panel.setBorderColor(Qt::black);
    const QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(20, 29), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 29), qRgb(0, 0, 0)); // the side lines run to the bottom
    // The border width still counts on all four sides.
    EXPECT_EQ(panel.clientRect(), QRect(1, 1, 38, 28));
}

struct TInsetCase
{
    const char* name;
    TFrameStyleEx outer;
    TFrameStyleEx inner;
    int bevelWidth;
    int borderWidth;
    TSides sides;
    QMargins face; // client area
    QMargins children; // where layouts place children: the styles count twice
};

void PrintTo(const TInsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class TQmrtPanelInsets : public ::testing::TestWithParam<TInsetCase>
{
};

TEST_P(TQmrtPanelInsets, ReserveTheFrameWidths)
{
    const TInsetCase& c = GetParam();
    TQmrtPanel panel;
    panel.resize(60, 50);
    panel.setBorderOuter(c.outer);
    panel.setBorderInner(c.inner);
    panel.setBevelWidth(c.bevelWidth);
    panel.setBorderWidth(c.borderWidth);
    panel.setBorderSides(c.sides);
    EXPECT_EQ(panel.clientRect(), panel.rect().marginsRemoved(c.face));
    EXPECT_EQ(panel.contentsMargins(), c.children);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TQmrtPanelInsets,
    ::testing::Values(TInsetCase{"Plain", fsNone, fsNone, 1, 0, allSides, {}, {}},
                      TInsetCase{"StatusBevel3", fsStatus, fsNone, 3, 0, allSides, {3, 3, 3, 3}, {6, 6, 6, 6}},
                      TInsetCase{"FlatRounded", fsFlatRounded, fsNone, 3, 0, allSides, {2, 2, 2, 2}, {4, 4, 4, 4}},
                      TInsetCase{
                          "FlatInsideRaisedWithBorder", fsRaised, fsFlat, 1, 2, allSides, {5, 5, 5, 5}, {8, 8, 8, 8}},
                      TInsetCase{"PopupLeftOnly", fsPopup, fsNone, 2, 1, TSides(sdLeft), {3, 1, 1, 1}, {5, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<TInsetCase>& info) { return std::string(info.param.name); });

TEST(TQmrtPanel, StatusFrameUsesHighlightAndShadow)
{
    TQmrtPanel panel;
    panel.resize(30, 20);
    panel.setBorderOuter(fsStatus);
    panel.setBevelWidth(2);
    panel.setBorderShadow(Qt::black);
    panel.setBorderHighlight(Qt::yellow);
    panel.setColor(Qt::white);
    const QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(1, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(28, 10), QColor(Qt::yellow).rgb());
    EXPECT_EQ(image.pixel(2, 10), qRgb(255, 255, 255));
}

TEST(TQmrtPanel, TransparentShowsTheParentsPainting)
{
    TPaintedParent parent;
    parent.resize(100, 60);
    auto* panel = new TQmrtPanel(&parent);
    panel->setGeometry(20, 10, 40, 40);
    panel->setColor(Qt::white);
    EXPECT_EQ(renderWidget(&parent).pixel(35, 25), qRgb(255, 255, 255));

    panel->setTransparent(true);
    EXPECT_FALSE(panel->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage image = renderWidget(&parent);
    EXPECT_EQ(image.pixel(35, 25), qRgb(255, 0, 0)); // the parent's red square, at its own place
    EXPECT_EQ(image.pixel(22, 12), qRgb(0, 128, 0));
}

TEST(TQmrtPanel, BackgroundPictureStretchedOrAtItsOrigin)
{
    QImage source(5, 5, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    TQmrtPanel panel;
    panel.resize(40, 30);
    panel.setBorderWidth(1);
    panel.setBorderColor(Qt::black);
    panel.setColor(Qt::green);
    panel.setBackgroundPicture(QPixmap::fromImage(source));
    EXPECT_FALSE(panel.testAttribute(Qt::WA_OpaquePaintEvent));

    QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 255, 255)); // a white face, not Color, beside the picture
    EXPECT_EQ(image.pixel(38, 28), qRgb(255, 255, 255));

    panel.setBackgroundOptions(poStretch);
    image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(38, 28), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));

    panel.setBackgroundPicture(QPixmap());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(renderWidget(&panel).pixel(20, 15), qRgb(0, 255, 0)); // no graphic: the face is Color
}

TEST(TQmrtPanel, ThemeAwareGradientUsesTheCaptionColours)
{
    TQmrtPanel panel;
    panel.resize(20, 16);
    panel.setUseGradients(true);
    panel.setGradientColorStart(Qt::white);
    panel.setGradientColorStop(Qt::red);
    ASSERT_TRUE(TQmrtPanel::themesEnabled());
    QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(10, 15), rgbOf(vcl::clInactiveCaption));
    EXPECT_LT(qRed(image.pixel(10, 0)), 30); // from the inactive caption text, black

    panel.setThemeAware(false);
    image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(10, 15), qRgb(255, 0, 0));
    EXPECT_GT(qGreen(image.pixel(10, 0)), 230);
}

// Untouched gradient properties run from white at the top to the button face (240, 240, 240) on the
// bottom row, 61440 (in 16.16) a row: the top row is one step short of white.
TEST(TQmrtPanel, DefaultGradientRunsFromWhiteToTheButtonFace)
{
    TQmrtPanel panel;
    panel.resize(20, 16);
    panel.setUseGradients(true);
    panel.setThemeAware(false);
    const QImage image = renderWidget(&panel);
    for (int y = 0; y < 16; ++y) {
        const int grey = (240 * 65536 + (15 - y) * 61440) >> 16;
        for (int x : {0, 10, 19}) {
            EXPECT_EQ(image.pixel(x, y), qRgb(grey, grey, grey)) << x << "," << y;
        }
    }
    EXPECT_EQ(image.pixel(10, 0), qRgb(254, 254, 254));
    EXPECT_EQ(image.pixel(10, 15), rgbOf(vcl::clBtnFace));
}

TEST(TQmrtPanel, GridDotsAtEveryCell)
{
    TQmrtPanel panel;
    panel.resize(20, 20);
    panel.setColor(Qt::white);
    panel.setGridColor(Qt::black);
    panel.setShowGrid(true);
    QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(7, 7), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 7), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 7), qRgb(255, 255, 255));
    panel.setGridStyle(gsSolidLines);
    image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(7, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 15), qRgb(0, 0, 0));
    panel.setGridXSize(0);
    panel.setGridYSize(0);
    image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(7, 7), qRgb(255, 255, 255));
}

struct TCaptionCase
{
    const char* name;
    TAlignmentVertical vertical;
};

void PrintTo(const TCaptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class TQmrtPanelCaption : public ::testing::TestWithParam<TCaptionCase>
{
};

TEST_P(TQmrtPanelCaption, PlacedByAlignmentVertical)
{
    TQmrtPanel panel;
    panel.resize(120, 80);
    panel.setColor(Qt::white);
    panel.setBorderWidth(2);
    panel.setBorderColor(Qt::white);
    panel.setCaption(QStringLiteral("HH"));
    panel.setAlignmentVertical(GetParam().vertical);
    const QImage image = renderWidget(&panel);
    const QRect client = panel.clientRect();
    const auto [first, last] = inkRows(image, client, qRgb(255, 255, 255));
    ASSERT_GE(first, 0) << "no caption drawn";
    const int height = QFontMetrics(panel.font()).height();
    switch (GetParam().vertical) {
    case avTop:
        EXPECT_LT(first - client.top(), height / 2);
        break;
    case avBottom:
        EXPECT_LT(client.bottom() - last, height / 2 + 2);
        break;
    case avCenter:
        EXPECT_NEAR((first + last) / 2.0, client.center().y(), 3.0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Vertical, TQmrtPanelCaption,
                         ::testing::Values(TCaptionCase{"Top", avTop}, TCaptionCase{"Center", avCenter},
                                           TCaptionCase{"Bottom", avBottom}),
                         [](const ::testing::TestParamInfo<TCaptionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TQmrtPanel, CaptionFollowsAlignment)
{
    TQmrtPanel panel;
    panel.resize(200, 40);
    panel.setColor(Qt::white);
    panel.setCaption(QStringLiteral("HH"));
    auto inkColumns = [&] {
        const QImage image = renderWidget(&panel);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::make_pair(first, last);
    };
    panel.setAlignment(taLeftJustify);
    EXPECT_LT(inkColumns().first, 10);
    panel.setAlignment(taRightJustify);
    EXPECT_GT(inkColumns().second, 190);
    panel.setAlignment(taCenter);
    const auto [first, last] = inkColumns();
    EXPECT_NEAR((first + last) / 2.0, 100, 3.0);
}

TEST(TQmrtPanel, EmptyCaptionDrawsNothing)
{
    TQmrtPanel panel;
    panel.resize(50, 30);
    panel.setColor(Qt::white);
    const QImage image = renderWidget(&panel);
    EXPECT_EQ(inkRows(image, panel.rect(), qRgb(255, 255, 255)).first, -1);
}

TEST(TQmrtPanel, DisabledCaptionIsEmbossed)
{
    TQmrtPanel panel;
    panel.resize(120, 50);
    panel.setColor(QColor(17, 140, 222));
    QFont font = panel.font();
    font.setPixelSize(28);
    font.setBold(true);
    panel.setFont(font);
    panel.setCaption(QStringLiteral("HH"));
    const QRgb shadow = rgbOf(vcl::clBtnShadow), highlight = rgbOf(vcl::clBtnHighlight);
    auto count = [](const QImage& image, QRgb c) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == c;
        return n;
    };
    QImage image = renderWidget(&panel);
    EXPECT_EQ(count(image, shadow), 0);

    panel.setEnabled(false);
    image = renderWidget(&panel);
    EXPECT_GT(count(image, shadow), 20);
    // The highlight copy lies one pixel right and down of the shadow text.
    bool offsetHighlight = false;
    for (int y = 1; y < image.height() && !offsetHighlight; ++y)
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, y) == highlight && image.pixel(x - 1, y - 1) == shadow) {
                offsetHighlight = true;
                break;
            }
    EXPECT_TRUE(offsetHighlight);
}

TEST(TQmrtPanel, EnablingRestoresOnlyTheChildrenThatWereEnabled)
{
    TQmrtPanel panel;
    auto* first = new QPushButton(&panel);
    auto* second = new QPushButton(&panel);
    auto* third = new QLabel(&panel);
    second->setEnabled(false);

    panel.setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(third)})
        EXPECT_FALSE(w->isEnabled());
    auto* added = new QPushButton(&panel); // added while disabled
    added->setEnabled(false);

    panel.setEnabled(true);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(third->isEnabled());
    EXPECT_TRUE(added->isEnabled());
}

TEST(TQmrtPanel, NestedPanelsFollowTheirAncestor)
{
    QWidget dialog;
    auto* outer = new TQmrtPanel(&dialog);
    auto* inner = new TQmrtPanel(outer);
    auto* keep = new QPushButton(inner);
    auto* off = new QPushButton(inner);
    off->setEnabled(false);

    dialog.setEnabled(false);
    EXPECT_FALSE(keep->isEnabled());
    dialog.setEnabled(true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(keep->isEnabled());
    EXPECT_FALSE(off->isEnabled());
}

TEST(TQmrtPanel, DeletedChildWhileDisabledIsForgotten)
{
    TQmrtPanel panel;
    auto* gone = new QPushButton(&panel);
    gone->setEnabled(false);
    auto* stays = new QPushButton(&panel);
    panel.setEnabled(false);
    delete gone;
    panel.setEnabled(true);
    EXPECT_TRUE(stays->isEnabled());
}

TEST(TQmrtPanel, SettingAlignmentToItsValueStillRepaints)
{
    TQmrtPanel panel;
    panel.resize(60, 40);
    qRegisterMetaType<QPainter*>();
    QSignalSpy painted(&panel, &TQmrtPanel::paint);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 2000));
    QTest::qWait(50);
    painted.clear();
    QSignalSpy changed(&panel, &TQmrtPanel::faceChanged);
    panel.setAlignment(panel.alignment());
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count() > 0; }, 2000));
    EXPECT_EQ(changed.count(), 0);
}

TEST(TQmrtPanel, MouseSignalsForTitleBars)
{
    TQmrtPanel panel;
    panel.resize(60, 30);
    int downs = 0, doubles = 0;
    QPoint where;
    QObject::connect(&panel, &TQmrtPanel::mouseDown, [&](QMouseEvent* e) {
        ++downs;
        where = e->position().toPoint();
    });
    QObject::connect(&panel, &TQmrtPanel::dblClick, [&] { ++doubles; });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(12, 7));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(12, 7));
    QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(12, 7));
    EXPECT_GE(downs, 1);
    EXPECT_EQ(where, QPoint(12, 7));
    EXPECT_EQ(doubles, 1);
}

TEST(TQmrtPanel, BottomAlignedPanelKeepsItsBottomEdge)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* panel = new TQmrtPanel(&parent);
    panel->setGeometry(0, 150, 200, 50);
    panel->setAlign(alBottom);
    panel->SetBounds(0, 150, 200, 30);
    EXPECT_EQ(panel->geometry(), QRect(0, 170, 200, 30));

    auto* right = new TQmrtPanel(&parent);
    right->setGeometry(150, 0, 50, 100);
    right->setAlign(alRight);
    right->SetBounds(150, 0, 80, 100);
    EXPECT_EQ(right->geometry(), QRect(120, 0, 80, 100));

    auto* plain = new TQmrtPanel(&parent);
    plain->setGeometry(0, 0, 50, 50);
    plain->SetBounds(0, 0, 50, 20);
    EXPECT_EQ(plain->geometry(), QRect(0, 0, 50, 20));
}

TEST(TQmrtPanel, ParentColorFollowsTheParentPanel)
{
    TQmrtPanel parent;
    parent.setColor(QColor(255, 242, 230));
    auto* child = new TQmrtPanel(&parent);
    child->setParentColor(true);
    EXPECT_EQ(child->color(), QColor(255, 242, 230));
    parent.setColor(Qt::white);
    EXPECT_EQ(child->color(), QColor(Qt::white));
    child->setColor(Qt::blue); // an own colour ends ParentColor
    EXPECT_FALSE(child->parentColor());
    EXPECT_EQ(child->color(), QColor(Qt::blue));
}

TEST(TQmrtPanel, FrameControllerWritesOnlyColourSettings)
{
    TQmrtFrameController controller;
    controller.setColor(QColor(1, 2, 3));
    controller.setFrameStyle(fsLowered);
    TQmrtPanel panel;
    panel.setFrameController(&controller);
    EXPECT_EQ(panel.color(), QColor(1, 2, 3));
    EXPECT_EQ(panel.borderOuter(), fsNone); // the panel has no FrameStyle property
    EXPECT_TRUE(panel.dynamicPropertyNames().isEmpty());
    controller.setColor(QColor(4, 5, 6));
    EXPECT_EQ(panel.color(), QColor(4, 5, 6));
    EXPECT_EQ(controller.attachedControls(), QList<QWidget*>{&panel});
    panel.setFrameController(nullptr);
    EXPECT_TRUE(controller.attachedControls().isEmpty());
}

TEST(TQmrtPanel, ApplyFrameControllerTakesTheFrameLook)
{
    TQmrtFrameController controller;
    controller.setFrameVisible(true);
    controller.setFrameStyle(fsFlat);
    controller.setFrameColor(Qt::red);
    controller.setFrameSides(sdLeft | sdRight);
    controller.setColor(QColor(142, 142, 142));
    TQmrtPanel panel;
    panel.resize(30, 20);
    panel.setFrameController(&controller);
    panel.ApplyFrameController();
    EXPECT_EQ(panel.borderOuter(), fsFlat);
    EXPECT_EQ(panel.borderSides(), TSides(sdLeft | sdRight));
    EXPECT_EQ(panel.flatColorAdjustment(), 0);
    EXPECT_EQ(panel.borderHighlight().rgb(), qRgb(249, 249, 249));
    EXPECT_EQ(panel.contentsMargins(), QMargins(2, 0, 2, 0));
    const QImage image = renderWidget(&panel);
    EXPECT_EQ(image.pixel(0, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(15, 0), qRgb(142, 142, 142));
}

TEST(TQmrtPanel, DestroyedControllerIsForgotten)
{
    TQmrtPanel panel;
    auto* controller = new TQmrtFrameController;
    panel.setFrameController(controller);
    delete controller;
    EXPECT_EQ(panel.frameController(), nullptr);
    auto* other = new TQmrtFrameController;
    {
        TQmrtPanel shortLived;
        shortLived.setFrameController(other);
    }
    EXPECT_TRUE(other->attachedControls().isEmpty());
    delete other;
}

TEST(TQmrtPanel, RepresentativeDialogScreenshot)
{
    QWidget dialog;
    dialog.resize(360, 220);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Our own title-bar picture: a vertical blue ramp.
    QImage bar(8, 32, QImage::Format_ARGB32);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            bar.setPixel(x, y, qRgb(17 + y * 2, 140 + y, 222));
    auto* title = new TQmrtPanel(&dialog);
    title->setObjectName(QStringLiteral("pnl_Titile"));
    title->setFixedHeight(32);
    title->setBackgroundPicture(QPixmap::fromImage(bar));
    title->setBackgroundOptions(poStretch);
    title->setAlignment(taLeftJustify);
    title->setCaption(QStringLiteral("  公司管理"));
    layout->addWidget(title);

    auto* client = new TQmrtPanel(&dialog);
    client->setColor(Qt::white);
    client->setBorderWidth(1);
    client->setBorderColor(QColor(224, 224, 224));
    layout->addWidget(client);
    auto* clientLayout = new QVBoxLayout(client);

    auto* header = new TQmrtPanel(client);
    header->setColor(QColor(255, 242, 230));
    header->setBorderWidth(1);
    header->setBorderColor(QColor(245, 217, 169));
    header->setBorderSides(sdLeft | sdTop | sdRight);
    header->setCaption(QStringLiteral("纳税人识别号"));
    header->setFixedHeight(36);
    clientLayout->addWidget(header);

    auto* rounded = new TQmrtPanel(client);
    rounded->setBorderOuter(fsFlatRounded);
    rounded->setBorderWidth(1);
    rounded->setBorderColor(QColor(199, 199, 199));
    rounded->setColor(QColor(240, 243, 247));
    rounded->setCaption(QStringLiteral("Rounded frame"));
    clientLayout->addWidget(rounded);

    auto* gradient = new TQmrtPanel(client);
    gradient->setUseGradients(true);
    gradient->setThemeAware(false);
    gradient->setGradientDirection(gdSquareBox);
    gradient->setBorderOuter(fsLowered);
    gradient->setCaption(QStringLiteral("Disabled caption"));
    gradient->setEnabled(false);
    clientLayout->addWidget(gradient);

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = renderWidget(&dialog);
    testsupport::saveScreenshot(image, QStringLiteral("TQmrtPanel"));

    const QPoint clientTop = client->mapTo(&dialog, QPoint(10, 0));
    EXPECT_EQ(image.pixel(clientTop), qRgb(224, 224, 224));
    const QPoint headerBottom = header->mapTo(&dialog, QPoint(header->width() / 2, header->height() - 1));
    EXPECT_EQ(image.pixel(headerBottom), qRgb(255, 242, 230));
    EXPECT_EQ(image.pixel(title->mapTo(&dialog, QPoint(300, 31))), qRgb(17 + 31 * 2, 140 + 31, 222));
}
