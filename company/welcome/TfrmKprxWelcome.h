#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class TfrmKprxWelcome;
}

// The first-run welcome picture: a borderless window that closes itself after 180 ticks of its
// 10 ms timer, about 1.8 seconds after a 500 ms pause.
class TfrmKprxWelcome : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClosingTick = 180;

    explicit TfrmKprxWelcome(QWidget* AOwner = nullptr);
    ~TfrmKprxWelcome() override;

    // The view object the host holds; it lives as long as the form.
    std::shared_ptr<IWelcomeView> View() const { return view; }
    int ShowWelcome();

    int tickCount() const { return ticks; }
    QTimer* tmShow() const { return timer; }

public Q_SLOTS:
    void tmShowTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmKprxWelcome> ui;
    QTimer* timer = nullptr;
    int ticks = 0;
    std::shared_ptr<IWelcomeView> view;
};
