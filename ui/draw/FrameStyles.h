#pragma once

#include <QFlags>
#include <QObject>

// Frame styles, sides and alignment shared by the skinned panel, the image buttons and the
// control set. Declared in a Q_NAMESPACE so .ui files and tests set them by name
// ("qmrt::fsFlatRounded", "sdLeft|sdTop").
namespace qmrt {
Q_NAMESPACE

// Values and order are the streamed ones; do not reorder.
enum TFrameStyleEx
{
    fsNone = 0,
    fsFlat = 1,
    fsGroove = 2,
    fsBump = 3,
    fsLowered = 4,
    fsButtonDown = 5,
    fsRaised = 6,
    fsButtonUp = 7,
    fsStatus = 8,
    fsPopup = 9,
    fsFlatBold = 10,
    fsFlatRounded = 11,
};
Q_ENUM_NS(TFrameStyleEx)

// TFrameStyle, as the layouts use it, is the subrange fsNone..fsFlatBold of TFrameStyleEx.
using TFrameStyle = TFrameStyleEx;
constexpr bool isFrameStyle(TFrameStyleEx style)
{
    return style >= fsNone && style <= fsFlatBold;
}

enum TSide
{
    sdLeft = 0x1,
    sdTop = 0x2,
    sdRight = 0x4,
    sdBottom = 0x8,
};
Q_DECLARE_FLAGS(TSides, TSide)
Q_FLAG_NS(TSides)

enum TAlignmentVertical
{
    avTop = 0,
    avCenter = 1,
    avBottom = 2,
};
Q_ENUM_NS(TAlignmentVertical)

enum TFramingPreference
{
    fpCustomFraming = 0,
    fpXPThemes = 1,
};
Q_ENUM_NS(TFramingPreference)

// Horizontal text alignment of captions (taCenter is the panels' default).
enum TAlignment
{
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2,
};
Q_ENUM_NS(TAlignment)

// How a control sits in its parent; the panel keeps its bottom or right edge when resized
// under alBottom or alRight.
enum TAlign
{
    alNone = 0,
    alTop = 1,
    alBottom = 2,
    alLeft = 3,
    alRight = 4,
    alClient = 5,
    alCustom = 6,
};
Q_ENUM_NS(TAlign)

// Streamed values; gdHorizontalEnd runs from the start colour at the top to the stop colour at
// the bottom, the box directions have the stop colour in the centre.
enum TGradientDirection
{
    gdDiagonalUp = 0,
    gdDiagonalDown = 1,
    gdHorizontalEnd = 2,
    gdHorizontalCenter = 3,
    gdHorizontalBox = 4,
    gdVerticalEnd = 5,
    gdVerticalCenter = 6,
    gdVerticalBox = 7,
    gdSquareBox = 8,
    gdBigSquareBox = 9,
};
Q_ENUM_NS(TGradientDirection)

enum TQmrtGridStyle
{
    gsDots = 0,
    gsDottedLines = 1,
    gsSolidLines = 2,
};
Q_ENUM_NS(TQmrtGridStyle)

enum TQmrtPicOption
{
    poStretch = 0x1,
};
Q_DECLARE_FLAGS(TQmrtPicOptions, TQmrtPicOption)
Q_FLAG_NS(TQmrtPicOptions)

} // namespace qmrt

Q_DECLARE_OPERATORS_FOR_FLAGS(qmrt::TSides)
Q_DECLARE_OPERATORS_FOR_FLAGS(qmrt::TQmrtPicOptions)

namespace qmrt {
inline constexpr TSides allSides = TSides(sdLeft | sdTop | sdRight | sdBottom);
} // namespace qmrt
