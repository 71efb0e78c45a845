#pragma once

#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/TFrameRegBase.h"
#include "company/wizard/TNewCompanyEntry.h"

#include <memory>

namespace Ui {
class TframeBaseInfo_SH;
}

// The first step in Shanghai, in one of three modes: a CA-key user over the network (the online
// tax account gives the id; the key's certificate is checked with its private-key password), a
// declaration-password user over the network, or a media user (id twice and the company's name).
class TframeBaseInfo_SH : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeBaseInfo_SH(QWidget* Owner);
    ~TframeBaseInfo_SH() override;

    // The base skin, then the declaration modes the system offers (0 all, 1 no media, 2 media).
    void InitFrameUI() override;
    bool SaveInfo() override;
    // The mode's field checks and, in certificate mode, the certificate check through the host.
    bool ValidateInput();

    TShRegisterMode Mode() const { return m_mode; }
    const TNewCompanyEntry& Entry() const { return m_entry; }

protected:
    QWidget* FirstField() const override;

private slots:
    void rbNetClick();
    void rbSBMMClick();
    void rbMediaClick();
    void edtDZBSZHHChange();

private:
    void ApplyMode(TShRegisterMode mode);
    TShBaseInfo Input() const;

    std::unique_ptr<Ui::TframeBaseInfo_SH> ui;
    TShRegisterMode m_mode = TShRegisterMode::Certificate;
    TNewCompanyEntry m_entry;
};
