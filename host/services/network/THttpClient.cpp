#include "host/services/network/THttpClient.h"

#include "host/services/files/HostFiles.h"
#include "host/services/network/TCurlLibrary.h"
#include "platform/Gbk.h"
#include "platform/TClock.h"
#include "shell/intf/ExchangeLimits.h"
#include "shell/intf/f_DebugIntf.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>
#include <memory>
#include <stop_token>

namespace {

// The most a reply body may hold; a bigger one is cut off as a failed exchange.
constexpr qsizetype MAX_BODY = exchangelimits::MAX_REPLY_BYTES;

struct CurlDeleter
{
    const TCurlLibrary* curl;
    void operator()(CURL* c) const { curl->easy_cleanup(c); }
};
struct MimeDeleter
{
    const TCurlLibrary* curl;
    void operator()(curl_mime* m) const { curl->mime_free(m); }
};

QString headerText(const QByteArray& bytes)
{
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(bytes);
    return utf8.hasError() ? gbk::toUnicode(bytes) : s;
}

struct Exchange
{
    QByteArray body;
    bool tooBig = false;
    THttpResponse* response = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    if (ex->body.size() + static_cast<qsizetype>(n) > MAX_BODY) {
        ex->tooBig = true;
        return 0; // curl stops with a write error
    }
    ex->body.append(data, static_cast<qsizetype>(n));
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after "100 Continue"): the headers before it were not the reply's.
        ex->response->clear();
    } else if (const auto colon = line.indexOf(':'); colon > 0) {
        ex->response->addHeader(headerText(line.left(colon).trimmed()), headerText(line.mid(colon + 1).trimmed()));
    }
    return n;
}

// Asked by libcurl while a transfer runs, and whenever the wait below is woken.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::stop_token*>(user)->stop_requested() ? 1 : 0;
}

struct MultiDeleter
{
    const TCurlLibrary* curl;
    CURL* easy;
    void operator()(CURLM* m) const
    {
        curl->multi_remove_handle(m, easy);
        curl->multi_cleanup(m);
    }
};

// curl_easy_perform, except that a stop requested for the calling thread's work
// (platform::CurrentStop) ends the exchange at once rather than at its time-out: the stop wakes
// the wait for the network, and the progress callback aborts the transfer.
CURLcode performUnlessStopped(const TCurlLibrary& curl, CURL* c, const std::stop_token& stop)
{
    if (!stop.stop_possible())
        return curl.easy_perform(c);
    if (stop.stop_requested())
        return CURLE_ABORTED_BY_CALLBACK;
    curl.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl.easy_setopt(c, CURLOPT_XFERINFODATA, &stop);
    curl.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    CURLM* raw = curl.multi_init();
    if (!raw)
        return CURLE_OUT_OF_MEMORY;
    if (curl.multi_add_handle(raw, c) != CURLM_OK) {
        curl.multi_cleanup(raw);
        return CURLE_FAILED_INIT;
    }
    const std::unique_ptr<CURLM, MultiDeleter> multi(raw, MultiDeleter{&curl, c});
    // Gone before the multi handle it wakes.
    const std::stop_callback wake(stop, [&curl, raw] { curl.multi_wakeup(raw); });
    for (;;) {
        int running = 0;
        if (curl.multi_perform(raw, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        if (!running)
            break;
        if (stop.stop_requested())
            return CURLE_ABORTED_BY_CALLBACK;
        if (curl.multi_poll(raw, nullptr, 0, 1000, nullptr) != CURLM_OK)
            return CURLE_FAILED_INIT;
    }
    int queued = 0;
    while (const CURLMsg* message = curl.multi_info_read(raw, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == c)
            return message->data.result;
    return CURLE_FAILED_INIT;
}

std::mutex gBeforeLock;
THttpClient::BeforeExchange gBefore;

// What SetBeforeExchange asks of an exchange to url: true when it may go.
bool allowed(const QString& url, QString& error)
{
    THttpClient::BeforeExchange check;
    {
        std::lock_guard guard(gBeforeLock);
        check = gBefore;
    }
    return !check || check(url, error);
}

QString withScheme(const QString& url, bool useSSL)
{
    const QString u = url.trimmed();
    if (u.contains(QStringLiteral("://")))
        return u;
    return (useSSL ? QStringLiteral("https://") : QStringLiteral("http://")) + u;
}

} // namespace

// --- params -------------------------------------------------------------------------------

void THttpParams::AddField(const QString& Name, const QString& Value)
{
    std::lock_guard guard(lock_);
    parts_.append({Name, Value, QString()});
}

void THttpParams::AddFile(const QString& Name, const QString& FileName)
{
    std::lock_guard guard(lock_);
    parts_.append({Name, QString(), FileName});
}

QList<THttpParams::Part> THttpParams::parts() const
{
    std::lock_guard guard(lock_);
    return parts_;
}

// --- response -----------------------------------------------------------------------------

bool THttpResponse::GetField(const QString& Name, QString& Value)
{
    for (const auto& [name, value] : headers_) {
        if (name.compare(Name.trimmed(), Qt::CaseInsensitive) == 0) {
            Value = value;
            return true;
        }
    }
    Value.clear();
    return false;
}

THttpResponse::THttpResponse(std::shared_ptr<IDebugger> debugger)
    : debugger_(std::move(debugger))
{
}

void THttpResponse::SaveToFile(const QString& FileName)
{
    QString error;
    saved_ = hostfiles::saveFile(FileName, body_, error);
    if (saved_)
        return;
    // A later exchange writes over the earlier one's files: what the earlier left under this name
    // would be read as this reply.
    std::error_code ignored;
    const auto status = std::filesystem::symlink_status(FileName.toStdString(), ignored);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
        std::filesystem::remove(FileName.toStdString(), ignored);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[THttpResponse.SaveToFile]") + error, FileName, -1);
}

void THttpResponse::clear()
{
    status_ = 0;
    headers_.clear();
    body_.clear();
}

void THttpResponse::addHeader(const QString& name, const QString& value)
{
    headers_.append({name, value});
}

// --- client -------------------------------------------------------------------------------

THttpClient::THttpClient(std::shared_ptr<IDebugger> debugger)
    : debugger_(std::move(debugger))
{
}

THttpClient::Settings THttpClient::settings() const
{
    std::lock_guard guard(lock_);
    return s_;
}

void THttpClient::finish(qint32 result, const QString& error, qint32 status)
{
    {
        std::lock_guard guard(lock_);
        lastResult_ = result;
        lastError_ = error;
        lastStatus_ = status;
    }
    if (result != 0) {
        if (debugger_)
            debugger_->LogError(QStringLiteral("[THttpClient]") + error, settings().url, result);
    }
}

void THttpClient::finishFailed(int code, const QString& error, qint32 status, const std::stop_token& stop)
{
    if (code == CURLE_ABORTED_BY_CALLBACK && stop.stop_requested())
        finish(ResultStopped, QStringLiteral("stopped by its caller"), status);
    else
        finish(ResultTransport, error, status);
}

qint32 THttpClient::GetLastResult()
{
    std::lock_guard guard(lock_);
    return lastResult_;
}

void THttpClient::SetSSLOption(qint32 Option)
{
    std::lock_guard guard(lock_);
    s_.sslOption = Option;
}

void THttpClient::SetUseSSL(bool Value)
{
    std::lock_guard guard(lock_);
    s_.useSSL = Value;
}

void THttpClient::SetWorkDir(const QString& Dir)
{
    std::lock_guard guard(lock_);
    s_.workDir = Dir;
}

std::shared_ptr<IHttpParams> THttpClient::NewParams()
{
    return std::make_shared<THttpParams>();
}

std::shared_ptr<IHttpResponse> THttpClient::NewResponse()
{
    return std::make_shared<THttpResponse>(debugger_);
}

void THttpClient::SetURL(void* /*Reserved*/, const QString& URL, qint32 Port, qint32 AddressKind, qint32 /*Flag1*/,
                         qint32 /*Flag2*/)
{
    std::lock_guard guard(lock_);
    s_.url = URL.trimmed();
    s_.port = Port;
    s_.addressKind = AddressKind;
}

void THttpClient::SetProxy(const QString& Host, qint32 Port, const QString& UserName, qint32 TimeOut,
                           const QString& Password, qint32 Kind)
{
    std::lock_guard guard(lock_);
    s_.proxyHost = Host.trimmed();
    s_.proxyPort = Port;
    s_.proxyUser = UserName;
    s_.proxyPassword = Password;
    s_.proxyTimeOutSec = TimeOut;
    s_.proxyKind = Kind;
}

void THttpClient::SetBeforeExchange(BeforeExchange Check)
{
    std::lock_guard guard(gBeforeLock);
    gBefore = std::move(Check);
}

void THttpClient::setTimeouts(qint32 connectMs, qint32 totalMs)
{
    std::lock_guard guard(lock_);
    s_.connectMs = connectMs > 0 ? connectMs : 10000;
    s_.totalMs = totalMs > 0 ? totalMs : 60000;
}

QString THttpClient::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

qint32 THttpClient::lastStatus() const
{
    std::lock_guard guard(lock_);
    return lastStatus_;
}

namespace {

// The settings every exchange shares: address, time-outs, TLS and proxy.
void applySettings(const TCurlLibrary& curl, CURL* c, const QByteArray& url, const auto& s, char* errorBuffer)
{
    curl.easy_setopt(c, CURLOPT_URL, url.constData());
    curl.easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.connectMs));
    long totalMs = s.totalMs;
    if (!s.proxyHost.isEmpty() && s.proxyTimeOutSec > 0)
        totalMs = std::min<long>(static_cast<long>(s.proxyTimeOutSec) * 1000L, 300000L);
    curl.easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs);
    curl.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Option bit 1: do not verify the peer's certificate; bit 2: do not verify its name.
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, (s.sslOption & 1) ? 0L : 1L);
    curl.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, (s.sslOption & 2) ? 0L : 2L);
    if (s.proxyHost.isEmpty()) {
        // Only the host's own settings count; the environment's proxy variables do not.
        curl.easy_setopt(c, CURLOPT_PROXY, "");
    } else {
        const QByteArray proxy = s.proxyHost.toUtf8();
        curl.easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        curl.easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(s.proxyPort));
        // Kind 2: SOCKS4, 3: SOCKS5, anything else an HTTP proxy.
        const long type = s.proxyKind == 2 ? CURLPROXY_SOCKS4 : (s.proxyKind == 3 ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP);
        curl.easy_setopt(c, CURLOPT_PROXYTYPE, type);
        if (!s.proxyUser.isEmpty()) {
            const QByteArray user = s.proxyUser.toUtf8();
            const QByteArray password = s.proxyPassword.toUtf8();
            curl.easy_setopt(c, CURLOPT_PROXYUSERNAME, user.constData());
            curl.easy_setopt(c, CURLOPT_PROXYPASSWORD, password.constData());
        }
    }
}

QString curlError(const TCurlLibrary& curl, CURLcode code, const char* buffer)
{
    const QString detail = QString::fromLocal8Bit(buffer).trimmed();
    return detail.isEmpty() ? QString::fromLocal8Bit(curl.easy_strerror(code)) : detail;
}

} // namespace

const TCurlLibrary* THttpClient::libraryFor(const Settings& s)
{
    if (s.url.isEmpty()) {
        finish(ResultNoURL, QStringLiteral("no address set"), 0);
        return nullptr;
    }
    if (QString refused; !allowed(withScheme(s.url, s.useSSL), refused)) {
        finish(ResultTransport, refused, 0);
        return nullptr;
    }
    QString missing;
    const TCurlLibrary* curl = TCurlLibrary::Library().Get(missing);
    if (!curl)
        finish(ResultNoLibrary, missing, 0);
    return curl;
}

void THttpClient::TestConnection()
{
    const Settings s = settings();
    const TCurlLibrary* curl = libraryFor(s);
    if (!curl)
        return;
    std::unique_ptr<CURL, CurlDeleter> c(curl->easy_init(), CurlDeleter{curl});
    if (!c) {
        finish(ResultTransport, QStringLiteral("curl_easy_init failed"), 0);
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = withScheme(s.url, s.useSSL).toUtf8();
    applySettings(*curl, c.get(), url, s, errorBuffer);
    // Reaching the service (and its TLS handshake) is the test; nothing is posted.
    curl->easy_setopt(c.get(), CURLOPT_CONNECT_ONLY, 1L);
    const std::stop_token stop = platform::CurrentStop();
    const CURLcode code = performUnlessStopped(*curl, c.get(), stop);
    if (code != CURLE_OK)
        finishFailed(code, curlError(*curl, code, errorBuffer), 0, stop);
    else
        finish(0, QString(), 0);
}

bool THttpClient::Post(const std::shared_ptr<IHttpParams>& Params, const std::shared_ptr<IHttpResponse>& Response,
                       qint32 /*Flag*/)
{
    const Settings s = settings();
    auto params = std::dynamic_pointer_cast<THttpParams>(Params);
    auto response = std::dynamic_pointer_cast<THttpResponse>(Response);
    if (!params || !response) {
        finish(ResultBadParams, QStringLiteral("params or response missing or not the host's"), 0);
        return false;
    }
    response->clear();
    const TCurlLibrary* curl = libraryFor(s);
    if (!curl)
        return false;
    std::unique_ptr<CURL, CurlDeleter> c(curl->easy_init(), CurlDeleter{curl});
    if (!c) {
        finish(ResultTransport, QStringLiteral("curl_easy_init failed"), 0);
        return false;
    }
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl->mime_init(c.get()), MimeDeleter{curl});
    for (const THttpParams::Part& part : params->parts()) {
        curl_mimepart* mp = curl->mime_addpart(mime.get());
        curl->mime_name(mp, part.name.toUtf8().constData());
        if (part.isFile()) {
            // A relative name is taken from the work folder.
            const QString path =
                QDir(s.workDir.isEmpty() ? QDir::currentPath() : s.workDir).absoluteFilePath(part.fileName);
            if (!QFileInfo(path).isFile()) {
                finish(ResultBadParams, QStringLiteral("no file %1 to post").arg(path), 0);
                return false;
            }
            if (curl->mime_filedata(mp, QFile::encodeName(path).constData()) != CURLE_OK) {
                finish(ResultBadParams, QStringLiteral("cannot post %1").arg(path), 0);
                return false;
            }
            curl->mime_type(mp, "application/octet-stream");
        } else {
            // Text goes out in the host's code page.
            const QByteArray value = gbk::fromUnicode(part.value);
            curl->mime_data(mp, value.constData(), static_cast<size_t>(value.size()));
        }
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = withScheme(s.url, s.useSSL).toUtf8();
    applySettings(*curl, c.get(), url, s, errorBuffer);
    Exchange ex;
    ex.response = response.get();
    curl->easy_setopt(c.get(), CURLOPT_MIMEPOST, mime.get());
    curl->easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, &onBody);
    curl->easy_setopt(c.get(), CURLOPT_WRITEDATA, &ex);
    curl->easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, &onHeader);
    curl->easy_setopt(c.get(), CURLOPT_HEADERDATA, &ex);
    // No "Expect: 100-continue" wait on larger files.
    curl_slist* headers = curl->slist_append(nullptr, "Expect:");
    curl->easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers);
    const std::stop_token stop = platform::CurrentStop();
    const CURLcode code = performUnlessStopped(*curl, c.get(), stop);
    curl->slist_free_all(headers);

    long status = 0;
    curl->easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
    response->setStatus(static_cast<qint32>(status));
    response->setBody(std::move(ex.body));
    if (code != CURLE_OK) {
        finishFailed(code,
                     ex.tooBig ? QStringLiteral("reply bigger than %1 bytes").arg(MAX_BODY)
                               : curlError(*curl, code, errorBuffer),
                     static_cast<qint32>(status), stop);
        return false;
    }
    if (status >= 400) {
        finish(ResultHttpStatus, QStringLiteral("the service answered status %1").arg(status),
               static_cast<qint32>(status));
        return false;
    }
    finish(0, QString(), static_cast<qint32>(status));
    return true;
}
