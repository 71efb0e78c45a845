#include "ui/controls/TPNGImageButtonEx.h"

#include "ui/draw/VclColor.h"

#include <QFontMetrics>
#include <QPainter>

TPNGImageButtonEx::TPNGImageButtonEx(QWidget* parent)
    : TPNGImageButton(parent)
    , m_fontColor(vcl::toQColor(vcl::clWindowText))
{
}

TPNGImageButtonEx::~TPNGImageButtonEx() = default;

void TPNGImageButtonEx::setCaption(const QString& value)
{
    if (value == text())
        return;
    setText(value);
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setAlignment(qmrt::TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setCaptionOffsetX(int value)
{
    if (value == m_captionOffset.x())
        return;
    m_captionOffset.setX(value);
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setCaptionOffsetY(int value)
{
    if (value == m_captionOffset.y())
        return;
    m_captionOffset.setY(value);
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setFontSpace(int value)
{
    if (value == m_fontSpace)
        return;
    m_fontSpace = value;
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setFontColor(const QColor& value)
{
    if (value == m_fontColor)
        return;
    m_fontColor = value;
    update();
    emit captionChanged();
}

void TPNGImageButtonEx::setDown(bool value)
{
    if (value == m_down)
        return;
    m_down = value;
    update();
    if (m_groupIndex != 0 && value)
        ReleaseGroupSiblings();
    emit downChanged(value);
}

void TPNGImageButtonEx::setGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    update();
    emit groupIndexChanged(value);
}

void TPNGImageButtonEx::ReleaseGroupSiblings()
{
    QWidget* parent = parentWidget();
    if (!parent || m_groupIndex == 0 || !m_down)
        return;
    const auto siblings = parent->findChildren<TPNGImageButtonEx*>(Qt::FindDirectChildrenOnly);
    for (TPNGImageButtonEx* sibling : siblings) {
        if (sibling == this || sibling->m_groupIndex != m_groupIndex)
            continue;
        sibling->setDown(false);
        if (hasWidth(sibling->Image(ikImg)))
            sibling->SetCurrent(ikImg);
    }
}

void TPNGImageButtonEx::AfterLeftPress()
{
    if (hasWidth(Image(ikDown)) && m_groupIndex != 0 && !m_down) {
        setDown(true);
        ReleaseGroupSiblings();
    }
}

void TPNGImageButtonEx::PaintOverlay(QPainter& painter)
{
    const QString text = caption();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int cx = metrics.horizontalAdvance(text);
    const int cy = metrics.height();
    const int y = (height() - cy) / 2;
    int x = (width() - cx) / 2;
    if (m_alignment == qmrt::taLeftJustify)
        x = 2;
    else if (m_alignment == qmrt::taRightJustify)
        x = width() - cx - 2;

    painter.save();
    painter.setClipRect(rect());
    painter.setFont(font());
    painter.setPen(isEnabled() ? m_fontColor : vcl::toQColor(vcl::clGrayText));
    painter.drawText(x + m_captionOffset.x(), y + m_captionOffset.y() + metrics.ascent(), text);
    painter.restore();
}
