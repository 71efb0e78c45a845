#pragma once

// The substitute host as the registration wizard's tests use it, and a window that holds one step
// frame the way the wizard does.

#include "company/wizard/INewCompanyReceiver.h"
#include "company/wizard/TFrameRegBase.h"

#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"
#include "ui/controls/TYRNEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace wizardtest {

// Valid taxpayer ids of the substitute host: 15, 18 (a credit code) and 20 characters.
inline const QString Id15 = QStringLiteral("110105600037341");
inline const QString Id18 = QStringLiteral("91350100M000100Y43");
inline const QString Id20 = QStringLiteral("11010519491231002X01");

struct WizardHost
{
    WizardHost()
    {
        ClearHostInterfaceCache();
        services = &THostServices::instance();
        access = services->GlobalAccess();
    }
    TUIService& ui() const { return *access->UIService(); }
    TSysConfig& sys() const { return *access->SysConfig(); }
    TPlatformManager& platform() const { return *access->PlatformManager(); }
    TUserConfig& userConfig() const { return *access->UserConfig(); }
    TKPRXCompanyManager& companies() const { return *services->KPRXCompanyManager(); }
    TCZYManager& czy() const { return *services->CZYManager(); }
    TSHCAManager& certificates() const { return *services->SHCAManager(); }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    // The stored companies of that taxpayer id, invalid ones included.
    int storedCompanies(const QString& nsrsbh) const
    {
        std::shared_ptr<IKjywrInfos> list;
        if (services->KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 0) != 0 || !list)
            return -1;
        return list->Count();
    }
    QStringList regCalls() const
    {
        const auto reg = services->KPRXCompanyManager()->LastRegInfo();
        return reg ? reg->Calls() : QStringList{QStringLiteral("no registration record")};
    }

    testsupport::TestHost host;
    THostServices* services = nullptr;
    std::shared_ptr<TGlobalAccess> access;
};

// A window holding one step frame as its owner, the way the wizard holds its steps, and hearing
// of the company a base-info step registers.
class TStepWindow : public QWidget, public INewCompanyReceiver
{
public:
    TStepWindow()
    {
        resize(857, 305);
        setLayout(new QVBoxLayout);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
    template <class TFrame>
    TFrame* place()
    {
        auto* frame = new TFrame(this);
        layout()->addWidget(frame);
        frame->InitFrameUI();
        frame->show();
        show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        return frame;
    }
    void NewCompany(const std::shared_ptr<IKjywrInfo>& Company) override
    {
        company = Company;
        ++notices;
    }
    std::shared_ptr<IKjywrInfo> RegisteredCompany() const override { return company; }

    std::shared_ptr<IKjywrInfo> company;
    int notices = 0;
};

// Types Text into the step's edit of that name (which findByName reports when missing).
inline void type(QWidget* root, const char* name, const QString& text)
{
    auto* edit = testsupport::findByName<TYRNEdit>(root, name);
    if (!edit)
        return;
    edit->setFocus();
    testsupport::typeKeys(edit, text);
}

// The host's store on the company's registration: 1 open, 0 not, -1 unknown.
inline qint32 registrationOpen(const std::shared_ptr<IKjywrInfo>& company)
{
    return THostServices::instance().KjywrInfoManager()->GetRegistrationOpen(company);
}

// The control of the window that has the keyboard focus, by its name; empty for none.
inline QString focusedName(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus ? focus->objectName() : QString();
}

// Types into the edit as a user would, after clearing it.
inline void enter(QWidget* root, const char* name, const QString& text)
{
    auto* edit = testsupport::findByName<TYRNEdit>(root, name);
    if (!edit)
        return;
    edit->setFocus();
    edit->clear();
    testsupport::typeKeys(edit, text);
}

inline void click(QWidget* root, const char* name)
{
    if (auto* button = testsupport::findByName<QAbstractButton>(root, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Text of count Chinese characters, each two GBK bytes.
inline QString chinese(int count)
{
    return QString(count, QChar(u'税'));
}

} // namespace wizardtest
