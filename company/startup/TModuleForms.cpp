#include "company/startup/TModuleForms.h"

#include "company/startup/StartupExports.h"

#include "company/branch/TFrmAddCompanyBMXX.h"
#include "company/ca/Tfrm_PrivateKeyInput.h"
#include "company/lists/TFrmCompanyMgrView.h"
#include "company/login/Tfrm_LoginViewer.h"
#include "company/officer/Tfrm_CZYDataCollect.h"
#include "company/pickers/TfrmSelectQYXX.h"
#include "company/pickers/Tfrm_SelectBM.h"
#include "company/wizard/TFrmRegisteCompany.h"

#include "company/welcome/TfrmKprxWelcome.h"
#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/ModuleLifetime.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include <QCoreApplication>
#include <QThread>

#include <iterator>

namespace {

TModuleForms* gForms = nullptr;

enum class TTarget
{
    Companies,
    ModeCallback,
    Certificates,
};

bool inGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// The views handed to the host: each reaches its form through the set that made it, and answers
// as a missing form would once the set is gone. Nothing leaves them.
class TModuleForms::TFormView
{
public:
    explicit TFormView(TModuleForms* owner)
        : owner_(owner)
    {
    }
    void Orphan() { owner_ = nullptr; }

protected:
    TModuleForms* owner_;
};

namespace {

class TRegisteFormView : public TModuleForms::TFormView, public TInterfacedObject<IRegisteView>
{
public:
    using TFormView::TFormView;
    qint32 ShowRegiste(void* Reserved, std::shared_ptr<IKjywrInfo>& Company) override
    {
        return GuardEdge("TFrmRegisteCompany.ShowRegiste", qint32(-1),
                         [&] { return owner_ ? owner_->RegisteForm()->ShowRegiste(Reserved, Company) : qint32(-1); });
    }
};

class TBranchSetFormView : public TModuleForms::TFormView, public TInterfacedObject<IBranchSetView>
{
public:
    using TFormView::TFormView;
    bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company) override
    {
        return GuardEdge("TFrmAddCompanyBMXX.BranchSet", false,
                         [&] { return owner_ && owner_->BranchSetForm()->BranchSet(Company); });
    }
};

class TCZYDataCollectFormView : public TModuleForms::TFormView, public TInterfacedObject<ICZYDataCollectView>
{
public:
    using TFormView::TFormView;
    bool Collect() override
    {
        return GuardEdge("Tfrm_CZYDataCollect.Collect", false,
                         [&] { return owner_ && owner_->CZYDataCollectForm()->Collect(); });
    }
};

class TWelcomeFormView : public TModuleForms::TFormView, public TInterfacedObject<IWelcomeView>
{
public:
    using TFormView::TFormView;
    int ShowWelcome() override
    {
        return GuardEdge("TfrmKprxWelcome.ShowWelcome", 0,
                         [&] { return owner_ ? owner_->WelcomeForm()->ShowWelcome() : 0; });
    }
};

class TCompanyMgrFormView : public TModuleForms::TFormView, public TInterfacedObject<ICompanyMgrView>
{
public:
    using TFormView::TFormView;
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override
    {
        return GuardEdge("TFrmCompanyMgrView.Select", std::shared_ptr<IKjywrInfo>(),
                         [&] { return owner_ ? owner_->CompanyMgrViewForm()->Select(List) : nullptr; });
    }
};

class TSelectQYXXFormView : public TModuleForms::TFormView, public TInterfacedObject<ISelectQYXXView>
{
public:
    using TFormView::TFormView;
    std::shared_ptr<IKjywrInfo> Pick(const std::shared_ptr<IKjywrInfos>& List) override
    {
        return GuardEdge("TfrmSelectQYXX.Pick", std::shared_ptr<IKjywrInfo>(),
                         [&] { return owner_ ? owner_->SelectQYXXForm()->Pick(List) : nullptr; });
    }
};

class TSelectBMFormView : public TModuleForms::TFormView, public TInterfacedObject<ISelectBMView>
{
public:
    using TFormView::TFormView;
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override
    {
        return GuardEdge("Tfrm_SelectBM.Select", std::shared_ptr<IKjywrInfo>(),
                         [&] { return owner_ ? owner_->SelectBMForm()->Select(List) : nullptr; });
    }
};

class TLoginViewerFormView : public TModuleForms::TFormView, public TInterfacedObject<ILoginViewer>
{
public:
    using TFormView::TFormView;
    bool ShowLongin(const QString& Params) override
    {
        return GuardEdge("Tfrm_LoginViewer.ShowLongin", false,
                         [&] { return owner_ && owner_->LoginViewerForm()->ShowLongin(Params); });
    }
};

class TPrivateKeyInputFormView : public TModuleForms::TFormView, public TInterfacedObject<IPrivateKeyInputView>
{
public:
    using TFormView::TFormView;
    qint32 ShowViewer(const std::shared_ptr<IKjywrInfo>& Company, QString& Password) override
    {
        return GuardEdge("Tfrm_PrivateKeyInput.ShowViewer", qint32(-1), [&] {
            return owner_ ? owner_->PrivateKeyInputForm()->ShowViewer(Company, Password) : qint32(-1);
        });
    }
};

} // namespace

// A row without a view maker is a form the module does not have yet.
struct TModuleForms::TViewRow
{
    const char* form;
    TTarget target;
    void (IKPRXCompanyManager::*setter)(const std::shared_ptr<IInterface>&);
    std::shared_ptr<IInterface> (TModuleForms::*view)();
};

const TModuleForms::TViewRow* TModuleForms::Table(size_t& Count)
{
    static const TViewRow table[] = {
        {"TFrmRegisteCompany", TTarget::Companies, &IKPRXCompanyManager::SetRegisteView, &TModuleForms::RegisteView},
        {"TFrmCompanyMgrView", TTarget::Companies, &IKPRXCompanyManager::SetCompanyMgrView,
         &TModuleForms::CompanyMgrView},
        {"TfrmSelectQYXX", TTarget::Companies, &IKPRXCompanyManager::SetSelectQYXXView, &TModuleForms::SelectQYXXView},
        {"TFrmAddCompanyBMXX", TTarget::Companies, &IKPRXCompanyManager::SetBranchSetView,
         &TModuleForms::BranchSetView},
        {"Tfrm_LoginViewer", TTarget::Companies, &IKPRXCompanyManager::SetLoginViewer, &TModuleForms::LoginViewerView},
        {"Tfrm_SelectBM", TTarget::Companies, &IKPRXCompanyManager::SetSelectBMView, &TModuleForms::SelectBMView},
        {"Tfrm_CZYDataCollect", TTarget::Companies, &IKPRXCompanyManager::SetCZYDataCollectView,
         &TModuleForms::CZYDataCollectView},
        {"SubAppModeCallback", TTarget::ModeCallback, nullptr, nullptr},
        {"TfrmKprxWelcome", TTarget::Companies, &IKPRXCompanyManager::SetWelcomeView, &TModuleForms::WelcomeView},
        {"Tfrm_PrivateKeyInput", TTarget::Certificates, nullptr, &TModuleForms::PrivateKeyInputView},
    };
    Count = std::size(table);
    return table;
}

TModuleForms& TModuleForms::Instance()
{
    if (!gForms) {
        gForms = new TModuleForms;
        AddUnitFinalization(&TModuleForms::Release);
    }
    return *gForms;
}

void TModuleForms::Release()
{
    TModuleForms* forms = gForms;
    gForms = nullptr;
    delete forms;
}

TModuleForms::~TModuleForms()
{
    QObject::disconnect(m_privateKeyInputGone);
    HandBack();
    for (const auto& view : {m_registeView, m_branchSetView, m_czyDataCollectView, m_welcomeView, m_companyMgrView,
                             m_selectQYXXView, m_selectBMView, m_loginViewerView, m_privateKeyInputView}) {
        if (auto* own = dynamic_cast<TFormView*>(view.get()))
            own->Orphan();
    }
    // Without the application, or outside its thread, widgets cannot be destroyed; the process is
    // ending then, and the forms go with it.
    if (!inGuiThread())
        return;
    if (!Tfrm_CustomDlgNew::Destroy(m_registe.data()))
        LogError(QStringLiteral("[TModuleForms]窗体TFrmRegisteCompany未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_branchSet.data()))
        LogError(QStringLiteral("[TModuleForms]窗体TFrmAddCompanyBMXX未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_czyDataCollect.data()))
        LogError(QStringLiteral("[TModuleForms]窗体Tfrm_CZYDataCollect未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_companyMgr.data()))
        LogError(QStringLiteral("[TModuleForms]窗体TFrmCompanyMgrView未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_selectQYXX.data()))
        LogError(QStringLiteral("[TModuleForms]窗体TfrmSelectQYXX未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_selectBM.data()))
        LogError(QStringLiteral("[TModuleForms]窗体Tfrm_SelectBM未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_loginViewer.data()))
        LogError(QStringLiteral("[TModuleForms]窗体Tfrm_LoginViewer未能释放"));
    if (!Tfrm_CustomDlgNew::Destroy(m_privateKeyInput.data()))
        LogError(QStringLiteral("[TModuleForms]窗体Tfrm_PrivateKeyInput未能释放"));
    delete m_welcome.data();
}

void TModuleForms::RegisterViews(IKPRXCompanyManager& Companies, ISHCAManager* Certificates)
{
    size_t count = 0;
    const TViewRow* table = Table(count);
    for (size_t i = 0; i < count; ++i) {
        const TViewRow& row = table[i];
        switch (row.target) {
        case TTarget::ModeCallback:
            Companies.SetModeCallback(reinterpret_cast<void*>(&SubAppModeCallback));
            break;
        case TTarget::Companies:
        case TTarget::Certificates:
            if (!row.view) {
                LogLevel(
                    gbk::fromUnicode(QStringLiteral("%1尚未提供，未注册").arg(QLatin1String(row.form))).constData());
                continue;
            }
            if (row.target == TTarget::Certificates) {
                if (!Certificates)
                    continue;
                Certificates->SetPrivateKeyInputView((this->*row.view)());
            } else {
                (Companies.*row.setter)((this->*row.view)());
            }
            break;
        }
        m_registered |= 1u << i;
    }
    m_companies = std::dynamic_pointer_cast<IKPRXCompanyManager>(Companies.shared_from_this());
    if (Certificates)
        m_certificates = std::dynamic_pointer_cast<ISHCAManager>(Certificates->shared_from_this());
}

void TModuleForms::HandBack()
{
    const unsigned registered = m_registered;
    m_registered = 0;
    if (!registered)
        return;
    try {
        const auto companies = m_companies.lock();
        const auto certificates = m_certificates.lock();
        size_t count = 0;
        const TViewRow* table = Table(count);
        for (size_t i = 0; i < count; ++i) {
            if (!(registered & (1u << i)))
                continue;
            const TViewRow& row = table[i];
            if (row.target == TTarget::ModeCallback && companies)
                companies->SetModeCallback(nullptr);
            else if (row.target == TTarget::Certificates && certificates)
                certificates->SetPrivateKeyInputView(nullptr);
            else if (row.target == TTarget::Companies && companies)
                (companies.get()->*row.setter)(nullptr);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TModuleForms.HandBack]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[TModuleForms.HandBack]"));
    }
}

TFrmRegisteCompany* TModuleForms::RegisteForm()
{
    if (!m_registe)
        m_registe = Tfrm_CustomDlgNew::Create<TFrmRegisteCompany>(nullptr);
    return m_registe;
}

TFrmAddCompanyBMXX* TModuleForms::BranchSetForm()
{
    if (!m_branchSet)
        m_branchSet = Tfrm_CustomDlgNew::Create<TFrmAddCompanyBMXX>(nullptr);
    return m_branchSet;
}

Tfrm_CZYDataCollect* TModuleForms::CZYDataCollectForm()
{
    if (!m_czyDataCollect)
        m_czyDataCollect = Tfrm_CustomDlgNew::Create<Tfrm_CZYDataCollect>(nullptr);
    return m_czyDataCollect;
}

TfrmKprxWelcome* TModuleForms::WelcomeForm()
{
    if (!m_welcome)
        m_welcome = new TfrmKprxWelcome(nullptr);
    return m_welcome;
}

std::shared_ptr<IInterface> TModuleForms::RegisteView()
{
    if (!m_registeView)
        m_registeView = std::make_shared<TRegisteFormView>(this);
    return m_registeView;
}

TFrmCompanyMgrView* TModuleForms::CompanyMgrViewForm()
{
    if (!m_companyMgr)
        m_companyMgr = Tfrm_CustomDlgNew::Create<TFrmCompanyMgrView>(nullptr);
    return m_companyMgr;
}

TfrmSelectQYXX* TModuleForms::SelectQYXXForm()
{
    if (!m_selectQYXX)
        m_selectQYXX = Tfrm_CustomDlgNew::Create<TfrmSelectQYXX>(nullptr);
    return m_selectQYXX;
}

Tfrm_SelectBM* TModuleForms::SelectBMForm()
{
    if (!m_selectBM)
        m_selectBM = Tfrm_CustomDlgNew::Create<Tfrm_SelectBM>(nullptr);
    return m_selectBM;
}

Tfrm_LoginViewer* TModuleForms::LoginViewerForm()
{
    if (!m_loginViewer)
        m_loginViewer = Tfrm_CustomDlgNew::Create<Tfrm_LoginViewer>(nullptr);
    return m_loginViewer;
}

std::shared_ptr<IInterface> TModuleForms::LoginViewerView()
{
    if (!m_loginViewerView)
        m_loginViewerView = std::make_shared<TLoginViewerFormView>(this);
    return m_loginViewerView;
}

Tfrm_PrivateKeyInput* TModuleForms::PrivateKeyInputForm()
{
    if (!m_privateKeyInput) {
        m_privateKeyInput = Tfrm_CustomDlgNew::Create<Tfrm_PrivateKeyInput>(nullptr);
        // The host must not keep a view whose form is gone; a later view of this set would be
        // registered anew by the next start-up.
        m_privateKeyInputGone = QObject::connect(m_privateKeyInput, &QObject::destroyed, [this] {
            size_t count = 0;
            const TViewRow* table = Table(count);
            unsigned bit = 0;
            for (size_t i = 0; i < count; ++i) {
                if (table[i].target == TTarget::Certificates)
                    bit = 1u << i;
            }
            if (!(m_registered & bit))
                return;
            m_registered &= ~bit;
            try {
                if (const auto certificates = m_certificates.lock())
                    certificates->SetPrivateKeyInputView(nullptr);
            } catch (const std::exception& e) {
                LogError(QStringLiteral("[TModuleForms.PrivateKeyInputForm]") + ExceptionMessage(e));
            }
        });
    }
    return m_privateKeyInput;
}

std::shared_ptr<IInterface> TModuleForms::PrivateKeyInputView()
{
    if (!m_privateKeyInputView)
        m_privateKeyInputView = std::make_shared<TPrivateKeyInputFormView>(this);
    return m_privateKeyInputView;
}

std::shared_ptr<IInterface> TModuleForms::CompanyMgrView()
{
    if (!m_companyMgrView)
        m_companyMgrView = std::make_shared<TCompanyMgrFormView>(this);
    return m_companyMgrView;
}

std::shared_ptr<IInterface> TModuleForms::SelectQYXXView()
{
    if (!m_selectQYXXView)
        m_selectQYXXView = std::make_shared<TSelectQYXXFormView>(this);
    return m_selectQYXXView;
}

std::shared_ptr<IInterface> TModuleForms::SelectBMView()
{
    if (!m_selectBMView)
        m_selectBMView = std::make_shared<TSelectBMFormView>(this);
    return m_selectBMView;
}

std::shared_ptr<IInterface> TModuleForms::BranchSetView()
{
    if (!m_branchSetView)
        m_branchSetView = std::make_shared<TBranchSetFormView>(this);
    return m_branchSetView;
}

std::shared_ptr<IInterface> TModuleForms::CZYDataCollectView()
{
    if (!m_czyDataCollectView)
        m_czyDataCollectView = std::make_shared<TCZYDataCollectFormView>(this);
    return m_czyDataCollectView;
}

std::shared_ptr<IInterface> TModuleForms::WelcomeView()
{
    if (!m_welcomeView)
        m_welcomeView = std::make_shared<TWelcomeFormView>(this);
    return m_welcomeView;
}
