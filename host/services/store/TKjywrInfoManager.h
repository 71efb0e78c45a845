#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KjywrIntf.h"

#include <QString>

#include <memory>
#include <mutex>

class IDebugger;
class TGlobalAccess;

// The host's store of company records (KJYWRXXB), one per host session.
class QVSERVICES_EXPORT TKjywrInfoManager : public TInterfacedObject<IKjywrInfoManager>
{
public:
    TKjywrInfoManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);

    std::shared_ptr<IKjywrInfo> NewKjywrInfo() override;
    std::shared_ptr<IKjywrInfos> NewKjywrInfos() override;
    // The list is emptied (a null list is made) and filled in the list order (SetListOrder). Nsrsbh,
    // trimmed, matches the taxpayer id exactly; empty loads every company. Flag 1 loads the valid
    // records (those the user may enter), 0 every record, those marked invalid included. 0, or -1
    // with lastError for another flag or a database failure.
    qint32 LoadKjywrInfos(std::shared_ptr<IKjywrInfos>& List, const QString& Nsrsbh, qint32 Flag) override;
    // The current company's id as decimal text; false, Id empty, when none is entered.
    bool GetCurrentCompanyId(QString& Id) override;
    // Kept by company id in KJYWRZCWWC; a company without an id is never open.
    qint32 GetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company) override;
    qint32 SetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company, bool Open) override;

    // Host side.
    QString lastError() const;
    // The order the lists are filled in: by id, the default, or by taxpayer id or by name (the id
    // deciding between equal ones), so that the first listed company need not be the one of the
    // smallest id; by name also among the departments of one taxpayer id.
    enum class TListOrder
    {
        ById,
        ByNsrsbh,
        ByName,
    };
    void SetListOrder(TListOrder Order);

private:
    qint32 fail(const QString& message, const char* where = "LoadKjywrInfos");

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    mutable std::mutex lock_;
    QString lastError_;
    TListOrder listOrder_ = TListOrder::ById;
};
