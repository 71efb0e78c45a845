#pragma once

#include "company/core/IMutilCompanyMgrCore.h"

#include <QString>
#include <QStringList>

#include <memory>

class IErrorInfo;
class IInterface;
class IKjywrInfo;
class IKPRXCheckHandler;
class IKPRXCompanyInfo;
class IKPRXTicketInfo;
class IRegisteWizard;
enum class TNewCompanyForm;
enum class TRegisteFrame;

// The one company manager of the installation: how the user arrives (the desktop short-cut, or a
// call of another program naming a taxpayer id), the choice, registration and entry of a company
// with the checks before it, and the exchanges with the tax authority. The region picks one of the
// four variants once (CompanyManager). Everything runs in the host's GUI thread.
//
// The constructor hands the host three callbacks (the CA check, the identity check and the
// company selection, each with this object as its data); the destructor takes them back, so the
// host never calls into an object or a module that is gone.
//
// It is the multi-company manager form's core (IMutilCompanyMgrCore), handed over when the form is
// shown.
class TCompanyMgr : public IMutilCompanyMgrCore
{
public:
    explicit TCompanyMgr(const QString& RegionCode);
    ~TCompanyMgr() override;
    TCompanyMgr(const TCompanyMgr&) = delete;
    TCompanyMgr& operator=(const TCompanyMgr&) = delete;

    // The regional operations, in the order of the manager's operation table.
    // The taxpayer id of an external call: the start parameter "nsrsbh" (StartParamNsrsbh).
    virtual QString FetchNSRSBHByParam();
    virtual bool DoLogInByShortCut();
    // The standard steps; the special mode's single tax-information step.
    virtual void InitRegisteStepUI(IRegisteWizard& Wizard);
    virtual bool DoIdentityCheck(const std::shared_ptr<IKjywrInfo>& Company);
    virtual bool DoCACheck(bool AllowRetry);
    // The HTTP client set up for the tax authority's acceptance service.
    virtual void SetNetParam();
    // 0 when the acceptance service answered.
    virtual qint32 TestConnection();
    // Empty: no exchange is possible.
    virtual QString GetActionCode();
    virtual bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile);
    virtual void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh);
    // The region's add-company form (the declaration-password form in SBMM mode): true when a
    // company was registered.
    bool AddCompany() override = 0;
    // The password log-in form when the log-in password is on; true when it is off or was given.
    virtual bool ShowLogInView();

    // The whole log-in road, when the host offers no company manager of its own.
    bool LogIn();
    bool DoBeforeLogIn(QString& Nsrsbh);
    bool DoLogIn(const QString& Nsrsbh);
    bool DoAfterLogIn();
    bool DoLogInByThirdPart(const QString& Nsrsbh);

    // Whether Company may be entered. With the log-in password on, a password verified in this run
    // replaces the certificate and identity checks (asked for first when it was not); otherwise the
    // checks of CheckEnterCompany decide. Then a company whose registration did not finish has to
    // finish it first (FinishRegistration). Mode 0 and false are what every caller passes.
    bool CanEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode, bool StopOnIdentityFailure) override;
    // True when Company's registration is not open in the host's store, or once the wizard's
    // remaining steps were all saved for it.
    bool FinishRegistration(const std::shared_ptr<IKjywrInfo>& Company);
    // The checks in Company's context: the current company takes its data for the checks and gets
    // its own back on every way out.
    bool CheckEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode, bool StopOnIdentityFailure);

    // The company-selection callback the host calls: the company picker over Companies.
    void SelectMutilCompany(const std::shared_ptr<IInterface>& Companies, std::shared_ptr<IInterface>& Selected);
    bool ShowMutilCompanyMgr();
    bool DoRegisteCompany();
    bool DoAddCompany_ThirdPart(const QString& Nsrsbh);
    // The department settings form without a company, centred on the screen and left hidden.
    void DepartmentInfoSetting();

    // The tax-authority exchange: Nsrsbh is empty unless a taxpayer id was obtained.
    void SwitchInfoToNSRSBH(const std::shared_ptr<IKPRXTicketInfo>& Info, bool Decrypt, QString& Nsrsbh);
    // The company base-data refresh of an external call: true when it ran to its end.
    bool UpdateNSRSBHWhenThirdPartCall(const QString& Nsrsbh);

    qint64 GetCACheckTime() const { return m_caCheckTime; }
    void SetCACheckTime(qint64 Value) { m_caCheckTime = Value; }
    qint64 GetEnterTick() const override { return m_enterTick; }
    void SetEnterTick(qint64 Value) override { m_enterTick = Value; }

    // The local log-in password was accepted in this run (the password log-in form, or the local
    // page of the log-in viewer); an account or QR-code log-in does not count.
    void SetLocalPasswordVerified() { m_localPasswordVerified = true; }
    bool IsLocalPasswordVerified() const { return m_localPasswordVerified; }

    // The process's first command-line argument contains "Token" (case-sensitive).
    static bool IsTokenStart();
    // Tests set the command line IsTokenStart reads; an empty list puts the process's own back.
    static void SetCommandLine(const QStringList& Arguments);
    // After a company was registered or deleted: the officer manager saves its state; a failure is
    // shown, never passed on.
    static void ShowOperatorNotice();

    QString RegionCode() const { return m_regionCode; }
    bool LoggedIn() const { return m_loggedIn; }
    std::shared_ptr<IErrorInfo> ErrorInfo() const { return m_errorInfo; }

protected:
    // The exchange pieces record their failures as the manager's own.
    friend class TCompanyMgrExchangeParts;

    // A caught failure of the operation Tag: the error trace gets "[Tag]" and the message; with
    // Store the error information keeps the same text under code -1.
    void Failed(const char* Tag, const QString& Message, bool Store);
    // The start parameter "nsrsbh", Given when it is not empty. One that is not of the form
    // registration accepts (exchange::IsValidTaxpayerId) is refused with a trace line and one
    // message, and the answer is empty: nothing is then looked up, registered or entered.
    QString StartParamNsrsbh(bool& Given);
    // The host objects the manager obtained at creation.
    const std::shared_ptr<IKPRXCompanyInfo>& CompanyInfo() const { return m_companyInfo; }
    const std::shared_ptr<IKPRXCheckHandler>& CheckHandler() const { return m_checkHandler; }
    // Runs the add-company form of the variant (the declaration-password form in SBMM mode) under
    // the variant's trace Tag.
    bool ShowAddCompanyForm(const char* Tag, TNewCompanyForm RegionForm);
    // The steps of a region's own wizard: BaseInfo first, then tax information, officer, password
    // and, when enabled, backup.
    void AddRegionSteps(IRegisteWizard& Wizard, TRegisteFrame BaseInfo);

private:
    // Steps 7 and 8 of the external call: the checks, then the host enters the company.
    bool EnterThirdPartCompany(const std::shared_ptr<IKjywrInfo>& Company);

    std::shared_ptr<IErrorInfo> m_errorInfo;
    QString m_regionCode;
    bool m_loggedIn = false;
    qint64 m_caCheckTime = 0;
    qint64 m_enterTick = 0;
    std::shared_ptr<IKPRXCompanyInfo> m_companyInfo;
    std::shared_ptr<IKPRXCheckHandler> m_checkHandler;
    bool m_localPasswordVerified = false;
};

// The manager of the installation, made on first use as the region code says; null (logged) when
// it cannot be made, and the next call tries again.
TCompanyMgr* CompanyManager();
// For the roads that enter a company without CanEnterCompany (the host's switch to the company the
// company view chose): true when Company's registration is finished, or the wizard's remaining
// steps have just finished it; false otherwise, and nothing is to be entered.
bool FinishRegistrationBeforeEntering(const std::shared_ptr<IKjywrInfo>& Company);
// Frees the manager: the module's stop, and tests between two hosts.
void ReleaseCompanyManager();
