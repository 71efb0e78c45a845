#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QString>

#include <memory>

class IKjywrInfo;
class IKjywrInfos;
class IMessageService;
class TCZYManager;
class TDebugger;
class TGlobalAccess;
class TIdentityVerification;
class TKPRXCompanyManager;
class TKPRXManager;
class TKjywrInfoManager;
class TSHCAManager;

// The host's company flow behind IKPRXCompanyManager.Execute, through the views and callbacks the
// module registered:
//  1. the mode callback;
//  2. no company yet: the welcome view, then the registration view; the registered company is
//     the one entered;
//  3. companies exist: the log-in viewer when the local log-in password is on or the identity
//     service's log-in mode offers the real-name log-in (1 or 2);
//  4. the choice: with a taxpayer id among the start parameters ("nsrsbh", else "QYSBH" of the
//     first one) its records (several departments: the department picker; several companies:
//     the company picker); otherwise the company view when there are several companies or
//     multi-company management is on; a single company is taken as it is; a chosen company whose
//     registration did not finish (a killed or ended wizard) goes through the registration view
//     again, which runs the wizard's remaining steps;
//  5. the certificate and identity callbacks of the check handler, for a company not registered
//     in media mode (the certificate check only when it is enabled); in the Shanghai region the
//     private-key input view answers GetPin for the certificate check;
//  6. entering: the company becomes current, then the officer view when no officer data exist,
//     and the department view when the company has filed for department declaration but has no
//     department number.
// A view that is not registered is passed over with a line in the host log (a choice then takes
// the first candidate), except the log-in viewer: with a log-in asked for and no viewer the flow
// stops rather than letting the user in unasked. Every failure ends the flow with the company
// manager's last error set.
class QVSERVICES_EXPORT TCompanyFlow
{
public:
    struct TPartners
    {
        std::shared_ptr<TGlobalAccess> access;
        std::shared_ptr<TKjywrInfoManager> records;
        std::shared_ptr<TKPRXCompanyManager> companies;
        std::shared_ptr<TKPRXManager> system;
        std::shared_ptr<TCZYManager> officers;
        std::shared_ptr<TSHCAManager> certificates;
        std::shared_ptr<TDebugger> debugger;
        std::shared_ptr<TIdentityVerification> identity; // none: no real-name log-in
    };

    explicit TCompanyFlow(TPartners partners);

    // True once a company was entered; false with Failure saying why.
    bool Run(const std::shared_ptr<IMessageService>& MsgService);
    QString Failure() const { return failure_; }

private:
    bool fail(const QString& message);
    void log(const QString& line);
    std::shared_ptr<IKjywrInfo> registerFirstCompany();
    // The store holds company's registration as finished (not open); false also when it cannot
    // tell.
    bool registrationFinished(const std::shared_ptr<IKjywrInfo>& company);
    // The chosen company's registration, when the store holds it open: the registration view runs
    // the wizard's remaining steps for it first.
    bool finishRegistration(const std::shared_ptr<IKjywrInfo>& company);
    bool logIn();
    std::shared_ptr<IKjywrInfo> choose(const std::shared_ptr<IKjywrInfos>& all);
    bool checks(const std::shared_ptr<IKjywrInfo>& company);
    bool enter(const std::shared_ptr<IKjywrInfo>& company, const std::shared_ptr<IMessageService>& MsgService);

    TPartners p_;
    QString failure_;
};
