#pragma once

#include "company/wizard/RegStepChecks.h"
#include "company/wizard/TFrameRegBase.h"

#include <memory>

namespace Ui {
class TframeDBBackup;
}

// The automatic database backup: on or off, a reminder before each backup, the folder, and how
// many backups are kept; handed to the host library, which stores them.
class TframeDBBackup : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeDBBackup(QWidget* Owner);
    ~TframeDBBackup() override;

    // The base skin, the region's reminder default and the default folder.
    void InitFrameUI() override;
    bool SaveInfo() override;

    TBackupSettings Settings() const;

private slots:
    void btnLeftClick();
    void UpDown1Changed(int value);
    void edtNumChanged(const QString& text);

private:
    // The kept count and its arrows into the gap of chkAutoDel's caption.
    void PlaceKeptCount();
    bool Save();

    std::unique_ptr<Ui::TframeDBBackup> ui;
};
