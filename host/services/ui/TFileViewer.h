#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_UIIntf.h"

#include <QList>
#include <QString>

#include <atomic>
#include <mutex>

// One ShowResult call. The content is read at the call: callers delete the file right after.
struct TFileViewerCall
{
    QString fileName;
    QString button;
    QString title;
    QString content;
    bool fileFound = false;
};

// Shows a result file: recorded always, and in a modal dialog when the host is interactive.
class QVSERVICES_EXPORT TFileViewer : public TInterfacedObject<IFileViewer>
{
public:
    void ShowResult(const QString& FileName, const QString& Button, const QString& Title) override;

    // Host side.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    QList<TFileViewerCall> Calls() const;
    void ClearCalls();

    // The text of a result file: UTF-8 when it is valid UTF-8, else GBK as the host writes it.
    static QString ReadText(const QString& fileName, bool* found = nullptr);

private:
    void showDialog(const TFileViewerCall& call);

    std::atomic<bool> interactive_{false};
    mutable std::mutex lock_;
    QList<TFileViewerCall> calls_;
};
