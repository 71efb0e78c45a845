#include "ui/controls/TPNGImageButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TPNGImageButton::TPNGImageButton(QWidget* parent)
    : PngImageControl(parent)
{
}

TPNGImageButton::~TPNGImageButton() = default;

void TPNGImageButton::SetImage(ImageKind kind, const QPixmap& value)
{
    if (value.cacheKey() == m_images[kind].cacheKey())
        return;
    m_images[kind] = value;
    PngChanged(kind);
}

void TPNGImageButton::setPngImg(const QPixmap& value)
{
    if (value.cacheKey() == m_images[ikImg].cacheKey())
        return;
    m_images[ikImg] = value;
    // A faded copy of the old normal image would outlive it; fade the new one instead.
    if (m_disabledMade)
        m_images[ikDisabled] = isEnabled() ? QPixmap() : MakeFadedPng(value);
    m_disabledMade = m_disabledMade && !isEnabled();
    PngChanged(ikImg);
}

void TPNGImageButton::setPngDisabled(const QPixmap& value)
{
    m_disabledMade = false;
    SetImage(ikDisabled, value);
}

void TPNGImageButton::PngChanged(ImageKind kind)
{
    const QPixmap& image = m_images[kind];
    if (!hasWidth(image)) {
        if (m_current == kind)
            SetCurrent(ikNone);
    } else {
        // The normal image gives the size; the others only enlarge it.
        AutoSizeTo(image, kind == ikImg);
    }
    update();
    emit pictureChange();
}

void TPNGImageButton::setPopupArrow(const QPixmap& value)
{
    if (value.cacheKey() == m_popupArrow.cacheKey())
        return;
    m_popupArrow = value;
    update();
    emit drawingChanged();
}

void TPNGImageButton::setPopupArrowOffsetX(int value)
{
    if (value == m_popupArrowOffset.x())
        return;
    m_popupArrowOffset.setX(value);
    update();
    emit drawingChanged();
}

void TPNGImageButton::setPopupArrowOffsetY(int value)
{
    if (value == m_popupArrowOffset.y())
        return;
    m_popupArrowOffset.setY(value);
    update();
    emit drawingChanged();
}

void TPNGImageButton::SetCurrent(ImageKind kind)
{
    if (kind == m_current)
        return;
    m_current = kind;
    update();
    emit currentImageChanged(kind);
}

void TPNGImageButton::enterEvent(QEnterEvent* event)
{
    PngImageControl::enterEvent(event);
    if (!isEnabled())
        return;
    if (HoverChangesImage() && !m_images[ikOver].isNull())
        SetCurrent(ikOver);
    emit mouseEnter();
}

void TPNGImageButton::leaveEvent(QEvent* event)
{
    PngImageControl::leaveEvent(event);
    if (!isEnabled())
        return;
    if (HoverChangesImage() && hasWidth(m_images[ikImg]))
        SetCurrent(ikImg);
    emit mouseLeave();
}

void TPNGImageButton::LeftPress(QMouseEvent* event)
{
    if (!m_images[ikDown].isNull())
        SetCurrent(ikDown);
    const QPointer<TPNGImageButton> alive(this);
    const QPoint pos = event->position().toPoint();
    emit mouseDown(Qt::LeftButton, event->modifiers(), pos.x(), pos.y());
    if (alive)
        AfterLeftPress();
}

void TPNGImageButton::mousePressEvent(QMouseEvent* event)
{
    PngImageControl::mousePressEvent(event); // click tracking; left button only
    if (isEnabled() && event->button() == Qt::LeftButton)
        LeftPress(event);
}

void TPNGImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt has already delivered the second press; the release that follows is no second click.
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    QAbstractButton::setDown(false);
    emit doubleClicked();
}

void TPNGImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<TPNGImageButton> alive(this);
    if (isEnabled() && event->button() == Qt::LeftButton && ReleaseChangesImage()) {
        for (ImageKind kind : {ikUp, ikOver, ikImg}) {
            if (hasWidth(m_images[kind]) && kind != m_current) {
                SetCurrent(kind);
                break;
            }
        }
        const QPoint pos = event->position().toPoint();
        emit mouseUp(Qt::LeftButton, event->modifiers(), pos.x(), pos.y());
    }
    // The click comes last: its handler may close the dialog that holds this button.
    if (alive)
        PngImageControl::mouseReleaseEvent(event);
}

void TPNGImageButton::changeEvent(QEvent* event)
{
    PngImageControl::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (!isEnabled()) {
        if (!hasWidth(m_images[ikDisabled])) {
            // Kept once made, until the normal image changes.
            m_images[ikDisabled] = MakeFadedPng(m_images[ikImg]);
            m_disabledMade = true;
            PngChanged(ikDisabled);
        }
        SetCurrent(ikDisabled);
    } else if (hasWidth(m_images[ikImg])) {
        SetCurrent(ikImg);
    }
    update();
}

void TPNGImageButton::paintEvent(QPaintEvent*)
{
    const QPixmap* current = &m_images[m_current];
    if (m_current == ikNone || current->width() < 1)
        current = &m_images[ikImg];
    const QPixmap& image = isEnabled() || m_images[ikDisabled].width() == 0 ? *current : m_images[ikDisabled];
    const bool arrow = isEnabled() && popupMenu() && !m_popupArrow.isNull();

    QPainter painter(this);
    PaintImage(painter, image, arrow ? m_popupArrow : QPixmap(), m_popupArrowOffset);
    PaintOverlay(painter);
}

void TPNGImageButton::PaintOverlay(QPainter&) { }
