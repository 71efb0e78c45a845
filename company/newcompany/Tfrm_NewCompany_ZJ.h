#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

namespace Ui {
class Tfrm_NewCompany_ZJ;
}

// Adds a company in Zhejiang by the provincial net-tax system's user name and password; the host
// finds the company they log in for. The user name is remembered under the new company's id.
class Tfrm_NewCompany_ZJ : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_NewCompany_ZJ(QWidget* AOwner = nullptr);
    ~Tfrm_NewCompany_ZJ() override;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;

private slots:
    void btnSaveClick();
    void btnCloseSBMSClick();

private:
    // Checks, registers and remembers the user name: true once the company is registered.
    bool NewCompany();

    std::unique_ptr<Ui::Tfrm_NewCompany_ZJ> ui;
};
