#include "ui/controls/TYRNCheckBox.h"

#include <QPainter>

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
    m_alignment = qmrt::taRightJustify;
    m_hookColor = vcl::toQColor(0x800000);
    m_unFocusBorderColor = vcl::toQColor(0x008000);
    m_glyph = yrn::LoadPngResource(QStringLiteral("MulSelect1"));
    m_checkedGlyph = yrn::LoadPngResource(QStringLiteral("MulSelect2"));
    // Setting the check state ends the hover look, also when the program sets it.
    connect(this, &QCheckBox::stateChanged, this, [this] {
        m_hot = false;
        RedrawCheck();
    });
}

void TYRNCheckBox::setThumbWidth(int value)
{
    // kept: the check box's box is 16 pixels whatever is set (layouts store 13 too).
    Q_UNUSED(value);
    setField(m_thumbWidth, 16);
}

void TYRNCheckBox::setHookColor(const QColor& value)
{
    setField(m_hookColor, value);
}

void TYRNCheckBox::setHookStyle(THookStyle value)
{
    setField(m_hookStyle, value);
}

bool TYRNCheckBox::ShowsCheckedGlyph() const
{
    return checkState() == Qt::Checked;
}

void TYRNCheckBox::DrawVectorBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border,
                                 bool enabled)
{
    const bool checked = checkState() == Qt::Checked;
    const bool grayed = checkState() == Qt::PartiallyChecked;
    painter.fillRect(box, grayed ? vcl::toQColor(0xC0C0C0) : fill);
    const QColor pen = !enabled ? m_disabledColor : grayed ? vcl::toQColor(vcl::clBtnShadow) : border;
    painter.setPen(QPen(pen, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!checked && !grayed)
        return;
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
