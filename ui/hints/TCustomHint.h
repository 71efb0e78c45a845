#pragma once

#include "ui/hints/TDrawFrame.h"
#include "ui/hints/TDrawHint.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class Tfrm_QVKPRXHint;

namespace platform {
class TApplication;
}

// The balloon hint window: a control's tool tip drawn as a rounded balloon with a pointer, over an
// image of the screen behind it, long Chinese texts wrapped. While switched on (SetBalloonHints)
// it answers the tool tips of every widget of the application; switched off, Qt's own tool tips
// are back as they were.
class TCustomHint : public QWidget
{
    Q_OBJECT

public:
    // Below the cursor's hot spot, where a hint rectangle starts.
    static constexpr int CursorMargin = 20;
    // Classic colours ($00BBGGRR).
    static constexpr qint32 ClassicBorderColor = 15262947;

    explicit TCustomHint(QWidget* owner = nullptr);
    ~TCustomHint() override;

    // Application-wide balloon hints on or off. App's window, when it has one, owns the hint
    // window. Off hides the balloon and gives the tool tips back to Qt.
    static void SetBalloonHints(bool Enable, platform::TApplication* App);
    // The module-wide flag: set by SetBalloonHints and by a new hint window, cleared by its end.
    static bool BalloonHintsOn();
    // The window answering the application's hints while they are on, else null.
    static TCustomHint* ApplicationHint();

    // Lays out Text, places the balloon for a hint starting at Rect's top-left (centred on that
    // left edge, above the point near the bottom of the desktop) and shows it without activation.
    void ActivateHint(const QRect& Rect, const QString& Text);
    // For a widget's tool tip at a cursor position; a hint already showing the same stays.
    void ShowHintFor(QWidget* control, const QPoint& cursorPos, const QString& text);
    void ReleaseHint();

    QString hintText() const { return m_text; }
    QWidget* hintControl() const { return m_control; }
    int pointerDirection() const { return m_direction; }
    int textTop() const { return m_textTop; }
    const QImage& image() const { return m_image; }
    const TDrawHint& layout() const { return m_layout; }
    const TDrawFrame& painter() const { return m_painter; }
    Tfrm_QVKPRXHint* styleForm() const { return m_style; }
    // How long a balloon stays, from the style sheet.
    int hidePause() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool NewStyle() const;

    // A hidden child: it goes with this window, whoever frees it.
    Tfrm_QVKPRXHint* m_style;
    TDrawFrame m_painter;
    TDrawHint m_layout;
    QImage m_image;
    QString m_text;
    QPointer<QWidget> m_control;
    int m_direction = TDrawFrame::pdTop;
    int m_textTop = 24;
    QTimer m_hideTimer;
};
