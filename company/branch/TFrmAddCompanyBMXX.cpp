#include "company/branch/TFrmAddCompanyBMXX.h"
#include "ui_TFrmAddCompanyBMXX.h"

#include "company/branch/BranchSettingChecks.h"
#include "company/branch/TBranchSetView.h"

#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "ui/draw/ButtonFace.h"
#include "ui/draw/VclColor.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {
constexpr vcl::TColor PromptColor = 13553358;
constexpr vcl::TColor TextColor = 6710886;

const QString& numberPrompt()
{
    static const QString text = QStringLiteral("请输入3位以内数字，如: 1，101");
    return text;
}

const QString& namePrompt()
{
    static const QString text = QStringLiteral("请输入10位以内汉字、数字、字母");
    return text;
}

// The caption is part of the image, as on the other image buttons.
void dressButton(TPNGImageButton* button, bool primary)
{
    const QSize size = button->size();
    const QString caption = button->text();
    if (primary) {
        const QColor white(Qt::white);
        button->setPngImg(RoundedButtonFace(size, QColor(0x1E, 0x7C, 0xE0), QColor(0x1E, 0x7C, 0xE0), caption, white));
        button->setPngOver(RoundedButtonFace(size, QColor(0x3D, 0x93, 0xEF), QColor(0x3D, 0x93, 0xEF), caption, white));
        button->setPngDown(RoundedButtonFace(size, QColor(0x15, 0x63, 0xB8), QColor(0x15, 0x63, 0xB8), caption, white));
        button->setPngDisabled(
            RoundedButtonFace(size, QColor(0xC8, 0xD6, 0xE6), QColor(0xC8, 0xD6, 0xE6), caption, white));
    } else {
        const QColor blue(0x1E, 0x7C, 0xE0);
        button->setPngImg(RoundedButtonFace(size, Qt::white, blue, caption, blue));
        button->setPngOver(RoundedButtonFace(size, QColor(0xEA, 0xF3, 0xFD), blue, caption, blue));
        button->setPngDown(RoundedButtonFace(size, QColor(0xD4, 0xE7, 0xFB), blue, caption, blue));
    }
}

void setTextColor(TYRNEdit* edit, vcl::TColor color)
{
    QPalette pal = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, vcl::toQColor(color));
    edit->setPalette(pal);
}

} // namespace

TFrmAddCompanyBMXX::TFrmAddCompanyBMXX(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TFrmAddCompanyBMXX>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("FrmAddCompanyBMXX"));
    lblSysTitle()->setText(QStringLiteral("分部门申报设置"));
    // The buttons stand in the content; the bottom bar stays empty.
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(493, 347);
    // BranchSet centres the form itself on every call; the export centres it on the screen.
    setPosition(vcl::poDesigned);

    // One sentence in three colours: each part starts where the one before ends.
    for (QLabel* part : {ui->lblSentence1, ui->lblSentence2, ui->lblSentence3})
        part->resize(part->sizeHint().width(), part->height());
    ui->lblSentence2->move(ui->lblSentence1->geometry().right() + 1, ui->lblSentence1->y());
    ui->lblSentence3->move(ui->lblSentence2->geometry().right() + 1, ui->lblSentence1->y());
    ui->lblSentence2->setStyleSheet(QStringLiteral("color: %1;").arg(vcl::toQColor(34047).name()));
    dressButton(ui->btnSave, true);
    dressButton(ui->btnCloseSBMS, false);
    ShowPrompt(ui->edtBMBH);
    ShowPrompt(ui->edtBMMC);

    m_tmrShow = new QTimer(this);
    m_tmrShow->setObjectName(QStringLiteral("tmrShow"));
    m_tmrShow->setInterval(WatchInterval);

    ui->edtBMBH->installEventFilter(this);
    ui->edtBMMC->installEventFilter(this);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &TFrmAddCompanyBMXX::btnSaveClick);
    connect(ui->btnCloseSBMS, &QAbstractButton::clicked, this, &TFrmAddCompanyBMXX::btnCloseSBMSClick);
    connect(ui->chkSFQYFBM, &QAbstractButton::toggled, this, &TFrmAddCompanyBMXX::chkSFQYFBMClick);
    connect(m_tmrShow, &QTimer::timeout, this, &TFrmAddCompanyBMXX::tmrShowTimer);

    m_view = std::make_shared<TBranchSetView>(this);
}

TFrmAddCompanyBMXX::~TFrmAddCompanyBMXX() = default;

std::shared_ptr<IBranchSetView> TFrmAddCompanyBMXX::ViewIntf() const
{
    return m_view;
}

bool TFrmAddCompanyBMXX::BranchSet(const std::shared_ptr<IKjywrInfo>& Company)
{
    TTraceScope trace("TFrmAddCompanyBMXX.BranchSet");
    return GuardEdge("TFrmAddCompanyBMXX.BranchSet", [&] {
        m_company = Company;
        m_openedForCompany = true;
        // The watch belongs to the form shown without a company.
        m_tmrShow->stop();
        CentreOnMainForm();
        return ShowModal() == vcl::mrOk;
    });
}

void TFrmAddCompanyBMXX::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    if (m_openedForCompany) {
        // The title bar takes the focus, so that neither placeholder is cleared by a focused edit.
        pnl_Titile()->setFocus(Qt::OtherFocusReason);
        const QString number = m_company ? gbk::trim(m_company->GetBranchNo()) : QString();
        const QString name = m_company ? gbk::trim(m_company->GetBranchName()) : QString();
        ui->chkSFQYFBM->setChecked(true);
        ShowValue(ui->edtBMBH, number);
        ShowValue(ui->edtBMMC, name);
        return;
    }
    m_tmrShow->start();
    if (parentWidget() && !(windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing the flags re-creates the window, which must not happen inside its show.
        QTimer::singleShot(0, this, &TFrmAddCompanyBMXX::MakeTopMost);
    }
}

void TFrmAddCompanyBMXX::MakeTopMost()
{
    if (!isVisible() || (windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const QPoint where = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    move(where);
    show();
}

void TFrmAddCompanyBMXX::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    m_tmrShow->stop();
    Action = vcl::caHide;
}

bool TFrmAddCompanyBMXX::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = watched == ui->edtBMBH ? ui->edtBMBH : watched == ui->edtBMMC ? ui->edtBMMC : nullptr;
    if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The box recolours its text by focus; the form's colours go on after that.
        static_cast<QLineEdit*>(edit)->event(event);
        const QString& prompt = edit == ui->edtBMBH ? numberPrompt() : namePrompt();
        if (event->type() == QEvent::FocusIn && gbk::trim(edit->text()) == prompt) {
            edit->clear();
            setTextColor(edit, TextColor);
        } else if (event->type() == QEvent::FocusOut && gbk::trim(edit->text()).isEmpty()) {
            ShowPrompt(edit);
        }
        return true;
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void TFrmAddCompanyBMXX::ShowPrompt(TYRNEdit* edit)
{
    edit->setText(edit == ui->edtBMBH ? numberPrompt() : namePrompt());
    setTextColor(edit, PromptColor);
}

void TFrmAddCompanyBMXX::ShowValue(TYRNEdit* edit, const QString& value)
{
    if (value.isEmpty()) {
        ShowPrompt(edit);
        return;
    }
    edit->setText(value);
    setTextColor(edit, TextColor);
}

QString TFrmAddCompanyBMXX::FieldText(TYRNEdit* edit) const
{
    const QString text = gbk::trim(edit->text());
    return text == (edit == ui->edtBMBH ? numberPrompt() : namePrompt()) ? QString() : text;
}

void TFrmAddCompanyBMXX::chkSFQYFBMClick()
{
    const bool on = ui->chkSFQYFBM->isChecked();
    ui->edtBMBH->setEnabled(on);
    ui->edtBMMC->setEnabled(on);
    ui->btnSave->setEnabled(on);
    if (!on) {
        ShowPrompt(ui->edtBMBH);
        ShowPrompt(ui->edtBMMC);
    }
}

bool TFrmAddCompanyBMXX::ValidateInput()
{
    const TBranchInput input{ui->chkSFQYFBM->isChecked(), FieldText(ui->edtBMBH), FieldText(ui->edtBMMC)};
    const auto failure = CheckBranchInput(input);
    if (!failure)
        return true;
    ShowCheckFailure(*failure);
    return false;
}

bool TFrmAddCompanyBMXX::BranchNoInUse(const QString& number)
{
    const auto manager = GetKPRXCompanyManager();
    const auto records = manager ? manager->GetKjywrInfos() : nullptr;
    if (!records)
        return false; // the manager's own check still refuses a number in use
    const QString nsrsbh = m_company->GetNsrsbh();
    const bool enabled = ui->chkSFQYFBM->isChecked();
    for (qint32 i = 0; i < records->Count(); ++i) {
        const auto other = records->GetItem(i);
        // The company's own record carries the number it is saving again; that is no clash.
        if (!other || other->GetId() == m_company->GetId())
            continue;
        if (gbk::sameText(other->GetNsrsbh(), nsrsbh) && other->GetBranchStatus() == 1
            && other->IsBranchEnabled() == enabled && gbk::sameText(other->GetBranchNo(), number))
            return true;
    }
    return false;
}

QString TFrmAddCompanyBMXX::BuildParams()
{
    QString params;
    const auto common = GetCommonFunctions();
    if (!common)
        throw Exception(QStringLiteral("公共函数服务不可用。"));
    common->AddParam(params, QStringLiteral("BMBH"), FieldText(ui->edtBMBH));
    common->AddParam(params, QStringLiteral("BMMC"), FieldText(ui->edtBMMC));
    common->AddParam(params, QStringLiteral("FBMSBSFQY"),
                     ui->chkSFQYFBM->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    return params;
}

void TFrmAddCompanyBMXX::btnSaveClick()
{
    TTraceScope trace("TFrmAddCompanyBMXX.btnSaveClick");
    GuardEdge("TFrmAddCompanyBMXX.btnSaveClick", [&] {
        if (!ValidateInput())
            return;
        // Shown without a company there is nothing to save the setting to.
        if (!m_company)
            return;
        if (m_company->IsBranchEnabled() && BranchNoInUse(FieldText(ui->edtBMBH))) {
            ShowHostMessage(QStringLiteral("当前部门编号已被本企业使用，请输入其他部门编号。"));
            FocusControl("edtBMBH");
            return;
        }
        const QString params = BuildParams();
        const auto manager = GetKPRXCompanyManager();
        if (!manager)
            return; // the getter has logged it
        if (manager->CheckBranchSetting(m_company, params) != 0) {
            ShowHostMessage(LastErrorText(*manager));
            return;
        }
        // Success is reported once the setting is stored, not before.
        manager->SaveBranchSetting(m_company, params);
        if (const auto error = manager->GetLastError(); error && error->GetKind() != 0) {
            ShowHostMessage(error->GetMessage());
            return;
        }
        ShowHostMessage(QStringLiteral("部门设置成功。"));
        setModalResult(vcl::mrOk);
    });
}

void TFrmAddCompanyBMXX::btnCloseSBMSClick()
{
    m_tmrShow->stop();
    close();
}

void TFrmAddCompanyBMXX::tmrShowTimer()
{
    GuardEdge("TFrmAddCompanyBMXX.tmrShowTimer", [&] {
        if (platform::FindWindow(QString::fromUtf16(BrowserWindowClass)) != 0) {
            hide();
            m_shownByWatch = false;
        } else if (!m_shownByWatch) {
            show();
            m_shownByWatch = true;
        }
    });
}

TFrmAddCompanyBMXX* CreateDepartmentSettingForm(QWidget* owner)
{
    auto* form = Tfrm_CustomDlgNew::Create<TFrmAddCompanyBMXX>(owner);
    form->CentreOnScreen();
    return form;
}
