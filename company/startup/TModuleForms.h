#pragma once

#include <QMetaObject>
#include <QPointer>

#include <memory>

class IInterface;
class IKPRXCompanyManager;
class ISHCAManager;
class TFrmAddCompanyBMXX;
class TFrmRegisteCompany;
class TFrmCompanyMgrView;
class Tfrm_CZYDataCollect;
class Tfrm_LoginViewer;
class Tfrm_PrivateKeyInput;
class Tfrm_SelectBM;
class TfrmKprxWelcome;
class TfrmSelectQYXX;

// The forms whose views the module registers with the host at start-up: one set for the module's
// whole life. The host is handed a view per form at once; the form behind it is made, without an
// owner, when the host first calls the view (or an export first needs it), so that the start-up
// makes only the forms it shows. When the module stops it hands every registration back to the
// host before it destroys the forms, so that the host holds nothing of the module once it is
// unloaded.
class TModuleForms
{
public:
    // The module's set; made on first use.
    static TModuleForms& Instance();
    // The module's stop: registrations handed back, the forms destroyed.
    static void Release();

    TModuleForms() = default;
    ~TModuleForms();
    TModuleForms(const TModuleForms&) = delete;
    TModuleForms& operator=(const TModuleForms&) = delete;

    // Registers the views in the order of the start-up table: the registration wizard, the company
    // view, the company picker, the department settings, the log-in viewer, the department picker,
    // the officer dialog, the mode callback, the welcome picture, then the certificate password
    // prompt with the certificate manager. A form that is not part of the module yet is skipped
    // (with a trace line) and the rest keep their order.
    void RegisterViews(IKPRXCompanyManager& Companies, ISHCAManager* Certificates);
    // Every registration made by RegisterViews is handed back (the view set to none).
    void HandBack();

    TFrmRegisteCompany* RegisteForm();
    TFrmAddCompanyBMXX* BranchSetForm();
    Tfrm_CZYDataCollect* CZYDataCollectForm();
    TfrmKprxWelcome* WelcomeForm();
    TFrmCompanyMgrView* CompanyMgrViewForm();
    TfrmSelectQYXX* SelectQYXXForm();
    Tfrm_SelectBM* SelectBMForm();
    Tfrm_LoginViewer* LoginViewerForm();
    // The certificate password prompt that serves the host as its private-key input view. When it
    // is destroyed, by whomever, the host is handed the view back.
    Tfrm_PrivateKeyInput* PrivateKeyInputForm();

    // What the views handed to the host share: the set that made them, cleared when it goes.
    class TFormView;

private:
    struct TViewRow;
    // The start-up table, in its order.
    static const TViewRow* Table(size_t& Count);

    std::shared_ptr<IInterface> RegisteView();
    std::shared_ptr<IInterface> BranchSetView();
    std::shared_ptr<IInterface> CZYDataCollectView();
    std::shared_ptr<IInterface> WelcomeView();
    std::shared_ptr<IInterface> CompanyMgrView();
    std::shared_ptr<IInterface> SelectQYXXView();
    std::shared_ptr<IInterface> SelectBMView();
    std::shared_ptr<IInterface> LoginViewerView();
    std::shared_ptr<IInterface> PrivateKeyInputView();

    std::shared_ptr<IInterface> m_registeView;
    std::shared_ptr<IInterface> m_branchSetView;
    std::shared_ptr<IInterface> m_czyDataCollectView;
    std::shared_ptr<IInterface> m_welcomeView;
    QPointer<TFrmRegisteCompany> m_registe;
    std::shared_ptr<IInterface> m_companyMgrView;
    std::shared_ptr<IInterface> m_selectQYXXView;
    std::shared_ptr<IInterface> m_selectBMView;
    std::shared_ptr<IInterface> m_loginViewerView;
    std::shared_ptr<IInterface> m_privateKeyInputView;
    QPointer<TFrmAddCompanyBMXX> m_branchSet;
    QPointer<Tfrm_CZYDataCollect> m_czyDataCollect;
    QPointer<TfrmKprxWelcome> m_welcome;
    QPointer<TFrmCompanyMgrView> m_companyMgr;
    QPointer<TfrmSelectQYXX> m_selectQYXX;
    QPointer<Tfrm_SelectBM> m_selectBM;
    QPointer<Tfrm_LoginViewer> m_loginViewer;
    QPointer<Tfrm_PrivateKeyInput> m_privateKeyInput;
    QMetaObject::Connection m_privateKeyInputGone;
    // What was registered where, so that exactly that is handed back.
    std::weak_ptr<IKPRXCompanyManager> m_companies;
    std::weak_ptr<ISHCAManager> m_certificates;
    unsigned m_registered = 0;
};
