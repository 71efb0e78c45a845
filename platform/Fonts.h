#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>
#include <QStringList>

namespace platform {

// The Windows font names the forms ask for (微软雅黑, Microsoft YaHei, 宋体) are drawn in
// WenQuanYi Micro Hei, for every font of the process. After the application object is made.
QVPLATFORM_EXPORT void InstallFontSubstitutes();

// The families for a font of family Name: its substitutes first, then Name itself. Qt turns to a
// substitute only after Name is not found, and each name not found costs fontconfig a sort of
// every installed font.
QVPLATFORM_EXPORT QStringList FontFamilies(const QString& Name);

} // namespace platform
