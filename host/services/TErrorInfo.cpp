#include "host/services/TErrorInfo.h"

TErrorInfo::TErrorInfo(qint32 kind, qint32 code, const QString& message)
    : kind_(kind)
    , code_(code)
    , message_(message)
{
}

qint32 TErrorInfo::GetKind()
{
    std::lock_guard guard(lock_);
    return kind_;
}

QString TErrorInfo::GetMessage()
{
    std::lock_guard guard(lock_);
    return message_;
}

void TErrorInfo::SetError(qint32 Code, const QString& Msg)
{
    std::lock_guard guard(lock_);
    code_ = Code;
    message_ = Msg;
}

qint32 TErrorInfo::code() const
{
    std::lock_guard guard(lock_);
    return code_;
}

void TErrorInfo::setKind(qint32 kind)
{
    std::lock_guard guard(lock_);
    kind_ = kind;
}

void NewHostErrorInfo(std::shared_ptr<IErrorInfo>* Info)
{
    if (Info)
        *Info = std::make_shared<TErrorInfo>();
}
