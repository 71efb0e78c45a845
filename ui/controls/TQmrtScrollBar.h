#pragma once

#include "ui/controls/TQmrtFlatScrollBar.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QObject>
#include <QPointer>

class TQmrtScrollPanel;

// The settings of one scroll bar of a TQmrtScrollPanel: its look (Style, Size, ButtonSize,
// ThumbSize, Color), its steps (Increment, Smooth, Tracking) and the content extent along it (Range,
// computed from the panel's children under AutoScroll). Position is the scroll offset, kept within
// 0 .. Range less the visible extent; changing it moves the panel's children.
class TQmrtScrollBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ButtonSize READ buttonSize WRITE setButtonSize NOTIFY changed)
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY changed)
    Q_PROPERTY(int Increment READ increment WRITE setIncrement NOTIFY changed)
    Q_PROPERTY(int Margin READ margin WRITE setMargin NOTIFY changed)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor NOTIFY changed)
    Q_PROPERTY(int Position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(bool Smooth READ smooth WRITE setSmooth NOTIFY changed)
    Q_PROPERTY(int Size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(TScrollBarStyle Style READ style WRITE setStyle NOTIFY changed)
    Q_PROPERTY(int ThumbSize READ thumbSize WRITE setThumbSize NOTIFY changed)
    Q_PROPERTY(bool Tracking READ tracking WRITE setTracking NOTIFY changed)
    Q_PROPERTY(bool Visible READ visible WRITE setVisible NOTIFY changed)
    Q_PROPERTY(int Range READ range WRITE setRange NOTIFY changed)
    Q_PROPERTY(bool AutoScroll READ autoScroll WRITE setAutoScroll NOTIFY changed)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(color, setColor)

    // Streamed values: regular, flat (encarta) and hot-track bars.
    enum TScrollBarStyle
    {
        ssRegular = 0,
        ssFlat = 1,
        ssHotTrack = 2,
    };
    Q_ENUM(TScrollBarStyle)

    // The bar colour that ParentColor restores (red, green, blue 161, 201, 224).
    static QColor defaultColor();
    // Thickness and arrow-button size when Size or ButtonSize is 0, as the desktop's metric.
    static constexpr int systemExtent = 17;

    TQmrtScrollBar(TQmrtScrollPanel* panel, Qt::Orientation kind);
    ~TQmrtScrollBar() override;

    Qt::Orientation kind() const { return m_kind; }
    // The scroll-bar widget on the panel that shows this bar.
    QScrollBar* control() const { return m_control; }

    int buttonSize() const { return m_buttonSize; }
    void setButtonSize(int value);
    QColor color() const { return m_color; }
    void setColor(const QColor& value);
    int increment() const { return m_increment; }
    void setIncrement(int value);
    int margin() const { return m_margin; }
    void setMargin(int value);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool value);
    int position() const { return m_position; }
    void setPosition(int value);
    bool smooth() const { return m_smooth; }
    void setSmooth(bool value);
    int size() const { return m_size; }
    void setSize(int value);
    TScrollBarStyle style() const { return m_style; }
    void setStyle(TScrollBarStyle value);
    int thumbSize() const { return m_thumbSize; }
    void setThumbSize(int value);
    bool tracking() const { return m_tracking; }
    void setTracking(bool value);
    bool visible() const { return m_visible; }
    void setVisible(bool value);
    int range() const { return m_range; }
    // A range set by hand turns AutoScroll off.
    void setRange(int value);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool value);

    // Range less the visible extent, not below 0; 0 while the bar is not Visible.
    int scrollableRange() const { return m_scrollableRange; }
    // 9/10 of the visible extent: the smooth page step.
    int pageStep() const { return m_pageStep; }
    // The thickness in use: Size, or the desktop's metric for 0.
    int effectiveSize() const { return m_size > 0 ? m_size : systemExtent; }
    // Copies Visible, Position and Increment, as assigning a bar does.
    void Assign(const TQmrtScrollBar& other);

signals:
    void changed();
    void positionChanged(int position);

private:
    friend class TQmrtScrollPanel;

    // Called by the panel's layout with the extent now visible along the bar.
    void RefreshBar(int visibleExtent);
    void ApplyFlatProperties();
    void Refresh(bool appearance);
    void SetRangeAuto(int value) { m_range = value; }

    TQmrtScrollPanel* m_panel;
    Qt::Orientation m_kind;
    QPointer<TQmrtFlatScrollBar> m_control;

    int m_buttonSize = 0;
    QColor m_color;
    int m_increment = 8;
    int m_margin = 0;
    bool m_parentColor = false;
    int m_position = 0;
    bool m_smooth = false;
    int m_size = 0;
    TScrollBarStyle m_style = ssRegular;
    int m_thumbSize = 0;
    bool m_tracking = false;
    bool m_visible = true;
    int m_range = 0;
    bool m_autoScroll = false;

    int m_scrollableRange = 0;
    int m_pageStep = 80;
    bool m_appearanceChanged = true;
};
