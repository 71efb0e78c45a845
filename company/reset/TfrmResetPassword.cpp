#include "company/reset/TfrmResetPassword.h"
#include "ui_TfrmResetPassword.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString kLoadTag = QStringLiteral("[TfrmResetPassword.tmrLoadDataTimer]");
const QString kPersonSql = QStringLiteral("select xm,zzhm,zzlx from NSRJCXXZB ");
const QString kCompanySql = QStringLiteral(" select KJYWRID,KJYWRBM from KJYWRXXB where YXBZ = 1 limit 0,1 ");

QString fieldText(IDBFields& fields, const QString& name)
{
    const auto field = fields.FieldByName(name);
    return field ? field->AsString() : QString();
}

int fieldInteger(IDBFields& fields, const QString& name)
{
    const auto field = fields.FieldByName(name);
    return field ? field->AsInteger() : 0;
}

// The step strip: three numbered circles, the current one and those before it in blue.
QPixmap StepPicture(const QSize& size, int current)
{
    static const QString captions[] = {QStringLiteral("身份验证"), QStringLiteral("设置新密码"),
                                       QStringLiteral("设置成功")};
    QPixmap out(size);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor done(0x1E, 0x7C, 0xE0);
    const QColor todo(0xC8, 0xC8, 0xC8);
    const int radius = 13;
    const int cy = radius + 6;
    const int step = size.width() / 3;
    for (int i = 0; i < 3; ++i) {
        const int cx = step * i + step / 2;
        if (i < 2) {
            p.setPen(QPen(i + 1 < current ? done : todo, 2));
            p.drawLine(cx + radius + 4, cy, cx + step - radius - 4, cy);
        }
        const QColor colour = i < current ? done : todo;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPoint(cx, cy), radius, radius);
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(cx - radius, cy - radius, 2 * radius, 2 * radius), Qt::AlignCenter, QString::number(i + 1));
        font.setBold(false);
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(colour == done ? done : QColor(0x99, 0x99, 0x99));
        p.drawText(QRect(cx - step / 2, cy + radius + 4, step, 20), Qt::AlignCenter, captions[i]);
    }
    return out;
}

struct TIdentityRow
{
    TQmrtPanel* panel;
    TYRNEdit* name;
    TYRNComboBox* type;
    TYRNEdit* number;
};

} // namespace

TfrmResetPassword::TfrmResetPassword(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TfrmResetPassword>())
    , tmrLoadData(new QTimer(this))
    , m_lock(TPasswordLock::ForReset())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("找回密码"));
    pnlBody()->setBorderWidth(0);
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(670, 395);
    if (AOwner)
        setPosition(vcl::poDesigned); // FormShow centres on the owner

    tmrLoadData->setObjectName(QStringLiteral("tmrLoadData"));
    tmrLoadData->setInterval(5);

    for (QLabel* img : {ui->imgStep1, ui->imgStep2, ui->imgStep3})
        img->setPixmap(StepPicture(img->size(), img == ui->imgStep1 ? 1 : img == ui->imgStep2 ? 2 : 3));
    for (TYRNComboBox* box : {ui->cboZZLX1, ui->cboZZLX2, ui->cboZZLX3})
        box->setComboStyle(TYRNComboBox::csDropDownList);
    TPasteGuard::Install(ui->edtXMM);
    TPasteGuard::Install(ui->edtQRMM);

    connect(tmrLoadData, &QTimer::timeout, this, &TfrmResetPassword::tmrLoadDataTimer);
    connect(ui->btnNext, &TYRNSpeedButton::clicked, this, &TfrmResetPassword::btnNextClick);
    connect(ui->btnCancle, &TYRNSpeedButton::clicked, this, &TfrmResetPassword::btnCancleClick);
    connect(ui->btnOk, &TYRNSpeedButton::clicked, this, &TfrmResetPassword::btnOkClick);
}

TfrmResetPassword::~TfrmResetPassword() = default;

void TfrmResetPassword::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    if (QWidget* owner = parentWidget(); owner && position() == vcl::poDesigned) {
        const QRect area = owner->window()->frameGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    ui->pcMain->setCurrentWidget(ui->tsStep1);
    ui->btnOk->hide();
    tmrLoadData->start();
}

void TfrmResetPassword::tmrLoadDataTimer()
{
    tmrLoadData->stop();
    SplashStatus(QStringLiteral("正在加载数据"));
    m_splashShown = true;
    struct TSplashGuard
    {
        TfrmResetPassword* form;
        ~TSplashGuard() { form->EndSplash(); }
    } splash{this};
    GuardEdge("TfrmResetPassword.tmrLoadDataTimer", [&] {
        if (RefusedWhileLocked())
            return;
        if (!LoadPersons())
            return;
        if (m_persons.empty()) {
            // Nobody to prove an identity against: a reset here would let anyone in.
            ShowNotice(QStringLiteral("当前系统中没有人员信息，无法验证您的身份，不能找回密码。"));
            Finish(vcl::mrCancel);
            return;
        }
        const int inUse = resetpwd::RowsInUse(static_cast<int>(m_persons.size()));
        TQmrtPanel* const panels[] = {ui->pnlNsr1, ui->pnlNsr2, ui->pnlNsr3};
        for (int i = 0; i < 3; ++i)
            panels[i]->setVisible(i < inUse);
        m_contextReady = PrepareCompanyContext();
        if (m_contextReady)
            FillIdTypeLists();
    });
}

void TfrmResetPassword::EndSplash()
{
    if (!m_splashShown)
        return;
    m_splashShown = false;
    StopSplashStatus();
}

void TfrmResetPassword::ShowNotice(const QString& Text)
{
    // A message box under the splash would be hidden by it.
    EndSplash();
    ShowHostMessage(Text);
}

bool TfrmResetPassword::LoadPersons()
{
    m_persons.clear();
    const auto db = GetDBAccess();
    const auto query = db ? db->NewQuery() : nullptr;
    if (!query || !query->Open(kPersonSql)) {
        ShowNotice(QStringLiteral("查询纳税人信息失败。"));
        LogError(kLoadTag + kPersonSql);
        return false;
    }
    for (query->First(); !query->Eof(); query->Next()) {
        const auto fields = query->GetFields();
        if (!fields)
            continue;
        m_persons.push_back({fieldInteger(*fields, QStringLiteral("ZZLX")), fieldText(*fields, QStringLiteral("XM")),
                             fieldText(*fields, QStringLiteral("ZZHM")), false});
    }
    return true;
}

bool TfrmResetPassword::PrepareCompanyContext()
{
    const auto db = GetDBAccess();
    const auto query = db ? db->NewQuery() : nullptr;
    if (!query || !query->Open(kCompanySql)) {
        ShowNotice(QStringLiteral("查询扣缴义务人信息失败。"));
        LogError(kLoadTag + kCompanySql);
        return false;
    }
    query->First();
    const auto fields = query->Eof() ? nullptr : query->GetFields();
    if (!fields) {
        ShowNotice(QStringLiteral("系统中没有有效的扣缴义务人信息，无法验证身份。"));
        LogError(kLoadTag + kCompanySql);
        return false;
    }
    const int id = fieldInteger(*fields, QStringLiteral("KJYWRID"));
    const QString code = fieldText(*fields, QStringLiteral("KJYWRBM"));
    if (!SwitchCompanyContext(code, QStringLiteral("UseCache=0"))) {
        ShowNotice(QStringLiteral("切换扣缴义务人失败。"));
        LogError(kLoadTag + QStringLiteral("SwitchCompanyContext"));
        return false;
    }
    // Before log-in no company has been entered yet: then a fresh record becomes the current one.
    auto company = GetCurrentCompany();
    if (!company) {
        const auto companies = GetKjywrInfoManager();
        company = companies ? companies->NewKjywrInfo() : nullptr;
    }
    if (!company) {
        ShowNotice(QStringLiteral("读取扣缴义务人信息失败。"));
        LogError(kLoadTag + QStringLiteral("no company record"));
        return false;
    }
    company->LoadById(id);
    if (company->GetId() != id) {
        ShowNotice(QStringLiteral("读取扣缴义务人信息失败。"));
        LogError(kLoadTag + LastErrorText(*company));
        return false;
    }
    company->InitContext();

    const auto kprx = GetKPRXManager();
    QString msg;
    if (!kprx || kprx->InitGlobalVars(msg, nullptr) == -1) {
        const QString text = kprx ? LastErrorText(*kprx) : QString();
        ShowNotice(QStringLiteral("初始化全局变量失败。"));
        LogError(kLoadTag + text);
        if (!text.isEmpty())
            ShowNotice(text);
        return false;
    }
    return true;
}

std::shared_ptr<ICodeDict> TfrmResetPassword::IdTypeDict() const
{
    return Supports<ICodeDict>(GetIdTypeDict());
}

void TfrmResetPassword::FillIdTypeLists()
{
    const auto dict = IdTypeDict();
    const QStringList lines = SelectPromptLine(dict ? dict->GetNames() : QString())
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (TYRNComboBox* box : {ui->cboZZLX1, ui->cboZZLX2, ui->cboZZLX3}) {
        box->clear();
        if (box->parentWidget()->isHidden())
            continue;
        box->addItems(lines);
        box->setCurrentIndex(0);
    }
}

bool TfrmResetPassword::RefusedWhileLocked()
{
    // Read again each time: another dialog may have locked the reset meanwhile.
    m_lock.Load();
    if (!m_lock.IsLocked())
        return false;
    ShowNotice(resetpwd::StillLockedMessage(m_lock.RemainingSeconds()));
    Finish(vcl::mrCancel);
    return true;
}

void TfrmResetPassword::CheckIdentity()
{
    if (RefusedWhileLocked())
        return;
    resetpwd::ClearMatches(m_persons);
    const auto dict = IdTypeDict();
    const TIdentityRow rows[] = {{ui->pnlNsr1, ui->edtXM1, ui->cboZZLX1, ui->edtZZHM1},
                                 {ui->pnlNsr2, ui->edtXM2, ui->cboZZLX2, ui->edtZZHM2},
                                 {ui->pnlNsr3, ui->edtXM3, ui->cboZZLX3, ui->edtZZHM3}};
    int checked = 0;
    for (int i = 0; i < 3; ++i) {
        const TIdentityRow& row = rows[i];
        if (row.panel->isHidden())
            continue;
        TIdentityInput input;
        input.name = gbk::trim(row.name->text());
        input.number = gbk::trim(row.number->text());
        if (dict && row.type->currentIndex() >= 0)
            input.typeCode = resetpwd::TypeCodeOf(dict->GetCode(row.type->currentText()));
        input.typeName = dict && input.typeCode ? dict->GetName(QString::number(input.typeCode)) : QString();
        if (const auto failure = resetpwd::MatchPerson(m_persons, input, i + 1)) {
            // Counted and stored before anything is shown.
            if (failure->wrongAnswer && m_lock.WrongTry()) {
                ShowNotice(resetpwd::LockedMessage());
                Finish(vcl::mrCancel);
                return;
            }
            ShowCheckFailure(*failure);
            return;
        }
        ++checked;
    }
    // Without loaded persons and context there is nothing the rows could have matched.
    if (checked == 0 || !m_contextReady)
        return;
    m_lock.RightTry();
    ui->pcMain->setCurrentWidget(ui->tsStep2);
    ui->edtXMM->setFocus(Qt::OtherFocusReason);
}

void TfrmResetPassword::CheckPassword()
{
    const QString password = gbk::trim(ui->edtXMM->text());
    if (const auto failure = resetpwd::CheckNewPassword(password, ui->edtQRMM->text(), ui->lblXMM->text())) {
        ShowCheckFailure(*failure);
        return;
    }
    const auto czy = GetCZYManager();
    if (!czy)
        return; // the getter has logged it
    if (czy->CheckPasswordRules(password) != 0) {
        ShowCheckFailure({"edtXMM", LastErrorText(*czy)});
        return;
    }
    if (czy->SetPassword(password) == -1) {
        ShowNotice(QStringLiteral("密码保存失败。"));
        LogError(QStringLiteral(" Tfrm_LogPwdMgr.btnSaveClick:") + LastErrorText(*czy));
        return;
    }
    // The new password is stored as a hash; the edits need not keep it.
    ui->edtXMM->clear();
    ui->edtQRMM->clear();
    ui->btnNext->hide();
    ui->btnCancle->hide();
    ui->btnOk->setGeometry(ui->btnNext->geometry());
    ui->btnOk->show();
    ui->pcMain->setCurrentWidget(ui->tsStep3);
}

void TfrmResetPassword::btnNextClick()
{
    GuardEdge("TfrmResetPassword.btnNextClick", [&] {
        if (ui->pcMain->currentWidget() == ui->tsStep1)
            CheckIdentity();
        else if (ui->pcMain->currentWidget() == ui->tsStep2)
            CheckPassword();
    });
}

void TfrmResetPassword::btnCancleClick()
{
    Finish(vcl::mrCancel);
}

void TfrmResetPassword::btnOkClick()
{
    Finish(vcl::mrOk);
}

void TfrmResetPassword::Finish(int result)
{
    // Closed before the first tick: nothing is to load into a dialog that is going.
    tmrLoadData->stop();
    const bool modal = inModalRun();
    setModalResult(result);
    if (!modal)
        close();
}

bool ShowResetPasswordDialog(QWidget* Owner)
{
    TTraceScope trace("ShowResetPasswordDialog");
    return GuardEdge("ShowResetPasswordDialog", [&] {
        QPointer<TfrmResetPassword> dlg = Tfrm_CustomDlgNew::Create<TfrmResetPassword>(Owner);
        return dlg && dlg->ShowModal() == vcl::mrOk;
    });
}
