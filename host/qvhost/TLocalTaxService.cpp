#include "host/qvhost/TLocalTaxService.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/network/TTaxServiceSource.h"
#include "host/services/store/TPlatformManager.h"
#include "taxsim/TTaxSimServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

TLocalTaxService::TLocalTaxService()
    : urlOption_(QStringLiteral("service-url"),
                 QStringLiteral("Use the tax-authority service at URL (http://host:port/path, https for TLS) instead "
                                "of the loopback service qvhost starts by itself, and keep it in the host's "
                                "configuration, as 网络设置 does; \"local\" goes back to the loopback service. A "
                                "service of your own: qvtaxsim --key-file <data folder>/host.key."),
                 QStringLiteral("url"))
{
}

TLocalTaxService::~TLocalTaxService()
{
    Stop();
}

void TLocalTaxService::AddOptions(QCommandLineParser& parser) const
{
    parser.addOption(urlOption_);
}

QString TLocalTaxService::DataFolderIn(const QString& hostDataFolder)
{
    return QDir(hostDataFolder).filePath(QStringLiteral("taxsim"));
}

bool TLocalTaxService::StoreServiceUrl(TGlobalAccess& access, const QString& url, QString& Error)
{
    auto platform = access.PlatformManager();
    if (url.trimmed().compare(QLatin1String("local"), Qt::CaseInsensitive) == 0) {
        platform->SetValue(QStringLiteral("ServicePort"), 0);
        return true;
    }
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !u.query().isEmpty() || !u.fragment().isEmpty()) {
        Error = QStringLiteral("--service-url takes http://host:port/path or https://host:port/path, or \"local\"");
        return false;
    }
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    QString path = u.path();
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    platform->SetValue(QStringLiteral("ServiceHost"), scheme + QStringLiteral("://") + u.host());
    platform->SetValue(QStringLiteral("ServicePort"), port);
    platform->SetValue(QStringLiteral("ServicePath"), path);
    return true;
}

bool TLocalTaxService::Start(const QCommandLineParser& parser, TGlobalAccess& access, QString& Error)
{
    if (parser.isSet(urlOption_) && !StoreServiceUrl(access, parser.value(urlOption_), Error))
        return false;
    auto platform = access.PlatformManager();
    TDownloadService::SetRequestSource(TTaxServiceSource::Make(platform, access.Debugger()));
    sourceSet_ = true;
    if (platform->HasConfiguredServiceAddress())
        return true;

    // The service reads the key from the host's own file: made now when this is a first run.
    if (access.HostKey()->Text().isEmpty()) {
        Error = QStringLiteral("no installation key: ") + access.HostKey()->lastError();
        return false;
    }
    TTaxSimConfig config;
    config.dataFolder = DataFolderIn(access.DataFolder());
    config.keyFile = access.HostKey()->fileName();
    auto server = std::make_unique<TTaxSimServer>(config);
    if (!server->Start(Error))
        return false;
    platform->SetDefaultServiceAddress(QStringLiteral("http://") + server->Host(), server->Port());
    // The links of the log-in viewer open taxsim's pages, unless SysConfig.ini names other ones.
    sysConfig_ = access.SysConfig();
    sysConfig_->SetRunWebBaseURL(server->Url());
    server_ = std::move(server);
    return true;
}

void TLocalTaxService::Stop()
{
    if (sourceSet_)
        TDownloadService::SetRequestSource({});
    sourceSet_ = false;
    if (server_)
        server_->Stop();
    server_.reset();
    if (sysConfig_)
        sysConfig_->SetRunWebBaseURL(QString());
    sysConfig_.reset();
}

QString TLocalTaxService::Url() const
{
    return server_ ? server_->Url() : QString();
}
