#pragma once

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TQmrtScrollBar.h"

#include <QSet>

// A skinned panel whose children are the content: they are laid out by position, and scrolling
// moves them. A flat scroll bar appears along the right or bottom edge while the content is larger
// than the panel and covers the content beneath it. Under AutoScroll each bar's Range follows the
// farthest visible child.
class TQmrtScrollPanel : public TQmrtPanel
{
    Q_OBJECT
    Q_PROPERTY(TQmrtScrollBar* HorzScrollBar READ horzScrollBar CONSTANT)
    Q_PROPERTY(TQmrtScrollBar* VertScrollBar READ vertScrollBar CONSTANT)
    Q_PROPERTY(bool AutoScroll READ autoScroll WRITE setAutoScroll NOTIFY scrollingChanged)

public:
    explicit TQmrtScrollPanel(QWidget* parent = nullptr);
    ~TQmrtScrollPanel() override;

    TQmrtScrollBar* horzScrollBar() const { return m_horz; }
    TQmrtScrollBar* vertScrollBar() const { return m_vert; }
    void setHorzScrollBar(const TQmrtScrollBar& value);
    void setVertScrollBar(const TQmrtScrollBar& value);
    bool autoScroll() const { return m_autoScroll; }
    // On: both ranges follow the children; off: both ranges become 0.
    void setAutoScroll(bool value);

    // The area the content is seen through: the panel less the scroll bars shown.
    QRect viewportRect() const { return m_viewport; }
    // The content area in panel coordinates: shifted by the positions, at least the viewport's size.
    QRect virtualClientRect() const;
    // Scrolls so that control, widened by the bars' margins, is inside the viewport.
    void BringControlIntoView(QWidget* control);
    // Each bar takes the panel's AutoScroll, computes its range when on, and is laid out again.
    void RefreshScrollBars();

signals:
    void scrollingChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Called on every resize with the window state; does nothing here.
    virtual void ResizeStateHook(Qt::WindowStates state);

private:
    friend class TQmrtScrollBar;

    bool isContent(const QObject* child) const;
    QList<QWidget*> contentChildren() const;
    void ComputeAutoRange(TQmrtScrollBar* bar);
    void LayoutBars();
    // Moves the content children by delta along kind.
    void ShiftChildren(Qt::Orientation kind, int delta);
    void BarValueChanged(TQmrtScrollBar* bar, int value);
    void Watch(QObject* child);

    TQmrtScrollBar* m_horz = nullptr;
    TQmrtScrollBar* m_vert = nullptr;
    QWidget* m_corner = nullptr;
    bool m_autoScroll = true;
    bool m_refreshing = false;
    bool m_shifting = false;
    QRect m_viewport;
    QSet<QObject*> m_watched;
    int m_lastAction = 0;
};
