#pragma once

#include "company/wizard/TFrameRegBase.h"
#include "company/wizard/TNewCompanyEntry.h"

#include <memory>

namespace Ui {
class TframeBaseInfo_ZJ;
}

// The first step in Zhejiang: the provincial web tax system's user name and password, with which
// the host finds and registers the company; the user name is remembered for it.
class TframeBaseInfo_ZJ : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeBaseInfo_ZJ(QWidget* Owner);
    ~TframeBaseInfo_ZJ() override;

    bool SaveInfo() override;
    bool ValidateInput();

    const TNewCompanyEntry& Entry() const { return m_entry; }

protected:
    QWidget* FirstField() const override;

private:
    std::unique_ptr<Ui::TframeBaseInfo_ZJ> ui;
    TNewCompanyEntry m_entry;
};
