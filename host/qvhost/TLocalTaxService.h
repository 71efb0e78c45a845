#pragma once

#include "taxsim/TTaxSimServer.h"

#include <QCommandLineOption>
#include <QString>

#include <memory>
#include <mutex>
#include <thread>

class IDebugger;
class ITaxSimInstance;
class QCommandLineParser;
class TGlobalAccess;
class TSysConfig;

// qvhost's own tax-authority service: taxsim in-process on a free loopback port, answering while
// the host's configuration names no service address. The host's downloads come from whichever
// service answers; while taxsim runs here, the web base address is taxsim's too.
//
// The port is bound at the start, so its address is known and a port that cannot be had fails the
// start; taxsim itself (a library of its own, see TaxSimLibrary.h) is loaded and started by the
// first request: one of the host's own, in the thread that makes it, or one from outside (a
// browser on a log-in link), by a thread that waits for the first connection. When it cannot
// start, the host's request fails with the reason, an outside one is answered 503 with it, and the
// reason goes to the log and standard error.
class TLocalTaxService
{
public:
    TLocalTaxService();
    ~TLocalTaxService();
    TLocalTaxService(const TLocalTaxService&) = delete;
    TLocalTaxService& operator=(const TLocalTaxService&) = delete;

    // --service-url, with the help text that says how to use another service.
    void AddOptions(QCommandLineParser& parser) const;
    // After parsing, before anything is stored: false with Error when --service-url is unusable.
    bool CheckOptions(const QCommandLineParser& parser, QString& Error) const;
    // After parsing: stores (or, for "local", forgets) the address --service-url gives, points the
    // download service at the service address, and binds taxsim's port when no address is
    // configured. False with Error when the option is unusable, there is no installation key or
    // the port cannot be bound.
    bool Start(const QCommandLineParser& parser, TGlobalAccess& access, QString& Error);
    // Before the host's services go.
    void Stop();

    // Empty while no port is bound here.
    QString Url() const;
    int Port() const;
    // The running taxsim; null until a request has started it.
    ITaxSimInstance* Instance() const;
    // Starts taxsim unless it runs (a request does this by itself). False with Error otherwise.
    bool EnsureStarted(QString& Error);

    // The data folder taxsim gets inside the host's.
    static QString DataFolderIn(const QString& hostDataFolder);
    // Stores a service address given as a URL ("http://host:port/path"); "local" forgets the stored
    // one. False with Error for anything else.
    static bool StoreServiceUrl(TGlobalAccess& access, const QString& url, QString& Error);
    // Host side, for a test of a missing library: the file taxsim is loaded from; empty for the
    // one beside the program.
    static void SetLibraryFile(const QString& FileName);
    // The workers taxsim runs at most here (each started when a request finds none free).
    static constexpr int Workers = 2;

private:
    // The thread that starts taxsim for the first connection from outside.
    void watch();
    // Under lock_.
    bool startLocked(QString& Error);
    void refusePendingLocked(const QString& Reason);
    void tell(const QString& Error);

    QCommandLineOption urlOption_;
    bool sourceSet_ = false;
    std::shared_ptr<TSysConfig> sysConfig_; // whose web base address points at taxsim
    std::shared_ptr<IDebugger> debugger_;

    mutable std::mutex lock_;
    TTaxSimConfig config_;
    int socket_ = -1; // bound and listening; ours until taxsim serves it
    int port_ = 0;
    int wake_ = -1; // an eventfd: wakes the watcher to end it
    bool stopping_ = false;
    std::thread watcher_;
    std::unique_ptr<ITaxSimInstance> instance_;
    QString told_; // the last failure said, so that one failure is said once
};
