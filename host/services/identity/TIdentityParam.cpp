#include "host/services/identity/TIdentityParam.h"

TIdentityParam::TIdentityParam(TKind kind)
    : kind_(kind)
{
}

TIdentityParam::~TIdentityParam()
{
    wipePassword();
}

void TIdentityParam::wipePassword()
{
    password_.fill(u'\0');
    password_.clear();
}

qint32 TIdentityParam::GetState()
{
    std::lock_guard guard(lock_);
    return state_;
}

QByteArray TIdentityParam::GetQRImage()
{
    std::lock_guard guard(lock_);
    return image_;
}

void TIdentityParam::SetAccount(const QString& S)
{
    std::lock_guard guard(lock_);
    account_ = S;
}

void TIdentityParam::SetPassword(const QString& S)
{
    std::lock_guard guard(lock_);
    wipePassword();
    password_ = S;
}

QString TIdentityParam::account() const
{
    std::lock_guard guard(lock_);
    return account_;
}

QString TIdentityParam::takePassword()
{
    std::lock_guard guard(lock_);
    QString password = password_;
    wipePassword();
    return password;
}

bool TIdentityParam::hasPassword() const
{
    std::lock_guard guard(lock_);
    return !password_.isEmpty();
}

void TIdentityParam::setCode(const QString& id, const QString& confirmUrl, const QByteArray& png)
{
    std::lock_guard guard(lock_);
    codeId_ = id;
    confirmUrl_ = confirmUrl;
    image_ = png;
}

QString TIdentityParam::codeId() const
{
    std::lock_guard guard(lock_);
    return codeId_;
}

QString TIdentityParam::confirmUrl() const
{
    std::lock_guard guard(lock_);
    return confirmUrl_;
}

void TIdentityParam::setState(qint32 state)
{
    std::lock_guard guard(lock_);
    state_ = state;
}
