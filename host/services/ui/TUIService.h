#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_UIIntf.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class TFileViewer;
class TMessageService;

// One ShowMessage or Confirm call and what it answered.
struct TUIMessage
{
    enum Kind
    {
        Message,
        Confirmation,
    };
    Kind kind = Message;
    QString text;
    qint32 flags = 0;
    bool answer = false; // Confirm only
};

// One SelectDirectory call; answer is what Dir came back as (empty: cancelled).
struct TDirectoryChoice
{
    QString dir;
    QString caption;
    QString answer;
};

// The host's message boxes, confirmations and folder choice. Every call is recorded. Answers are
// scripted by the host; an interactive host (qvhost on a screen) asks the user instead.
class QVSERVICES_EXPORT TUIService : public TInterfacedObject<IUIService>
{
public:
    TUIService();

    void ShowMessage(const QString& Text, qint32 Flags = 0) override;
    bool Confirm(const QString& Text, qint32 Flags = 0) override;
    void SelectDirectory(QString& Dir, const QString& Caption = QString::fromUtf8("选择目录"),
                         void* Reserved = nullptr) override;
    std::shared_ptr<IFileViewer> GetFileViewer() override;
    std::shared_ptr<IMessageService> GetMessageService() override;

    // Host side.
    // Real boxes and dialogs, parented to the active window. Without a screen the scripted answers
    // are used even so, as a modal box there would wait for ever.
    void SetInteractive(bool interactive);
    bool IsInteractive() const;
    // Interactive boxes even without a real screen, for a test that answers them itself.
    void SetWindowsWithoutScreen(bool show);
    // Answers for the next Confirm calls, in order; replaces what was queued.
    void SetNextConfirmAnswers(const QList<bool>& answers);
    // What Confirm answers once the queue is empty; false (no) until set, so nothing is deleted or
    // left unasked by default.
    void SetDefaultConfirmAnswer(bool answer);
    // Folders for the next SelectDirectory calls; an empty text cancels. Empty queue: cancel.
    void SetNextDirectories(const QStringList& dirs);
    // Told of every message and confirmation as it is recorded, in the caller's thread (a test
    // looks at what is on the screen at that moment); an empty function removes it.
    void SetObserver(std::function<void(const TUIMessage&)> observer);
    QList<TUIMessage> Messages() const;
    // Only the texts, in order, of both kinds.
    QStringList MessageTexts() const;
    QList<TDirectoryChoice> DirectoryChoices() const;
    void ClearMessages();
    std::shared_ptr<TFileViewer> FileViewer() const { return fileViewer_; }
    std::shared_ptr<TMessageService> MessageService() const { return messageService_; }

private:
    bool showsWindows() const;
    void record(const TUIMessage& message);

    std::atomic<bool> interactive_{false};
    std::atomic<bool> windowsWithoutScreen_{false};
    const std::shared_ptr<TFileViewer> fileViewer_;
    const std::shared_ptr<TMessageService> messageService_;
    mutable std::mutex lock_;
    std::deque<bool> confirmAnswers_;
    bool defaultConfirmAnswer_ = false;
    std::deque<QString> directories_;
    QList<TUIMessage> messages_;
    std::function<void(const TUIMessage&)> observer_;
    QList<TDirectoryChoice> directoryChoices_;
};
