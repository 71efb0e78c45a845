#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

namespace Ui {
class Tfrm_NewCompany_STD;
}

// Adds a company in the standard (and Beijing) variant: the declaration mode, network or media,
// the taxpayer id twice, and the name in media mode. The company is registered only; it is
// neither made current nor entered.
class Tfrm_NewCompany_STD : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_NewCompany_STD(QWidget* AOwner = nullptr);
    ~Tfrm_NewCompany_STD() override;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;

private slots:
    void rbNetClick();
    void rbMediaClick();
    void btnSaveClick();
    void btnCloseSBMSClick();

private:
    // The declaration modes the system offers (0 both, 1 network only, 2 media only).
    void ApplyDeclareMode(int Mode);
    // The option, the detail panel right under it and the name row of media mode.
    void SelectNet(bool Net);
    bool Save();

    std::unique_ptr<Ui::Tfrm_NewCompany_STD> ui;
};
