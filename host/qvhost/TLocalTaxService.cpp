/*
 * Runs the tax service inside the host process, but loads it only when a request needs it. Start
 * binds the port, publishes its address and sets two triggers: a hook called before the host's own
 * exchanges, and a watcher thread polling the listening socket. Both end in startLocked, which
 * hands the socket to the loaded library under lock_, so one start wins. Stop undoes this in a
 * fixed order: refuse new starts, end the watcher, remove the hooks, then close what is left and
 * stop the instance.
 */
#include "host/qvhost/TLocalTaxService.h"

#include "host/qvhost/TaxSimLibrary.h"

#include "host/services/TDebugger.h"
#include "host/services/TDeferredLibrary.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/network/THttpClient.h"
#include "host/services/network/TTaxServiceSource.h"
#include "host/services/store/TPlatformManager.h"
#include "taxsim/TaxSimSocket.h"

#include "shell/intf/f_DebugIntf.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What every failure to start taxsim begins with.
constexpr char CannotStart[] = "the tax-authority service (taxsim) cannot start";

struct TTaxSimEntry
{
    taxsimlibrary::TStart start = nullptr;
};

// The library's entry, loaded once and kept (its code runs as long as a taxsim of it does).
TDeferredLibrary<TTaxSimEntry>& taxsimLibrary()
{
    // A function-local static, so SetLibraryFile and the later load work on the same object. A
    // library without the entry function counts as a failed load, with the missing name in the
    // error.
    static TDeferredLibrary<TTaxSimEntry> library(
        QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(taxsimlibrary::FileName)),
        QLatin1String(CannotStart), [](HMODULE module, TTaxSimEntry& entry, QString& error) {
            QString missing;
            if (TDeferredLibrary<TTaxSimEntry>::BindFunction(module, taxsimlibrary::StartName, entry.start, missing))
                return true;
            error = QStringLiteral("has no ") + missing;
            return false;
        });
    return library;
}

} // namespace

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

void TLocalTaxService::SetLibraryFile(const QString& FileName)
{
    taxsimLibrary().SetFileName(FileName);
}

namespace {

bool isLocal(const QString& url)
{
    return url.trimmed().compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
}

// The service address of a --service-url that is no "local"; false with Error when it is none.
bool serviceAddress(const QString& url, QUrl& u, QString& Error)
{
    // Strict parsing refuses malformed text instead of repairing it. A query or fragment is
    // refused below because only scheme, host, port and path get stored.
    u = QUrl(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !u.query().isEmpty() || !u.fragment().isEmpty()) {
        Error = QStringLiteral("--service-url takes http://host:port/path or https://host:port/path, or \"local\"");
        return false;
    }
    return true;
}

} // namespace

bool TLocalTaxService::CheckOptions(const QCommandLineParser& parser, QString& Error) const
{
    // The parsed address is thrown away; the check exists for its verdict and the Error text, and
    // Start parses the option again when it stores it.
    QUrl u;
    return !parser.isSet(urlOption_) || isLocal(parser.value(urlOption_))
        || serviceAddress(parser.value(urlOption_), u, Error);
}

bool TLocalTaxService::StoreServiceUrl(TGlobalAccess& access, const QString& url, QString& Error)
{
    auto platform = access.PlatformManager();
    if (isLocal(url)) {
        // Only the port is reset; the stored host and path values stay as they are.
        platform->SetValue(QStringLiteral("ServicePort"), 0);
        return true;
    }
    QUrl u;
    if (!serviceAddress(url, u, Error))
        return false;
    const QString scheme = u.scheme().toLower();
    // A URL without a port gets its scheme's usual one: 443 for https, 80 for http.
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    QString path = u.path();
    // Leading slashes are dropped, so "/tax/api" is stored as "tax/api" and a bare "/" as an empty
    // path.
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    platform->SetValue(QStringLiteral("ServiceHost"), scheme + QStringLiteral("://") + u.host());
    platform->SetValue(QStringLiteral("ServicePort"), port);
    platform->SetValue(QStringLiteral("ServicePath"), path);
    return true;
}

bool TLocalTaxService::Start(const QCommandLineParser& parser, TGlobalAccess& access, QString& Error)
{
    // Storing comes first, because the configured-address test below decides from what the
    // platform manager then holds.
    if (parser.isSet(urlOption_) && !StoreServiceUrl(access, parser.value(urlOption_), Error))
        return false;
    auto platform = access.PlatformManager();
    TDownloadService::SetRequestSource(TTaxServiceSource::Make(platform, access.Debugger()));
    // Tells Stop that there are hooks to clear, even when Start returns early or fails after this
    // point.
    sourceSet_ = true;
    // With a configured address nothing is bound here: Port() stays 0, Url() empty, and no watcher
    // runs.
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
    config.limits.workers = Workers;
    // Until it is stored in socket_ below, the descriptor belongs to this function, which has to
    // close it on failure.
    const int socket = taxsimsocket::Listen(config.host, config.port, Error);
    if (socket < 0)
        return false;
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        ::close(socket);
        Error = QStringLiteral("cannot watch the port of the tax-authority service: no event descriptor");
        return false;
    }
    {
        std::lock_guard guard(lock_);
        config_ = config;
        socket_ = socket;
        // The port is read back from the socket, as the system may have chosen it.
        port_ = taxsimsocket::PortOf(socket);
        wake_ = wake;
        // Cleared along with told_ so that a Start after a Stop can launch the service and report
        // failures again.
        stopping_ = false;
        told_.clear();
    }
    debugger_ = access.Debugger();
    platform->SetDefaultServiceAddress(QStringLiteral("http://") + config.host, port_);
    // The links of the log-in viewer open taxsim's pages, unless SysConfig.ini names other ones.
    sysConfig_ = access.SysConfig();
    sysConfig_->SetRunWebBaseURL(Url());
    // The host's own exchanges start it before they connect, and so learn why when it cannot.
    const QString host = config.host;
    const int port = port_;
    // Exchanges with another host or port pass untouched; a match has to wait for the service, and
    // a false result carries the reason. The lambda holds this, so Stop must clear it before the
    // object goes.
    THttpClient::SetBeforeExchange([this, host, port](const QString& url, QString& error) {
        const QUrl u(url);
        if (u.host() != host || u.port() != port)
            return true;
        return EnsureStarted(error);
    });
    // Last, because the thread reads the descriptors set above.
    watcher_ = std::thread([this] { watch(); });
    return true;
}

bool TLocalTaxService::EnsureStarted(QString& Error)
{
    // Held through loading and starting: a second caller waits here, then finds the instance
    // running.
    std::lock_guard guard(lock_);
    return startLocked(Error);
}

bool TLocalTaxService::startLocked(QString& Error)
{
    if (instance_)
        return true;
    if (socket_ < 0 || stopping_) {
        Error = QStringLiteral("the tax-authority service (taxsim) has stopped");
        return false;
    }
    ITaxSimInstance* started = nullptr;
    if (const TTaxSimEntry* entry = taxsimLibrary().Get(Error)) {
        TTaxSimConfig config = config_;
        // The socket goes into a copy of the configuration. On failure socket_ stays set, so a
        // later request tries again.
        config.listenSocket = socket_;
        QString why;
        started = entry->start(config, why);
        if (!started)
            Error = QLatin1String(CannotStart) + QStringLiteral(": ") + why;
    }
    if (!started) {
        tell(Error);
        return false;
    }
    instance_.reset(started);
    // taxsim serves the socket now; the watcher has nothing left to wait for.
    socket_ = -1;
    // An eventfd takes writes of eight bytes. This ends the watcher's poll when a host request did
    // the starting.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    if (const auto host = std::dynamic_pointer_cast<TDebugger>(debugger_))
        host->WriteHostLine(QStringLiteral("tax-authority service (taxsim) started for its first request"));
    return true;
}

void TLocalTaxService::tell(const QString& Error)
{
    // Only the last message is compared: failures A, A, B, A are reported as A, B, A.
    if (Error == told_)
        return;
    told_ = Error;
    std::fprintf(stderr, "qvhost: %s\n", qPrintable(Error));
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TLocalTaxService]") + Error, QString(), -1);
}

void TLocalTaxService::refusePendingLocked(const QString& Reason)
{
    const QByteArray answer = taxsimsocket::PlainAnswer(503, Reason.toUtf8());
    for (;;) {
        // Takes connections until accept fails. The listening socket must be non-blocking, or the
        // call after the last client would wait with lock_ held. The flag here makes only the
        // client's socket non-blocking.
        const int client = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return;
        taxsimsocket::SendNow(client, answer);
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

void TLocalTaxService::watch()
{
    int socket = -1;
    int wake = -1;
    {
        // The descriptors are copied so that poll can run without the lock. If a host request
        // started the service before this point, socket is -1, which poll ignores, and the pending
        // wake ends the loop at once.
        std::lock_guard guard(lock_);
        socket = socket_;
        wake = wake_;
    }
    for (;;) {
        pollfd polled[2] = {{wake, POLLIN, 0}, {socket, POLLIN, 0}};
        if (::poll(polled, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        std::lock_guard guard(lock_);
        // The state decides, not which descriptor woke the thread: both may be ready together, and
        // the service may have started between poll and the lock.
        if (stopping_ || instance_)
            return;
        if (!(polled[1].revents & POLLIN))
            continue;
        QString error;
        if (startLocked(error))
            return;
        // The waiting connections must be taken off the queue, or poll would return immediately
        // again and again. The loop then goes on, so the next connection makes a new attempt.
        refusePendingLocked(error);
    }
}

void TLocalTaxService::Stop()
{
    {
        std::lock_guard guard(lock_);
        // Set before the wake, so the watcher sees it when it gets the lock, and startLocked
        // refuses any start from here on.
        stopping_ = true;
        if (wake_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
        }
    }
    // Joined without the lock, which the watcher needs in order to finish. The descriptors are
    // closed only after this, so it never polls a closed one.
    if (watcher_.joinable())
        watcher_.join();
    if (sourceSet_) {
        THttpClient::SetBeforeExchange({});
        TDownloadService::SetRequestSource({});
    }
    sourceSet_ = false;
    std::unique_ptr<ITaxSimInstance> instance;
    {
        std::lock_guard guard(lock_);
        // Moved out under the lock but stopped outside it, so callers of Port() or Url() do not
        // wait for the shutdown.
        instance = std::move(instance_);
        // Still set only if the service never took the socket over; otherwise it is not ours to
        // close.
        if (socket_ >= 0)
            ::close(socket_);
        if (wake_ >= 0)
            ::close(wake_);
        socket_ = -1;
        wake_ = -1;
        port_ = 0;
    }
    if (instance)
        instance->Stop();
    instance.reset();
    if (sysConfig_)
        sysConfig_->SetRunWebBaseURL(QString());
    sysConfig_.reset();
    debugger_.reset();
}

QString TLocalTaxService::Url() const
{
    std::lock_guard guard(lock_);
    return port_ > 0 ? QStringLiteral("http://%1:%2").arg(config_.host).arg(port_) : QString();
}

int TLocalTaxService::Port() const
{
    std::lock_guard guard(lock_);
    return port_;
}

ITaxSimInstance* TLocalTaxService::Instance() const
{
    std::lock_guard guard(lock_);
    // The lock covers only the reading of the pointer. The object stays owned here and is gone
    // after Stop, so callers must not keep it.
    return instance_.get();
}
