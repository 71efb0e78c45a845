#include "platform/Fonts.h"

#include <QFont>

namespace platform {

void InstallFontSubstitutes()
{
    const QString installed = QStringLiteral("WenQuanYi Micro Hei");
    for (const QString& windowsName :
         {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("宋体")})
        QFont::insertSubstitution(windowsName, installed);
}

QStringList FontFamilies(const QString& Name)
{
    QStringList families = QFont::substitutes(Name);
    families.removeAll(Name);
    families.append(Name);
    return families;
}

} // namespace platform
