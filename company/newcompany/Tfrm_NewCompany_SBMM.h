#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

namespace Ui {
class Tfrm_NewCompany_SBMM;
}

// Adds a company on a declaration-password installation: the taxpayer id and its declaration
// password. The user name the registration produced is remembered under the new company's id.
class Tfrm_NewCompany_SBMM : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_NewCompany_SBMM(QWidget* AOwner = nullptr);
    ~Tfrm_NewCompany_SBMM() override;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;

private slots:
    void btnSaveClick();
    void btnCloseSBMSClick();

private:
    // Registers the checked fields and remembers the user name: true once registered.
    bool NewCompany();

    std::unique_ptr<Ui::Tfrm_NewCompany_SBMM> ui;
};
