#include "ui/controls/TYRNRadioButton.h"

#include "ui/controls/AssignChanged.h"
#include "ui/draw/VclColor.h"
#include "ui/draw/YRNGrafx.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The desktop's horizontal thumb width (17) less 4, for a thumb width below 2.
constexpr int defaultThumbWidth = 13;

} // namespace

TYRNRadioButton::TYRNRadioButton(QWidget* parent)
    : TSelectButton(parent)
{
    init();
}

TYRNRadioButton::TYRNRadioButton(const QString& caption, QWidget* parent)
    : TSelectButton(caption, parent)
{
    init();
}

TYRNRadioButton::~TYRNRadioButton() = default;

void TYRNRadioButton::init()
{
    setFocusPolicy(Qt::StrongFocus);
    m_color = vcl::toQColor(vcl::clBtnFace);
    m_disabledColor = vcl::toQColor(0x808080);
    m_checkPointColor = vcl::toQColor(0x800000);
    m_focusBorderColor = yrn::ActiveBorderColor();
    m_focusInnerColor = vcl::toQColor(0x800000);
    m_unFocusBorderColor = vcl::toQColor(0x800000);
    m_unFocusInnerColor = yrn::ActiveBorderColor();
    m_mouseInBorderColor = vcl::toQColor(0x008000);
    m_mouseInInnerColor = yrn::ActiveBorderColor();
    m_mouseOutBorderColor = vcl::toQColor(0x800000);
    m_mouseOutInnerColor = vcl::toQColor(0xFFFFFF);
    m_checkedAreaSelectColor = vcl::toQColor(12632256);
    m_checkedAreaSelectBorderColor = yrn::ActiveBorderColor();
    setFont(QFont(QStringLiteral("微软雅黑"), 10));
    m_glyph = yrn::LoadPngResource(QStringLiteral("SinSelect1"));
    m_checkedGlyph = yrn::LoadPngResource(QStringLiteral("SinSelect2"));
    connect(this, &QAbstractButton::toggled, this, [this] {
        m_hot = false;
        RedrawCheck();
    });
}

void TYRNRadioButton::setAlignment(qmrt::TAlignment value)
{
    if (qmrt::assign(m_alignment, value))
        RedrawCheck();
}

void TYRNRadioButton::setTransparent(bool value)
{
    if (qmrt::assign(m_transparent, value))
        RedrawCheck();
}

void TYRNRadioButton::setIconSpace(int value)
{
    if (!qmrt::assign(m_iconSpace, value))
        return;
    updateGeometry();
    RedrawCheck();
}

void TYRNRadioButton::setDrawFocusRect(bool value)
{
    if (qmrt::assign(m_drawFocusRect, value))
        RedrawCheck();
}

void TYRNRadioButton::setThumbWidth(int value)
{
    if (value == m_thumbWidth)
        return;
    m_thumbWidth = value >= 2 ? value : defaultThumbWidth;
    updateGeometry();
    RedrawCheck();
}

void TYRNRadioButton::setGlyph(const QPixmap& value)
{
    if (value.cacheKey() == m_glyph.cacheKey())
        return;
    m_glyph = value;
    updateGeometry();
    update();
    emit glyphChanged();
}

void TYRNRadioButton::setCheckedGlyph(const QPixmap& value)
{
    if (value.cacheKey() == m_checkedGlyph.cacheKey())
        return;
    m_checkedGlyph = value;
    updateGeometry();
    update();
    emit glyphChanged();
}

void TYRNRadioButton::setColorField(QColor& field, const QColor& value, bool redrawUnchanged)
{
    if (qmrt::assign(field, value) || redrawUnchanged)
        RedrawCheck();
}

void TYRNRadioButton::setColor(const QColor& value)
{
    setColorField(m_color, value);
}

void TYRNRadioButton::setDisabledColor(const QColor& value)
{
    setColorField(m_disabledColor, value);
}

void TYRNRadioButton::setCheckPointColor(const QColor& value)
{
    setColorField(m_checkPointColor, value);
}

void TYRNRadioButton::setFocusBorderColor(const QColor& value)
{
    setColorField(m_focusBorderColor, value);
}

void TYRNRadioButton::setFocusInnerColor(const QColor& value)
{
    setColorField(m_focusInnerColor, value);
}

void TYRNRadioButton::setUnFocusBorderColor(const QColor& value)
{
    setColorField(m_unFocusBorderColor, value, true);
}

void TYRNRadioButton::setUnFocusInnerColor(const QColor& value)
{
    setColorField(m_unFocusInnerColor, value, true);
}

void TYRNRadioButton::setMouseInBorderColor(const QColor& value)
{
    setColorField(m_mouseInBorderColor, value);
}

void TYRNRadioButton::setMouseInInnerColor(const QColor& value)
{
    setColorField(m_mouseInInnerColor, value);
}

void TYRNRadioButton::setMouseOutBorderColor(const QColor& value)
{
    setColorField(m_mouseOutBorderColor, value);
}

void TYRNRadioButton::setMouseOutInnerColor(const QColor& value)
{
    setColorField(m_mouseOutInnerColor, value);
}

void TYRNRadioButton::setCheckedAreaSelectColor(const QColor& value)
{
    setColorField(m_checkedAreaSelectColor, value);
}

void TYRNRadioButton::setCheckedAreaSelectBorderColor(const QColor& value)
{
    setColorField(m_checkedAreaSelectBorderColor, value);
}

void TYRNRadioButton::RedrawCheck()
{
    update();
    emit appearanceChanged();
}

QSize TYRNRadioButton::sizeHint() const
{
    return yrn::SelectControlSizeHint(fontMetrics(), text(), m_thumbWidth, m_iconSpace, m_glyph, m_checkedGlyph);
}

QSize TYRNRadioButton::minimumSizeHint() const
{
    return sizeHint();
}

void TYRNRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintRadioButton(painter);
}

void TYRNRadioButton::PaintRadioButton(QPainter& painter)
{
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
    const QPixmap& strip = isChecked() ? m_checkedGlyph : m_glyph;
    if (strip.width() >= yrn::GlyphFrameCount) {
        box = yrn::DrawGlyphFrame(painter, strip, yrn::GlyphFrameFor(hasFocus(), m_hot, m_pressed, enabled), box);
    } else {
        painter.setPen(QPen(enabled ? border : m_disabledColor, 1));
        painter.setBrush(fill);
        painter.drawEllipse(box.adjusted(0, 0, -1, -1));
        if (isChecked()) {
            painter.setPen(QPen(enabled ? vcl::toQColor(vcl::clHighlight) : m_disabledColor, 1));
            painter.setBrush(m_checkPointColor);
            painter.drawEllipse(box.adjusted(3, 3, -4, -4));
        }
        painter.setBrush(Qt::NoBrush);
    }

    painter.setFont(font());
    yrn::DrawSelectCaption(painter, text(), client, box.left() + box.width(), m_iconSpace,
                           m_alignment == qmrt::taRightJustify,
                           enabled ? palette().color(QPalette::WindowText) : m_disabledColor, m_drawFocusRect && hasFocus());
}

void TYRNRadioButton::enterEvent(QEnterEvent* event)
{
    QRadioButton::enterEvent(event);
    if (isEnabled()) {
        m_hot = true;
        RedrawCheck();
    }
    emit mouseEnter();
}

void TYRNRadioButton::leaveEvent(QEvent* event)
{
    QRadioButton::leaveEvent(event);
    if (isEnabled()) {
        m_hot = false;
        RedrawCheck();
    }
    emit mouseLeave();
}

void TYRNRadioButton::keyPressEvent(QKeyEvent* event)
{
    if (m_tabOnEnter && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        event->accept();
        return;
    }
    TSelectButton::keyPressEvent(event);
}

void TYRNRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    TSelectButton::mouseReleaseEvent(event);
    // kept: releasing the left button anywhere checks the button
    if (event->button() == Qt::LeftButton)
        setChecked(true);
}
