#include "ui/draw/YRNGrafx.h"

#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's init function, and the static
// module code drops resource objects that nothing refers to.
static void initSelectImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(select_images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace yrn {

QPixmap LoadPngResource(const QString& name)
{
    initSelectImages();
    // Read straight from the resources: nothing needs the glyphs as files on disk.
    const QString path = QStringLiteral(":/ui/images/") + name + QStringLiteral(".png");
    QPixmap pixmap;
    if (!QFile::exists(path) || !pixmap.load(path, "PNG"))
        qWarning().noquote() << "[yrn.LoadPngResource] no PNG resource" << name;
    return pixmap;
}

TGlyphFrame GlyphFrameFor(bool focused, bool hot, bool pressed, bool enabled)
{
    if (!enabled)
        return gfDisabled;
    if (pressed)
        return gfPressed;
    if (hot)
        return gfHot;
    if (focused)
        return gfFocused;
    return gfNormal;
}

QRect DrawGlyphFrame(QPainter& painter, const QPixmap& strip, TGlyphFrame frame, const QRect& box)
{
    const int frameWidth = strip.width() / GlyphFrameCount;
    const int frameHeight = strip.height();
    // Integer division truncates toward zero: an 18-pixel frame in a 16-pixel box starts one pixel
    // before it, where the glyph strips are drawn to sit.
    const QRect target(box.left() + (box.width() - frameWidth) / 2, box.top() + (box.height() - frameHeight) / 2,
                       frameWidth, frameHeight);
    painter.drawPixmap(target, strip, QRect(int(frame) * frameWidth, 0, frameWidth, frameHeight));
    return target;
}

QRect SelectBoxRect(const QRect& client, int thumbWidth)
{
    return QRect(client.left(), client.top() + (client.height() - thumbWidth) / 2, thumbWidth, thumbWidth);
}

QRect SelectCaptionRect(const QFontMetrics& metrics, const QString& caption, const QRect& client, int boxRight,
                        int iconSpace, bool rightJustify)
{
    const int textHeight = metrics.height();
    int left = boxRight + iconSpace;
    const int right = client.left() + client.width() - 2; // exclusive
    if (rightJustify)
        left = std::max(left, right - metrics.horizontalAdvance(caption));
    return QRect(left, client.top() + (client.height() - textHeight) / 2, right - left, textHeight);
}

QSize SelectControlSizeHint(const QFontMetrics& metrics, const QString& caption, int thumbWidth, int iconSpace,
                            const QPixmap& glyph, const QPixmap& checkedGlyph)
{
    int boxRight = thumbWidth;
    int height = std::max(thumbWidth, metrics.height());
    for (const QPixmap* strip : {&glyph, &checkedGlyph}) {
        if (strip->isNull())
            continue;
        const int frameWidth = strip->width() / GlyphFrameCount;
        boxRight = std::max(boxRight, (thumbWidth - frameWidth) / 2 + frameWidth);
        height = std::max(height, strip->height());
    }
    return QSize(boxRight + iconSpace + metrics.horizontalAdvance(caption) + 2, height);
}

void DrawSelectCaption(QPainter& painter, const QString& caption, const QRect& client, int boxRight, int iconSpace,
                       bool rightJustify, const QColor& color, bool focusFrame)
{
    const QRect textRect = SelectCaptionRect(painter.fontMetrics(), caption, client, boxRight, iconSpace, rightJustify);
    painter.setPen(color);
    painter.save();
    painter.setClipRect(textRect);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    painter.restore();
    if (focusFrame) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(textRect.adjusted(-1, -1, 0, 0));
    }
}

} // namespace yrn
