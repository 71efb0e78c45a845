#pragma once

#include "ui/draw/VclColor.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>

class QPainter;

// What the edit box, the combo box and the speed button share: the hint type, the state colour
// table and the rounded two-ring frame with its drop-down chevron.
namespace yrn {
Q_NAMESPACE

// Streamed values; htErr puts a control with a non-empty hint text into the error state.
enum THintType
{
    htNull = 0,
    htErr = 1,
};
Q_ENUM_NS(THintType)

// Indexes into BorderStateColors; each state is an (inner ring, outer ring) pair.
enum TBorderColorIndex
{
    bcNormalInner = 0,
    bcNormalOuter = 1,
    bcHotInner = 2,
    bcHotOuter = 3,
    bcReadOnlyLine = 4,
    bcUnused = 5,
    bcErrorInner = 6,
    bcErrorOuter = 7,
};

// $00BBGGRR values, as the layouts store them.
inline constexpr std::array<vcl::TColor, 8> BorderStateColors = {
    0xE8E4E3, // normal, inner ring; one-line frame of a normal edit
    0xF9F8F8, // normal, outer ring
    0xF48542, // hot (or dropped down), inner ring
    0xFBD3BB, // hot, outer ring
    0xE8E4E3, // one-line frame of a read-only edit
    0xF9F8F8, // not used by the controls
    0x4155FC, // error, inner ring
    0x9CA6FE, // error, outer ring
};

// BorderStateColors[index] as a QColor.
QColor BorderStateColor(int index);

// The rounded two-ring frame along the outermost two pixels of rect (Qt's inclusive right() and
// bottom() are the last column and row drawn). Corner pixels outside the curve are painted white.
void DrawRoundBorder(QPainter& painter, const QRect& rect, const QColor& inner, const QColor& outer);

// Open chevron 9 pixels wide and 5 high with its tip at point, pointing up or down.
void DrawDropArrow(QPainter& painter, const QPoint& point, bool pointsUp, const QColor& color);

} // namespace yrn
