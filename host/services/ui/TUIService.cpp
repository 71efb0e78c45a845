#include "host/services/ui/TUIService.h"

#include "host/services/ui/HostUi.h"
#include "host/services/ui/TFileViewer.h"
#include "host/services/ui/TMessageService.h"

#include <QFileDialog>
#include <QMessageBox>

TUIService::TUIService()
    : fileViewer_(std::make_shared<TFileViewer>())
    , messageService_(std::make_shared<TMessageService>())
{
}

bool TUIService::showsWindows() const
{
    return interactive_ && (hostui::canShowWindows() || windowsWithoutScreen_);
}

void TUIService::record(const TUIMessage& message)
{
    std::function<void(const TUIMessage&)> observer;
    {
        std::lock_guard guard(lock_);
        messages_.append(message);
        observer = observer_;
    }
    if (observer)
        observer(message);
}

void TUIService::SetObserver(std::function<void(const TUIMessage&)> observer)
{
    std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

void TUIService::ShowMessage(const QString& Text, qint32 Flags)
{
    record({TUIMessage::Message, Text, Flags, false});
    if (showsWindows()) {
        hostui::runInGuiThread([&] {
            hostui::messageBox(QMessageBox::Information, QStringLiteral("提示"), Text, QMessageBox::Ok, QMessageBox::Ok)
                ->exec();
        });
    }
}

bool TUIService::Confirm(const QString& Text, qint32 Flags)
{
    bool answer = false;
    if (showsWindows()) {
        hostui::runInGuiThread([&] {
            answer = hostui::messageBox(QMessageBox::Question, QStringLiteral("确认"), Text,
                                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
                         ->exec()
                == QMessageBox::Ok;
        });
    } else {
        std::lock_guard guard(lock_);
        if (confirmAnswers_.empty()) {
            answer = defaultConfirmAnswer_;
        } else {
            answer = confirmAnswers_.front();
            confirmAnswers_.pop_front();
        }
    }
    record({TUIMessage::Confirmation, Text, Flags, answer});
    return answer;
}

void TUIService::SelectDirectory(QString& Dir, const QString& Caption, void*)
{
    TDirectoryChoice choice{Dir, Caption, QString()};
    if (showsWindows()) {
        hostui::runInGuiThread(
            [&] { choice.answer = QFileDialog::getExistingDirectory(hostui::dialogParent(), Caption, Dir); });
    } else {
        std::lock_guard guard(lock_);
        if (!directories_.empty()) {
            choice.answer = directories_.front();
            directories_.pop_front();
        }
    }
    Dir = choice.answer;
    std::lock_guard guard(lock_);
    directoryChoices_.append(choice);
}

std::shared_ptr<IFileViewer> TUIService::GetFileViewer()
{
    return fileViewer_;
}

std::shared_ptr<IMessageService> TUIService::GetMessageService()
{
    return messageService_;
}

void TUIService::SetInteractive(bool interactive)
{
    interactive_ = interactive;
    fileViewer_->SetInteractive(interactive);
}

bool TUIService::IsInteractive() const
{
    return interactive_;
}

void TUIService::SetWindowsWithoutScreen(bool show)
{
    windowsWithoutScreen_ = show;
}

void TUIService::SetNextConfirmAnswers(const QList<bool>& answers)
{
    std::lock_guard guard(lock_);
    confirmAnswers_.assign(answers.begin(), answers.end());
}

void TUIService::SetDefaultConfirmAnswer(bool answer)
{
    std::lock_guard guard(lock_);
    defaultConfirmAnswer_ = answer;
}

void TUIService::SetNextDirectories(const QStringList& dirs)
{
    std::lock_guard guard(lock_);
    directories_.assign(dirs.begin(), dirs.end());
}

QList<TUIMessage> TUIService::Messages() const
{
    std::lock_guard guard(lock_);
    return messages_;
}

QStringList TUIService::MessageTexts() const
{
    std::lock_guard guard(lock_);
    QStringList texts;
    for (const auto& m : messages_)
        texts << m.text;
    return texts;
}

QList<TDirectoryChoice> TUIService::DirectoryChoices() const
{
    std::lock_guard guard(lock_);
    return directoryChoices_;
}

void TUIService::ClearMessages()
{
    std::lock_guard guard(lock_);
    messages_.clear();
    directoryChoices_.clear();
}
