#pragma once

#include "platform/TWindowHandle.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;

// The host main window, of the window class the module looks for. It runs routines in the GUI
// thread for the module (1366) and shows what the module reports: texts with a code (copy-data),
// help requests (0x510) and start-up states (0x5451).
class TMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainFrame(QWidget* parent = nullptr);
    ~TMainFrame() override;

    HWND handle() const;
    void showStatus(const QString& text);
    QString statusText() const;

    struct TCopyData
    {
        quintptr code = 0;
        QByteArray bytes; // as received, terminating zero included
        HWND sender = 0;
    };
    const QList<TCopyData>& copyDataReceived() const { return copyData; }
    const QList<int>& statesReceived() const { return states; }
    int helpRequests() const { return helpCount; }

    // The module's entry points the host offers from its menu; empty ones stay disabled.
    void SetOfficerDataEntry(std::function<bool()> entry);
    void SetDepartmentSettingEntry(std::function<void()> entry);
    void SetCompanyViewEntry(std::function<void()> entry);

Q_SIGNALS:
    void officerDataCollected(bool confirmed);

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void log(const QString& text);
    // Runs a menu entry, naming it for the copy-data its dialog sends.
    void runEntry(const QString& name, std::function<void()> entry);
    // The status line for a copy-data message, in words.
    QString copyDataStatus(quintptr code, const QString& text) const;

    QLabel* status = nullptr;
    QAction* officerAction = nullptr;
    QAction* departmentAction = nullptr;
    QAction* companyViewAction = nullptr;
    std::function<bool()> officerEntry;
    std::function<void()> departmentEntry;
    std::function<void()> companyViewEntry;
    QString runningEntry;
    QList<TCopyData> copyData;
    QList<int> states;
    int helpCount = 0;
    std::unique_ptr<platform::TWindowHandle> windowHandle;
};
