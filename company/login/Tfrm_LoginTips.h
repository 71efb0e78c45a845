#pragma once

#include "ui/dialogs/Tfrm_CustomDlgNew.h"

#include <memory>

namespace Ui {
class Tfrm_LoginTips;
}

// The notice on the real-name log-in, shown over the log-in viewer until the user has pressed
// "我知道了" once (user configuration "LoginTips"/"TypeChange" = "1"). Without title or bottom bar;
// its face drags the window.
class Tfrm_LoginTips : public Tfrm_CustomDlgNew
{
    Q_OBJECT

public:
    explicit Tfrm_LoginTips(QWidget* AOwner = nullptr);
    ~Tfrm_LoginTips() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnOkClick();

private:
    std::unique_ptr<Ui::Tfrm_LoginTips> ui;
};
