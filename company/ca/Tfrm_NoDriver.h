#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

namespace Ui {
class Tfrm_NoDriver;
}

// Tells the user that the inserted certificate key has no driver, with a link to the certificate
// authority's driver download page.
class Tfrm_NoDriver : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_NoDriver(QWidget* AOwner = nullptr);
    ~Tfrm_NoDriver() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnSaveSBMSClick();

private:
    void Label6Click();

    std::unique_ptr<Ui::Tfrm_NoDriver> ui;
};

// Creates the dialog without owner, centred on the screen, shows it modally; it is gone on return.
void ShowNoDriverDialog();
