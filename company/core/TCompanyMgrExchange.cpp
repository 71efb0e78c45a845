// The company manager's exchanges with the tax authority's service: the ticket exchange with its
// regional request and reply documents, and the company base-data refresh. The module has no such
// exchange yet: each operation says so in the error trace and the error information, the two that
// a road depends on also tell the user, and every one of them answers as a failure.

#include "company/core/TCompanyMgr.h"
#include "company/core/TCompanyMgr_BJ.h"
#include "company/core/TCompanyMgr_ZJ.h"

#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

namespace {

const QString& missingExchange()
{
    static const QString text = QStringLiteral("与税务局的数据交换尚未提供。");
    return text;
}

void tellUser(const QString& text)
{
    if (const auto ui = GetUIService())
        ui->ShowMessage(text, 0);
}

} // namespace

void TCompanyMgr::SetNetParam()
{
    TTraceScope trace("TCompanyMgr.SetNetParam");
    Failed("TCompanyMgr.SetNetParam", missingExchange(), true);
}

qint32 TCompanyMgr::TestConnection()
{
    TTraceScope trace("TCompanyMgr.TestConnection");
    Failed("TCompanyMgr.TestConnection", missingExchange(), true);
    return -1;
}

void TCompanyMgr::SwitchInfoToNSRSBH(const std::shared_ptr<IKPRXTicketInfo>& Info, bool Decrypt, QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.SwitchInfoToNSRSBH");
    Q_UNUSED(Info)
    Q_UNUSED(Decrypt)
    Nsrsbh.clear();
    try {
        Failed("TCompanyMgr.SwitchInfoToNSRSBH", missingExchange(), true);
        CloseSplash();
        tellUser(QStringLiteral("与税务局的数据交换尚未提供，无法由登录票据得到纳税人识别号。"));
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.SwitchInfoToNSRSBH", ExceptionMessage(e), true);
    }
}

bool TCompanyMgr::UpdateNSRSBHWhenThirdPartCall(const QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall");
    try {
        Failed("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall", missingExchange(), true);
        CloseSplash();
        tellUser(QStringLiteral("与税务局的数据交换尚未提供，无法核对纳税人识别号为%1的企业信息。").arg(Nsrsbh));
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall", ExceptionMessage(e), true);
    }
    return false;
}

QString TCompanyMgr_BJ::FetchNSRSBHByParam()
{
    TTraceScope trace("TCompanyMgr_BJ.FetchNSRSBHByParam");
    QString nsrsbh;
    try {
        if (const auto platformManager = GetPlatformManager())
            nsrsbh = platformManager->GetStartParam(QStringLiteral("nsrsbh"));
        if (!nsrsbh.isEmpty()) {
            LogError(QStringLiteral("外部传入了NSRSBH:[%1]").arg(nsrsbh));
            return nsrsbh;
        }
        // The ticket goes nowhere: the exchange that would turn it into the id is not there.
        SwitchInfoToNSRSBH(nullptr, false, nsrsbh);
    } catch (const std::exception& e) {
        Failed("TCompanyMgr_BJ.FetchNSRSBHByParam", ExceptionMessage(e), false);
    }
    return nsrsbh;
}

bool TCompanyMgr_BJ::DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    TTraceScope trace("TCompanyMgr_BJ.DoGenerateSwitchRpt");
    Q_UNUSED(Info)
    RequestFile.clear();
    Failed("TCompanyMgr_BJ.DoGenerateSwitchRpt", missingExchange(), true);
    return false;
}

void TCompanyMgr_BJ::DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr_BJ.DoParseSwitchResponseFile");
    Q_UNUSED(Files)
    Nsrsbh.clear();
    Failed("TCompanyMgr_BJ.DoParseSwitchResponseFile", missingExchange(), true);
}

bool TCompanyMgr_ZJ::DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    TTraceScope trace("TCompanyMgr_ZJ.DoGenerateSwitchRpt");
    Q_UNUSED(Info)
    RequestFile.clear();
    Failed("TCompanyMgr_ZJ.DoGenerateSwitchRpt", missingExchange(), true);
    return false;
}

void TCompanyMgr_ZJ::DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr_ZJ.DoParseSwitchResponseFile");
    Q_UNUSED(Files)
    Nsrsbh.clear();
    Failed("TCompanyMgr_ZJ.DoParseSwitchResponseFile", missingExchange(), true);
}
