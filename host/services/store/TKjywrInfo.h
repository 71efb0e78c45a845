#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KjywrIntf.h"

#include <QByteArray>
#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <array>
#include <memory>
#include <mutex>

class IDebugger;
class TErrorInfo;
class TGlobalAccess;

// The columns of one row of KJYWRXXB.
struct TKjywrData
{
    qint32 id = 0; // KJYWRID; 0 until stored
    QString nsrsbh; // KJYWRBM, the taxpayer id the module knows the company by
    QString name; // KJYWRMC
    QString authorityNsrsbh; // NSRSBH
    QString swdjzh; // SWDJZH
    QString djxh; // DJXH
    QString account; // DZBSZHH
    QString legalPerson; // FDDBR
    QString address; // DZ
    QString phone; // LXDH
    QString taxOffice; // ZGSWJG
    QString taxBranch; // ZGSWKFJ
    QString registerType; // DJZCLX
    double registerDate = 0; // DJRQ
    QString taxpayerState; // NSRZT
    QString caId; // CAID
    qint32 registerMode = 0; // ZCMS
    qint32 branchStatus = 0; // FZJGZT
    QString branchNo; // FZJGBH
    QString branchName; // FZJGMC
    bool branchEnabled = false; // SFQYFZJG
    QString remark; // BZ
    bool valid = true; // YXBZ

    friend bool operator==(const TKjywrData&, const TKjywrData&) = default;
};

// The text columns of one stored row, in the order of TKjywrInfo::COLUMNS, as SQLite hands them
// out (UTF-8, one after the other): a record decodes a text when it is read, so that a list of many
// companies pays only for the texts it shows.
struct TKjywrRawTexts
{
    static constexpr int Count = 17;
    QByteArray bytes;
    std::array<qint32, Count> ends{}; // where each text ends in bytes
};

// One row of KJYWRXXB as it was read: the numbers, and the texts undecoded. Never changed once
// made, so that the records of every read of an unchanged table can share it.
struct TKjywrRow
{
    qint32 id = 0;
    double registerDate = 0;
    qint32 registerMode = 0;
    qint32 branchStatus = 0;
    bool branchEnabled = false;
    bool valid = true;
    TKjywrRawTexts texts;

    // The text at position index of TKjywrRawTexts.
    QString text(int index) const;
    // Every column.
    TKjywrData data() const;
};

// One withholding agent's record over KJYWRXXB of the host's database.
class QVSERVICES_EXPORT TKjywrInfo : public TInterfacedObject<IKjywrInfo>
{
public:
    TKjywrInfo(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);
    // A stored row as read, shared with other records until this one is changed: every setter,
    // Assign, LoadById and SetData first give the record its own copy of the columns, so that no
    // other record sees a change this one has not saved.
    TKjywrInfo(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger,
               std::shared_ptr<const TKjywrRow> row);
    ~TKjywrInfo() override;

    // Every column, the id included: the module swaps the current company's context this way. A
    // record of another kind gives what its interface shows; null changes nothing.
    void Assign(const std::shared_ptr<IKjywrInfo>& Source) override;
    std::shared_ptr<IErrorInfo> GetLastError() override;
    qint32 GetId() override;
    QString GetLegalPerson() override;
    QString GetAddress() override;
    QString GetAccount() override;
    QString GetNsrsbh() override;
    QString GetTaxOffice() override;
    QString GetPhone() override;
    QString GetName() override;
    QString GetRemark() override;
    // An id not stored leaves the record as it was, with the reason in GetLastError.
    void LoadById(qint32 Id) override;
    void SetAccount(const QString& S) override;
    void SetNsrsbh(const QString& S) override;
    void SetCAId(const QString& S) override;
    void SetRemark(const QString& S) override;
    // SAVETYPE=UPDATE writes the stored row, SAVETYPE=INSERT adds a row and takes its id; without a
    // save type a record not yet stored is added, a stored one written. 0, or -1 with GetLastError.
    qint32 Save(const QString& Params = QString::fromLatin1("SAVETYPE=UPDATE;")) override;
    // This record becomes the host's current company; the platform and the environment follow it.
    void InitContext() override;
    qint32 GetRegisterMode() override;
    qint32 GetBranchStatus() override;
    QString GetBranchNo() override;
    QString GetBranchName() override;
    bool IsBranchEnabled() override;
    QString GetTaxBranch() override;
    QString GetRegisterType() override;
    double GetRegisterDate() override;
    QString GetTaxpayerState() override;

    // Host side: the columns the module only reads.
    TKjywrData Data() const;
    void SetData(const TKjywrData& data);
    void SetName(const QString& S);
    void SetLegalPerson(const QString& S);
    void SetAddress(const QString& S);
    void SetPhone(const QString& S);
    void SetTaxOffice(const QString& S);
    void SetTaxBranch(const QString& S);
    void SetRegisterType(const QString& S);
    void SetRegisterDate(double days);
    void SetTaxpayerState(const QString& S);
    void SetRegisterMode(qint32 mode);
    void SetBranchStatus(qint32 status);
    void SetBranchNo(const QString& S);
    void SetBranchName(const QString& S);
    void SetBranchEnabled(bool enabled);
    void SetSwdjzh(const QString& S);
    void SetDjxh(const QString& S);
    void SetAuthorityNsrsbh(const QString& S);
    void SetValid(bool valid);
    QString GetCAId();

    // The host's date-time of a date: days since 1899-12-30.
    static double DayCount(const QDate& date);
    // The record of a row selected with COLUMNS.
    static TKjywrData FromRecord(const QSqlRecord& record);
    // Every column, in the order FromRecord and the statements use.
    static const QString COLUMNS;
    // The position in COLUMNS of each text of TKjywrRawTexts.
    static const std::array<int, TKjywrRawTexts::Count>& RawTextColumns();
    // The stored row this record still shares with the records of other reads; null once the record
    // has columns of its own.
    std::shared_ptr<const TKjywrRow> SharedRow() const;

private:
    qint32 fail(const QString& where, const QString& message);
    void succeed();
    template <class T>
    void set(T TKjywrData::*field, const T& value);
    QString text(int index) const;
    template <class T>
    T number(T TKjywrData::*own, T TKjywrRow::*shared) const;
    // The record's own columns, copied from the shared row first when it has none yet; under lock_.
    TKjywrData& ownLocked();

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    mutable std::mutex lock_;
    // Made when first asked for or needed: most records of a list never fail.
    std::shared_ptr<TErrorInfo> error_;
    // Exactly one of the two: the row as read, shared, or the record's own columns.
    std::shared_ptr<const TKjywrRow> row_;
    std::unique_ptr<TKjywrData> own_;
};
