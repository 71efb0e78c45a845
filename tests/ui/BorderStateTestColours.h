#pragma once

#include <QColor>

// The rounded frame's colours by state, as the edit box, the combo box and the speed button draw
// them: the table's $00BBGGRR values written out as RGB.
namespace bordertest {

struct TRings
{
    QColor inner;
    QColor outer;
};

inline const TRings Normal{QColor(0xE3, 0xE4, 0xE8), QColor(0xF8, 0xF8, 0xF9)}; // $E8E4E3, $F9F8F8
inline const TRings Hot{QColor(0x42, 0x85, 0xF4), QColor(0xBB, 0xD3, 0xFB)}; // $F48542, $FBD3BB
inline const TRings Error{QColor(0xFC, 0x55, 0x41), QColor(0xFE, 0xA6, 0x9C)}; // $4155FC, $9CA6FE
// The one-line frame of an edit with some sides off.
inline const QColor ReadOnlyLine(0xE3, 0xE4, 0xE8); // $E8E4E3

} // namespace bordertest
