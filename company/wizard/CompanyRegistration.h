#pragma once

#include <QList>
#include <QString>

#include <memory>

class IKjywrInfo;
class IKPRXRegInfo;

// Registering a company with the host's company manager: a blank registration record, its
// setters in the caller's order with trimmed values, network mode and kind, then RegisterCompany.
// The wizard's base-info steps and the add-company forms share it; it neither makes the new
// company current nor enters it.

// The setters of the registration record the module fills.
enum class TRegField
{
    Nsrsbh,
    Name,
    Password,
    Account,
};

struct TRegValue
{
    TRegField field;
    QString value; // trimmed before it is set
};

struct TRegistration
{
    QList<TRegValue> values; // in the order the setters are called
    qint32 netMode = 0; // SetNetMode: 1 network, 0 media
    qint32 kind = 0; // SetKind
};

struct TRegistrationOutcome
{
    std::shared_ptr<IKPRXRegInfo> record; // the filled record, also when registration failed
    std::shared_ptr<IKjywrInfo> company; // null: not registered
    QString errorText; // why not, as shown to the user
    explicit operator bool() const { return company != nullptr; }
};

// Registers; without a company the manager's last-error text (or why the host could not be asked)
// has been shown with the host's message service. Exceptions of the host pass to the caller.
TRegistrationOutcome RegisterNewCompany(const TRegistration& registration);
