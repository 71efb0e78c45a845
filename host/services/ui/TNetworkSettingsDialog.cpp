#include "host/services/ui/TNetworkSettingsDialog.h"

#include "host/services/network/TServiceAddressEntry.h"
#include "host/services/store/TPlatformManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The proxy kinds the host's HTTP client knows, by their stored number.
struct TProxyKind
{
    const char* text;
    int kind;
};
constexpr TProxyKind PROXY_KINDS[] = {{"HTTP", 0}, {"SOCKS4", 2}, {"SOCKS5", 3}};

QSpinBox* portBox(QWidget* parent, const char* name, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 65535);
    box->setValue(value);
    return box;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

bool hasScheme(const QString& host)
{
    return host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

TNetworkSettingsDialog::TNetworkSettingsDialog(std::shared_ptr<TPlatformManager> platform, QWidget* parent)
    : QDialog(parent)
    , platform_(std::move(platform))
{
    setObjectName(QStringLiteral("TNetworkSettingsDialog"));
    setWindowTitle(QStringLiteral("网络设置"));
    auto* layout = new QVBoxLayout(this);

    auto* service = new QGroupBox(QStringLiteral("税务局服务"), this);
    auto* serviceForm = new QFormLayout(service);
    edtServiceHost = lineEdit(this, "edtServiceHost", platform_->Value(QStringLiteral("ServiceHost")).toString());
    edtServiceHost->setPlaceholderText(QStringLiteral("http://主机 或 https://主机"));
    edtServicePort = portBox(this, "edtServicePort", platform_->Value(QStringLiteral("ServicePort")).toInt());
    edtServicePath = lineEdit(this, "edtServicePath", platform_->Value(QStringLiteral("ServicePath")).toString());
    serviceForm->addRow(QStringLiteral("服务地址"), edtServiceHost);
    serviceForm->addRow(QStringLiteral("端口"), edtServicePort);
    serviceForm->addRow(QStringLiteral("路径"), edtServicePath);
    lblDefault = new QLabel(service);
    lblDefault->setObjectName(QStringLiteral("lblDefault"));
    lblDefault->setWordWrap(true);
    if (!platform_->HasConfiguredServiceAddress()) {
        // What answers while nothing is configured here.
        auto address = std::dynamic_pointer_cast<IServiceAddress>(
            platform_->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), QString()));
        auto entry = address ? address->GetEntry() : nullptr;
        if (entry && entry->GetPort() > 0)
            lblDefault->setText(
                QStringLiteral("端口为0时使用本机模拟服务：%1:%2").arg(entry->GetHost()).arg(entry->GetPort()));
    }
    serviceForm->addRow(lblDefault);
    layout->addWidget(service);

    auto* proxy = new QGroupBox(QStringLiteral("代理服务器"), this);
    auto* proxyForm = new QFormLayout(proxy);
    chkProxy = new QCheckBox(QStringLiteral("使用代理服务器"), proxy);
    chkProxy->setObjectName(QStringLiteral("chkProxy"));
    chkProxy->setChecked(platform_->Value(QStringLiteral("ProxyEnabled")).toBool());
    edtProxyHost = lineEdit(this, "edtProxyHost", platform_->Value(QStringLiteral("ProxyHost")).toString());
    edtProxyPort = portBox(this, "edtProxyPort", platform_->Value(QStringLiteral("ProxyPort")).toInt());
    cboProxyKind = new QComboBox(proxy);
    cboProxyKind->setObjectName(QStringLiteral("cboProxyKind"));
    const int kind = platform_->Value(QStringLiteral("ProxyKind")).toInt();
    for (const TProxyKind& k : PROXY_KINDS) {
        cboProxyKind->addItem(QLatin1String(k.text), k.kind);
        if (k.kind == kind)
            cboProxyKind->setCurrentIndex(cboProxyKind->count() - 1);
    }
    edtProxyUser = lineEdit(this, "edtProxyUser", platform_->Value(QStringLiteral("ProxyUserName")).toString());
    edtProxyPassword = lineEdit(this, "edtProxyPassword", platform_->ProxyPassword());
    edtProxyPassword->setEchoMode(QLineEdit::Password);
    proxyForm->addRow(chkProxy);
    proxyForm->addRow(QStringLiteral("代理地址"), edtProxyHost);
    proxyForm->addRow(QStringLiteral("代理端口"), edtProxyPort);
    proxyForm->addRow(QStringLiteral("代理类型"), cboProxyKind);
    proxyForm->addRow(QStringLiteral("用户名"), edtProxyUser);
    proxyForm->addRow(QStringLiteral("密码"), edtProxyPassword);
    layout->addWidget(proxy);

    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color: #c00000"));
    layout->addWidget(lblError);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TNetworkSettingsDialog::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chkProxy, &QCheckBox::toggled, this, &TNetworkSettingsDialog::chkProxyToggled);
    chkProxyToggled(chkProxy->isChecked());
}

void TNetworkSettingsDialog::chkProxyToggled(bool on)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtProxyHost, edtProxyPort, cboProxyKind, edtProxyUser, edtProxyPassword})
        w->setEnabled(on);
}

void TNetworkSettingsDialog::btnOKClick()
{
    if (save())
        accept();
}

bool TNetworkSettingsDialog::save()
{
    const QString host = edtServiceHost->text().trimmed();
    const int port = edtServicePort->value();
    QString why;
    if (port > 0 && !hasScheme(host))
        why = QStringLiteral("服务地址须以http://或https://开头。");
    else if (chkProxy->isChecked() && (edtProxyHost->text().trimmed().isEmpty() || edtProxyPort->value() == 0))
        why = QStringLiteral("请填写代理地址和代理端口。");
    lblError->setText(why);
    if (!why.isEmpty())
        return false;
    platform_->SetValue(QStringLiteral("ServiceHost"), host);
    platform_->SetValue(QStringLiteral("ServicePort"), port);
    platform_->SetValue(QStringLiteral("ServicePath"), edtServicePath->text().trimmed());
    platform_->SetValue(QStringLiteral("ProxyEnabled"), chkProxy->isChecked());
    platform_->SetValue(QStringLiteral("ProxyHost"), edtProxyHost->text().trimmed());
    platform_->SetValue(QStringLiteral("ProxyPort"), edtProxyPort->value());
    platform_->SetValue(QStringLiteral("ProxyKind"), cboProxyKind->currentData().toInt());
    platform_->SetValue(QStringLiteral("ProxyUserName"), edtProxyUser->text().trimmed());
    platform_->SetProxyPassword(edtProxyPassword->text());
    return true;
}
