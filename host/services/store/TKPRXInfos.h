#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KPRXMgrIntf.h"

#include <QString>
#include <QStringList>

#include <mutex>

// The small records of the host's system and company managers. Each keeps what it is given, under
// its own lock; the host side reads them back.

// The company an outside program names, and the company-selection callback.
class QVSERVICES_EXPORT TKPRXCompanyInfo : public TInterfacedObject<IKPRXCompanyInfo>
{
public:
    void SetExtra(void* Value) override;
    // Taxpayer id, name and extra value; the selection callback stays, it belongs to the session.
    void Clear() override;
    TMethod GetSelectCallback() override;
    void SetNsrsbh(const QString& S) override;
    void SetName(const QString& S) override;
    void SetSelectCallback(void* Proc, void* Data) override;

    // Host side.
    QString Nsrsbh() const;
    QString Name() const;
    void* Extra() const;

private:
    mutable std::mutex lock_;
    QString nsrsbh_;
    QString name_;
    void* extra_ = nullptr;
    TMethod selectCallback_;
};

// Where the module hands over its CA and identity checks; the host may call them.
class QVSERVICES_EXPORT TKPRXCheckHandler : public TInterfacedObject<IKPRXCheckHandler>
{
public:
    // The PIN the host supplies; empty (the module then asks the user) unless the host set one.
    QString GetPin() override;
    void SetCACheckCallback(void* Proc, void* Data) override;
    void SetIdentityCheckCallback(void* Proc, void* Data) override;

    // Host side. The PIN stays in memory only.
    void SetPin(const QString& pin);
    TMethod CACheckCallback() const;
    TMethod IdentityCheckCallback() const;

private:
    mutable std::mutex lock_;
    QString pin_;
    TMethod caCheck_;
    TMethod identityCheck_;
};

// A log-in ticket of the tax authority's web service.
class QVSERVICES_EXPORT TKPRXTicketInfo : public TInterfacedObject<IKPRXTicketInfo>
{
public:
    QString GetUserName() override;
    QString GetPassword() override;
    QString GetNsrsbh() override;
    QString GetTicket() override;
    void SetTicket(const QString& S) override;

    // Host side: what the host's log-in produced.
    void SetUserName(const QString& S);
    void SetPassword(const QString& S);
    void SetNsrsbh(const QString& S);

private:
    mutable std::mutex lock_;
    QString userName_;
    QString password_;
    QString nsrsbh_;
    QString ticket_;
};

// The registration data of one company. The password is the online tax system's: it is kept in
// memory for the registration and never stored.
class QVSERVICES_EXPORT TKPRXRegInfo : public TInterfacedObject<IKPRXRegInfo>
{
public:
    QString GetUserName() override;
    void SetNsrsbh(const QString& S) override;
    void SetName(const QString& S) override;
    void SetPassword(const QString& S) override;
    void SetNetMode(qint32 Value) override;
    void SetKind(qint32 Value) override;
    void SetAccount(const QString& S) override;

    // Host side.
    QString Nsrsbh() const;
    QString Name() const;
    QString Account() const;
    qint32 NetMode() const;
    qint32 Kind() const;
    bool HasPassword() const;
    // Whether the password set is S; the password itself never leaves the record.
    bool PasswordIs(const QString& S) const;
    void SetUserName(const QString& S);
    // The setters in the order called: "SetNsrsbh <text>", "SetName <text>", "SetPassword" (the
    // password is not recorded), "SetNetMode <n>", "SetKind <n>", "SetAccount <text>".
    QStringList Calls() const;

private:
    mutable std::mutex lock_;
    QString userName_;
    QString nsrsbh_;
    QString name_;
    QString password_;
    QString account_;
    qint32 netMode_ = 0;
    qint32 kind_ = 0;
    QStringList calls_;
};
