#include "host/services/store/TKPRXInfos.h"

void TKPRXCompanyInfo::SetExtra(void* Value)
{
    std::lock_guard guard(lock_);
    extra_ = Value;
}

void TKPRXCompanyInfo::Clear()
{
    std::lock_guard guard(lock_);
    nsrsbh_.clear();
    name_.clear();
    extra_ = nullptr;
}

TMethod TKPRXCompanyInfo::GetSelectCallback()
{
    std::lock_guard guard(lock_);
    return selectCallback_;
}

void TKPRXCompanyInfo::SetNsrsbh(const QString& S)
{
    std::lock_guard guard(lock_);
    nsrsbh_ = S.trimmed();
}

void TKPRXCompanyInfo::SetName(const QString& S)
{
    std::lock_guard guard(lock_);
    name_ = S.trimmed();
}

void TKPRXCompanyInfo::SetSelectCallback(void* Proc, void* Data)
{
    std::lock_guard guard(lock_);
    selectCallback_ = {Proc, Data};
}

QString TKPRXCompanyInfo::Nsrsbh() const
{
    std::lock_guard guard(lock_);
    return nsrsbh_;
}

QString TKPRXCompanyInfo::Name() const
{
    std::lock_guard guard(lock_);
    return name_;
}

void* TKPRXCompanyInfo::Extra() const
{
    std::lock_guard guard(lock_);
    return extra_;
}

QString TKPRXCheckHandler::GetPin()
{
    std::lock_guard guard(lock_);
    return pin_;
}

void TKPRXCheckHandler::SetCACheckCallback(void* Proc, void* Data)
{
    std::lock_guard guard(lock_);
    caCheck_ = {Proc, Data};
}

void TKPRXCheckHandler::SetIdentityCheckCallback(void* Proc, void* Data)
{
    std::lock_guard guard(lock_);
    identityCheck_ = {Proc, Data};
}

void TKPRXCheckHandler::SetPin(const QString& pin)
{
    std::lock_guard guard(lock_);
    pin_ = pin;
}

TMethod TKPRXCheckHandler::CACheckCallback() const
{
    std::lock_guard guard(lock_);
    return caCheck_;
}

TMethod TKPRXCheckHandler::IdentityCheckCallback() const
{
    std::lock_guard guard(lock_);
    return identityCheck_;
}

QString TKPRXTicketInfo::GetUserName()
{
    std::lock_guard guard(lock_);
    return userName_;
}

QString TKPRXTicketInfo::GetPassword()
{
    std::lock_guard guard(lock_);
    return password_;
}

QString TKPRXTicketInfo::GetNsrsbh()
{
    std::lock_guard guard(lock_);
    return nsrsbh_;
}

QString TKPRXTicketInfo::GetTicket()
{
    std::lock_guard guard(lock_);
    return ticket_;
}

void TKPRXTicketInfo::SetTicket(const QString& S)
{
    std::lock_guard guard(lock_);
    ticket_ = S;
}

void TKPRXTicketInfo::SetUserName(const QString& S)
{
    std::lock_guard guard(lock_);
    userName_ = S;
}

void TKPRXTicketInfo::SetPassword(const QString& S)
{
    std::lock_guard guard(lock_);
    password_ = S;
}

void TKPRXTicketInfo::SetNsrsbh(const QString& S)
{
    std::lock_guard guard(lock_);
    nsrsbh_ = S;
}

QString TKPRXRegInfo::GetUserName()
{
    std::lock_guard guard(lock_);
    return userName_;
}

void TKPRXRegInfo::SetNsrsbh(const QString& S)
{
    std::lock_guard guard(lock_);
    nsrsbh_ = S;
    calls_ << QStringLiteral("SetNsrsbh ") + S;
}

void TKPRXRegInfo::SetName(const QString& S)
{
    std::lock_guard guard(lock_);
    name_ = S;
    calls_ << QStringLiteral("SetName ") + S;
}

void TKPRXRegInfo::SetPassword(const QString& S)
{
    std::lock_guard guard(lock_);
    password_ = S;
    calls_ << QStringLiteral("SetPassword");
}

void TKPRXRegInfo::SetNetMode(qint32 Value)
{
    std::lock_guard guard(lock_);
    netMode_ = Value;
    calls_ << QStringLiteral("SetNetMode %1").arg(Value);
}

void TKPRXRegInfo::SetKind(qint32 Value)
{
    std::lock_guard guard(lock_);
    kind_ = Value;
    calls_ << QStringLiteral("SetKind %1").arg(Value);
}

void TKPRXRegInfo::SetAccount(const QString& S)
{
    std::lock_guard guard(lock_);
    account_ = S;
    calls_ << QStringLiteral("SetAccount ") + S;
}

QString TKPRXRegInfo::Nsrsbh() const
{
    std::lock_guard guard(lock_);
    return nsrsbh_;
}

QString TKPRXRegInfo::Name() const
{
    std::lock_guard guard(lock_);
    return name_;
}

QString TKPRXRegInfo::Account() const
{
    std::lock_guard guard(lock_);
    return account_;
}

qint32 TKPRXRegInfo::NetMode() const
{
    std::lock_guard guard(lock_);
    return netMode_;
}

qint32 TKPRXRegInfo::Kind() const
{
    std::lock_guard guard(lock_);
    return kind_;
}

bool TKPRXRegInfo::HasPassword() const
{
    std::lock_guard guard(lock_);
    return !password_.isEmpty();
}

bool TKPRXRegInfo::PasswordIs(const QString& S) const
{
    std::lock_guard guard(lock_);
    return password_ == S;
}

QStringList TKPRXRegInfo::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TKPRXRegInfo::SetUserName(const QString& S)
{
    std::lock_guard guard(lock_);
    userName_ = S;
}
