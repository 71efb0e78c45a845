#include "ui/controls/YRNButtons.h"

#include "ui/controls/YRNPublic.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace yrn {

namespace {

using Btn = TYRNSpeedButton;

constexpr std::array<TColorScheme, 7> colorSchemes = {{
    {0x00C0C0, 0x00FFFF, 0x008080, vcl::clNone, 0x00DFDF, false, Btn::bsModern}, // lcsGold
    {0xC0C0C0, 0xFFFFFF, 0x808080, vcl::clNone, vcl::clNone, false, Btn::bsModern}, // lcsChrome
    {0xFF8000, 0xFFFF00, 0xFF0000, vcl::clNone, vcl::clNone, false, Btn::bsModern}, // lcsBlue
    {0x0000FF, 0xC0C0FF, 0x0000C0, vcl::clNone, vcl::clNone, false, Btn::bsModern}, // lcsRed
    {vcl::clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6, true, Btn::bsNormal}, // lcsUltraFlat1
    {vcl::clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, true, Btn::bsNormal}, // lcsUltraFlat2
    {0xECCE94, 0xFCE6D4, 0x000000, vcl::clNone, vcl::clNone, false, Btn::bsModern}, // lcsAqua
}};

constexpr std::array<TButtonSkin, 18> buttonSkins = {{
    {0xCA8B41, 0xE19A4A, 0xAD7639, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xE0B36F, 0xE2B571, 0xBA955D, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x80B887, 0x87C591, 6920305, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x475BD2, 0x5166EA, 0x3C4EB3, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x51B7FF, 0x2DA8FE, 0x0999FF, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x87E1FF, 0x50D3FE, 0x19C6FE, false, false, 0x000000, 0xEEC477, 0x2B6890},
    {0xCCCCCC, 0xC1C1C1, 0xAAAAAA, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xD9D3C8, 0xCEC9C0, 0xC3BEB5, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xC2B9AB, 0xB7B0A1, 0xABA396, false, false, 0x000000, 0xEEC477, 8618883},
    {0xFFFFFF, 0xF9F3EC, 0xF5E8D8, true, false, 0xCB8D41, 0xCB8D41, 0xCB8D41},
    {0xFFFFFF, 0xFDF7F0, 0xF9F0E2, true, false, 0xDEB46F, 0xDEB46F, 0xDEB46F},
    {0xFFFFFF, 0xF2F8F3, 0xE6F1E7, true, false, 0x81B988, 0x81B988, 0x81B988},
    {0xFFFFFF, 0xECEEF9, 0xDADEF6, true, false, 0x435DCF, 0x435DCF, 0x435DCF},
    {0xFFFFFF, 0xEDF9FF, 0xDCF1FF, true, false, 0x53B7FF, 0x53B7FF, 0x53B7FF},
    {0xFFFFFF, 0xF3FCFF, 0xE7FAFF, true, false, 0x8AE0FE, 0x8AE0FE, 0x447AA9},
    {0xFFFFFF, 0xF5F5F5, 0xECECEC, true, false, 0xF5F5F5, 0xF5F5F5, 3552822},
    {0xF8F8F8, 0xEDEDED, 0xD8D8D8, true, false, 0xDBDBDB, 0xDBDBDB, 0x000000},
    {0xF8F8F8, 0xFAF8F7, 0xF4F1ED, true, false, 0xC7BCA8, 0xC7BCA8, 8947848},
}};

constexpr vcl::TColor blueFace = 0xDB7435;
constexpr vcl::TColor disabledBorder = 0xE8E4E3;

// [corner][row][column]; corners top-left, top-right, bottom-left, bottom-right. Rows count from
// the corner's horizontal edge inwards, columns from its vertical edge inwards.
constexpr vcl::TColor blueCorners[4][4][4] = {
    {{0xFFFFFF, 0xFCF2EC, 0xE69C70, 0xDE7F44},
     {0xFCF2EC, 0xDE7E43, 0xDA7435, 0xDB7435},
     {0xE69C70, 0xDA7435, 0xDB7435, 0xDB7435},
     {0xDC793C, 0xDB7435, 0xDB7435, 0xDB7435}},
    {{0xFFFFFF, 0xF9E9DF, 0xE59868, 0xDE7F44},
     {0xF9E9DF, 0xDE7F46, 0xDA7435, 0xDB7435},
     {0xE18A54, 0xDB7435, 0xDB7435, 0xDB7435},
     {0xDB7435, 0xDB7435, 0xDB7435, 0xDB7435}},
    {{0xFFFFFF, 0xF5D8C6, 0xDD7C40, 0xDB7435},
     {0xF6DCCC, 0xDD7D41, 0xDB7435, 0xDB7435},
     {0xE28E5B, 0xDB7435, 0xDB7435, 0xDB7435},
     {0xDB7638, 0xDB7435, 0xDB7435, 0xDB7435}},
    {{0xFFFFFF, 0xF1CCB5, 0xDC793C, 0xDB7435},
     {0xF2D0BC, 0xDD7D41, 0xDB7435, 0xDB7435},
     {0xDE7F44, 0xDB7435, 0xDB7435, 0xDB7435},
     {0xDB7435, 0xDB7435, 0xDB7435, 0xDB7435}},
};

constexpr vcl::TColor disabledCorners[4][3][3] = {
    {{0xFFFFFF, 0xFBF9F9, 0xEBE8E7}, {0xFBF9F9, 0xE9E6E4, 0xF0ECEB}, {0xEBE8E7, 0xF0ECEB, 0xF5F2F0}},
    {{0xFFFFFF, 0xF8F8F6, 0xEBE7E6}, {0xF8F8F6, 0xEBE6E4, 0xF1EDEC}, {0xE9E6E4, 0xF2EFED, 0xF5F2F0}},
    {{0xFFFFFF, 0xF3F1F1, 0xE8E5E4}, {0xF5F3F3, 0xEAE7E5, 0xF4F0EE}, {0xEAE6E5, 0xF2EEED, 0xF5F2F0}},
    {{0xFFFFFF, 0xF2EEEE, 0xE9E5E4}, {0xF3F0F0, 0xECE8E6, 0xF5F1EF}, {0xE9E5E4, 0xF3F1EE, 0xF5F2F0}},
};

template <int N>
void paintCorners(QPainter& painter, const QRect& rect, const vcl::TColor (&table)[4][N][N])
{
    const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    for (int corner = 0; corner < 4; ++corner) {
        const bool isRight = corner == 1 || corner == 3;
        const bool isBottom = corner >= 2;
        for (int row = 0; row < N; ++row)
            for (int column = 0; column < N; ++column) {
                const int x = isRight ? right - column : left + column;
                const int y = isBottom ? bottom - row : top + row;
                painter.fillRect(x, y, 1, 1, vcl::toQColor(table[corner][row][column]));
            }
    }
}

} // namespace

const TColorScheme* ColorScheme(TYRNSpeedButton::TModalColorStyle style)
{
    const int index = int(style) - 1;
    return index >= 0 && index < int(colorSchemes.size()) ? &colorSchemes[size_t(index)] : nullptr;
}

const TButtonSkin* ButtonSkin(int index)
{
    return index >= 0 && index < int(buttonSkins.size()) ? &buttonSkins[size_t(index)] : nullptr;
}

int DisabledSkinFor(int index)
{
    return index <= 8 ? 6 : 16;
}

TButtonStateColors ButtonStateColors(TYRNSpeedButton::TModalButtonKind kind, bool enabled, bool hot)
{
    if (!enabled)
        return {vcl::toQColor(0xF5F2F0), vcl::toQColor(disabledBorder), vcl::toQColor(10066329), QColor()};
    if (kind == TYRNSpeedButton::mbkCancel)
        return {vcl::toQColor(hot ? 0xFFF4EA : 0xFFFFFF), vcl::toQColor(0xF48545), vcl::toQColor(0xF48545),
                BorderStateColor(hot ? bcHotOuter : bcNormalOuter)};
    return {vcl::toQColor(blueFace), vcl::toQColor(blueFace), vcl::toQColor(0xFFFFFF), BorderStateColor(bcHotInner)};
}

TButtonFaceLayout LayoutButtonFace(const QFontMetrics& metrics, const TButtonFace& face)
{
    using B = TYRNSpeedButton;
    TButtonFaceLayout out;
    const int p = face.down && face.enabled && (face.style == B::bsNormal || face.style == B::bsModern) ? 1 : 0;
    const bool down = face.down && face.enabled;
    const int w = face.width, h = face.height;

    out.text = face.caption;
    if (!face.glyph.isNull())
        out.text =
            face.layout == B::blGlyphLeft ? QStringLiteral(" ") + face.caption : face.caption + QStringLiteral(" ");
    if (out.text == QStringLiteral(" "))
        out.text.clear();
    const int tw = out.text.isEmpty() ? 0 : metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, out.text).width();
    const int th = metrics.height();

    const int n = face.numGlyphs;
    const int gw = n > 0 ? face.glyph.width() / n : 0;
    const int gh = face.glyph.height();
    int frame = 0;
    if (face.enabled || n < 2) {
        if (face.hot && n > 3)
            frame = 3;
        if (down && n > 2)
            frame = 2;
    } else {
        frame = 1;
    }
    out.glyphFrame = frame;

    // Integer division truncates toward zero; the glyph and caption places of the layouts rely on it.
    const int g = p + 4;
    int gy = 0, ty = 0;
    switch (face.layout) {
    case B::blGlyphLeft:
    case B::blGlyphRight:
        gy = p + (h - gh) / 2;
        ty = p + (h - th) / 2;
        break;
    case B::blGlyphTop:
        gy = p + (h - th - gh) / 2;
        ty = (h - th - gh) / 2 + gh + p;
        break;
    case B::blGlyphBottom:
        gy = (h - th - gh) / 2 + th + p;
        ty = (h - th - gh) / 2 + p;
        break;
    }
    int tx = 0, gx = 0;
    switch (face.layout) {
    case B::blGlyphLeft:
        switch (face.alignment) {
        case qmrt::taLeftJustify:
            tx = g + gw;
            gx = g;
            break;
        case qmrt::taRightJustify:
            tx = w - tw - 4 + p;
            gx = w - tw - 4 + p - gw;
            break;
        case qmrt::taCenter:
            tx = gw + (w - tw - gw) / 2 + p;
            gx = (w - tw - gw) / 2 + p;
            break;
        }
        break;
    case B::blGlyphRight:
        switch (face.alignment) {
        case qmrt::taLeftJustify:
            tx = g;
            gx = p + tw + 4;
            break;
        case qmrt::taRightJustify:
            tx = w + p - tw - gw - 4;
            gx = p + w - gw - 4;
            break;
        case qmrt::taCenter:
            tx = p + (w - tw - gw) / 2;
            gx = p + (w - tw - gw) / 2 + tw;
            break;
        }
        break;
    case B::blGlyphTop:
    case B::blGlyphBottom:
        switch (face.alignment) {
        case qmrt::taLeftJustify:
            tx = g;
            gx = g;
            break;
        case qmrt::taRightJustify:
            tx = w + p - tw - 4;
            gx = p + w - gw - 4;
            break;
        case qmrt::taCenter:
            tx = p + (w - tw) / 2;
            gx = p + (w - gw) / 2;
            break;
        }
        break;
    }
    out.textRect = QRect(tx, ty, tw, th);
    out.glyphRect = QRect(gx, gy, gw, gh);
    return out;
}

void PaintButtonFace(QPainter& painter, const TButtonFace& face)
{
    const QRect rect(0, 0, face.width, face.height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!face.transparent) {
        painter.fillRect(rect, face.face);
        painter.setPen(QPen(face.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    DrawButtonCorners(painter, rect, face.border, face.table, face.kind, face.enabled);

    QFont font = face.font;
    if (face.down && face.enabled && face.style == TYRNSpeedButton::bsEncarta)
        font.setBold(true);
    painter.setFont(font);
    const TButtonFaceLayout layout = LayoutButtonFace(painter.fontMetrics(), face);
    if (!layout.text.isEmpty()) {
        painter.setPen(face.fontColor);
        painter.drawText(layout.textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, layout.text);
    }
    if (layout.glyphRect.width() > 0 && layout.glyphRect.height() > 0)
        painter.drawPixmap(layout.glyphRect, face.glyph,
                           QRect(layout.glyphFrame * layout.glyphRect.width(), 0, layout.glyphRect.width(),
                                 layout.glyphRect.height()));
    if (face.hasPopup && !face.arrow.isNull())
        painter.drawPixmap(face.width - face.arrow.width() - 5, (face.height - face.arrow.height()) / 2, face.arrow);
    painter.restore();
}

void DrawButtonCorners(QPainter& painter, const QRect& rect, const QColor& border, const QColor& table,
                       TYRNSpeedButton::TModalButtonKind kind, bool enabled)
{
    if (enabled && kind == TYRNSpeedButton::mbkCancel) {
        DrawRoundBorder(painter, rect, border, table);
        return;
    }
    if (border == vcl::toQColor(blueFace))
        paintCorners(painter, rect, blueCorners);
    else if (border == vcl::toQColor(disabledBorder))
        paintCorners(painter, rect, disabledCorners);
}

} // namespace yrn
