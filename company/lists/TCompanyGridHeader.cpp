#include "company/lists/TCompanyGridHeader.h"

#include "ui/draw/FrameDrawing.h"
#include "ui/draw/VclColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr vcl::TColor FlatFill = 16381684;
constexpr vcl::TColor FlatLine = 15855084;
constexpr vcl::TColor RaisedFill = 15921906;
constexpr int GlyphSize = 7;
} // namespace

TCompanyGridHeader::TCompanyGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setFixedHeight(Height);
    setDefaultAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    QFont f = font();
    f.setFamily(QStringLiteral("微软雅黑"));
    f.setPixelSize(12);
    setFont(f);
}

void TCompanyGridHeader::SetLook(TLook Look)
{
    if (m_look == Look)
        return;
    m_look = Look;
    viewport()->update();
}

void TCompanyGridHeader::SetSortGlyph(int Column, Qt::SortOrder Order)
{
    m_sortColumn = Column;
    m_sortOrder = Order;
    viewport()->update();
}

void TCompanyGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    if (m_look == FlatLook) {
        painter->fillRect(rect, vcl::toQColor(FlatFill));
        painter->setPen(vcl::toQColor(FlatLine));
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    } else {
        painter->fillRect(rect, vcl::toQColor(RaisedFill));
        // A raised inner edge on the right and bottom sides only is its shadow line: the light
        // half of that edge lies on the top and left.
        qmrt::DrawFrameLine(*painter, rect, vcl::toQColor(vcl::clNone), vcl::toQColor(vcl::clBtnShadow),
                            qmrt::TSides(qmrt::sdRight | qmrt::sdBottom));
    }
    QRect textRect = rect.adjusted(4, 0, -4, 0);
    if (logicalIndex == m_sortColumn) {
        // The glyph at the right end of the caption's cell: up for ascending, down for descending.
        const int x = rect.right() - 6 - GlyphSize;
        const int y = rect.center().y() - GlyphSize / 4;
        QPainterPath glyph;
        if (m_sortOrder == Qt::AscendingOrder) {
            glyph.moveTo(x, y + GlyphSize / 2);
            glyph.lineTo(x + GlyphSize, y + GlyphSize / 2);
            glyph.lineTo(x + GlyphSize / 2.0, y - GlyphSize / 2);
        } else {
            glyph.moveTo(x, y - GlyphSize / 2);
            glyph.lineTo(x + GlyphSize, y - GlyphSize / 2);
            glyph.lineTo(x + GlyphSize / 2.0, y + GlyphSize / 2);
        }
        glyph.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(glyph, QColor(0x80, 0x80, 0x80));
        textRect.setRight(x - 2);
    }
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::WindowText));
    const QString caption =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->drawText(textRect, Qt::AlignCenter, caption);
    painter->restore();
}

void TCompanyGridHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void TCompanyGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void TCompanyGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved();
    QHeaderView::mouseMoveEvent(event);
}
