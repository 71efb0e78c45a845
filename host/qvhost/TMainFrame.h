#pragma once

#include "TWindowHandle.h"

#include <QMainWindow>

#include <memory>

class QLabel;

// The host main window, of the window class the module looks for.
class TMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainFrame(QWidget* parent = nullptr);
    ~TMainFrame() override;

    HWND handle() const;
    void showStatus(const QString& text);

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    QLabel* status = nullptr;
    std::unique_ptr<platform::TWindowHandle> windowHandle;
};
