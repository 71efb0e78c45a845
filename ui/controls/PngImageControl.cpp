#include "ui/controls/PngImageControl.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's init function. The static module
// code drops objects nothing refers to, so the image controls pull their resources in.
static void initUiImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ui_images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

struct Span
{
    int src;
    int srcLength;
    int dst;
    int dstLength;
};

// The slices of one axis: fixed ends kept unscaled and a stretched middle, or one stretched span when
// the fixed ends do not fit both the target and the image.
int slices(int srcSize, int dstSize, int fixed, Span (&out)[3])
{
    if (fixed > 0 && 2 * fixed < dstSize && 2 * fixed < srcSize) {
        out[0] = {0, fixed, 0, fixed};
        out[1] = {fixed, srcSize - 2 * fixed, fixed, dstSize - 2 * fixed};
        out[2] = {srcSize - fixed, fixed, dstSize - fixed, fixed};
        return 3;
    }
    out[0] = {0, srcSize, 0, dstSize};
    return 1;
}

} // namespace

PngImageControl::PngImageControl(QWidget* parent)
    : QAbstractButton(parent)
{
    initUiImages();
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(m_sizeHint);
}

PngImageControl::~PngImageControl() = default;

void PngImageControl::setStretch(bool value)
{
    if (value == m_stretch)
        return;
    m_stretch = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setTile(bool value)
{
    if (value == m_tile)
        return;
    m_tile = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setFixedWidth(int value)
{
    value = std::max(value, 0);
    if (value == m_fixedWidth)
        return;
    m_fixedWidth = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setFixedHeight(int value)
{
    value = std::max(value, 0);
    if (value == m_fixedHeight)
        return;
    m_fixedHeight = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setIconPicture(const QPixmap& value)
{
    if (value.cacheKey() == m_icon.cacheKey())
        return;
    m_icon = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setIconOffsetX(int value)
{
    if (value == m_iconOffsetX)
        return;
    m_iconOffsetX = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setIconOffsetY(int value)
{
    if (value == m_iconOffsetY)
        return;
    m_iconOffsetY = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setPopupMenu(QMenu* value)
{
    if (value == m_popupMenu)
        return;
    m_popupMenu = value;
    update();
    emit drawingChanged();
}

void PngImageControl::setFocusControl(QWidget* value)
{
    if (value == m_focusControl)
        return;
    m_focusControl = value;
    emit focusControlChanged();
}

void PngImageControl::setAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    update();
    emit autoSizeChanged();
}

void PngImageControl::setShowHint(bool value)
{
    if (value == m_showHint)
        return;
    m_showHint = value;
    emit showHintChanged();
}

QSize PngImageControl::sizeHint() const
{
    return m_sizeHint;
}

QSize PngImageControl::minimumSizeHint() const
{
    return QSize(0, 0);
}

QRect PngImageControl::CentredTarget(const QSize& clientSize, const QSize& imageSize)
{
    const int left = std::max(clientSize.width() + 1 - imageSize.width(), 0) / 2;
    const int top = std::max(clientSize.height() + 1 - imageSize.height(), 0) / 2;
    const int right = std::min(left + imageSize.width(), clientSize.width());
    const int bottom = std::min(top + imageSize.height(), clientSize.height());
    return QRect(left, top, right - left, bottom - top);
}

QPixmap PngImageControl::MakeFadedPng(const QPixmap& source)
{
    if (source.isNull())
        return QPixmap();
    // Palette images are faded as well: Qt converts them to ARGB like any other.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 3);
    }
    return QPixmap::fromImage(image);
}

void PngImageControl::AutoSizeTo(const QPixmap& image, bool exact)
{
    if (!m_autoSize || !hasWidth(image))
        return;
    const int w = exact || image.width() > width() ? image.width() : width();
    const int h = exact || image.height() > height() ? image.height() : height();
    m_sizeHint = QSize(w, h);
    updateGeometry();
    resize(m_sizeHint);
}

void PngImageControl::PaintImage(QPainter& painter, const QPixmap& image, const QPixmap& popupArrow,
                                 const QPoint& arrowOffset) const
{
    const QRect client = rect();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(client.adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_tile)
        painter.drawTiledPixmap(client, image);
    else if (m_stretch)
        DrawStretched(painter, client, image);
    else
        painter.drawPixmap(CentredTarget(client.size(), image.size()), image);

    if (!popupArrow.isNull())
        painter.drawPixmap(width() - popupArrow.width() - 5 + arrowOffset.x(),
                           (height() - popupArrow.height()) / 2 + arrowOffset.y(), popupArrow);
    if (!m_icon.isNull())
        painter.drawPixmap((width() - m_icon.width()) / 2 + m_iconOffsetX,
                           (height() - m_icon.height()) / 2 + m_iconOffsetY, m_icon);
}

// Nine-slice: the corners and edges of FixedWidth and FixedHeight keep their pixels, the rest
// stretches; drawn piece by piece instead of through intermediate images.
void PngImageControl::DrawStretched(QPainter& painter, const QRect& target, const QPixmap& image) const
{
    Span columns[3];
    Span rows[3];
    const int columnCount = slices(image.width(), target.width(), m_fixedWidth, columns);
    const int rowCount = slices(image.height(), target.height(), m_fixedHeight, rows);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QRect dst(target.left() + columns[c].dst, target.top() + rows[r].dst, columns[c].dstLength,
                            rows[r].dstLength);
            const QRect src(columns[c].src, rows[r].src, columns[c].srcLength, rows[r].srcLength);
            painter.drawPixmap(dst, image, src);
        }
    }
}

bool PngImageControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !m_showHint) {
        event->accept(); // no hint, not even the parent's
        return true;
    }
    return QAbstractButton::event(event);
}

void PngImageControl::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    event->accept(); // hovering over the control is not the parent's move
    const QPoint pos = event->position().toPoint();
    emit mouseMove(event->modifiers(), pos.x(), pos.y());
}

void PngImageControl::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        event->ignore();
        return;
    }
    m_popupMenu->popup(event->globalPos());
    event->accept();
}
