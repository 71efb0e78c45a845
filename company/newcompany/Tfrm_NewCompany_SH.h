#pragma once

#include "company/wizard/BaseInfoChecks.h"

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class IKjywrInfo;

namespace Ui {
class Tfrm_NewCompany_SH;
}

// Adds a company in Shanghai in one of three modes: a CA-key user over the network (the online
// tax account gives the id, the key's certificate is checked with its private-key password before
// anything is registered), a declaration-password user over the network, or a media user. The new
// company's crypt type is stored while it is current for a moment; the company current before is
// always put back.
class Tfrm_NewCompany_SH : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_NewCompany_SH(QWidget* AOwner = nullptr);
    ~Tfrm_NewCompany_SH() override;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;

private slots:
    void rbNetClick();
    void rbSBMMClick();
    void rbMediaClick();
    void edtDZBSZHHChange();
    void btnSaveClick();
    void btnCloseSBMSClick();

private:
    void ApplyMode(TShRegisterMode Mode);
    TShBaseInfo Input() const;
    bool ValidateInput(const TShBaseInfo& Input);
    bool Save();
    // The crypt type (and in certificate mode the CA reset) of Company, while it is current.
    void StoreCryptType(const std::shared_ptr<IKjywrInfo>& Company, TShRegisterMode Mode);

    std::unique_ptr<Ui::Tfrm_NewCompany_SH> ui;
    TShRegisterMode m_mode = TShRegisterMode::Certificate;
};
