#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class IKPRXTicketInfo;

// What the exchanges with the tax authority need of the company manager: its regional operations
// (virtual there, so a variant's own run) and its record of failures.
class ITaxExchangeParts
{
public:
    virtual ~ITaxExchangeParts() = default;

    virtual void SetNetParam() = 0;
    // 0 when the acceptance service answered.
    virtual qint32 TestConnection() = 0;
    // Empty: the variant has no exchange.
    virtual QString GetActionCode() = 0;
    virtual bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) = 0;
    virtual void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) = 0;
    // A caught failure of the operation Tag: the error trace gets "[Tag]" and the message; with
    // Store the manager's error information keeps the same text under code -1.
    virtual void Failed(const char* Tag, const QString& Message, bool Store) = 0;
};
