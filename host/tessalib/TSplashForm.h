#pragma once

#include "shell/intf/TessalibIntf.h"

#include <QWidget>

class QLabel;
class QTimer;

// The host's splash: a small frameless window with a status line and a busy bar, shown over the
// host main window (or the screen) while the host works. GUI thread only.
class TESSALIB_EXPORT TSplashForm : public QWidget
{
    Q_OBJECT

public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Shows the window with the text and starts the busy bar.
    void showStatus(const QString& text);
    // Stops the busy bar, clears the status and hides the window; the window is kept for reuse.
    void stopStatus();

    QString statusText() const;
    bool isBusy() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bringToFront();
    void placeOnScreen();
    QRect busyBand() const;
    void busyTick();

    QLabel* lblStatus = nullptr;
    QString fontName; // of the status line, the skin's
    // The busy bar is painted here, a block running along the band: a style's progress bar costs a
    // full widget repaint at every frame, while the host works in this thread.
    QTimer* busyTimer = nullptr;
    bool busy = false;
    int busyPhase = 0;
};
