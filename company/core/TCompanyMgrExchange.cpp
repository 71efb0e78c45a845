// The company manager's exchanges with the tax authority's service: each operation runs the
// exchange pieces over this manager, whose virtual operations keep the variant's own road.

#include "company/core/TCompanyMgr.h"
#include "company/core/TCompanyMgr_BJ.h"
#include "company/core/TCompanyMgr_ZJ.h"

#include "company/exchange/ExchangeDocuments.h"
#include "company/exchange/ITaxExchangeParts.h"
#include "company/exchange/TBaseDataRefresh.h"
#include "company/exchange/TSwitchExchange.h"

#include "shell/Exception.h"
#include "shell/TraceLog.h"

#include <exception>

// What the exchange pieces need of a manager, answered by the manager's own (virtual) operations.
class TCompanyMgrExchangeParts final : public ITaxExchangeParts
{
public:
    explicit TCompanyMgrExchangeParts(TCompanyMgr& Manager)
        : m_manager(Manager)
    {
    }

    void SetNetParam() override { m_manager.SetNetParam(); }
    qint32 TestConnection() override { return m_manager.TestConnection(); }
    QString GetActionCode() override { return m_manager.GetActionCode(); }
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) override
    {
        return m_manager.DoGenerateSwitchRpt(Info, RequestFile);
    }
    void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) override
    {
        m_manager.DoParseSwitchResponseFile(Files, Nsrsbh);
    }
    void Failed(const char* Tag, const QString& Message, bool Store) override
    {
        m_manager.Failed(Tag, Message, Store);
    }

private:
    TCompanyMgr& m_manager;
};

using exchange::TSwitchVariant;

void TCompanyMgr::SetNetParam()
{
    TCompanyMgrExchangeParts parts(*this);
    TSwitchExchange::SetNetParam(parts);
}

qint32 TCompanyMgr::TestConnection()
{
    TCompanyMgrExchangeParts parts(*this);
    return TSwitchExchange::TestConnection(parts);
}

void TCompanyMgr::SwitchInfoToNSRSBH(const std::shared_ptr<IKPRXTicketInfo>& Info, bool Decrypt, QString& Nsrsbh)
{
    TCompanyMgrExchangeParts parts(*this);
    TSwitchExchange::SwitchInfoToNSRSBH(parts, Info, Decrypt, Nsrsbh);
}

bool TCompanyMgr::UpdateNSRSBHWhenThirdPartCall(const QString& Nsrsbh)
{
    TCompanyMgrExchangeParts parts(*this);
    return TBaseDataRefresh::Run(parts, Nsrsbh);
}

QString TCompanyMgr_BJ::FetchNSRSBHByParam()
{
    TTraceScope trace("TCompanyMgr_BJ.FetchNSRSBHByParam");
    try {
        // A taxpayer id among the start parameters is taken as it is, or refused; only without one
        // is the ticket exchanged.
        bool given = false;
        const QString nsrsbh = StartParamNsrsbh(given);
        if (given) {
            if (!nsrsbh.isEmpty())
                LogError(QStringLiteral("外部传入了NSRSBH:[%1]").arg(nsrsbh));
            return nsrsbh;
        }
    } catch (const std::exception& e) {
        Failed("TCompanyMgr_BJ.FetchNSRSBHByParam", ExceptionMessage(e), false);
        return QString();
    }
    TCompanyMgrExchangeParts parts(*this);
    return TSwitchExchange::FetchNSRSBHByTicketBJ(parts);
}

bool TCompanyMgr_BJ::DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    TCompanyMgrExchangeParts parts(*this);
    return TSwitchExchange::GenerateRequest(parts, TSwitchVariant::Beijing, Info, RequestFile);
}

void TCompanyMgr_BJ::DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh)
{
    TCompanyMgrExchangeParts parts(*this);
    TSwitchExchange::ParseReply(parts, TSwitchVariant::Beijing, Files, Nsrsbh);
}

bool TCompanyMgr_ZJ::DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    TCompanyMgrExchangeParts parts(*this);
    return TSwitchExchange::GenerateRequest(parts, TSwitchVariant::Zhejiang, Info, RequestFile);
}

void TCompanyMgr_ZJ::DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh)
{
    TCompanyMgrExchangeParts parts(*this);
    TSwitchExchange::ParseReply(parts, TSwitchVariant::Zhejiang, Files, Nsrsbh);
}
