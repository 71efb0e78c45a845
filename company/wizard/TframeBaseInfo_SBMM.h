#pragma once

#include "company/wizard/TFrameRegBase.h"
#include "company/wizard/TNewCompanyEntry.h"

#include <memory>

namespace Ui {
class TframeBaseInfo_SBMM;
}

// The first step on a declaration-password installation: the taxpayer id and the declaration
// password, checked by the host when it registers the company.
class TframeBaseInfo_SBMM : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeBaseInfo_SBMM(QWidget* Owner);
    ~TframeBaseInfo_SBMM() override;

    bool SaveInfo() override;
    bool ValidateInput();

    const TNewCompanyEntry& Entry() const { return m_entry; }

protected:
    QWidget* FirstField() const override;

private:
    std::unique_ptr<Ui::TframeBaseInfo_SBMM> ui;
    TNewCompanyEntry m_entry;
};
