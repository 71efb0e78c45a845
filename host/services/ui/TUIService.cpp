#include "host/services/ui/TUIService.h"

#include "host/services/ui/HostUi.h"
#include "host/services/ui/TFileViewer.h"
#include "host/services/ui/TMessageService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>

namespace {

// The nearest folder of Dir that exists, so that the picker opens where the path shown points,
// also before that folder is made; the user's home when none of it exists.
QString existingFolderOf(const QString& dir)
{
    if (dir.trimmed().isEmpty())
        return QDir::homePath();
    QString folder = QDir::cleanPath(QDir(dir).absolutePath());
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return QDir::homePath();
        folder = parent;
    }
    return folder;
}

// The picker's list as the host speaks: Qt's translations leave a folder's kind as "Folder" and
// write its dates in the machine's locale.
class TChineseFolderList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == TypeColumn && files->isDir(source))
                return QStringLiteral("文件夹");
            if (index.column() == DateColumn)
                return QLocale(QLocale::Chinese, QLocale::China)
                    .toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own picker, not the platform's, so that it speaks Chinese whatever the desktop does.
QString pickFolder(const QString& caption, const QString& start)
{
    hostui::installQtTranslation();
    QFileDialog dialog(hostui::dialogParent(), caption, existingFolderOf(start));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setProxyModel(new TChineseFolderList(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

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
        hostui::runInGuiThread([&] { choice.answer = pickFolder(Caption, Dir); });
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
