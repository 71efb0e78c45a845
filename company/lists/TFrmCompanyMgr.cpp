#include "company/lists/TFrmCompanyMgr.h"
#include "ui_TFrmCompanyMgrView.h"

#include "company/core/IMutilCompanyMgrCore.h"

#include "platform/Gbk.h"
#include "shell/CompanyLibrary.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"
#include "shell/intf/TessalibIntf.h"
#include "shell/intf/f_CACheckInterface.h"
#include "ui/controls/TYRNCheckBox.h"

#include <QEvent>
#include <QSignalBlocker>

namespace {

// The splash's text shows until the host has answered; it closes on every way out.
class TEnterSplash
{
public:
    TEnterSplash() { SplashStatus(QStringLiteral("正在进入企业，请稍后...")); }
    ~TEnterSplash() { CloseSplash(); }
    TEnterSplash(const TEnterSplash&) = delete;
    TEnterSplash& operator=(const TEnterSplash&) = delete;
};

} // namespace

TFrmCompanyMgr::TFrmCompanyMgr(IMutilCompanyMgrCore& Core, QWidget* AOwner)
    : TFrmCompanyList(AOwner, TCompanyGrid::CompanyMgrLook, QSize(FormWidth, FormHeight))
    , m_core(Core)
{
    setObjectName(QStringLiteral("FrmCompanyMgr"));
    if (const auto records = GetKjywrInfoManager())
        m_all = records->NewKjywrInfos();
}

TFrmCompanyMgr::~TFrmCompanyMgr() = default;

bool TFrmCompanyMgr::CheckCompanyBeforeEnter(const QString& Nsrsbh, QString& Msg)
{
    const auto config = GetSysConfig();
    if (!config || !config->IsSpecialMode())
        return true;
    const auto platform = GetPlatformManager();
    const QString region = platform ? platform->GetRegionCode() : QString();
    if (region != u"65" && region != u"6500")
        return true;
    const auto check = GetCACommonCheck();
    if (!check || !check->NeedCheck(Nsrsbh))
        return true;
    return check->RunCheck(Nsrsbh, Msg) == 0;
}

void TFrmCompanyMgr::FormShow()
{
    TTraceScope trace("TFrmCompanyMgr.FormShow");
    TFrmCompanyList::FormShow();
    GuardEdge("TFrmCompanyMgr.FormShow", [this] {
        LoadCompanyRows();
        UpdateKjywrInfoTip();
    });
}

void TFrmCompanyMgr::LoadCompanyRows()
{
    const auto records = GetKjywrInfoManager();
    if (!records)
        return;
    if (!m_all)
        m_all = records->NewKjywrInfos();
    m_all->Clear();
    records->LoadKjywrInfos(m_all, QString(), 1);
    ShowCompanies(m_all);
}

void TFrmCompanyMgr::UpdateKjywrInfoTip()
{
    TTraceScope trace("TFrmCompanyMgr.UpdateKjywrInfoTip");
    ui->pnl_KjywrInfo->hide();
    ui->btnDelete->hide();
}

void TFrmCompanyMgr::ReloadCompanyList(bool Reload)
{
    {
        const QSignalBlocker quiet(ui->chbAll);
        ui->chbAll->setChecked(false);
    }
    if (Reload)
        LoadCompanyRows();
    else
        Grid()->Search(SearchNsrsbh(), SearchName());
}

void TFrmCompanyMgr::btnSearchClick()
{
    ReloadCompanyList(false);
}

void TFrmCompanyMgr::btnAddClick()
{
    const auto config = GetSysConfig();
    const qint32 count = m_all ? m_all->Count() : 0;
    if (config && config->IsCompanyLimitOn() && count >= config->GetMaxCompanyCount()) {
        ShowHostMessage(QStringLiteral("为保证系统正常运行，最多可添加%1户企业").arg(config->GetMaxCompanyCount()));
        return;
    }
    if (!m_core.AddCompany())
        return;
    if (const auto system = GetKPRXManager())
        system->CompaniesChanged();
    ReloadCompanyList(true);
    QString line = QStringLiteral("新增后加载所有企业信息：");
    for (qint32 i = 0; m_all && i < m_all->Count(); ++i) {
        const auto company = m_all->GetItem(i);
        line += company->GetName() + QLatin1Char('(') + company->GetNsrsbh() + QStringLiteral("); ");
    }
    LogError(line);
}

bool TFrmCompanyMgr::EnterCompany()
{
    m_core.SetEnterTick(qint64(TickCount()));
    if (const auto config = GetUserConfig())
        config->WriteString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"),
                            QString::number(quint32(m_core.GetEnterTick())));
    const TMainFormDisabled disabled;
    const auto company = Grid()->FocusedCompany();
    if (!company || !m_core.CanEnterCompany(company, 0, false))
        return false;
    QString refusal;
    if (!CheckCompanyBeforeEnter(company->GetNsrsbh(), refusal)) {
        ShowHostMessage(refusal);
        return false;
    }
    const TEnterSplash splash;
    const auto system = GetKPRXManager();
    if (!system)
        return false;
    const auto info = system->GetCompanyInfo(nullptr);
    const TMethod select = info ? info->GetSelectCallback() : TMethod();
    const auto uiService = GetUIService();
    if (system->EnterCompany(company, m_mode != 0, uiService ? uiService->GetMessageService() : nullptr, select))
        return true;
    system->CompaniesChanged();
    ShowHostMessage(LastErrorText(*system));
    return false;
}

void TFrmCompanyMgr::EnterFocusedCompany()
{
    TTraceScope trace("TFrmCompanyMgr.VSTMainClick");
    hide();
    // A failure anywhere brings the form back, so the modal run never goes on out of sight.
    if (GuardEdge("TFrmCompanyMgr.VSTMainClick", false, [this] { return EnterCompany(); }))
        setModalResult(vcl::mrOk);
    else
        show();
}

void TFrmCompanyMgr::VSTMainClick()
{
    EnterFocusedCompany();
}

void TFrmCompanyMgr::VSTMainKeyDown()
{
    // The same checked road as the enter image: Enter is no way around the checks.
    EnterFocusedCompany();
}

void TFrmCompanyMgr::ForceForegroundWindow()
{
    // Qt's own way forward; nothing of the system's settings is changed for it.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool TFrmCompanyMgr::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        GuardEdge("TFrmCompanyMgr.FormActivate", [this] { ForceForegroundWindow(); });
    return TFrmCompanyList::event(event);
}
