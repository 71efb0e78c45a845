#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The face of a flat bottom-bar button: a rounded rectangle (radius 4) filled, with a one-pixel
// border, and the caption, when given, centred in 15-pixel "微软雅黑" ink.
QPixmap RoundedButtonFace(const QSize& size, const QColor& fill, const QColor& border, const QString& caption = {},
                          const QColor& ink = {});
