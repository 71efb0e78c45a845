/*
 * Checks a combo box in three areas: the border and chevron it paints in each state, the width of
 * its drop-down list with the tool tip for items too wide to read, and Enter as a way to the next
 * control. ComboWindow supplies a combo of fixed size and an edit that can take the focus away
 * from it. Painting is judged by pixels of a rendered image; the list, the tip and the focus are
 * waited for, because they can change after the call that causes it.
 */
#include "ui/controls/TYRNComboBox.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/BorderStateTestColours.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/YRNPublic.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using testsupport::renderWidget;
using testsupport::saveScreenshot;

namespace {

// The window is the parent of the combo and the edit and releases them. The edit is created
// second, so it follows the combo in the tab order.
struct ComboWindow
{
    QWidget window;
    TYRNComboBox* combo = nullptr;
    TYRNEdit* next = nullptr;

    ComboWindow()
    {
        window.setGeometry(100, 100, 200, 90);
        auto* layout = new QVBoxLayout(&window);
        combo = new TYRNComboBox(&window);
        combo->setComboStyle(TYRNComboBox::csDropDownList);
        // The pixel positions in StateBorderAndChevron are worked out for exactly 160 x 25.
        combo->setFixedSize(160, 25);
        next = new TYRNEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Gives the widget the focus as if by Tab and waits for it to arrive; false after a second
    // without it.
    bool focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
    }
};

QColor px(const QImage& image, int x, int y)
{
    // A QColor made from a pixel value ignores its alpha, so colours are compared as opaque ones.
    return QColor(image.pixel(x, y)).toRgb();
}

} // namespace

TEST(TYRNComboBox, StateBorderAndChevron)
{
    struct Row
    {
        const char* name;
        std::function<void(ComboWindow&)> setup;
        bordertest::TRings rings;
        bool up;
    };
    // The rows fix an order of precedence: disabled beats an error, and an error beats the open
    // list. Focus alone leaves the border normal. The chevron depends on the list alone and points
    // up while it is open, whatever the border shows.
    const Row rows[] = {
        {"normal", [](ComboWindow&) {}, bordertest::Normal, false},
        {"focused", [](ComboWindow& w) { ASSERT_TRUE(w.focus(w.combo)); }, bordertest::Normal, false},
        {"dropped down", [](ComboWindow& w) { w.combo->showPopup(); }, bordertest::Hot, true},
        {"error", [](ComboWindow& w) { w.combo->setCustomedHintText(QStringLiteral("请选择")); }, bordertest::Error,
         false},
        {"error when dropped down",
         [](ComboWindow& w) {
             w.combo->setCustomedHintText(QStringLiteral("请选择"));
             w.combo->showPopup();
         },
         bordertest::Error, true},
        {"disabled with error",
         [](ComboWindow& w) {
             w.combo->setCustomedHintText(QStringLiteral("请选择"));
             w.combo->setEnabled(false);
         },
         bordertest::Normal, false},
    };
    QImage sheet(180, 32 * int(std::size(rows)), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int n = 0;
    for (const Row& row : rows) {
        ComboWindow w;
        w.combo->addItems({QStringLiteral("居民身份证"), QStringLiteral("护照")});
        // The focus starts on the edit, so that the combo has it only in rows whose setup asks for
        // it.
        ASSERT_TRUE(w.focus(w.next));
        row.setup(w);
        // Rendered before the list is closed, since closing it would turn the chevron down again.
        const QImage image = renderWidget(w.combo);
        w.combo->hidePopup();
        const QColor& inner = row.rings.inner;
        const QColor& outer = row.rings.outer;
        // The frame is two rings: the outer in row 0 and column 159, the inner one pixel further
        // in. The corner pixel lies outside the rounding and stays white.
        EXPECT_EQ(px(image, 80, 0), outer) << row.name;
        EXPECT_EQ(px(image, 80, 1), inner) << row.name;
        EXPECT_EQ(px(image, 159, 12), outer) << row.name;
        EXPECT_EQ(px(image, 0, 0), QColor(Qt::white)) << row.name;
        // Chevron: tip at x = width - 17/2 - 4, two rows off the middle, arms four pixels out.
        const int x = 160 - 8 - 4;
        const int mid = 12;
        // With the list closed the tip is at (148, 14) and the arms end at row 10, in columns 144
        // and 152. With it open the tip is at row 10 and the arms end at row 14.
        const int tipY = row.up ? mid - 2 : mid + 2;
        const int armY = row.up ? tipY + 4 : tipY - 4;
        EXPECT_EQ(px(image, x, tipY), inner) << row.name;
        EXPECT_EQ(px(image, x - 4, armY), inner) << row.name;
        EXPECT_EQ(px(image, x + 4, armY), inner) << row.name;
        // The pixel between the ends of the arms must be free; a filled triangle would fail here.
        EXPECT_NE(px(image, x, armY), inner) << row.name << ": open chevron";
        sheetPainter.drawImage(4, 4 + 32 * n++, image);
    }
    sheetPainter.end();
    saveScreenshot(sheet, QStringLiteral("TYRNComboBox_states"));
}

TEST(TYRNComboBox, DropDownWidthFitsTheLongestItem)
{
    ComboWindow w;
    w.combo->addItems({QStringLiteral("aaaa"), QStringLiteral("b"), QStringLiteral("cc"),
                       QStringLiteral("中华人民共和国国家税务总局某某市某某区税务局第一税务所")});
    w.combo->setAutoCalDropArrayWidth(true);
    const QFontMetrics metrics(w.combo->view()->font());
    const int longest = metrics.horizontalAdvance(w.combo->itemText(3));
    // The list needs room for the text, 5 pixels more and a scroll bar's width.
    EXPECT_GE(w.combo->droppedWidth(), longest + 5 + TYRNComboBox::CxHScroll);

    w.combo->showPopup();
    QWidget* popup = w.combo->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 1000));
    EXPECT_GE(popup->width(), w.combo->droppedWidth());
    // Compares the list's visible width with what the column asks for, which also covers the
    // padding around the text.
    EXPECT_GE(w.combo->view()->viewport()->width(), w.combo->view()->sizeHintForColumn(0))
        << "the longest item is not cut";
    w.combo->hidePopup();

    // The longest in bytes, the first of equally long ones: "aaaa" before "dddd".
    TYRNComboBox small;
    // "aaaa" and "WWWW" tie at four bytes, and the first one is measured. Staying below the width
    // needed for the visibly wider "WWWW" proves that the choice goes by length and not by pixels.
    small.addItems({QStringLiteral("aaaa"), QStringLiteral("b"), QStringLiteral("cc"), QStringLiteral("WWWW")});
    small.setAutoCalDropArrayWidth(true);
    const QFontMetrics sm(small.view()->font());
    EXPECT_LT(small.droppedWidth(), sm.horizontalAdvance(QStringLiteral("WWWW")) + 5 + TYRNComboBox::CxHScroll);
}

TEST(TYRNComboBox, ActiveHintSwitchesAutoWidthOffAtFocus)
{
    ComboWindow w;
    w.combo->addItems({QStringLiteral("aaaa"), QStringLiteral("b")});
    w.combo->setActiveHintWhenHidden(true);
    w.combo->setAutoCalDropArrayWidth(true);
    EXPECT_TRUE(w.combo->autoCalDropArrayWidth());
    // With the active hint on, the flag is accepted but no width is worked out; the flag itself
    // falls once the combo gets the focus.
    EXPECT_EQ(w.combo->droppedWidth(), 0);
    ASSERT_TRUE(w.focus(w.combo));
    EXPECT_FALSE(w.combo->autoCalDropArrayWidth());
}

TEST(TYRNComboBox, WideItemsGetAToolTip)
{
    const QString wide = QStringLiteral("国家税务总局北京市海淀区税务局第一税务所（办税服务厅）");
    // The tip shows the item alone, or the item and its related code under their header words.
    for (const bool related : {false, true}) {
        ComboWindow w;
        w.combo->addItems({QStringLiteral("短"), wide});
        w.combo->setActiveHintWhenHidden(true);
        w.combo->setShowRelateItems(related);
        // Related items belong to the items by index, so the wide item at index 1 goes with "002".
        w.combo->setRelateItems({QStringLiteral("001"), QStringLiteral("002")});
        w.combo->setItemsHeaderWord(QStringLiteral("名称"));
        w.combo->setRelateItemsHeaderWord(QStringLiteral("代码"));
        ASSERT_TRUE(w.focus(w.combo));
        w.combo->showPopup();
        QAbstractItemView* view = w.combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 1000));
        QLabel* tip = w.combo->hintWindow();

        // Moves the highlight in the open list as the mouse or an arrow key would, without
        // choosing the item.
        view->setCurrentIndex(view->model()->index(1, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 1000)) << related;
        const QString expected = related ? QStringLiteral("名称[%1]    代码[002]").arg(wide) : wide;
        EXPECT_EQ(tip->text(), expected);
        // The tip is sized from its own font: the width of the text plus 20 pixels.
        EXPECT_EQ(tip->width(), tip->fontMetrics().horizontalAdvance(expected) + 20);

        view->setCurrentIndex(view->model()->index(0, 0));
        EXPECT_FALSE(tip->isVisible()) << "a short item has none";
        w.combo->hidePopup();
        EXPECT_FALSE(tip->isVisible());
    }
}

TEST(TYRNComboBox, NoToolTipWithoutActiveHint)
{
    ComboWindow w;
    w.combo->addItems({QStringLiteral("短"), QStringLiteral("国家税务总局北京市海淀区税务局第一税务所（办税服务厅）")});
    w.combo->showPopup();
    QAbstractItemView* view = w.combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 1000));
    view->setCurrentIndex(view->model()->index(1, 0));
    // Gives a tip that would appear late the time to do so; checking at once could pass too early.
    QTest::qWait(50);
    EXPECT_FALSE(w.combo->hintWindow()->isVisible());
    w.combo->hidePopup();
}

TEST(TYRNComboBox, EnterMovesFocusOn)
{
    // An editable combo has a line edit inside and a plain list has none, so Enter is tried on
    // both.
    for (const auto style : {TYRNComboBox::csDropDownList, TYRNComboBox::csDropDown}) {
        ComboWindow w;
        w.combo->setComboStyle(style);
        w.combo->addItems({QStringLiteral("一"), QStringLiteral("二")});
        ASSERT_TRUE(w.focus(w.combo));
        QTest::keyClick(w.combo, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.next->hasFocus(); }, 1000)) << int(style);
        // By default an editable QComboBox adds the entered text to its list on Enter, which must
        // not happen here.
        EXPECT_EQ(w.combo->count(), 2) << "Enter inserts nothing";
    }
}
