#include "company/lists/TFrmCompanyMgrView.h"
#include "ui_TFrmCompanyMgrView.h"

#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"
#include "company/lists/TCompanyMgrView.h"

#include "company/core/ICompanyDialogs.h"
#include "company/core/TCompanyMgr.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"
#include "shell/intf/TessalibIntf.h"
#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QLabel>
#include <QPointer>

#include <utility>

TFrmCompanyMgrView::TFrmCompanyMgrView(QWidget* AOwner)
    : TFrmCompanyList(AOwner, TCompanyGrid::CompanyViewLook, QSize(FormWidth, FormHeight))
{
    setObjectName(QStringLiteral("FrmCompanyMgrView"));
    connect(ui->btnDelete, &TYRNSpeedButton::clicked, this, &TFrmCompanyMgrView::btnDeleteClick);
    connect(sbtn_Close(), &QAbstractButton::clicked, this, &TFrmCompanyMgrView::sbtn_CloseClick);
    m_view = std::make_shared<TCompanyMgrView>(this);
}

TFrmCompanyMgrView::~TFrmCompanyMgrView() = default;

std::shared_ptr<ICompanyMgrView> TFrmCompanyMgrView::ViewIntf() const
{
    return m_view;
}

std::shared_ptr<IKjywrInfo> TFrmCompanyMgrView::Select(const std::shared_ptr<IKjywrInfos>& List)
{
    // Not read: every showing lists the host's companies as the search fields filter them.
    Q_UNUSED(List)
    TTraceScope trace("TFrmCompanyMgrView.Select");
    m_chosen.reset();
    const QPointer<TFrmCompanyMgrView> self(this);
    auto chosen = GuardEdge("TFrmCompanyMgrView.Select", std::shared_ptr<IKjywrInfo>(), [this, &self] {
        ShowModal();
        return self ? m_chosen : nullptr;
    });
    if (self)
        LetCompaniesGo();
    return chosen;
}

void TFrmCompanyMgrView::LetCompaniesGo()
{
    // The hidden view holds no company between two runs: the next showing reads them again.
    Grid()->LoadCompanies(nullptr);
    m_companies.reset();
    m_selection.clear();
    m_chosen.reset();
    if (m_declarations)
        m_declarations->Clear();
}

void TFrmCompanyMgrView::FormShow()
{
    TTraceScope trace("TFrmCompanyMgrView.FormShow");
    TFrmCompanyList::FormShow();
    GuardEdge("TFrmCompanyMgrView.FormShow", [this] {
        if (m_shownBefore) {
            CentreOnMainForm();
        } else {
            CentreOnScreen();
            m_shownBefore = true;
        }
        m_chosen.reset();
        LoadDeclareInfos();
        RefreshKjywrInfos(true);
        UpdateKjywrInfoTip();
        m_firstShow = false;
        CloseSplash();
    });
}

void TFrmCompanyMgrView::FormClose(vcl::TCloseAction& Action)
{
    TFrmCompanyList::FormClose(Action);
    // The host's one instance serves every later Select.
    Action = vcl::caHide;
}

void TFrmCompanyMgrView::sbtn_CloseClick()
{
    m_chosen.reset();
    setModalResult(vcl::mrCancel);
}

void TFrmCompanyMgrView::LoadDeclareInfos()
{
    const auto service = GetDeclareInfoService();
    if (!service)
        return;
    if (m_declarations)
        m_declarations->Clear();
    else
        m_declarations = service->NewDeclareInfos();
    const QString period = service->GetCurrentPeriod();
    if (service->LoadDeclareInfos(m_declarations, period, -1) != 0)
        LogError(LastErrorText(*service) + QStringLiteral("加载申报信息失败"));
    Grid()->SetDeclarations(m_declarations);
}

void TFrmCompanyMgrView::RefreshKjywrInfos(bool Reload)
{
    TTraceScope trace("TFrmCompanyMgrView.RefreshKjywrInfos");
    GuardEdge("TFrmCompanyMgrView.RefreshKjywrInfos", [&] {
        if (Reload || !m_companies) {
            // The rows shown go before the host's are read, so that the two are never held at once.
            Grid()->LoadCompanies(nullptr);
            m_companies.reset();
            const auto manager = GetKPRXCompanyManager();
            m_companies = manager ? manager->GetKjywrInfos() : nullptr;
            ShowCompanies(m_companies);
        } else {
            Grid()->Search(SearchNsrsbh(), SearchName());
        }
        const qint32 count = m_companies ? m_companies->Count() : 0;
        ui->btnDelete->setVisible(count != 1 && !m_firstShow);
    });
}

void TFrmCompanyMgrView::UpdateKjywrInfoTip()
{
    TTraceScope trace("TFrmCompanyMgrView.UpdateKjywrInfoTip");
    GuardEdge("TFrmCompanyMgrView.UpdateKjywrInfoTip", [this] {
        TCompanyGrid* grid = Grid();
        const int shown = grid->ShownCount();
        ui->lbl_QYZS->setText(QString::number(shown));
        ui->lbl_YSB->setText(QStringLiteral("0"));
        ui->lbl_WSB->setText(QStringLiteral("0"));
        if (!m_declarations)
            return;
        int declared = 0;
        for (int row = 0; row < shown; ++row) {
            const auto declaration = grid->CompanyModel()->Declaration(grid->Proxy()->SourceRow(row));
            const qint32 state = declaration ? declaration->GetDeclareState() : 0;
            if (declaration && state >= 4 && state <= 8)
                ++declared;
        }
        ui->lbl_YSB->setText(QString::number(declared));
        ui->lbl_WSB->setText(QString::number(shown - declared));
    });
}

void TFrmCompanyMgrView::btnSearchClick()
{
    // The held rows are filtered again; the totals stay those of the showing.
    RefreshKjywrInfos(false);
}

void TFrmCompanyMgrView::btnAddClick()
{
    const auto config = GetSysConfig();
    if (config && config->IsCompanyLimitOn() && HostCompanyCount() >= config->GetMaxCompanyCount()) {
        ShowHostMessage(QStringLiteral("为保证系统正常运行，最多可添加%1户企业").arg(config->GetMaxCompanyCount()));
        return;
    }
    if (DoAddCompany()) {
        RefreshKjywrInfos(true);
        UpdateKjywrInfoTip();
    }
}

qint32 TFrmCompanyMgrView::HostCompanyCount()
{
    // The list goes at once: it is not to be held beside the rows read after an add.
    const auto manager = GetKPRXCompanyManager();
    const auto companies = manager ? manager->GetKjywrInfos() : nullptr;
    return companies ? companies->Count() : 0;
}

TNewCompanyForm TFrmCompanyMgrView::NewCompanyForm(bool SBMMMode, const QString& RegionCode)
{
    if (SBMMMode)
        return TNewCompanyForm::Tfrm_NewCompany_SBMM;
    if (RegionCode == u"31" || RegionCode == u"3100")
        return TNewCompanyForm::Tfrm_NewCompany_SH;
    if (RegionCode == u"33" || RegionCode == u"3300")
        return TNewCompanyForm::Tfrm_NewCompany_ZJ;
    return TNewCompanyForm::Tfrm_NewCompany_STD;
}

bool TFrmCompanyMgrView::DoAddCompany()
{
    TTraceScope trace("TFrmCompanyMgrView.DoAddCompany");
    return GuardEdge("TFrmCompanyMgrView.DoAddCompany", false, [] {
        const auto config = GetSysConfig();
        const auto platform = GetPlatformManager();
        const TNewCompanyForm form =
            NewCompanyForm(config && config->IsSBMMMode(), platform ? platform->GetRegionCode() : QString());
        return CompanyDialogs().ShowNewCompany(form) == vcl::mrOk;
    });
}

void TFrmCompanyMgrView::CollectCheckedCompanies()
{
    m_selection = Grid()->CheckedCompanies();
}

void TFrmCompanyMgrView::DeleteCheckedCompanies(std::vector<std::shared_ptr<IKjywrInfo>> Companies)
{
    const auto manager = GetKPRXCompanyManager();
    const auto current = GetCurrentCompany();
    for (const auto& company : Companies) {
        if (current && company->GetId() == current->GetId()) {
            ShowHostMessage(QStringLiteral("不能删除当前登录的企业。"));
            continue;
        }
        if (manager)
            manager->DeleteCompany(company);
    }
    Companies.clear();
    RefreshKjywrInfos(true);
}

void TFrmCompanyMgrView::btnDeleteClick()
{
    GuardEdge("TFrmCompanyMgrView.btnDeleteClick", [this] {
        CollectCheckedCompanies();
        if (m_selection.empty()) {
            ShowHostMessage(QStringLiteral("请选择需要删除的企业。"));
            return;
        }
        const auto uiService = GetUIService();
        if (!uiService || !uiService->Confirm(QStringLiteral("确认删除所选企业吗？"), 0))
            return;
        DeleteCheckedCompanies(std::exchange(m_selection, {}));
        TCompanyMgr::ShowOperatorNotice();
        UpdateKjywrInfoTip();
    });
}

void TFrmCompanyMgrView::VSTMainClick()
{
    TTraceScope trace("TFrmCompanyMgrView.VSTMainClick");
    hide();
    // A failure anywhere brings the view back with its modal run going on, as the multi-company
    // manager does: out of sight it would hold the host's Select with nothing to close it by.
    if (!GuardEdge("TFrmCompanyMgrView.VSTMainClick", false, [this] { return ChooseFocusedCompany(); }))
        show();
}

bool TFrmCompanyMgrView::ChooseFocusedCompany()
{
    if (const auto config = GetUserConfig())
        config->WriteString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QString::number(TickCount()));
    const TMainFormDisabled disabled;
    const auto company = Grid()->FocusedCompany();
    if (!company)
        return false;
    const auto current = GetCurrentCompany();
    if (!current || company->GetId() != current->GetId()
        || gbk::equalsIgnoreAsciiCase(current->GetRemark(), QString::fromUtf16(UnLocalInit))) {
        m_chosen = company;
        setModalResult(vcl::mrOk);
        return true;
    }
    LogLevel(gbk::fromUnicode(
                 QStringLiteral("TFrmCompanyMgrView.VSTMainClick 当前企业【%1】已登录。").arg(current->GetNsrsbh()))
                 .constData());
    setModalResult(vcl::mrOk);
    // The company in use: the view is shown again while its modal run ends.
    return false;
}

void TFrmCompanyMgrView::VSTMainKeyDown()
{
    GuardEdge("TFrmCompanyMgrView.VSTMainKeyDown", [this] {
        const auto company = Grid()->FocusedCompany();
        const auto manager = GetKPRXCompanyManager();
        if (!company || !manager || !FinishRegistrationBeforeEntering(company))
            return;
        const auto uiService = GetUIService();
        if (manager->SwitchCompany(company, uiService ? uiService->GetMessageService() : nullptr)) {
            if (const auto system = GetKPRXManager())
                system->CompaniesChanged();
            return;
        }
        ShowHostMessage(LastErrorText(*manager));
    });
}
