#pragma once

#include "company/wizard/TFrameRegBase.h"

#include <memory>

namespace Ui {
class TframeTaxInfo;
}

// Shows the tax base data the host has synchronised for the region: its name, the average wages,
// the housing-fund cap where the system shows it, and the validity of these figures. Also the
// only step of the compact wizard. It stores nothing.
class TframeTaxInfo : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeTaxInfo(QWidget* Owner);
    ~TframeTaxInfo() override;

    void InitFrameUI() override;
    bool SaveInfo() override;

private slots:
    void chkSFQYFBMClick();

private:
    void ShowTaxData();

    std::unique_ptr<Ui::TframeTaxInfo> ui;
};
