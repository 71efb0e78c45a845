#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <initializer_list>

// Small images and hover helpers shared by the image-control tests.
namespace pngtest {

inline QPixmap solid(int w, int h, const QColor& color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return QPixmap::fromImage(image);
}

// Vertical stripes of equal width, one colour each, left to right.
inline QPixmap stripes(int stripeWidth, int h, std::initializer_list<QColor> colors)
{
    QImage image(stripeWidth * static_cast<int>(colors.size()), h, QImage::Format_ARGB32);
    QPainter p(&image);
    int x = 0;
    for (const QColor& c : colors) {
        p.fillRect(x, 0, stripeWidth, h, c);
        x += stripeWidth;
    }
    p.end();
    return QPixmap::fromImage(image);
}

// Horizontal bands of equal height, top to bottom.
inline QPixmap bands(int w, int bandHeight, std::initializer_list<QColor> colors)
{
    QImage image(w, bandHeight * static_cast<int>(colors.size()), QImage::Format_ARGB32);
    QPainter p(&image);
    int y = 0;
    for (const QColor& c : colors) {
        p.fillRect(0, y, w, bandHeight, c);
        y += bandHeight;
    }
    p.end();
    return QPixmap::fromImage(image);
}

// The offscreen platform moves no pointer into widgets, so hover arrives as the events Qt sends.
inline void enter(QWidget* w)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent event(local, local, w->mapToGlobal(local));
    QCoreApplication::sendEvent(w, &event);
}

inline void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

// The control's own painting over a transparent image, without the window background that
// QWidget::render adds by default.
inline QImage paintOnly(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace pngtest
