#include "ui/controls/TYRNRadioButton.h"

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
    m_checkPointColor = vcl::toQColor(0x800000);
    m_glyph = yrn::LoadPngResource(QStringLiteral("SinSelect1"));
    m_checkedGlyph = yrn::LoadPngResource(QStringLiteral("SinSelect2"));
    connect(this, &QAbstractButton::toggled, this, [this] {
        m_hot = false;
        RedrawCheck();
    });
}

void TYRNRadioButton::setThumbWidth(int value)
{
    if (value == m_thumbWidth)
        return;
    m_thumbWidth = value >= 2 ? value : defaultThumbWidth;
    updateGeometry();
    RedrawCheck();
}

void TYRNRadioButton::setCheckPointColor(const QColor& value)
{
    setField(m_checkPointColor, value);
}

bool TYRNRadioButton::ShowsCheckedGlyph() const
{
    return isChecked();
}

void TYRNRadioButton::DrawVectorBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border,
                                    bool enabled)
{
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

void TYRNRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    TSelectButton::mouseReleaseEvent(event);
    // kept: releasing the left button anywhere checks the button
    if (event->button() == Qt::LeftButton)
        setChecked(true);
}
