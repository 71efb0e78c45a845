#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the registration wizard and its steps, drawn here: our own, none taken from
// elsewhere.
namespace wizardimages {

// The left-hand picture of a step frame: a soft blue panel with a badge; Kind picks the badge
// (0 company, 1 tax data, 2 officer, 3 lock, 4 backup).
QPixmap StepPicture(const QSize& size, int kind);
// The arrow that joins the selected mode's panel to the detail panel below it.
QPixmap ModeArrow(const QSize& size);
// The round "?" beside a field whose hint explains it.
QPixmap HelpIcon(const QSize& size);
// The wizard's close image, normal and under the mouse.
QPixmap CloseImage(const QSize& size, bool hover);
// A button face with its caption: the Next button, the last step's default face.
QPixmap ButtonFace(const QSize& size, const QColor& fill, const QString& caption);

} // namespace wizardimages
