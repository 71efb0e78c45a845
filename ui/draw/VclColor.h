#pragma once

#include <QColor>

// Colours in the layouts are VCL values: $00BBGGRR, or a system colour with the high byte
// set ($FF0000nn, the index of a system colour). Every conversion goes through here.
namespace vcl {

using TColor = qint32;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);
constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);
constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
constexpr TColor cl3DDkShadow = static_cast<TColor>(0xFF000015);
constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016);
constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018);
constexpr TColor clInfoText = static_cast<TColor>(0xFF000017);
constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002);
constexpr TColor clInactiveCaption = static_cast<TColor>(0xFF000003);
constexpr TColor clCaptionText = static_cast<TColor>(0xFF000009);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000012);
constexpr TColor clInactiveCaptionText = static_cast<TColor>(0xFF000013);

// $00BBGGRR (or a system colour) to QColor; clNone gives a transparent colour.
QColor toQColor(TColor color);
// QColor to $00BBGGRR; an invalid or fully transparent colour gives clNone.
TColor fromQColor(const QColor& color);
// The plain RGB value of a colour, system colours resolved (ColorToRGB).
TColor colorToRGB(TColor color);

} // namespace vcl

// The meta-object side of a colour property that layouts set: the .ui file (and access by
// property name) gives VCL values, which go through toQColor on their way to the control's own
// QColor getter and setter. Declare the property as
//   Q_PROPERTY(vcl::TColor HotTrackColor READ hotTrackColorVcl WRITE setHotTrackColorVcl ...)
// and put QV_VCL_COLOR(hotTrackColor, setHotTrackColor) among the public members.
#define QV_VCL_COLOR(getter, setter)                                                                                   \
    vcl::TColor getter##Vcl() const                                                                                    \
    {                                                                                                                  \
        return vcl::fromQColor(getter());                                                                              \
    }                                                                                                                  \
    void setter##Vcl(vcl::TColor value)                                                                                \
    {                                                                                                                  \
        setter(vcl::toQColor(value));                                                                                  \
    }
