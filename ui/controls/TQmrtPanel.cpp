#include "ui/controls/TQmrtPanel.h"

#include "ui/controls/AssignChanged.h"
#include "ui/draw/FrameDrawing.h"
#include "ui/draw/Gradient.h"
#include "ui/draw/VclColor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

int floorDiv2(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Fills outer less inner (which lies inside it).
void fillAround(QPainter& painter, const QRect& outer, const QRect& inner, const QColor& color)
{
    const QRect above(outer.left(), outer.top(), outer.width(), inner.top() - outer.top());
    const QRect below(outer.left(), inner.bottom() + 1, outer.width(), outer.bottom() - inner.bottom());
    const QRect left(outer.left(), inner.top(), inner.left() - outer.left(), inner.height());
    const QRect right(inner.right() + 1, inner.top(), outer.right() - inner.right(), inner.height());
    for (const QRect& band : {above, below, left, right})
        if (!band.isEmpty())
            painter.fillRect(band, color);
}

} // namespace

TQmrtPanel::TQmrtPanel(QWidget* parent)
    : QWidget(parent)
    , m_borderColor(vcl::toQColor(9342606))
    , m_borderHighlight(vcl::toQColor(vcl::clBtnHighlight))
    , m_borderShadow(vcl::toQColor(vcl::clBtnShadow))
    , m_color(vcl::toQColor(vcl::clBtnFace))
    , m_flatColor(vcl::toQColor(vcl::clBtnShadow))
    , m_gradientColorStart(vcl::toQColor(vcl::clWhite))
    , m_gradientColorStop(vcl::toQColor(vcl::clBtnFace))
    , m_gridColor(vcl::toQColor(vcl::clBtnShadow))
{
    updateFrame();
    updateOpaque();
}

TQmrtPanel::~TQmrtPanel()
{
    if (m_frameController)
        m_frameController->DetachPanel(this);
}

void TQmrtPanel::setAlign(qmrt::TAlign value)
{
    if (!qmrt::assign(m_align, value))
        return;
    emit layoutChanged();
}

void TQmrtPanel::setAlignment(qmrt::TAlignment value)
{
    // kept: setting the same alignment again still repaints
    const bool changed = qmrt::assign(m_alignment, value);
    update();
    if (changed)
        emit faceChanged();
}

void TQmrtPanel::setAlignmentVertical(qmrt::TAlignmentVertical value)
{
    if (!qmrt::assign(m_alignmentVertical, value))
        return;
    faceUpdate();
}

void TQmrtPanel::setBackgroundPicture(const QPixmap& value)
{
    if (value.cacheKey() == m_backgroundPicture.cacheKey())
        return;
    m_backgroundPicture = value;
    updateOpaque();
    faceUpdate();
}

void TQmrtPanel::setBackgroundOptions(qmrt::TQmrtPicOptions value)
{
    if (!qmrt::assign(m_backgroundOptions, value))
        return;
    faceUpdate();
}

void TQmrtPanel::setBevelWidth(int value)
{
    if (!qmrt::assign(m_bevelWidth, std::max(value, 1)))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderInner(qmrt::TFrameStyleEx value)
{
    if (!qmrt::assign(m_borderInner, value))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderOuter(qmrt::TFrameStyleEx value)
{
    if (!qmrt::assign(m_borderOuter, value))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderSides(qmrt::TSides value)
{
    if (!qmrt::assign(m_borderSides, value))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderWidth(int value)
{
    if (!qmrt::assign(m_borderWidth, std::max(value, 0)))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderColor(const QColor& value)
{
    if (!qmrt::assign(m_borderColor, value))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderHighlight(const QColor& value)
{
    if (!qmrt::assign(m_borderHighlight, value))
        return;
    updateFrame();
}

void TQmrtPanel::setBorderShadow(const QColor& value)
{
    if (!qmrt::assign(m_borderShadow, value))
        return;
    updateFrame();
}

void TQmrtPanel::setCaption(const QString& value)
{
    if (!qmrt::assign(m_caption, value))
        return;
    update();
    emit captionChanged();
}

QColor TQmrtPanel::color() const
{
    return m_parentColor && parentWidget() ? parentFace() : m_color;
}

void TQmrtPanel::setColor(const QColor& value)
{
    if (m_color == value && !m_parentColor)
        return;
    m_color = value;
    m_parentColor = false;
    update();
    emit colorChanged();
}

void TQmrtPanel::setParentColor(bool value)
{
    if (!qmrt::assign(m_parentColor, value))
        return;
    update();
    emit colorChanged();
}

void TQmrtPanel::setFlatColor(const QColor& value)
{
    if (!qmrt::assign(m_flatColor, value))
        return;
    updateFrame();
}

void TQmrtPanel::setFlatColorAdjustment(int value)
{
    if (!qmrt::assign(m_flatColorAdjustment, value))
        return;
    updateFrame();
}

void TQmrtPanel::setFrameController(TQmrtFrameController* value)
{
    if (m_frameController == value)
        return;
    if (m_frameController)
        m_frameController->DetachPanel(this);
    m_frameController = value;
    if (value)
        value->AttachPanel(this);
    emit frameControllerChanged();
}

void TQmrtPanel::setFullRepaint(bool value)
{
    if (qmrt::assign(m_fullRepaint, value))
        emit optionsChanged();
}

void TQmrtPanel::setGradientColorStart(const QColor& value)
{
    if (qmrt::assign(m_gradientColorStart, value))
        faceUpdate();
}

void TQmrtPanel::setGradientColorStop(const QColor& value)
{
    if (qmrt::assign(m_gradientColorStop, value))
        faceUpdate();
}

void TQmrtPanel::setGradientDirection(qmrt::TGradientDirection value)
{
    if (qmrt::assign(m_gradientDirection, value))
        faceUpdate();
}

void TQmrtPanel::setGridColor(const QColor& value)
{
    if (qmrt::assign(m_gridColor, value))
        faceUpdate();
}

void TQmrtPanel::setGridStyle(qmrt::TQmrtGridStyle value)
{
    if (qmrt::assign(m_gridStyle, value))
        faceUpdate();
}

void TQmrtPanel::setGridXSize(int value)
{
    if (qmrt::assign(m_gridXSize, std::clamp(value, 0, 65535)))
        faceUpdate();
}

void TQmrtPanel::setGridYSize(int value)
{
    if (qmrt::assign(m_gridYSize, std::clamp(value, 0, 65535)))
        faceUpdate();
}

void TQmrtPanel::setLocked(bool value)
{
    if (qmrt::assign(m_locked, value))
        emit optionsChanged();
}

void TQmrtPanel::setShowDockClientCaptions(bool value)
{
    if (qmrt::assign(m_showDockClientCaptions, value))
        emit optionsChanged();
}

void TQmrtPanel::setShowGrid(bool value)
{
    if (qmrt::assign(m_showGrid, value))
        faceUpdate();
}

void TQmrtPanel::setThemeAware(bool value)
{
    if (qmrt::assign(m_themeAware, value))
        faceUpdate();
}

void TQmrtPanel::setTransparent(bool value)
{
    if (!qmrt::assign(m_transparent, value))
        return;
    updateOpaque();
    faceUpdate();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->update();
}

void TQmrtPanel::setUseGradients(bool value)
{
    if (qmrt::assign(m_useGradients, value))
        faceUpdate();
}

QRect TQmrtPanel::AdjustBorderRect(const QRect& rect, bool includeBorderWidth) const
{
    QRect r = rect;
    if (includeBorderWidth)
        r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    const int w =
        qmrt::FrameStyleWidth(m_borderOuter, m_bevelWidth) + qmrt::FrameStyleWidth(m_borderInner, m_bevelWidth);
    return r.adjusted(m_borderSides & qmrt::sdLeft ? w : 0, m_borderSides & qmrt::sdTop ? w : 0,
                      m_borderSides & qmrt::sdRight ? -w : 0, m_borderSides & qmrt::sdBottom ? -w : 0);
}

QRect TQmrtPanel::clientRect() const
{
    return AdjustBorderRect(rect(), true);
}

void TQmrtPanel::SetBounds(int left, int top, int width, int height)
{
    if (m_align == qmrt::alBottom && height != this->height())
        top = y() + this->height() - height;
    if (m_align == qmrt::alRight && width != this->width())
        left = x() + this->width() - width;
    setGeometry(left, top, width, height);
}

void TQmrtPanel::ApplyFrameController()
{
    if (!m_frameController || !m_frameController->frameVisible())
        return;
    m_borderOuter = m_frameController->frameStyle();
    m_borderSides = m_frameController->frameSides();
    m_flatColor = m_frameController->frameColor();
    m_flatColorAdjustment = 0;
    m_color = m_frameController->color();
    m_parentColor = m_frameController->parentColor();
    const vcl::TColor face = vcl::fromQColor(color());
    m_borderHighlight = vcl::toQColor(qmrt::ShadeUp(face, 100));
    m_borderShadow = vcl::toQColor(qmrt::ShadeDown(face, 50));
    // The margins follow the new outer style, so children stay clear of the frame.
    updateFrame();
    emit colorChanged();
}

void TQmrtPanel::updateFrame()
{
    // Children sit inside the frame styles once more than the face does (kept: the layouts' child
    // positions assume it); the border width counts once.
    const int styles =
        qmrt::FrameStyleWidth(m_borderOuter, m_bevelWidth) + qmrt::FrameStyleWidth(m_borderInner, m_bevelWidth);
    auto margin = [&](qmrt::TSide side) { return m_borderWidth + (m_borderSides & side ? 2 * styles : 0); };
    setContentsMargins(margin(qmrt::sdLeft), margin(qmrt::sdTop), margin(qmrt::sdRight), margin(qmrt::sdBottom));
    update();
    emit frameChanged();
}

void TQmrtPanel::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent && !hasPicture());
}

void TQmrtPanel::faceUpdate()
{
    update();
    emit faceChanged();
}

QColor TQmrtPanel::parentFace() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return vcl::toQColor(vcl::clBtnFace);
    if (const auto* panel = qobject_cast<const TQmrtPanel*>(parent))
        return panel->color();
    return parent->palette().color(parent->backgroundRole());
}

void TQmrtPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool seeThrough = m_transparent || hasPicture();
    const QColor face = color();
    const QRect client = clientRect();
    const bool hasClient = client.width() > 0 && client.height() > 0;
    // What the frame leaves unpainted (sides outside BorderSides) shows the panel's colour. A plain
    // face is filled once, after the frame; until then only the band around it is filled.
    const bool plainFace = hasClient && !seeThrough && !m_useGradients;
    if (plainFace)
        fillAround(painter, rect(), client, face);
    else if (!seeThrough)
        painter.fillRect(rect(), face);

    qmrt::TPanelFrame frame;
    frame.outer = m_borderOuter;
    frame.inner = m_borderInner;
    frame.borderWidth = m_borderWidth;
    frame.sides = m_borderSides;
    frame.bevelWidth = m_bevelWidth;
    frame.borderColor = m_borderColor;
    frame.highlight = m_borderHighlight;
    frame.shadow = m_borderShadow;
    frame.flatColor = m_flatColor;
    frame.flatAdjustment = m_flatColorAdjustment;
    frame.face = face;
    frame.parentFace = parentFace();
    frame.seeThrough = seeThrough;
    qmrt::DrawPanelFrame(painter, rect(), frame);

    if (!hasClient) {
        emit paint(&painter);
        return;
    }
    if (hasPicture())
        qmrt::DrawBackgroundPicture(painter, client, m_backgroundPicture, m_transparent,
                                    m_backgroundOptions.testFlag(qmrt::poStretch));
    if (!m_transparent) {
        if (m_useGradients) {
            const bool themed = m_themeAware && themesEnabled();
            qmrt::PaintGradient(painter, client, m_gradientDirection,
                                themed ? vcl::toQColor(vcl::clInactiveCaptionText) : m_gradientColorStart,
                                themed ? vcl::toQColor(vcl::clInactiveCaption) : m_gradientColorStop, 1);
        } else if (plainFace) {
            painter.fillRect(client, face);
        }
    }
    if (m_showGrid)
        paintGrid(painter, client);
    drawCaption(painter, client);
    emit paint(&painter);
}

void TQmrtPanel::paintGrid(QPainter& painter, const QRect& rect) const
{
    const int columns = m_gridXSize > 0 ? rect.width() / m_gridXSize : 0;
    const int rows = m_gridYSize > 0 ? rect.height() / m_gridYSize : 0;
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    auto dot = [&](int x, int y) { painter.fillRect(QRect(x, y, 1, 1), m_gridColor); };
    if (m_gridStyle == qmrt::gsDots) {
        for (int i = 1; i <= columns; ++i)
            for (int j = 1; j <= rows; ++j)
                dot(rect.left() + i * m_gridXSize - 1, rect.top() + j * m_gridYSize - 1);
        return;
    }
    const bool dotted = m_gridStyle == qmrt::gsDottedLines;
    for (int i = 1; i <= columns; ++i) {
        const int x = rect.left() + i * m_gridXSize - 1;
        if (!dotted)
            painter.fillRect(QRect(x, rect.top(), 1, rect.height()), m_gridColor);
        else
            for (int y = rect.top() + 1; y < bottom; y += 2)
                dot(x, y);
    }
    for (int j = 1; j <= rows; ++j) {
        const int y = rect.top() + j * m_gridYSize - 1;
        if (!dotted)
            painter.fillRect(QRect(rect.left(), y, rect.width(), 1), m_gridColor);
        else
            for (int x = rect.left() + 1; x < right; x += 2)
                dot(x, y);
    }
}

void TQmrtPanel::drawCaption(QPainter& painter, QRect rect) const
{
    if (m_caption.isEmpty())
        return;
    painter.save();
    painter.setFont(font());
    rect.setLeft(rect.left() + 1);
    int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
    switch (m_alignment) {
    case qmrt::taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case qmrt::taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case qmrt::taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    // Word-broken text ignores vertical centring, so the rectangle itself is placed.
    const int h = painter.boundingRect(rect, flags, m_caption).height();
    const int bottom = rect.top() + rect.height();
    if (m_alignmentVertical == qmrt::avCenter) {
        rect.moveTop(floorDiv2(rect.top() + bottom - h));
        rect.setHeight(h);
    } else if (m_alignmentVertical == qmrt::avBottom) {
        rect.setTop(bottom - h - 1);
    }
    if (!isEnabled()) {
        painter.setPen(vcl::toQColor(vcl::clBtnHighlight));
        painter.drawText(rect.translated(1, 1), flags, m_caption);
        painter.setPen(vcl::toQColor(vcl::clBtnShadow));
    } else {
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    }
    painter.drawText(rect, flags, m_caption);
    painter.restore();
}

void TQmrtPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
        childrenEnabledChanged();
    } else if (event->type() == QEvent::ParentChange && m_parentColor) {
        update();
    }
}

void TQmrtPanel::childrenEnabledChanged()
{
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!isEnabled()) {
        m_disabledChildren.clear();
        // WA_ForceDisabled is the child's own setting, whatever its ancestors say.
        for (QWidget* child : children)
            if (!child->isWindow() && child->testAttribute(Qt::WA_ForceDisabled))
                m_disabledChildren.append(child);
        for (QWidget* child : children)
            if (!child->isWindow())
                child->setEnabled(false);
        return;
    }
    for (QWidget* child : children)
        if (!child->isWindow())
            child->setEnabled(!m_disabledChildren.contains(child));
    m_disabledChildren.clear();
}

void TQmrtPanel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit mouseEnter();
}

void TQmrtPanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit mouseLeave();
}

void TQmrtPanel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit mouseDown(event);
}

void TQmrtPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}
