#include "host/qvhost/THostStyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// The extension arrows are read only when drawn, but drawn they are the base style's own; every
// other picture is the base style's as it is.
TEST(THostStyle, TheExtensionArrowsDrawAsTheBaseStylesOwn)
{
    THostStyle style;
    ASSERT_NE(style.baseStyle(), nullptr);
    for (const QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                               QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(int(which));
        const QIcon icon = style.standardIcon(which);
        EXPECT_FALSE(icon.isNull());
        const QImage drawn = icon.pixmap(16, 16).toImage();
        const QImage base = style.baseStyle()->standardIcon(which).pixmap(16, 16).toImage();
        ASSERT_FALSE(base.isNull());
        EXPECT_EQ(drawn, base);
        // A copy of the icon draws the same.
        EXPECT_EQ(QIcon(icon).pixmap(16, 16).toImage(), base);
    }
}

// qvhost's own windows (the main window's menus and status line, its boxes) draw Chinese in the
// skin's family at the platform's size, found without a search for the Windows name.
TEST(THostStyle, TheApplicationFontIsTheSkinsFamilyAtThePlatformsSize)
{
    const QFont before = QApplication::font();
    InstallSkinApplicationFont();
    const QFont font = QApplication::font();
    QApplication::setFont(before);

    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(font.families().first().compare(QStringLiteral("WenQuanYi Micro Hei"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(font.families().last(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(font.pointSizeF(), before.pointSizeF());
}
