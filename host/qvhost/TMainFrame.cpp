#include "TMainFrame.h"

#include <QLabel>
#include <QStatusBar>

TMainFrame::TMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("个人所得税扣缴客户端"));
    resize(960, 640);
    status = new QLabel(this);
    statusBar()->addWidget(status, 1);
    windowHandle = std::make_unique<platform::TWindowHandle>(
        QStringLiteral("Tfrm_MainFrame"), this,
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); }, windowTitle());
}

TMainFrame::~TMainFrame() = default;

HWND TMainFrame::handle() const
{
    return windowHandle->handle();
}

void TMainFrame::showStatus(const QString& text)
{
    status->setText(text);
}

LRESULT TMainFrame::WndProc(UINT, WPARAM, LPARAM)
{
    return 0;
}
