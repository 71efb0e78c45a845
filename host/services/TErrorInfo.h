#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_CommonIntf.h"

#include <mutex>

// Error information left behind by a failed host operation.
class QVSERVICES_EXPORT TErrorInfo : public TInterfacedObject<IErrorInfo>
{
public:
    TErrorInfo() = default;
    TErrorInfo(qint32 kind, qint32 code, const QString& message);

    qint32 GetKind() override;
    QString GetMessage() override;
    void SetError(qint32 Code, const QString& Msg) override;

    qint32 code() const;
    void setKind(qint32 kind);

private:
    mutable std::mutex lock_;
    qint32 kind_ = 0;
    qint32 code_ = 0;
    QString message_;
};

// The host function published as "NewErrorInfo".
QVSERVICES_EXPORT void NewHostErrorInfo(std::shared_ptr<IErrorInfo>* Info);
