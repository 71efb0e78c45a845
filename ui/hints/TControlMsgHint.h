#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFontMetricsF;
class TPostionCheckThread;
namespace platform {
class TWindowHandle;
}

// The error bubble of the control set: a translucent, never-activated popup that shows an error
// text in a rounded balloon with a pointer, directly above or below its control. WM_BUBBLESHOW
// places and shows it; WM_BUBBLEMOVE re-places it when the control's rectangle changed.
class TControlMsgHint : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint FoneSize READ foneSize WRITE setFoneSize)
    Q_PROPERTY(QColor FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor BKColor READ bkColor WRITE setBkColor)

public:
    enum TPlacement
    {
        plBelow = 1,
        plAbove = 2,
    };
    Q_ENUM(TPlacement)

    static constexpr int PointerLeft = 16;
    static constexpr int PointerWidth = 11;
    static constexpr int PointerHeight = 7;
    static constexpr int DefaultWidth = 292;
    static constexpr int CornerRadius = 6;

    explicit TControlMsgHint(QWidget* owner = nullptr);
    ~TControlMsgHint() override;

    uint foneSize() const { return m_foneSize; }
    void setFoneSize(uint value) { m_foneSize = value; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value) { m_fontColor = value; }
    QColor bkColor() const { return m_bkColor; }
    void setBkColor(const QColor& value) { m_bkColor = value; }

    // offsets: high byte the vertical gap, low byte the horizontal shift (moves the bubble left).
    void ShowAt(const QRect& controlRect, const QString& text, quint16 offsets, bool forceAbove);
    // As ShowAt for the control behind the handle, and keeps following it while it moves.
    void ShowForControl(const QString& text, HWND control, quint16 offsets, bool forceAbove);

    HWND handle() const;
    QString text() const { return m_text; }
    int balloonWidth() const { return m_width; }
    // Pointer height plus text block height.
    int balloonHeight() const { return m_height; }
    int textBlockHeight() const { return m_height - PointerHeight; }
    int lineHeight() const { return m_lineHeight; }
    int lineCount() const { return m_lineCount; }
    TPlacement placement() const { return m_placement; }
    QRect controlRect() const { return m_controlRect; }
    const QImage& balloonImage() const { return m_image; }
    TPostionCheckThread* watcher() const { return m_watcher.get(); }

    // One line from the front of text that fits availableWidth; removed from text. Empty when the
    // next character alone is too wide.
    static QString TakeLine(QString& text, const QFontMetricsF& metrics, qreal availableWidth);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void FormDeactivate();
    QFont balloonFont() const;
    void MeasureText();
    void PaintBalloon();
    QPoint placedAt(const QRect& controlRect) const;
    void watchControl(QWidget* control);
    void unwatchControl();
    void updateWatcherState();
    void stopWatcher();

    uint m_foneSize = 14;
    QColor m_fontColor;
    QColor m_bkColor;
    QString m_text;
    int m_hInset = 12;
    int m_vInset = 6;
    int m_width = DefaultWidth;
    int m_lineGap = 4;
    QRect m_controlRect;
    TPlacement m_placement = plBelow;
    int m_height = 0;
    int m_lineHeight = 0;
    int m_lineCount = 0;
    bool m_forceAbove = false;
    int m_verticalGap = 0;
    int m_horizontalShift = 0;
    QImage m_image;
    std::unique_ptr<platform::TWindowHandle> m_handle;
    std::unique_ptr<TPostionCheckThread> m_watcher;
    QPointer<QWidget> m_watched;
    QList<QPointer<QWidget>> m_filtered;
};
