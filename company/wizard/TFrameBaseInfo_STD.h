#pragma once

#include "company/wizard/TFrameRegBase.h"
#include "company/wizard/TNewCompanyEntry.h"

#include <memory>

namespace Ui {
class TFrameBaseInfo_STD;
}

// The first step of the standard variant: the taxpayer id twice and the declaration mode,
// network or media (then also the company's name); saving registers the company and enters it.
class TFrameBaseInfo_STD : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TFrameBaseInfo_STD(QWidget* Owner);
    ~TFrameBaseInfo_STD() override;

    // The base skin, then the declaration modes the system offers (0 both, 1 network, 2 media).
    void InitFrameUI() override;
    bool SaveInfo() override;
    // The field checks; the first failure is shown, its field focused.
    bool ValidateInput();
    // The name row is there exactly in media mode.
    void ShowNameRow();

    const TNewCompanyEntry& Entry() const { return m_entry; }

protected:
    QWidget* FirstField() const override;

private slots:
    void rbNetClick();
    void rbMediaClick();

private:
    void SelectNet(bool net);
    int m_declareMode = 0;
    std::unique_ptr<Ui::TFrameBaseInfo_STD> ui;
    TNewCompanyEntry m_entry;
};
