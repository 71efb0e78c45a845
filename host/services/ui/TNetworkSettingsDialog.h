#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TPlatformManager;

// The host's "网络设置": the tax-authority service address and the proxy, shown from and saved to
// the platform's configuration (the proxy password only in memory). A port of 0 leaves the address
// unconfigured, so this run's own service answers.
class QVSERVICES_EXPORT TNetworkSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TNetworkSettingsDialog(std::shared_ptr<TPlatformManager> platform, QWidget* parent = nullptr);

    // Stores what the dialog shows; false, with the reason shown and nothing stored, when an
    // address is incomplete.
    bool save();

private:
    void btnOKClick();
    void chkProxyToggled(bool on);

    std::shared_ptr<TPlatformManager> platform_;
    QLineEdit* edtServiceHost;
    QSpinBox* edtServicePort;
    QLineEdit* edtServicePath;
    QLabel* lblDefault;
    QCheckBox* chkProxy;
    QLineEdit* edtProxyHost;
    QSpinBox* edtProxyPort;
    QComboBox* cboProxyKind;
    QLineEdit* edtProxyUser;
    QLineEdit* edtProxyPassword;
    QLabel* lblError;
};
