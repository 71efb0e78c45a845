#include "platform/Fonts.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

// A Windows name the forms use comes after the installed family that draws it, so that Qt finds
// that family without first looking for the Windows name in vain; any other name stays alone.
TEST(Fonts, AWindowsNameComesAfterTheFamilyThatDrawsIt)
{
    platform::InstallFontSubstitutes();
    const QString wenQuanYi = QStringLiteral("WenQuanYi Micro Hei");
    const struct
    {
        QString name;
        bool substituted;
        QString drawnIn;
    } rows[] = {
        {QStringLiteral("微软雅黑"), true, wenQuanYi},
        {QStringLiteral("Microsoft YaHei"), true, wenQuanYi},
        {QStringLiteral("宋体"), true, wenQuanYi},
        {QStringLiteral("DejaVu Sans"), false, QStringLiteral("DejaVu Sans")},
        {wenQuanYi, false, wenQuanYi},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QStringList families = platform::FontFamilies(row.name);
        ASSERT_FALSE(families.isEmpty());
        EXPECT_EQ(families.last(), row.name);
        EXPECT_EQ(families.size(), row.substituted ? 2 : 1);
        EXPECT_EQ(families.first().compare(wenQuanYi, Qt::CaseInsensitive) == 0, row.drawnIn == wenQuanYi);
        QFont font(row.name, 11);
        font.setFamilies(families);
        EXPECT_EQ(QFontInfo(font).family(), row.drawnIn);
    }
}
