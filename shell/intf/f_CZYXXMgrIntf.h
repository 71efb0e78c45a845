#pragma once

#include "shell/intf/f_BusinessIntf.h"

class IErrorInfo;

// The host's operator (tax officer) manager: the officer's record and the local log-in password.
// Integer answers of -1 are failures; the reason is in GetLastError.
class ICZYManager : public virtual IBusinessObject
{
public:
    using Parent = IBusinessObject;
    static constexpr TGUID IID = makeGuid("{847FD422-DE46-450E-AED2-368BF7E2837E}");
    // 37 own operations
    // Slots before the first own one belong to IBusinessObject; those the module calls on this interface
    // are declared here.

    virtual QString GetOfficerName() = 0;                    // slot 19
    virtual QString GetSavedPassword() = 0;                  // slot 24
    virtual bool IsLoginPasswordEnabled() = 0;               // slot 25
    virtual void SetName(const QString& S) = 0;              // slot 26
    virtual void SetMobile(const QString& S) = 0;            // slot 27
    virtual void SetPhone(const QString& S) = 0;             // slot 28
    virtual void SetPosition(const QString& S) = 0;          // slot 29
    virtual void SetAddress(const QString& S) = 0;           // slot 30
    virtual void SetLoginPasswordEnabled(bool Value) = 0;    // slot 31
    virtual bool GetRememberPassword() = 0;                  // slot 32
    virtual void SetRememberPassword(bool Value) = 0;        // slot 33
    virtual void SetEditState(qint32 State = 1) = 0;         // slot 36
    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;  // slot 38
    // The positions an officer may hold, one a line.
    virtual QString GetPositionList() = 0;                   // slot 41
    virtual qint32 SetPassword(const QString& S) = 0;        // slot 42
    virtual qint32 CheckPasswordRules(const QString& S) = 0; // slot 43
    virtual qint32 Save() = 0;                               // slot 44
    // Non-zero when a field is wrong; FieldName names it ("XM", "SJ", "GW" ...).
    virtual qint32 Validate(QString& FieldName) = 0;         // slot 45
    virtual qint32 VerifyPassword(const QString& S) = 0;     // slot 46
};
