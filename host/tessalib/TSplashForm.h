#pragma once

#include "shell/intf/TessalibIntf.h"

#include <QWidget>

class QLabel;
class QProgressBar;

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
    void placeOnScreen();

    QLabel* lblStatus = nullptr;
    QProgressBar* pbBusy = nullptr;
};
