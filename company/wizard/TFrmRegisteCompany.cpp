#include "company/wizard/TFrmRegisteCompany.h"
#include "ui_TFrmRegisteCompany.h"

#include "company/wizard/TFrameBaseInfo_STD.h"
#include "company/wizard/TFrameRegBase.h"
#include "company/wizard/TProcedureFlow.h"
#include "company/wizard/TframeBaseInfo_SBMM.h"
#include "company/wizard/TframeBaseInfo_SH.h"
#include "company/wizard/TframeBaseInfo_ZJ.h"
#include "company/wizard/TframeDBBackup.h"
#include "company/wizard/TframePWDSet.h"
#include "company/wizard/TframeTaxInfo.h"
#include "company/wizard/TframeTaxorCollect.h"
#include "company/wizard/WizardImages.h"

#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/TApplication.h"
#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/hints/TCustomHint.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr QSize NextButtonSize(130, 42);

const QString& editionFunctionCode()
{
    static const QString code = QStringLiteral("07570100010000");
    return code;
}

} // namespace

TFrmRegisteCompany::TFrmRegisteCompany(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TFrmRegisteCompany>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("单位新增"));
    lblSysTitle()->setText(QStringLiteral("单位新增"));
    // The wizard draws its own header and bottom: the inherited bars take no room.
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    pnlBody()->setBorderColor(Qt::black);
    resize(859, 539);
    setPosition(vcl::poDesktopCenter);

    ui->img_Close->setPngImg(wizardimages::CloseImage(ui->img_Close->size(), false));
    ui->img_Close->setPngOver(wizardimages::CloseImage(ui->img_Close->size(), true));
    SetNextImage(QPixmap());
    for (QWidget* panel : {ui->pnlStep1, ui->pnlStep2, ui->pnlStep3, ui->pnlStep4, ui->pnlStep5}) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    ui->lbl_NetConfig->installEventFilter(this);

    connect(ui->btnNext, &QAbstractButton::clicked, this, &TFrmRegisteCompany::btnNextClick);
    connect(ui->img_Close, &QAbstractButton::clicked, this, &TFrmRegisteCompany::img_CloseClick);
    connect(ui->pnlHeader, &TQmrtPanel::mouseDown, this, &TFrmRegisteCompany::pnlHeaderMouseDown);

    // FormCreate: no tabs, the first page.
    ui->pgcStep->setCurrentIndex(0);
}

TFrmRegisteCompany::~TFrmRegisteCompany()
{
    BalloonHintsOff();
    // The frames go before the form's own widgets.
    m_currentFrame = nullptr;
    m_steps.clear();
}

QLabel* TFrmRegisteCompany::lblTaxInfo() const
{
    return ui->lblTaxInfo;
}

QStackedWidget* TFrmRegisteCompany::pgcStep() const
{
    return ui->pgcStep;
}

TPNGImageButton* TFrmRegisteCompany::btnNext() const
{
    return ui->btnNext;
}

TFrameRegBase* TFrmRegisteCompany::Step(int Index) const
{
    return Index >= 0 && Index < StepCount() ? m_steps[size_t(Index)].get() : nullptr;
}

void TFrmRegisteCompany::ApplySkin()
{
    SetSkinSchemeCtrls(this);
}

TFrameRegBase* TFrmRegisteCompany::CreateStep(TRegisteFrame Step)
{
    switch (Step) {
    case TRegisteFrame::TFrameBaseInfo_STD:
        return new TFrameBaseInfo_STD(this);
    case TRegisteFrame::TframeBaseInfo_SBMM:
        return new TframeBaseInfo_SBMM(this);
    case TRegisteFrame::TframeBaseInfo_SH:
        return new TframeBaseInfo_SH(this);
    case TRegisteFrame::TframeBaseInfo_ZJ:
        return new TframeBaseInfo_ZJ(this);
    case TRegisteFrame::TframeTaxInfo:
        return new TframeTaxInfo(this);
    case TRegisteFrame::TframeTaxorCollect:
        return new TframeTaxorCollect(this);
    case TRegisteFrame::TframePWDSet:
        return new TframePWDSet(this);
    case TRegisteFrame::TframeDBBackup:
        return new TframeDBBackup(this);
    }
    return nullptr;
}

void TFrmRegisteCompany::AddStep(TFrameRegBase* Frame, int Index)
{
    Q_UNUSED(Index)
    TTraceScope trace("TFrmAddNewCompany.InitUI");
    std::unique_ptr<TFrameRegBase> owned(Frame);
    GuardEdge("TFrmAddNewCompany.InitUI", [&] {
        if (!owned)
            return;
        m_steps.push_back(std::move(owned));
        if (m_steps.size() == 1) {
            m_currentFrame = m_steps.front().get();
            m_currentFrame->InitFrameUI();
            PlaceFrame(m_currentFrame);
        }
    });
}

void TFrmRegisteCompany::AddStep(TRegisteFrame Step, int Index)
{
    AddStep(CreateStep(Step), Index);
}

TQmrtPanel* TFrmRegisteCompany::StepPanel() const
{
    QWidget* page = ui->pgcStep->currentWidget();
    auto* panel = page ? page->findChild<TQmrtPanel*>() : nullptr;
    return panel ? panel : ui->pnlStep1;
}

void TFrmRegisteCompany::PlaceFrame(TFrameRegBase* Frame)
{
    if (!Frame)
        return;
    TQmrtPanel* panel = StepPanel();
    Frame->setParent(panel);
    panel->layout()->addWidget(Frame);
    Frame->show();
}

void TFrmRegisteCompany::ShowTaxInfoOnly()
{
    ui->lblTaxInfo->show();
    ui->pgcStep->setCurrentIndex(3);
    // The step shows on the page shown, instead of on a page out of sight.
    PlaceFrame(m_currentFrame);
    btnNextClick();
}

void TFrmRegisteCompany::InitProcedureView()
{
    TTraceScope trace("TFrmRegisteCompany.InitProcedureView");
    GuardEdge("TFrmRegisteCompany.InitProcedureView", [&] {
        if (!m_steps.empty())
            return;
        const auto sysConfig = GetSysConfig();
        const auto platform = GetPlatformManager();
        TWizardConfig config;
        config.specialMode = sysConfig && sysConfig->IsSpecialMode();
        config.sbmmMode = sysConfig && sysConfig->IsSBMMMode();
        config.regionCode = platform ? platform->GetRegionCode() : QString();
        config.backupStepEnabled = sysConfig && sysConfig->IsDBBackupStepEnabled();
        ui->imgProcedure->setVisible(!config.specialMode);
        const QList<TWizardPage> pages = WizardPages(config);
        if (config.specialMode) {
            AddStep(TRegisteFrame::TframeTaxInfo, 0);
            ui->lblTaxInfo->show();
            return;
        }
        QStringList captions;
        for (const TWizardPage& page : pages) {
            captions << page.caption;
            AddStep(page.step, int(captions.size()) - 1);
        }
        m_flow = std::make_shared<TProcedureFlow>(StepCount(), captions);
    });
}

QSize TFrmRegisteCompany::GetImageSize() const
{
    return ui->imgProcedure->size();
}

void TFrmRegisteCompany::PaintFlow(int Step)
{
    if (!m_flow)
        return;
    m_procedureImage = QImage(GetImageSize(), QImage::Format_ARGB32);
    m_flow->LocateFlow(m_procedureImage, Step, GetImageSize());
    ui->imgProcedure->setPixmap(QPixmap::fromImage(m_procedureImage));
}

bool TFrmRegisteCompany::HasEditionFunctionCode()
{
    const auto factory = GetServiceFactory();
    const auto lists = factory ? factory->GetListFactory() : nullptr;
    const auto codes = lists ? lists->NewStringList() : nullptr;
    const auto platform = GetPlatformManager();
    if (!codes || !platform)
        return false;
    platform->GetFunctionCodes(codes);
    return codes->IndexOf(editionFunctionCode()) != -1;
}

void TFrmRegisteCompany::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    CloseSplash();
    TCustomHint::SetBalloonHints(true, platform::Application());
    m_balloonHints = true;
    GuardEdge("TFrmRegisteCompany.FormShow", [&] {
        const auto platform = GetPlatformManager();
        const QString region = platform ? platform->GetRegionCode() : QString();
        const bool edition = region.left(2) == QLatin1String("50") && HasEditionFunctionCode();
        ui->lbl1->setText(WelcomeText(region, edition, ui->lbl1->text()));
    });
    InitProcedureView();
    if (m_flow)
        PaintFlow(1);
    GuardEdge("TFrmRegisteCompany.FormShow", [&] {
        if (!m_resuming)
            ResumeOpenRegistration();
        // The first step registered the company already.
        if (m_resuming && m_stepIndex == 0 && StepCount() > 1)
            GoToStep(1);
    });
}

void TFrmRegisteCompany::ResumeRegistration(const std::shared_ptr<IKjywrInfo>& Company)
{
    if (!Company)
        return;
    LogError(QStringLiteral("企业%1的注册尚未完成，注册向导继续其余的步骤。").arg(Company->GetNsrsbh()));
    m_resuming = true;
    m_newCompany = Company;
    ui->img_Close->hide();
}

void TFrmRegisteCompany::ResumeOpenRegistration()
{
    if (m_stepIndex != 0 || m_newCompany)
        return;
    // The host makes the company current before it shows its registration view; its store says
    // whether the registration reached the last step.
    const auto current = GetCurrentCompany();
    const auto store = GetKjywrInfoManager();
    const auto access = GetGlobalAccess();
    if (!current || !store || !access || store->GetRegistrationOpen(current) != 1)
        return;
    // A copy: the current-company record changes with every company entered.
    auto company = access->NewKjywrInfo();
    if (!company)
        return;
    company->Assign(current);
    ResumeRegistration(company);
}

void TFrmRegisteCompany::MarkRegistrationOpen(bool Open)
{
    // A store that cannot keep the mark only loses the resume at a later start.
    const auto store = GetKjywrInfoManager();
    if (!store || store->SetRegistrationOpen(m_newCompany, Open) != 0)
        LogError(QStringLiteral("[TFrmRegisteCompany.MarkRegistrationOpen]企业注册状态未能记录（%1）。")
                     .arg(Open ? QStringLiteral("未完成") : QStringLiteral("已完成")));
}

void TFrmRegisteCompany::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    Action = vcl::caHide;
    BalloonHintsOff();
}

void TFrmRegisteCompany::hideEvent(QHideEvent* event)
{
    Tfrm_KPRXCustomDlg::hideEvent(event);
    BalloonHintsOff();
}

void TFrmRegisteCompany::BalloonHintsOff()
{
    if (!m_balloonHints)
        return;
    m_balloonHints = false;
    TCustomHint::SetBalloonHints(false, platform::Application());
}

void TFrmRegisteCompany::closeEvent(QCloseEvent* event)
{
    // With a company registered and entered, only Next goes on.
    if (ClosingLocked()) {
        event->ignore();
        return;
    }
    Tfrm_KPRXCustomDlg::closeEvent(event);
}

void TFrmRegisteCompany::changeEvent(QEvent* event)
{
    Tfrm_KPRXCustomDlg::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        BringDialogToFront();
}

bool TFrmRegisteCompany::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lbl_NetConfig && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lbl_NetConfigClick();
        return true;
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void TFrmRegisteCompany::NextStep()
{
    const TStepMove move = NextStepMove(m_stepIndex, StepCount());
    if (move.saveIndex < 0)
        return;
    m_stepIndex = move.saveIndex;
    m_currentFrame = Step(m_stepIndex);
    if (!m_currentFrame->SaveInfo())
        return;
    if (move.finishes) {
        if (m_newCompany)
            MarkRegistrationOpen(false);
        setModalResult(vcl::mrOk);
        return;
    }
    GoToStep(move.nextIndex);
}

void TFrmRegisteCompany::GoToStep(int Index)
{
    TFrameRegBase* old = m_currentFrame;
    m_stepIndex = Index;
    // From the second step on the header offers no way out.
    ui->lbl_NetConfig->hide();
    ui->img_Close->hide();
    if (ui->imgProcedure->isVisibleTo(this) && m_flow) {
        ui->imgProcedure->clear();
        PaintFlow(m_stepIndex + 1);
    }
    if (old) {
        old->hide();
        old->setParent(this);
        old->hide();
    }
    m_currentFrame = Step(m_stepIndex);
    m_currentFrame->InitFrameUI();
    PlaceFrame(m_currentFrame);
    m_currentFrame->setFocus(Qt::OtherFocusReason);
    if (m_stepIndex == StepCount() - 1) {
        const auto environment = GetAppEnvironment();
        const QString dir = environment ? environment->GetImageDir() : QString();
        const QString file = dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("BeginAPP.png"));
        QPixmap picture;
        if (!file.isEmpty() && QFileInfo(file).isFile() && picture.load(file))
            SetNextImage(picture);
    }
}

void TFrmRegisteCompany::SetNextImage(const QPixmap& Picture)
{
    if (!Picture.isNull()) {
        ui->btnNext->setPngImg(Picture);
        ui->btnNext->setPngOver(Picture);
        ui->btnNext->setPngDown(Picture);
        return;
    }
    ui->btnNext->setPngImg(
        wizardimages::ButtonFace(NextButtonSize, QColor(0xff, 0x84, 0x00), QStringLiteral("下一步")));
    ui->btnNext->setPngOver(
        wizardimages::ButtonFace(NextButtonSize, QColor(0xff, 0x9a, 0x2e), QStringLiteral("下一步")));
    ui->btnNext->setPngDown(
        wizardimages::ButtonFace(NextButtonSize, QColor(0xe0, 0x72, 0x00), QStringLiteral("下一步")));
}

void TFrmRegisteCompany::btnNextClick()
{
    // One save at a time: the button stays off until the step has answered.
    ui->btnNext->setEnabled(false);
    struct TEnableAgain
    {
        TPNGImageButton* button;
        ~TEnableAgain() { button->setEnabled(true); }
    } enableAgain{ui->btnNext};
    GuardEdge("TFrmRegisteCompany.btnNextClick", [&] { NextStep(); });
}

void TFrmRegisteCompany::img_CloseClick()
{
    GuardEdge("TFrmRegisteCompany.img_CloseClick", [&] {
        if (ClosingLocked())
            return;
        const auto uiService = GetUIService();
        if (uiService && uiService->Confirm(QStringLiteral("软件设置还未完成，是否确认要退出系统？"), 0))
            setModalResult(vcl::mrCancel);
    });
}

void TFrmRegisteCompany::btnCloseSBMSClick()
{
    if (!ClosingLocked())
        setModalResult(vcl::mrCancel);
}

void TFrmRegisteCompany::lbl_NetConfigClick()
{
    GuardEdge("TFrmRegisteCompany.lbl_NetConfigClick", [] {
        if (const auto platform = GetPlatformManager())
            platform->ShowNetworkSettings();
    });
}

void TFrmRegisteCompany::pnlHeaderMouseDown()
{
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void TFrmRegisteCompany::NewCompany(const std::shared_ptr<IKjywrInfo>& Company)
{
    m_newCompany = Company;
    if (!m_newCompany)
        return;
    // The company is stored from here on, also when entering it fails and the step stays: the
    // wizard can only go on, and the registration stays open until the last step is saved.
    ui->img_Close->hide();
    MarkRegistrationOpen(true);
}

void TFrmRegisteCompany::ResetSteps()
{
    m_currentFrame = nullptr;
    m_steps.clear();
    m_stepIndex = 0;
    m_flow.reset();
    m_newCompany.reset();
    m_resuming = false;
    m_procedureImage = QImage();
    ui->imgProcedure->clear();
    ui->imgProcedure->show();
    ui->lblTaxInfo->hide();
    ui->lbl_NetConfig->show();
    ui->img_Close->show();
    ui->pgcStep->setCurrentIndex(0);
    SetNextImage(QPixmap());
}

qint32 TFrmRegisteCompany::ShowRegiste(void* Reserved, std::shared_ptr<IKjywrInfo>& Company)
{
    Q_UNUSED(Reserved)
    TTraceScope trace("TFrmRegisteCompany.ShowRegiste");
    // An out argument: nothing the caller held before is answered.
    Company.reset();
    return GuardEdge("TFrmRegisteCompany.ShowRegiste", qint32(-1), [&] {
        if (inModalRun())
            throw Exception(QStringLiteral("注册向导已在显示中"));
        // Every showing starts afresh, never on the last step with the old company.
        ResetSteps();
        qint32 result = RegisteResult(ShowModal());
        // A run ended from outside (the application quitting) after the company was stored is no
        // cancel by the user: the registration is not finished.
        if (result == 3 && ClosingLocked())
            result = -1;
        if (result == 0)
            Company = m_newCompany;
        return result;
    });
}
