#include "host/services/ui/TFileViewer.h"

#include "host/services/ui/HostUi.h"

#include "platform/Gbk.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

QString TFileViewer::ReadText(const QString& fileName, bool* found)
{
    QFile file(fileName);
    const bool opened = !fileName.isEmpty() && file.open(QIODevice::ReadOnly);
    if (found)
        *found = opened;
    if (!opened)
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return gbk::toUnicode(bytes);
}

void TFileViewer::ShowResult(const QString& FileName, const QString& Button, const QString& Title)
{
    TFileViewerCall call;
    call.fileName = FileName;
    call.button = Button;
    call.title = Title;
    call.content = ReadText(FileName, &call.fileFound);
    {
        std::lock_guard guard(lock_);
        calls_.append(call);
    }
    if (interactive_ && hostui::canShowWindows())
        hostui::runInGuiThread([&] { showDialog(call); });
}

void TFileViewer::showDialog(const TFileViewerCall& call)
{
    QDialog dialog(hostui::dialogParent());
    dialog.setWindowTitle(call.title);
    dialog.resize(640, 480);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    text->setPlainText(call.content);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&dialog);
    const QString caption = call.button.isEmpty() ? QStringLiteral("关闭") : call.button;
    auto* button = buttons->addButton(caption, QDialogButtonBox::AcceptRole);
    button->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

QList<TFileViewerCall> TFileViewer::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TFileViewer::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
