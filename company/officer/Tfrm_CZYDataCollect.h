#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class ICZYDataCollectView;
class TCZYDataCollectView;

namespace Ui {
class Tfrm_CZYDataCollect;
}

// Collects the basic data of the company's tax officer (name, mobile, fixed telephone, position,
// address) for the host's officer manager, which checks and stores it. Without title bar and
// bottom bar there is no close button: the modal run ends with a successful save. Closing only
// hides it, so the host's registered instance is reused by every Collect.
class Tfrm_CZYDataCollect : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_CZYDataCollect(QWidget* AOwner = nullptr);
    ~Tfrm_CZYDataCollect() override;

    // The view object handed to the host; it forwards Collect while the dialog lives.
    std::shared_ptr<ICZYDataCollectView> ViewIntf() const;

    // Shows the dialog modally, centred on the screen, unless the officer data exist already:
    // true once it was shown (whatever its result), false when nothing was shown.
    bool Collect();
    // Centres the dialog on its screen.

protected:
    void FormClose(vcl::TCloseAction& Action) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnSaveClick();

private:
    void FormCreate();
    // The filter of the mobile and telephone edits; true when the event is dropped.

    std::unique_ptr<Ui::Tfrm_CZYDataCollect> ui;
    std::shared_ptr<TCZYDataCollectView> m_view;
};
