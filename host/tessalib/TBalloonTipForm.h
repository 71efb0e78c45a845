#pragma once

#include "shell/intf/TessalibIntf.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

class QLabel;

// The host's balloon tip: a tool-tip window whose pointer touches the anchor point, with a bold
// title over the text. It closes itself after the time-out and deletes itself when closed.
class TESSALIB_EXPORT TBalloonTipForm : public QWidget
{
    Q_OBJECT

public:
    struct TOptions
    {
        int timeoutMs = 5000; // 0 or less: no time-out
        bool plain = false; // no icon
        bool closeOnClick = true;
        QRect rect; // the caller's rectangle, kept
        int value = 0;
    };

    TBalloonTipForm(const QString& title, const QString& text, const QPoint& anchor, const TOptions& options);

    QString titleText() const;
    QString text() const;
    QPoint anchor() const { return anchorPoint; }
    bool pointsUp() const { return pointerUp; }
    const TOptions& options() const { return opts; }
    // Milliseconds until the time-out closes it; -1 without a time-out.
    int remainingTime() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeAt(const QPoint& anchor);

    QLabel* lblIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblText = nullptr;
    QTimer tmrClose;
    QPoint anchorPoint;
    TOptions opts;
    bool pointerUp = true;
    int pointerX = 0; // the pointer's apex, from the window's left edge
};
