#include "ui/controls/TQmrtScrollBar.h"

#include "ui/controls/AssignChanged.h"
#include "ui/controls/TQmrtScrollPanel.h"
#include "ui/draw/VclColor.h"

#include <QScrollBar>

#include <algorithm>

QColor TQmrtScrollBar::defaultColor()
{
    return vcl::toQColor(14731681);
}

TQmrtScrollBar::TQmrtScrollBar(TQmrtScrollPanel* panel, Qt::Orientation kind)
    : QObject(panel)
    , m_panel(panel)
    , m_kind(kind)
    , m_control(new TQmrtFlatScrollBar(kind, panel))
    , m_color(defaultColor())
{
    m_control->setObjectName(kind == Qt::Horizontal ? QStringLiteral("HorzScrollBar")
                                                    : QStringLiteral("VertScrollBar"));
    m_control->setFocusPolicy(Qt::NoFocus);
    m_control->setTracking(m_tracking);
    m_control->hide();
}

TQmrtScrollBar::~TQmrtScrollBar() = default;

void TQmrtScrollBar::Assign(const TQmrtScrollBar& other)
{
    m_visible = other.m_visible;
    m_increment = other.m_increment;
    Refresh(false);
    setPosition(other.m_position);
}

void TQmrtScrollBar::setButtonSize(int value)
{
    if (qmrt::assign(m_buttonSize, std::max(value, 0)))
        Refresh(true);
}

void TQmrtScrollBar::setColor(const QColor& value)
{
    if (!qmrt::assign(m_color, value))
        return;
    m_parentColor = false;
    Refresh(true);
}

void TQmrtScrollBar::setIncrement(int value)
{
    if (qmrt::assign(m_increment, std::clamp(value, 1, 32767)))
        Refresh(false);
}

void TQmrtScrollBar::setMargin(int value)
{
    if (!qmrt::assign(m_margin, std::clamp(value, 0, 65535)))
        return;
    if (m_autoScroll)
        m_panel->ComputeAutoRange(this);
    Refresh(false);
}

void TQmrtScrollBar::setParentColor(bool value)
{
    if (!qmrt::assign(m_parentColor, value))
        return;
    // kept: restoring the default colour clears the flag again, unless the colour already was it.
    if (value)
        setColor(defaultColor());
    emit changed();
}

void TQmrtScrollBar::setPosition(int value)
{
    const int clamped = std::clamp(value, 0, m_scrollableRange);
    if (clamped != m_position) {
        const int delta = m_position - clamped;
        m_position = clamped;
        m_panel->ShiftChildren(m_kind, delta);
        emit positionChanged(clamped);
    }
    if (m_control && m_control->value() != m_position) {
        const QSignalBlocker block(m_control);
        m_control->setValue(m_position);
    }
}

void TQmrtScrollBar::setSmooth(bool value)
{
    if (qmrt::assign(m_smooth, value))
        Refresh(false);
}

void TQmrtScrollBar::setSize(int value)
{
    if (qmrt::assign(m_size, std::max(value, 0)))
        Refresh(true);
}

void TQmrtScrollBar::setStyle(TScrollBarStyle value)
{
    if (qmrt::assign(m_style, value))
        Refresh(true);
}

void TQmrtScrollBar::setThumbSize(int value)
{
    if (qmrt::assign(m_thumbSize, std::max(value, 0)))
        Refresh(true);
}

void TQmrtScrollBar::setTracking(bool value)
{
    if (qmrt::assign(m_tracking, value))
        Refresh(false);
}

void TQmrtScrollBar::setVisible(bool value)
{
    if (qmrt::assign(m_visible, value))
        Refresh(false);
}

void TQmrtScrollBar::setRange(int value)
{
    m_autoScroll = false;
    m_range = std::max(value, 0);
    Refresh(false);
}

void TQmrtScrollBar::setAutoScroll(bool value)
{
    if (!qmrt::assign(m_autoScroll, value))
        return;
    if (value)
        m_panel->ComputeAutoRange(this);
    Refresh(false);
}

void TQmrtScrollBar::Refresh(bool appearance)
{
    if (appearance)
        m_appearanceChanged = true;
    m_panel->LayoutBars();
    emit changed();
}

void TQmrtScrollBar::RefreshBar(int visibleExtent)
{
    m_scrollableRange = m_visible ? std::max(0, m_range - visibleExtent) : 0;
    if (m_appearanceChanged) {
        ApplyFlatProperties();
        m_appearanceChanged = false;
    }
    m_pageStep = visibleExtent * 9 / 10;
    if (m_smooth)
        m_increment = std::max(1, m_pageStep / 10);
    if (m_control) {
        const QSignalBlocker block(m_control);
        m_control->setRange(0, m_scrollableRange);
        m_control->setPageStep(std::max(1, visibleExtent));
        m_control->setSingleStep(m_increment);
        m_control->setTracking(m_tracking);
    }
    setPosition(m_position);
}

void TQmrtScrollBar::ApplyFlatProperties()
{
    if (!m_control)
        return;
    const bool vertical = m_kind == Qt::Vertical;
    const int size = effectiveSize();
    const int button = m_buttonSize > 0 ? m_buttonSize : systemExtent;
    const QColor back = m_color;
    const QColor thumb = back.darker(m_style == ssRegular ? 125 : 140);
    const QColor buttonFace = m_style == ssRegular ? back.lighter(108) : back;
    const QColor arrow = back.darker(260);
    const QString border =
        m_style == ssRegular ? QStringLiteral("1px solid %1").arg(back.darker(150).name()) : QStringLiteral("none");
    const QString length = vertical ? QStringLiteral("height") : QStringLiteral("width");
    const QString thickness = vertical ? QStringLiteral("width") : QStringLiteral("height");
    const QString start = vertical ? QStringLiteral("top") : QStringLiteral("left");
    const QString end = vertical ? QStringLiteral("bottom") : QStringLiteral("right");
    const QString orient = vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");

    QString css;
    css +=
        QStringLiteral("QScrollBar:%1 { background: %2; border: none; %3: %4px; margin: %5; }\n")
            .arg(orient, back.name(), thickness)
            .arg(size)
            .arg(vertical ? QStringLiteral("%1px 0 %1px 0").arg(button) : QStringLiteral("0 %1px 0 %1px").arg(button));
    css += QStringLiteral("QScrollBar::handle:%1 { background: %2; border: %3; min-%4: %5px; }\n")
               .arg(orient, thumb.name(), border, length)
               .arg(m_thumbSize > 0 ? m_thumbSize : 8);
    if (m_style == ssHotTrack)
        css +=
            QStringLiteral("QScrollBar::handle:%1:hover { background: %2; }\n").arg(orient, thumb.darker(130).name());
    for (const auto& [line, pos] :
         {std::pair{QStringLiteral("sub-line"), start}, std::pair{QStringLiteral("add-line"), end}})
        css += QStringLiteral("QScrollBar::%1:%2 { background: %3; border: %4; %5: %6px; subcontrol-position: %7; "
                              "subcontrol-origin: margin; }\n")
                   .arg(line, orient, buttonFace.name(), border, length)
                   .arg(button)
                   .arg(pos);
    if (m_style == ssHotTrack)
        css += QStringLiteral("QScrollBar::sub-line:%1:hover, QScrollBar::add-line:%1:hover { background: %2; }\n")
                   .arg(orient, back.darker(115).name());
    css += QStringLiteral("QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }\n").arg(orient);
    m_control->setStyleSheet(css);
    m_control->setArrowColor(arrow);
}
