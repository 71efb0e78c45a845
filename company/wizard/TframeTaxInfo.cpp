#include "company/wizard/TframeTaxInfo.h"
#include "ui_TframeTaxInfo.h"

#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/RegStepChecks.h"

#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"

TframeTaxInfo::TframeTaxInfo(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeTaxInfo>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 1);
    connect(ui->chkSFQYFBM, &QAbstractButton::clicked, this, &TframeTaxInfo::chkSFQYFBMClick);
}

TframeTaxInfo::~TframeTaxInfo() = default;

void TframeTaxInfo::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    ui->pnlFBMSB->hide();
    GuardEdge("TframeTaxInfo.InitFrameUI", [&] { ShowTaxData(); });
}

void TframeTaxInfo::ShowTaxData()
{
    const auto platform = GetPlatformManager();
    QString region = platform ? platform->GetRegionCode() : QString();
    if (!region.isEmpty()) {
        if (const auto common = GetCommonFunctions())
            region = common->FormatText(region, 4, 1);
    }
    const auto regions = Supports<IRegionDict>(GetRegionDict());
    ui->lblSZD->setText(!region.isEmpty() && regions ? regions->GetRegionName(region) : QString());

    const auto wages = Supports<IWageDict>(GetWageDict());
    if (!wages)
        return;
    ui->lblNPJGZ->setText(MoneyText(wages->GetAnnualAverageWage()));
    ui->lblYPJGZ->setText(MoneyText(wages->GetMonthlyAverageWage()));
    const auto sysConfig = GetSysConfig();
    const bool showCap = sysConfig && sysConfig->ShowHousingFundCap();
    // The cap is read only where the system shows it.
    ui->lblYGJJJCSX->setText(showCap ? MoneyText(wages->GetHousingFundCap()) : QString());
    ui->lblYGJJJCSX->setVisible(showCap);
    ui->lbl15->setVisible(showCap);

    const auto declarations = GetDeclareInfoService();
    const QString period = declarations ? declarations->GetCurrentPeriod() : QString();
    ui->lblYXQQ->setText(ValidityText(wages->GetValidFrom(period)));
    ui->lblYXQZ->setText(ValidityText(wages->GetValidTo(period)));
}

void TframeTaxInfo::chkSFQYFBMClick()
{
    const bool on = ui->chkSFQYFBM->isChecked();
    if (!on) {
        ui->edtBMBH->clear();
        ui->edtBMMC->clear();
    }
    ui->edtBMBH->setReadOnly(!on);
    ui->edtBMMC->setReadOnly(!on);
}

bool TframeTaxInfo::SaveInfo()
{
    TTraceScope trace("TframeTaxInfo.SaveInfo");
    return true;
}
