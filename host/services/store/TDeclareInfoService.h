#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_DeclareInfoIntf.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

class TErrorInfo;

// One declaration of a company for a period.
struct TDeclareRecord
{
    qint32 CompanyId = 0;
    QString Period; // "yyyyMM"
    qint32 State = 0;
};

// A company's declaration state. States 4 to 8 count as declared.
class QVSERVICES_EXPORT TDeclareInfo : public TInterfacedObject<IDeclareInfo>
{
public:
    enum State : qint32 {
        StateNone = 0,        // nothing filled in
        StateFilling = 1,     // being filled in
        StateReady = 2,       // complete, not sent
        StateSendFailed = 3,  // sending failed
        StateSent = 4,        // sent, awaiting the reply
        StateAccepted = 5,    // accepted, tax due not yet paid
        StatePaid = 6,        // accepted and paid
        StateNoTaxDue = 7,    // accepted, nothing to pay
        StateCorrected = 8,   // corrected after acceptance
        StateRejected = 9,    // refused by the tax authority
        StateVoided = 10,     // withdrawn
    };

    TDeclareInfo() = default;
    explicit TDeclareInfo(const TDeclareRecord& record);

    // The state as two digits, then its text: sorts by state first.
    QString GetStateSortText() override;
    qint32 GetDeclareState() override;
    QString GetStateText() override;

    qint32 companyId() const { return record_.CompanyId; }
    QString period() const { return record_.Period; }
    static QString stateText(qint32 state);
    static bool isDeclared(qint32 state) { return state >= StateSent && state <= StateCorrected; }

private:
    TDeclareRecord record_;
};

class QVSERVICES_EXPORT TDeclareInfos : public TInterfacedObject<IDeclareInfos>
{
public:
    // Null outside 0 .. count() - 1.
    std::shared_ptr<IDeclareInfo> GetItem(qint32 Index) override;
    void Clear() override;
    qint32 IndexOfCompany(qint32 CompanyId) override;

    qint32 count() const { return static_cast<qint32>(items_.size()); }
    void add(std::shared_ptr<TDeclareInfo> info);

private:
    QList<std::shared_ptr<TDeclareInfo>> items_;
    // Where each company's first declaration stands: the lists look it up for every company row.
    QHash<qint32, qint32> firstOfCompany_;
};

// Declarations from the host's register. The register and the period are the host's, shared by
// every service object (the global access answers a new service on each call).
class QVSERVICES_EXPORT TDeclareInfoService : public TInterfacedObject<IDeclareInfoService>
{
public:
    // Results of LoadDeclareInfos besides 0.
    enum Result : qint32 {
        ResultBadList = -1,   // the list is not this host's
        ResultBadPeriod = -2, // the period is not "yyyyMM"
        ResultFailing = -3,   // the host was told to fail
    };

    TDeclareInfoService();

    std::shared_ptr<IErrorInfo> GetLastError() override;
    // The host's period when set, else this month as "yyyyMM".
    QString GetCurrentPeriod() override;
    std::shared_ptr<IDeclareInfos> NewDeclareInfos() override;
    // Adds the period's records (of one company, or all with -1) to List, after what it holds;
    // a null List gets a new one.
    qint32 LoadDeclareInfos(std::shared_ptr<IDeclareInfos>& List, const QString& Period,
                            qint32 CompanyId = -1) override;

    // Host side. A later record of the same company and period replaces the earlier one.
    static void AddDeclaration(const TDeclareRecord& record);
    static void ClearDeclarations();
    static QList<TDeclareRecord> Declarations();
    // An empty text goes back to this month.
    static void SetCurrentPeriod(const QString& period);
    // A non-empty message makes every LoadDeclareInfos fail with it; empty ends that.
    static void SetLoadFailure(const QString& message);

private:
    qint32 fail(qint32 code, const QString& message);

    std::shared_ptr<TErrorInfo> lastError_;
};
