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

// A form of the set, made without an owner when first needed.
template <class TForm>
TForm* madeForm(QPointer<TForm>& Form)
{
    if (!Form)
        Form = Tfrm_CustomDlgNew::Create<TForm>(nullptr);
    return Form;
}

void destroyForm(Tfrm_CustomDlgNew* Form, const char* Name)
{
    if (!Tfrm_CustomDlgNew::Destroy(Form))
        LogError(QStringLiteral("[TModuleForms]窗体%1未能释放").arg(QLatin1String(Name)));
}

// A view of the set, made when first handed out.
template <class TView>
std::shared_ptr<IInterface> madeView(std::shared_ptr<IInterface>& View, TModuleForms* Owner)
{
    if (!View)
        View = std::make_shared<TView>(Owner);
    return View;
}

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
    destroyForm(m_registe, "TFrmRegisteCompany");
    destroyForm(m_branchSet, "TFrmAddCompanyBMXX");
    destroyForm(m_czyDataCollect, "Tfrm_CZYDataCollect");
    destroyForm(m_companyMgr, "TFrmCompanyMgrView");
    destroyForm(m_selectQYXX, "TfrmSelectQYXX");
    destroyForm(m_selectBM, "Tfrm_SelectBM");
    destroyForm(m_loginViewer, "Tfrm_LoginViewer");
    destroyForm(m_privateKeyInput, "Tfrm_PrivateKeyInput");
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
    return madeForm(m_registe);
}

TFrmAddCompanyBMXX* TModuleForms::BranchSetForm()
{
    return madeForm(m_branchSet);
}

Tfrm_CZYDataCollect* TModuleForms::CZYDataCollectForm()
{
    return madeForm(m_czyDataCollect);
}

TfrmKprxWelcome* TModuleForms::WelcomeForm()
{
    if (!m_welcome)
        m_welcome = new TfrmKprxWelcome(nullptr);
    return m_welcome;
}

std::shared_ptr<IInterface> TModuleForms::RegisteView()
{
    return madeView<TRegisteFormView>(m_registeView, this);
}

TFrmCompanyMgrView* TModuleForms::CompanyMgrViewForm()
{
    return madeForm(m_companyMgr);
}

TfrmSelectQYXX* TModuleForms::SelectQYXXForm()
{
    return madeForm(m_selectQYXX);
}

Tfrm_SelectBM* TModuleForms::SelectBMForm()
{
    return madeForm(m_selectBM);
}

Tfrm_LoginViewer* TModuleForms::LoginViewerForm()
{
    return madeForm(m_loginViewer);
}

std::shared_ptr<IInterface> TModuleForms::LoginViewerView()
{
    return madeView<TLoginViewerFormView>(m_loginViewerView, this);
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
    return madeView<TPrivateKeyInputFormView>(m_privateKeyInputView, this);
}

std::shared_ptr<IInterface> TModuleForms::CompanyMgrView()
{
    return madeView<TCompanyMgrFormView>(m_companyMgrView, this);
}

std::shared_ptr<IInterface> TModuleForms::SelectQYXXView()
{
    return madeView<TSelectQYXXFormView>(m_selectQYXXView, this);
}

std::shared_ptr<IInterface> TModuleForms::SelectBMView()
{
    return madeView<TSelectBMFormView>(m_selectBMView, this);
}

std::shared_ptr<IInterface> TModuleForms::BranchSetView()
{
    return madeView<TBranchSetFormView>(m_branchSetView, this);
}

std::shared_ptr<IInterface> TModuleForms::CZYDataCollectView()
{
    return madeView<TCZYDataCollectFormView>(m_czyDataCollectView, this);
}

std::shared_ptr<IInterface> TModuleForms::WelcomeView()
{
    return madeView<TWelcomeFormView>(m_welcomeView, this);
}
