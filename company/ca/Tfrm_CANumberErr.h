#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class TQmrtPanel;

namespace Ui {
class Tfrm_CANumberErr;
}

// Advice on a failed certificate check, in three kinds: 0 the key could not be initialised, 1 the
// password is wrong, 2 another failure. One white panel per kind, all hidden until SetKind.
class Tfrm_CANumberErr : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_CANumberErr(QWidget* AOwner = nullptr);
    ~Tfrm_CANumberErr() override;

    // Shows the panel of Kind (0, 1 or 2) and hides the others; any other value hides all three.
    void SetKind(int Kind);
    // The panel of Kind; null for any other value.
    TQmrtPanel* KindPanel(int Kind) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnSaveSBMSClick();

private:
    std::unique_ptr<Ui::Tfrm_CANumberErr> ui;
};

// Creates the dialog without owner, centred on the screen, with the panel of Kind, shows it
// modally; it is gone on return.
void ShowCAErrorDialog(int Kind);
