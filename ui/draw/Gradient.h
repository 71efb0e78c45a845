#pragma once

#include "ui/draw/FrameStyles.h"

#include <QColor>
#include <QRect>

class QPainter;
class QPixmap;

namespace qmrt {

// Paints rect with bands of integer-stepped colour straight onto the painter (no off-screen
// buffer). Bands is the minimum band length in steps (the panels pass 1). Empty rectangles and
// degenerate box or diagonal gradients paint a plain fill or nothing and return.
void PaintGradient(QPainter& painter, const QRect& rect, TGradientDirection direction, const QColor& start,
                   const QColor& stop, int bands);

// The picture over clientRect: stretched, or at its top-left in its own size, on white when the
// control is not transparent. A null picture draws nothing.
void DrawBackgroundPicture(QPainter& painter, const QRect& clientRect, const QPixmap& picture, bool transparent,
                           bool stretch);

} // namespace qmrt
