#include "ui/controls/TYRNCheckBox.h"

#include "ui/controls/AssignChanged.h"
#include "ui/draw/VclColor.h"
#include "ui/draw/YRNGrafx.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TYRNCheckBox::TYRNCheckBox(QWidget* parent)
    : TSelectButton(parent)
{
    init();
}

TYRNCheckBox::TYRNCheckBox(const QString& caption, QWidget* parent)
    : TSelectButton(caption, parent)
{
    init();
}

TYRNCheckBox::~TYRNCheckBox() = default;

void TYRNCheckBox::init()
{
    m_color = vcl::toQColor(vcl::clBtnFace);
    m_disabledColor = vcl::toQColor(0x808080);
    m_hookColor = vcl::toQColor(0x800000);
    m_focusBorderColor = yrn::ActiveBorderColor();
    m_focusInnerColor = vcl::toQColor(0x800000);
    m_unFocusBorderColor = vcl::toQColor(0x008000);
    m_unFocusInnerColor = yrn::ActiveBorderColor();
    m_mouseInBorderColor = vcl::toQColor(0x008000);
    m_mouseInInnerColor = yrn::ActiveBorderColor();
    m_mouseOutBorderColor = vcl::toQColor(0x800000);
    m_mouseOutInnerColor = vcl::toQColor(0xFFFFFF);
    m_checkedAreaSelectColor = vcl::toQColor(12632256);
    m_checkedAreaSelectBorderColor = yrn::ActiveBorderColor();
    setFont(QFont(QStringLiteral("微软雅黑"), 10));
    m_glyph = yrn::LoadPngResource(QStringLiteral("MulSelect1"));
    m_checkedGlyph = yrn::LoadPngResource(QStringLiteral("MulSelect2"));
    // Setting the check state ends the hover look, also when the program sets it.
    connect(this, &QCheckBox::stateChanged, this, [this] {
        m_hot = false;
        RedrawCheck();
    });
}

void TYRNCheckBox::setIconSpace(int value)
{
    if (!qmrt::assign(m_iconSpace, value))
        return;
    updateGeometry();
    RedrawCheck();
}

void TYRNCheckBox::setDrawFocusRect(bool value)
{
    if (qmrt::assign(m_drawFocusRect, value))
        RedrawCheck();
}

void TYRNCheckBox::setThumbWidth(int value)
{
    // kept: the check box's box is 16 pixels whatever is set (layouts store 13 too).
    Q_UNUSED(value);
    if (qmrt::assign(m_thumbWidth, 16))
        RedrawCheck();
}

void TYRNCheckBox::setGlyph(const QPixmap& value)
{
    if (value.cacheKey() == m_glyph.cacheKey())
        return;
    m_glyph = value;
    updateGeometry();
    update();
    emit glyphChanged();
}

void TYRNCheckBox::setCheckedGlyph(const QPixmap& value)
{
    if (value.cacheKey() == m_checkedGlyph.cacheKey())
        return;
    m_checkedGlyph = value;
    updateGeometry();
    update();
    emit glyphChanged();
}

void TYRNCheckBox::setColorField(QColor& field, const QColor& value, bool redrawUnchanged)
{
    if (qmrt::assign(field, value) || redrawUnchanged)
        RedrawCheck();
}

void TYRNCheckBox::setColor(const QColor& value)
{
    setColorField(m_color, value);
}

void TYRNCheckBox::setDisabledColor(const QColor& value)
{
    setColorField(m_disabledColor, value);
}

void TYRNCheckBox::setHookColor(const QColor& value)
{
    setColorField(m_hookColor, value);
}

void TYRNCheckBox::setFocusBorderColor(const QColor& value)
{
    setColorField(m_focusBorderColor, value, true);
}

void TYRNCheckBox::setFocusInnerColor(const QColor& value)
{
    setColorField(m_focusInnerColor, value, true);
}

void TYRNCheckBox::setUnFocusBorderColor(const QColor& value)
{
    setColorField(m_unFocusBorderColor, value);
}

void TYRNCheckBox::setUnFocusInnerColor(const QColor& value)
{
    setColorField(m_unFocusInnerColor, value);
}

void TYRNCheckBox::setMouseInBorderColor(const QColor& value)
{
    setColorField(m_mouseInBorderColor, value);
}

void TYRNCheckBox::setMouseInInnerColor(const QColor& value)
{
    setColorField(m_mouseInInnerColor, value);
}

void TYRNCheckBox::setMouseOutBorderColor(const QColor& value)
{
    setColorField(m_mouseOutBorderColor, value);
}

void TYRNCheckBox::setMouseOutInnerColor(const QColor& value)
{
    setColorField(m_mouseOutInnerColor, value);
}

void TYRNCheckBox::setCheckedAreaSelectColor(const QColor& value)
{
    setColorField(m_checkedAreaSelectColor, value);
}

void TYRNCheckBox::setCheckedAreaSelectBorderColor(const QColor& value)
{
    setColorField(m_checkedAreaSelectBorderColor, value);
}

void TYRNCheckBox::setTransparent(bool value)
{
    if (qmrt::assign(m_transparent, value))
        RedrawCheck();
}

void TYRNCheckBox::setHookStyle(THookStyle value)
{
    if (qmrt::assign(m_hookStyle, value))
        RedrawCheck();
}

void TYRNCheckBox::setAlignment(qmrt::TAlignment value)
{
    if (qmrt::assign(m_alignment, value))
        RedrawCheck();
}

void TYRNCheckBox::RedrawCheck()
{
    update();
    emit appearanceChanged();
}

QSize TYRNCheckBox::sizeHint() const
{
    return yrn::SelectControlSizeHint(fontMetrics(), text(), m_thumbWidth, m_iconSpace, m_glyph, m_checkedGlyph);
}

QSize TYRNCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

void TYRNCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintCheckBox(painter);
}

void TYRNCheckBox::PaintCheckBox(QPainter& painter)
{
    // isEnabled() is already false when any parent is disabled.
    const bool enabled = isEnabled();
    if (!m_transparent)
        painter.fillRect(rect(), m_color);

    QColor fill = m_mouseOutInnerColor, border = m_mouseOutBorderColor;
    if (m_pressed || m_spaceHeld) {
        fill = m_checkedAreaSelectColor;
        border = m_checkedAreaSelectBorderColor;
    } else if (m_hot) {
        fill = m_mouseInInnerColor;
        border = m_mouseInBorderColor;
    }

    const QRect client = rect();
    QRect box = yrn::SelectBoxRect(client, m_thumbWidth);
    const bool checked = checkState() == Qt::Checked;
    const bool grayed = checkState() == Qt::PartiallyChecked;
    // A checked box without CheckedGlyph draws the vector box, never the unchecked strip.
    const QPixmap& strip = checked ? m_checkedGlyph : m_glyph;
    if (strip.width() >= yrn::GlyphFrameCount) {
        box = yrn::DrawGlyphFrame(painter, strip, yrn::GlyphFrameFor(hasFocus(), m_hot, m_pressed, enabled), box);
    } else {
        painter.fillRect(box, grayed ? vcl::toQColor(0xC0C0C0) : fill);
        const QColor pen = !enabled ? m_disabledColor : grayed ? vcl::toQColor(vcl::clBtnShadow) : border;
        painter.setPen(QPen(pen, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (checked || grayed) {
            QColor mark = m_hookColor;
            if (!enabled)
                mark = m_disabledColor;
            else if (!m_pressed && !m_spaceHeld && grayed)
                mark = vcl::toQColor(0x808080);
            const QRect inner = box.adjusted(2, 2, -2, -2);
            if (m_hookStyle == HS_Hook) {
                const QRect hook = inner.adjusted(1, 1, -1, -1);
                const int l = hook.left(), t = hook.top(), w = hook.width(), h = hook.height();
                const QPoint points[] = {QPoint(l, t + h / 2), QPoint(l + w / 2, t + h), QPoint(l + w, t)};
                painter.setPen(QPen(mark, 2));
                painter.drawPolyline(points, 3);
            } else {
                // kept: the filled mark takes HookColor in every state
                painter.fillRect(inner, m_hookColor);
            }
        }
    }

    painter.setFont(font());
    yrn::DrawSelectCaption(painter, text(), client, box.left() + box.width(), m_iconSpace,
                           m_alignment == qmrt::taRightJustify,
                           enabled ? palette().color(QPalette::WindowText) : m_disabledColor, m_drawFocusRect && hasFocus());
}

void TYRNCheckBox::enterEvent(QEnterEvent* event)
{
    if (!isEnabled())
        return;
    QCheckBox::enterEvent(event);
    m_hot = true;
    RedrawCheck();
    emit mouseEnter();
}

void TYRNCheckBox::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    QCheckBox::leaveEvent(event);
    m_hot = false;
    RedrawCheck();
    emit mouseLeave();
}

void TYRNCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        // Enter acts as Tab: a posted Tab moves the focus once this key is handled.
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        event->accept();
        return;
    }
    TSelectButton::keyPressEvent(event);
}
