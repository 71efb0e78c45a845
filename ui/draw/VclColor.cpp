#include "ui/draw/VclColor.h"

namespace vcl {

namespace {
// Classic Windows system colours, so that pixels do not depend on the desktop theme.
TColor systemColor(int index)
{
    switch (index) {
    case 0x02: return 0xD1B499; // active caption
    case 0x03: return 0xDBCDBF; // inactive caption
    case 0x05: return 0xFFFFFF; // window
    case 0x08: return 0x000000; // window text
    case 0x09: return 0x000000; // caption text
    case 0x0D: return 0xD77800; // highlight
    case 0x0E: return 0xFFFFFF; // highlight text
    case 0x0F: return 0xF0F0F0; // button face
    case 0x10: return 0xA0A0A0; // button shadow
    case 0x11: return 0x6D6D6D; // grey text
    case 0x12: return 0x000000; // button text
    case 0x13: return 0x000000; // inactive caption text
    case 0x14: return 0xFFFFFF; // button highlight
    case 0x15: return 0x696969; // 3-D dark shadow
    case 0x16: return 0xE3E3E3; // 3-D light
    case 0x17: return 0x000000; // info text
    case 0x18: return 0xE1FFFF; // info background
    default: return 0x000000;
    }
}
} // namespace

TColor colorToRGB(TColor color)
{
    if (color < 0)
        return systemColor(color & 0xFF);
    if (color == clNone || color == clDefault)
        return clBlack;
    return color & 0xFFFFFF;
}

QColor toQColor(TColor color)
{
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const TColor rgb = colorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor fromQColor(const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return (color.blue() << 16) | (color.green() << 8) | color.red();
}

} // namespace vcl
