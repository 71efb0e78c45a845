#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>

class QLabel;

namespace Ui {
class Tfrm_DownloadApp;
}

// The QR code that leads to the download page of the tax service's mobile app.
class Tfrm_DownloadApp : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_DownloadApp(QWidget* AOwner = nullptr);
    ~Tfrm_DownloadApp() override;

    QLabel* lblTitle() const;
    QLabel* imgAPP() const;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::Tfrm_DownloadApp> ui;
};

// Writes the download address as "ewm.bmp" in the host's working directory; false (and Path
// empty) without a web base address or when the code cannot be written.
bool GenerateQRCode(QString& Path);
// Generates the code and shows it modally, centred on Owner.
void ShowDownloadAppView(QWidget* Owner);
