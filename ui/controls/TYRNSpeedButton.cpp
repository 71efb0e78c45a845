#include "ui/controls/TYRNSpeedButton.h"

#include "ui/controls/AssignChanged.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/YRNButtons.h"
#include "ui/draw/VclColor.h"

#include <QBitmap>
#include <QDebug>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isClickKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

// A glyph without alpha is keyed on its bottom-left pixel, as a transparent bitmap is.
QPixmap transparentGlyph(const QPixmap& glyph)
{
    if (glyph.isNull() || glyph.hasAlphaChannel())
        return glyph;
    const QImage image = glyph.toImage();
    QPixmap keyed = glyph;
    keyed.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return keyed;
}

} // namespace

TYRNSpeedButton::TYRNSpeedButton(QWidget* parent)
    : QWidget(parent)
    , m_color(vcl::toQColor(16024901))
    , m_colorWhenDown(vcl::toQColor(14382133))
    , m_disableFontColor(vcl::toQColor(8882055))
    , m_fontColor(vcl::toQColor(vcl::clWindowText))
    , m_borderFocusColor(vcl::toQColor(15647863))
    , m_hotTrackColor(vcl::toQColor(16024901))
    , m_lightColor(vcl::toQColor(16777215))
    , m_shadowColor(vcl::toQColor(12354147))
{
    setFocusPolicy(Qt::StrongFocus);
    resize(78, 24);
}

TYRNSpeedButton::~TYRNSpeedButton() = default;

QSize TYRNSpeedButton::sizeHint() const
{
    return QSize(78, 24);
}

void TYRNSpeedButton::Redraw()
{
    if (m_paintSuspended)
        return;
    update();
    emit appearanceChanged();
}

void TYRNSpeedButton::setAlignment(qmrt::TAlignment value)
{
    m_alignment = value;
    Redraw();
}

void TYRNSpeedButton::setCaption(const QString& value)
{
    if (!qmrt::assign(m_caption, value))
        return;
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    const QKeySequence mnemonic = QKeySequence::mnemonic(value);
    m_shortcutId = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    Redraw();
}

void TYRNSpeedButton::setColor(const QColor& value)
{
    if (qmrt::assign(m_color, value))
        Redraw();
}

void TYRNSpeedButton::storedColorChanged(QColor& field, const QColor& value)
{
    if (!qmrt::assign(field, value))
        return;
    m_skinIndex = noSkin;
    Redraw();
}

void TYRNSpeedButton::setColorWhenDown(const QColor& value)
{
    storedColorChanged(m_colorWhenDown, value);
}

void TYRNSpeedButton::setDisableFontColor(const QColor& value)
{
    if (qmrt::assign(m_disableFontColor, value))
        Redraw();
}

void TYRNSpeedButton::setColorStyle(TModalColorStyle value)
{
    const yrn::TColorScheme* scheme = yrn::ColorScheme(value);
    if (!scheme)
        return;
    m_color = vcl::toQColor(scheme->color);
    m_lightColor = vcl::toQColor(scheme->lightColor);
    m_shadowColor = vcl::toQColor(scheme->shadowColor);
    m_colorWhenDown = vcl::toQColor(scheme->colorWhenDown);
    m_hotTrackColor = vcl::toQColor(scheme->hotTrackColor);
    m_flat = scheme->flat;
    setButtonStyle(scheme->style);
    m_skinIndex = noSkin;
    Redraw();
}

void TYRNSpeedButton::storeDown(bool value)
{
    if (qmrt::assign(m_down, value))
        emit downChanged(value);
}

void TYRNSpeedButton::setDown(bool value)
{
    if (value == m_down)
        return;
    if (m_groupIndex != 0 && parentWidget()) {
        for (TYRNSpeedButton* other : parentWidget()->findChildren<TYRNSpeedButton*>(Qt::FindDirectChildrenOnly))
            if (other != this && other->m_groupIndex == m_groupIndex)
                other->setDown(false);
    }
    storeDown(value);
    Redraw();
}

void TYRNSpeedButton::setFlat(bool value)
{
    if (!qmrt::assign(m_flat, value))
        return;
    m_skinIndex = noSkin;
    Redraw();
}

void TYRNSpeedButton::setFontColor(const QColor& value)
{
    if (qmrt::assign(m_fontColor, value))
        Redraw();
}

void TYRNSpeedButton::setGlyph(const QPixmap& value)
{
    m_glyph = value;
    m_numGlyphs = value.height() > 0 ? value.width() / value.height() : 0;
    Redraw();
}

void TYRNSpeedButton::setGlyphNew(const QPixmap& value)
{
    if (value.cacheKey() == m_glyphNew.cacheKey())
        return;
    m_glyphNew = value;
    Redraw();
}

void TYRNSpeedButton::setGlyphArrow(const QPixmap& value)
{
    if (value.cacheKey() == m_glyphArrow.cacheKey())
        return;
    m_glyphArrow = value;
    Redraw();
}

void TYRNSpeedButton::setGroupIndex(int value)
{
    if (qmrt::assign(m_groupIndex, value))
        Redraw();
}

void TYRNSpeedButton::setBorderFocusColor(const QColor& value)
{
    if (!qmrt::assign(m_borderFocusColor, value))
        return;
    m_skinIndex = noSkin;
    if (hasFocus())
        Redraw();
}

void TYRNSpeedButton::setHasBorder(bool value)
{
    if (!qmrt::assign(m_hasBorder, value))
        return;
    m_skinIndex = noSkin;
    Redraw();
}

void TYRNSpeedButton::setBoldFocusBorder(bool value)
{
    if (qmrt::assign(m_boldFocusBorder, value))
        Redraw();
}

void TYRNSpeedButton::setHotTrackColor(const QColor& value)
{
    storedColorChanged(m_hotTrackColor, value);
}

void TYRNSpeedButton::setButtonLayout(TYRNSpeedButtonLayout value)
{
    m_layout = value;
    Redraw();
}

void TYRNSpeedButton::setLightColor(const QColor& value)
{
    storedColorChanged(m_lightColor, value);
}

void TYRNSpeedButton::setNumGlyphs(int value)
{
    // A negative count would divide the strip into nothing sensible.
    m_numGlyphs = std::max(value, 0);
    Redraw();
}

void TYRNSpeedButton::setPopupMenu(QMenu* value)
{
    if (m_popupMenu == value)
        return;
    m_popupMenu = value;
    Redraw();
}

void TYRNSpeedButton::setShadowColor(const QColor& value)
{
    storedColorChanged(m_shadowColor, value);
}

void TYRNSpeedButton::setButtonStyle(TYRNSpeedButtonStyle value)
{
    // Every Qt screen has more than 8 bits per pixel, so the style is always taken.
    m_style = value;
    if (value == bsModern)
        m_alignment = qmrt::taCenter;
    Redraw();
}

void TYRNSpeedButton::setTransparent(bool value)
{
    if (!qmrt::assign(m_transparent, value))
        return;
    m_skinIndex = noSkin;
    Redraw();
}

void TYRNSpeedButton::setSkinIndex(int value)
{
    if (value < noSkin || value > lastSkin) {
        qWarning().noquote() << "[TYRNSpeedButton.SetSkinIndex] no skin" << value;
        return;
    }
    if (value == m_skinIndex)
        return;
    m_skinIndex = value;
    if (value == noSkin) {
        emit appearanceChanged();
        return;
    }
    ApplySkin(value);
}

void TYRNSpeedButton::ApplySkin(int index)
{
    const yrn::TButtonSkin* skin = yrn::ButtonSkin(index);
    if (!skin)
        return;
    // The fields are written directly: the colour setters would drop the skin again.
    m_paintSuspended = true;
    m_style = bsNormal;
    m_color = vcl::toQColor(skin->color);
    m_colorWhenDown = vcl::toQColor(skin->colorWhenDown);
    m_hotTrackColor = vcl::toQColor(skin->hotTrackColor);
    m_borderFocusColor = vcl::toQColor(skin->borderFocusColor);
    m_fontColor = vcl::toQColor(skin->fontColor);
    m_hasBorder = skin->hasBorder;
    m_lightColor = vcl::toQColor(skin->lightAndShadowColor);
    m_shadowColor = vcl::toQColor(skin->lightAndShadowColor);
    m_boldFocusBorder = skin->boldFocusBorder;
    m_paintSuspended = false;
    Redraw();
}

void TYRNSpeedButton::setButtonKind(TModalButtonKind value)
{
    if (qmrt::assign(m_buttonKind, value))
        Redraw();
}

void TYRNSpeedButton::Click()
{
    setFocus(Qt::OtherFocusReason);
    if (m_popupMenu)
        m_popupMenu->popup(mapToGlobal(QPoint(0, height())));
    emit clicked();
}

QColor TYRNSpeedButton::parentBrushColor() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return vcl::toQColor(vcl::clBtnFace);
    if (const auto* panel = qobject_cast<const TQmrtPanel*>(parent))
        return panel->color();
    return parent->palette().color(parent->backgroundRole());
}

void TYRNSpeedButton::paintEvent(QPaintEvent*)
{
    if (m_paintSuspended)
        return;
    QPainter painter(this);
    // A transparent button lets the parent show through rather than copying its brush colour.
    if (!m_transparent)
        painter.fillRect(rect(), parentBrushColor());

    const bool enabled = isEnabled();
    const yrn::TButtonStateColors colors = yrn::ButtonStateColors(m_buttonKind, enabled, m_hot);
    yrn::TButtonFace face;
    face.width = width();
    face.height = height();
    face.numGlyphs = m_numGlyphs;
    face.glyph = transparentGlyph(m_glyphNew.isNull() ? m_glyph : m_glyphNew);
    face.arrow = m_glyphArrow;
    face.down = m_down;
    face.hot = m_hot;
    face.transparent = m_transparent;
    face.enabled = enabled;
    face.hasPopup = m_popupMenu != nullptr;
    face.style = m_style;
    face.face = colors.face;
    face.border = colors.border;
    face.table = colors.table;
    face.fontColor = colors.font;
    face.font = font();
    face.layout = m_layout;
    face.caption = m_caption;
    face.alignment = m_alignment;
    face.kind = m_buttonKind;
    yrn::PaintButtonFace(painter, face);
}

bool TYRNSpeedButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        if (!isEnabled() || !isVisible())
            return QWidget::event(event);
        // The accelerator shows the button down for the click, then puts it back as it was.
        const bool wasDown = m_down;
        storeDown(true);
        repaint();
        Click();
        storeDown(wasDown);
        repaint();
        return true;
    }
    return QWidget::event(event);
}

void TYRNSpeedButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_mousePressed = true;
    if (m_groupIndex == 0 || !m_down)
        setDown(true);
    else if (m_allowAllUp)
        setDown(false);
}

void TYRNSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = m_mousePressed && rect().contains(event->position().toPoint());
    m_mousePressed = false;
    if (m_groupIndex == 0)
        setDown(false);
    if (click)
        Click();
}

void TYRNSpeedButton::keyPressEvent(QKeyEvent* event)
{
    if (!isClickKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // One click per press: a held key's repeats do not click again.
    if (event->isAutoRepeat())
        return;
    storeDown(true);
    Click();
    Redraw();
}

void TYRNSpeedButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isClickKey(event)) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    storeDown(false);
    Redraw();
}

void TYRNSpeedButton::MouseEntered()
{
    if (!isEnabled())
        return;
    m_hot = true;
    Redraw();
    emit mouseEnter();
}

void TYRNSpeedButton::MouseLeft()
{
    if (!isEnabled())
        return;
    m_hot = false;
    Redraw();
    emit mouseExit();
}

void TYRNSpeedButton::focusInEvent(QFocusEvent* event)
{
    MouseEntered();
    QWidget::focusInEvent(event);
}

void TYRNSpeedButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    MouseLeft();
}

void TYRNSpeedButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    MouseEntered();
}

void TYRNSpeedButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    MouseLeft();
}

void TYRNSpeedButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (!isEnabled()) {
        // A hover or press that ends while disabled is never reported.
        m_hot = false;
        m_mousePressed = false;
    }
    if (m_skinIndex >= 0) {
        if (!isEnabled()) {
            m_savedSkinIndex = m_skinIndex;
            setSkinIndex(yrn::DisabledSkinFor(m_skinIndex));
        } else if (m_savedSkinIndex >= 0) {
            setSkinIndex(m_savedSkinIndex);
        }
    }
    Redraw();
}
