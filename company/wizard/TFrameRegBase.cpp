#include "company/wizard/TFrameRegBase.h"

#include "company/wizard/INewCompanyReceiver.h"

#include "shell/HostAccess.h"
#include "shell/intf/TessalibIntf.h"
#include "shell/intf/f_UIIntf.h"

#include "ui/dialogs/TCheckFailure.h"

#include <QFont>
#include <QPalette>

TFrameRegBase::TFrameRegBase(QWidget* Owner)
    : QWidget(Owner)
    , m_owner(Owner)
{
    resize(320, 240);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont frameFont(QStringLiteral("微软雅黑"));
    frameFont.setPixelSize(19);
    setFont(frameFont);
    // Out of sight until the wizard shows it as a step.
    hide();
}

TFrameRegBase::~TFrameRegBase() = default;

void TFrameRegBase::InitFrameUI()
{
    SetSkinSchemeCtrls(this);
    // kept: a step is white whatever the skin's background, as its pictures expect.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TFrameRegBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Before the window is active this names the field the window's activation focuses.
    if (QWidget* field = FirstField())
        field->setFocus(Qt::OtherFocusReason);
}

INewCompanyReceiver* TFrameRegBase::NewCompanyReceiver() const
{
    return dynamic_cast<INewCompanyReceiver*>(m_owner.data());
}

void TFrameRegBase::ShowHostMessage(const QString& Text)
{
    if (const auto ui = GetUIService())
        ui->ShowMessage(Text, 0);
}

void TFrameRegBase::FocusControl(const char* ObjectName)
{
    if (!ObjectName)
        return;
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(ObjectName)))
        control->setFocus(Qt::OtherFocusReason);
}

void TFrameRegBase::ShowCheckFailure(const TCheckFailure& Failure)
{
    ShowHostMessage(Failure.message);
    FocusControl(Failure.objectName);
}
