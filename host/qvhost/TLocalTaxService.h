#pragma once

#include <QCommandLineOption>
#include <QString>

#include <memory>

class QCommandLineParser;
class TGlobalAccess;
class TSysConfig;
class TTaxSimServer;

// qvhost's own tax-authority service: taxsim in-process on a free loopback port, answering while
// the host's configuration names no service address. The host's downloads come from whichever
// service answers; while taxsim runs here, the web base address is taxsim's too.
class TLocalTaxService
{
public:
    TLocalTaxService();
    ~TLocalTaxService();
    TLocalTaxService(const TLocalTaxService&) = delete;
    TLocalTaxService& operator=(const TLocalTaxService&) = delete;

    // --service-url, with the help text that says how to use another service.
    void AddOptions(QCommandLineParser& parser) const;
    // After parsing: stores (or, for "local", forgets) the address --service-url gives, points the
    // download service at the service address, and starts taxsim when no address is configured.
    // False with Error when the option is unusable or taxsim cannot start.
    bool Start(const QCommandLineParser& parser, TGlobalAccess& access, QString& Error);
    // Before the host's services go.
    void Stop();

    // Empty while taxsim does not run here.
    QString Url() const;
    TTaxSimServer* Server() const { return server_.get(); }
    // The data folder taxsim gets inside the host's.
    static QString DataFolderIn(const QString& hostDataFolder);
    // Stores a service address given as a URL ("http://host:port/path"); "local" forgets the stored
    // one. False with Error for anything else.
    static bool StoreServiceUrl(TGlobalAccess& access, const QString& url, QString& Error);

private:
    QCommandLineOption urlOption_;
    std::unique_ptr<TTaxSimServer> server_;
    bool sourceSet_ = false;
    std::shared_ptr<TSysConfig> sysConfig_; // whose web base address points at taxsim
};
