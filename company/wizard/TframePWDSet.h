#pragma once

#include "company/wizard/TFrameRegBase.h"

#include <memory>

namespace Ui {
class TframePWDSet;
}

// Switches the local log-in password on or off and sets it, through the host's operator manager
// and its password rules.
class TframePWDSet : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframePWDSet(QWidget* Owner);
    ~TframePWDSet() override;

    // The base skin, then the system's default for the log-in password.
    void InitFrameUI() override;
    bool SaveInfo() override;

private slots:
    void chkQDDLMMClick();

private:
    // The password edits enabled (white) or not (grey); their rule shows as their placeholder.
    void EnablePasswordEdits(bool on);
    bool Save();

    std::unique_ptr<Ui::TframePWDSet> ui;
};
