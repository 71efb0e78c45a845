#include "taxsim/TTaxSimServer.h"

#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimCipher.h"
#include "taxsim/TTaxSimData.h"
#include "taxsim/TTaxSimReplies.h"
#include "taxsim/TTaxSimXml.h"

#include "platform/Gbk.h"
#include "shell/intf/ExchangeLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <sys/socket.h>

namespace {

struct TFailureName
{
    TTaxSimFailure failure;
    const char* name;
};

constexpr std::array<TFailureName, 13> FAILURE_NAMES{{
    {TTaxSimFailure::None, "none"},
    {TTaxSimFailure::Refuse, "refuse"},
    {TTaxSimFailure::Slow, "slow"},
    {TTaxSimFailure::Code9999, "9999"},
    {TTaxSimFailure::NotArchive, "not-archive"},
    {TTaxSimFailure::TruncatedArchive, "truncated-archive"},
    {TTaxSimFailure::NoReplyFile, "no-reply-file"},
    {TTaxSimFailure::ReplyNameCase, "reply-name-case"},
    {TTaxSimFailure::MalformedXml, "malformed-xml"},
    {TTaxSimFailure::WrongEncoding, "wrong-encoding"},
    {TTaxSimFailure::ErrorCode, "error-code"},
    {TTaxSimFailure::HostileActionCode, "hostile-action-code"},
    {TTaxSimFailure::HostileEntry, "hostile-entry"},
}};

const QString ERROR_CODE = QStringLiteral("9999");
const QString MAINTENANCE = QStringLiteral("局端系统维护中，请稍后再试。");

std::string toStd(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QByteArray fromStd(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The module's EncodeText: base64 of the GBK bytes. Text that is not base64 is taken as it is.
QString decodeEncoded(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.trimmed().isEmpty())
        return text.trimmed();
    return gbk::toUnicode(decoded.decoded);
}

// A form field of the request: multipart text in GBK (the host's transport), or a query or
// url-encoded parameter in UTF-8 (a browser's).
QString fieldOf(const httplib::Request& req, const char* name)
{
    if (const auto it = req.files.find(name); it != req.files.end() && it->second.filename.empty())
        return gbk::toUnicode(fromStd(it->second.content));
    if (req.has_param(name))
        return QString::fromStdString(req.get_param_value(name));
    return {};
}

void setJson(httplib::Response& res, const QJsonObject& reply)
{
    res.status = 200;
    const QByteArray body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    res.set_content(std::string(body.constData(), static_cast<std::size_t>(body.size())),
                    "application/json; charset=utf-8");
}

void setPage(httplib::Response& res, int status, const QString& title, const QString& text)
{
    res.status = status;
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1"
                                        "</title></head>\n<body><h1>%1</h1><p>%2</p></body></html>\n")
                             .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    res.set_content(toStd(page), "text/html; charset=utf-8");
}

struct TWebPage
{
    const char* path;
    const char* title;
    const char* text;
};

// The tax service's pages that the client's links open.
constexpr std::array<TWebPage, 3> WEB_PAGES{{
    {"/wjmm.html", "找回密码", "请携带有效身份证件到办税服务厅，或在个人所得税APP中找回实名账号的密码。"},
    {"/yhzc.html", "用户注册", "请在个人所得税APP中完成实名注册，注册后即可用账号或扫码登录。"},
    {"/download.html", "手机端下载", "请在手机应用商店搜索“Orvane平台”下载APP。"},
}};

// A text from outside as the record keeps it: at most RecordedTextLength characters, and how many
// there were when it is longer.
QString boundedText(const QString& text)
{
    if (text.size() <= TTaxSimServer::RecordedTextLength)
        return text;
    return exchangelimits::ShownText(text, TTaxSimServer::RecordedTextLength,
                                     QStringLiteral("…(%1 characters)").arg(text.size()));
}

// cpp-httplib's routing over a request the listener has read in full; its own reading and pool
// are not used.
class TRoutes : public httplib::Server
{
public:
    void Serve(httplib::Stream& stream)
    {
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
};

// The listener's exchange as cpp-httplib reads and writes a connection.
class TExchangeStream : public httplib::Stream
{
public:
    explicit TExchangeStream(TTaxSimListener::TExchange& exchange)
        : exchange_(exchange)
    {
    }
    bool is_readable() const override { return read_ < exchange_.Request().size(); }
    bool is_writable() const override { return exchange_.Writable(); }
    ssize_t read(char* ptr, size_t size) override
    {
        const QByteArray& request = exchange_.Request();
        const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(size), request.size() - read_);
        std::memcpy(ptr, request.constData() + read_, static_cast<std::size_t>(n));
        read_ += n;
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override
    {
        return exchange_.Write(ptr, size) ? static_cast<ssize_t>(size) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(&::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(&::getsockname, ip, port); }
    socket_t socket() const override { return exchange_.Socket(); }

private:
    void address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const
    {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        char text[INET6_ADDRSTRLEN] = {};
        port = -1;
        if (name(exchange_.Socket(), reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        if (a.ss_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a);
            ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            port = ntohs(in6->sin6_port);
        } else {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        }
        ip = text;
    }

    TTaxSimListener::TExchange& exchange_;
    qsizetype read_ = 0;
};

} // namespace

TTaxSimServer::TTaxSimServer(TTaxSimConfig config)
    : config_(std::move(config))
    , givenSocket_(config_.listenSocket)
    , delayMs_(config_.delayMs)
    , identity_(config_.qrCodeLifetime)
{
    makeRoutes();
}

TTaxSimServer::~TTaxSimServer()
{
    Stop();
    key_.fill(u'0');
}

QString TTaxSimServer::FailureName(TTaxSimFailure Failure)
{
    for (const auto& f : FAILURE_NAMES) {
        if (f.failure == Failure)
            return QString::fromLatin1(f.name);
    }
    return {};
}

bool TTaxSimServer::ParseFailure(const QString& Name, TTaxSimFailure& Failure)
{
    for (const auto& f : FAILURE_NAMES) {
        if (Name.trimmed().compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            Failure = f.failure;
            return true;
        }
    }
    return false;
}

QStringList TTaxSimServer::FailureNames()
{
    QStringList names;
    for (const auto& f : FAILURE_NAMES)
        names << QString::fromLatin1(f.name);
    return names;
}

QString TTaxSimServer::Mask(const QString& Secret)
{
    return Secret.left(4) + QStringLiteral("***") + QString::number(Secret.size());
}

QString TTaxSimServer::DataFile() const
{
    return QDir(config_.dataFolder).filePath(QStringLiteral("taxsim.ini"));
}

QString TTaxSimServer::RecordFile() const
{
    return QDir(config_.dataFolder).filePath(QStringLiteral("requests.log"));
}

QString TTaxSimServer::Host() const
{
    return config_.host;
}

int TTaxSimServer::Port() const
{
    std::lock_guard guard(lock_);
    return port_;
}

QString TTaxSimServer::Url() const
{
    return QStringLiteral("http://%1:%2").arg(config_.host).arg(Port());
}

bool TTaxSimServer::IsListening() const
{
    std::lock_guard guard(lock_);
    return listener_ != nullptr;
}

bool TTaxSimServer::Start(QString& Error)
{
    std::unique_lock guard(lock_);
    if (started_)
        return true;
    QString key;
    if (!TTaxSimCipher::LoadKeyFile(config_.keyFile, key, Error))
        return false;
    if (!QDir().mkpath(config_.dataFolder)) {
        Error = QStringLiteral("cannot create the data folder %1").arg(config_.dataFolder);
        return false;
    }
    // The data names accounts with their password hashes, and the record what came in.
    QFile::setPermissions(config_.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QFileInfo::exists(DataFile())) {
        QFile f(DataFile());
        if (!f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || f.write(TTaxSimData::SampleText()) < 0) {
            Error = QStringLiteral("cannot write %1: %2").arg(DataFile(), f.errorString());
            return false;
        }
    }
    if (!hashClearPasswords(Error))
        return false;
    TTaxSimData check;
    if (!TTaxSimData::Load(DataFile(), check, Error))
        return false;
    key_ = key;
    port_ = config_.port;
    stopping_ = false;
    if (!listenLocked(Error))
        return false;
    started_ = true;
    return true;
}

bool TTaxSimServer::hashClearPasswords(QString& Error)
{
    QFile f(DataFile());
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("cannot read %1: %2").arg(DataFile(), f.errorString());
        return false;
    }
    QByteArray text = f.readAll();
    f.close();
    if (TTaxSimData::HashClearPasswords(text) == 0)
        return true;
    // Written beside and moved over, so that a failure leaves the old file whole.
    QFile out(DataFile() + QStringLiteral(".new"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(text) != text.size() || !out.flush()) {
        Error = QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString());
        out.remove();
        return false;
    }
    out.close();
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(DataFile()).constData()) != 0) {
        Error = QStringLiteral("cannot replace %1").arg(DataFile());
        out.remove();
        return false;
    }
    return true;
}

void TTaxSimServer::makeRoutes()
{
    auto routes = std::make_unique<TRoutes>();
    // Before the exchange's catch-all: the first route that matches answers.
    const auto route = [this](TIdentityCall call) {
        return [this, call](const httplib::Request& req, httplib::Response& res) { handleIdentity(call, req, res); };
    };
    routes->Post("/identity/account-login", route(TIdentityCall::AccountLogin));
    routes->Post("/identity/qrcode", route(TIdentityCall::NewQRCode));
    routes->Post("/identity/qrcode/state", route(TIdentityCall::QRCodeState));
    for (const auto& [path, call] : {std::pair{"/identity/qrcode/confirm", TIdentityCall::Confirm},
                                     std::pair{"/identity/qrcode/refuse", TIdentityCall::Refuse}}) {
        routes->Get(path, route(call));
        routes->Post(path, route(call));
    }
    for (const TWebPage& page : WEB_PAGES) {
        routes->Get(page.path, [page](const httplib::Request&, httplib::Response& res) {
            setPage(res, 200, QString::fromUtf8(page.title), QString::fromUtf8(page.text));
        });
    }
    routes->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    routes->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("qvtaxsim: the loopback tax-authority service\n", "text/plain; charset=utf-8");
    });
    // The listener refuses a larger body before it is read; this is the routing's own guard.
    routes->set_payload_max_length(static_cast<std::size_t>(config_.limits.bodyBytes));
    routes_ = std::move(routes);
}

bool TTaxSimServer::listenLocked(QString& Error)
{
    auto* routes = static_cast<TRoutes*>(routes_.get());
    auto listener = std::make_unique<TTaxSimListener>(config_.limits, [routes](TTaxSimListener::TExchange& exchange) {
        TExchangeStream stream(exchange);
        routes->Serve(stream);
    });
    if (givenSocket_ >= 0) {
        if (!listener->Serve(givenSocket_, Error))
            return false;
        // Served and owned; listening again after a refusal binds the port anew.
        givenSocket_ = -1;
    } else if (!listener->Listen(config_.host, port_, Error)) {
        return false;
    }
    port_ = listener->Port();
    listener_ = std::move(listener);
    return true;
}

void TTaxSimServer::stopListening(std::unique_lock<std::mutex>& guard)
{
    if (!listener_)
        return;
    std::unique_ptr<TTaxSimListener> listener = std::move(listener_);
    stopping_ = true;
    wake_.notify_all();
    // The handlers take the lock; the workers end only once they have returned.
    guard.unlock();
    listener->Close();
    listener.reset();
    guard.lock();
    stopping_ = false;
}

void TTaxSimServer::Stop()
{
    std::unique_lock guard(lock_);
    stopListening(guard);
    started_ = false;
}

bool TTaxSimServer::SetFailure(TTaxSimFailure Failure, QString* Error)
{
    std::unique_lock guard(lock_);
    failure_ = Failure;
    if (!started_)
        return true;
    if (Failure == TTaxSimFailure::Refuse) {
        stopListening(guard);
        return true;
    }
    if (listener_)
        return true;
    QString error;
    const bool ok = listenLocked(error);
    if (!ok && Error)
        *Error = error;
    return ok;
}

TTaxSimFailure TTaxSimServer::Failure() const
{
    std::lock_guard guard(lock_);
    return failure_;
}

void TTaxSimServer::SetDelayMs(int Ms)
{
    std::lock_guard guard(lock_);
    delayMs_ = Ms;
}

void TTaxSimServer::SetClock(TTaxSimIdentity::Clock Clock)
{
    identity_.SetClock(std::move(Clock));
}

void TTaxSimServer::SetQRCodeLifetime(int Seconds)
{
    identity_.SetLifetime(Seconds);
}

QList<TTaxSimRequest> TTaxSimServer::Requests() const
{
    std::lock_guard guard(lock_);
    return requests_;
}

void TTaxSimServer::ClearRequests()
{
    std::lock_guard guard(lock_);
    requests_.clear();
}

QString TTaxSimServer::EscapeField(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t code = Text.at(i).unicode();
        if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(Text.at(i), Text.at(i + 1));
        const qsizetype units = code > 0xFFFF ? 2 : 1;
        const QChar::Category category = QChar::category(code);
        // A lone half of a surrogate pair is escaped too: it has no character to show.
        const bool unseen = category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Other_Surrogate || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
        if (code == u'\\')
            out += QLatin1String("\\\\");
        else if (code == u'\n')
            out += QLatin1String("\\n");
        else if (code == u'\r')
            out += QLatin1String("\\r");
        else if (code == u'\t')
            out += QLatin1String("\\t");
        else if (code == 0)
            out += QLatin1String("\\0");
        else if (code < 0x100 && (unseen || code == u'|'))
            out += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        else if (unseen && code < 0x10000)
            out += QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        else if (unseen)
            out += QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
        else
            out += QStringView(Text).mid(i, units);
        i += units - 1;
    }
    return out;
}

void TTaxSimServer::SetPasswordCheck(TTaxSimData::PasswordCheck Check)
{
    std::lock_guard guard(lock_);
    passwordCheck_ = std::move(Check);
}

TTaxSimData::PasswordCheck TTaxSimServer::passwordCheck() const
{
    std::lock_guard guard(lock_);
    return passwordCheck_;
}

void TTaxSimServer::record(const TTaxSimRequest& request)
{
    // A field's name is cut at its first "=": one inside a name is escaped as well.
    const auto entry = [](const QString& name, const QString& value) {
        return EscapeField(boundedText(name)).replace(u'=', QLatin1String("\\x3d")) + u'='
            + EscapeField(boundedText(value));
    };
    QStringList parts;
    parts << request.received.toString(Qt::ISODateWithMs) << EscapeField(boundedText(request.path))
          << entry(QStringLiteral("ACTION_CODE"), request.actionCode);
    int fields = 0;
    for (const auto& [name, value] : request.fields) {
        if (name != QLatin1String("ACTION_CODE") && ++fields <= RecordedFields)
            parts << entry(name, value);
    }
    if (fields > RecordedFields)
        parts << QStringLiteral("%1 more fields").arg(fields - RecordedFields);
    parts << QStringLiteral("DATA=%1 (%2 bytes)")
                 .arg(EscapeField(boundedText(request.dataFileName)))
                 .arg(request.dataSize);
    if (!request.ticket.isEmpty())
        parts << entry(QStringLiteral("ticket"), Mask(request.ticket));
    if (!request.userName.isEmpty())
        parts << entry(QStringLiteral("user"), Mask(request.userName));
    if (!request.password.isEmpty())
        parts << entry(QStringLiteral("password"), Mask(request.password));
    if (!request.nsrsbh.isEmpty())
        parts << entry(QStringLiteral("nsrsbh"), request.nsrsbh);
    parts << entry(QStringLiteral("reply"), request.replyCode) << EscapeField(boundedText(request.outcome));

    // What stays in memory is as bounded as the line.
    TTaxSimRequest kept = request;
    for (QString* text : {&kept.path, &kept.actionCode, &kept.dataFileName, &kept.documentName, &kept.ticket,
                          &kept.userName, &kept.password, &kept.nsrsbh, &kept.period, &kept.replyCode, &kept.outcome})
        *text = boundedText(*text);
    kept.fields = kept.fields.mid(0, RecordedFields);
    for (auto& [name, value] : kept.fields) {
        name = boundedText(name);
        value = boundedText(value);
    }
    kept.documentSize = request.document.size();
    kept.document = request.document.left(RecordedDocumentBytes);

    const QByteArray line = (parts.join(QStringLiteral(" | ")) + u'\n').toUtf8();
    std::lock_guard guard(lock_);
    requests_.append(std::move(kept));
    while (requests_.size() > RecordLimit)
        requests_.removeFirst();
    writeRecordLine(line);
}

void TTaxSimServer::writeRecordLine(const QByteArray& line)
{
    const QString name = RecordFile();
    const qint64 size = QFileInfo(name).size();
    // Rotated before the line, not after, so that no record is ever split between the two files
    // and neither file grows past the limit (a fresh file takes one record of any size).
    if (size > 0 && size + line.size() > config_.recordFileLimit) {
        const QByteArray older = QFile::encodeName(name + QStringLiteral(".1"));
        // rename() replaces the older rotation in one step.
        if (std::rename(QFile::encodeName(name).constData(), older.constData()) != 0) {
            // Whatever stands in the way, the disk stays bounded: the full file starts again.
            QFile::resize(name, 0);
        }
    }
    QFile f(name);
    if (f.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        f.write(line);
}

TTaxSimFailure TTaxSimServer::takeFailure()
{
    std::unique_lock guard(lock_);
    const TTaxSimFailure failure = failure_;
    if (failure == TTaxSimFailure::Slow)
        wake_.wait_for(guard, std::chrono::milliseconds(delayMs_), [this] { return stopping_; });
    return failure;
}

TTaxSimRequest TTaxSimServer::startRecord(const httplib::Request& req)
{
    TTaxSimRequest request;
    request.received = QDateTime::currentDateTime();
    request.path = QString::fromStdString(req.path);
    return request;
}

void TTaxSimServer::handle(const httplib::Request& req, httplib::Response& res)
{
    const TTaxSimFailure failure = takeFailure();
    TTaxSimRequest request = startRecord(req);
    QByteArray data;
    for (const auto& [name, item] : req.files) {
        if (item.filename.empty()) {
            request.fields.append({QString::fromStdString(name), gbk::toUnicode(fromStd(item.content))});
        } else if (name == "DATA") {
            request.dataFileName = QString::fromStdString(item.filename);
            data = fromStd(item.content);
            request.dataSize = data.size();
        }
    }
    for (const auto& [name, value] : request.fields) {
        if (name == QLatin1String("ACTION_CODE"))
            request.actionCode = value.trimmed();
    }
    TReply reply;
    try {
        reply = answer(request, data, failure);
    } catch (const std::exception& e) {
        reply = {ERROR_CODE, QByteArray("internal error: ") + e.what(), QStringLiteral("text/plain; charset=utf-8")};
        request.outcome = QStringLiteral("internal error");
    }
    request.replyCode = reply.code;
    record(request);
    res.status = 200;
    res.set_header("ACTION_CODE", toStd(reply.code));
    res.set_content(std::string(reply.body.constData(), static_cast<std::size_t>(reply.body.size())),
                    toStd(reply.contentType));
}

TTaxSimServer::TReply TTaxSimServer::answer(TTaxSimRequest& record, const QByteArray& data, TTaxSimFailure failure)
{
    QString key;
    {
        std::lock_guard guard(lock_);
        key = key_;
    }
    const auto refuse = [&record](const QString& why) {
        record.outcome = why;
        return TReply{ERROR_CODE, why.toUtf8(), QStringLiteral("text/plain; charset=utf-8")};
    };
    if (data.isEmpty())
        return refuse(QStringLiteral("请求中没有DATA文件。"));
    if (record.actionCode == QLatin1String("6058") || record.actionCode == QLatin1String("6071"))
        return answerSwitch(record, data, failure, key);
    if (record.actionCode == QLatin1String("6002"))
        return answerBaseData(record, data, failure, key);
    return refuse(QStringLiteral("不支持的业务代码[%1]。").arg(record.actionCode));
}

TTaxSimServer::TReply TTaxSimServer::answerSwitch(TTaxSimRequest& record, const QByteArray& data,
                                                  TTaxSimFailure failure, const QString& key)
{
    const auto refuse = [&record](const QString& why) {
        record.outcome = why;
        return TReply{ERROR_CODE, why.toUtf8(), QStringLiteral("text/plain; charset=utf-8")};
    };
    QByteArray zip;
    if (!TTaxSimCipher::Decipher(data, key, 1, zip))
        return refuse(QStringLiteral("请求报文无法解密。"));
    QList<TTaxSimArchive::Entry> entries;
    QString error;
    if (!TTaxSimArchive::Unpack(zip, entries, error))
        return refuse(QStringLiteral("请求报文无法解压：") + error);
    for (const auto& e : entries) {
        if (e.name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
            record.documentName = e.name;
            record.document = e.data;
            break;
        }
    }
    const auto doc = TTaxSimXml::Parse(record.document);
    xmlNode* root = TTaxSimXml::Root(doc);
    if (!root || std::string_view(reinterpret_cast<const char*>(root->name)) != "taxML")
        return refuse(QStringLiteral("请求报文格式错误。"));
    if (failure == TTaxSimFailure::Code9999)
        return refuse(MAINTENANCE);
    TTaxSimData known;
    if (!TTaxSimData::Load(DataFile(), known, error))
        return refuse(QStringLiteral("局端数据有误：") + error);

    const bool beijing = record.actionCode == QLatin1String("6058");
    QByteArray document;
    if (beijing) {
        record.ticket = TTaxSimXml::Text(TTaxSimXml::Child(root, "ticket")).trimmed();
        const QString nsrsbh = known.NsrsbhOfTicket(record.ticket);
        if (failure == TTaxSimFailure::ErrorCode)
            document =
                TTaxSimReplies::BeijingReply(QStringLiteral("2001"), QStringLiteral("系统繁忙，请稍后再试。"), {});
        else if (nsrsbh.isEmpty())
            document = TTaxSimReplies::BeijingReply(QStringLiteral("1001"),
                                                    QStringLiteral("票据无效或已过期，请重新登录。"), {});
        else
            document = TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QStringLiteral("成功"), nsrsbh);
        record.outcome = nsrsbh.isEmpty() ? QStringLiteral("unknown ticket") : QStringLiteral("ticket of ") + nsrsbh;
    } else {
        record.userName = decodeEncoded(TTaxSimXml::Text(TTaxSimXml::Child(root, "name")));
        record.password = decodeEncoded(TTaxSimXml::Text(TTaxSimXml::Child(root, "password")));
        const QString nsrsbh = known.NsrsbhOfAccount(record.userName, record.password, passwordCheck());
        if (failure == TTaxSimFailure::ErrorCode)
            document = TTaxSimReplies::ZhejiangReply(QStringLiteral("1"),
                                                     QStringLiteral("账户已被锁定，请联系主管税务机关。"), {});
        else if (nsrsbh.isEmpty())
            document = TTaxSimReplies::ZhejiangReply(QStringLiteral("1"), QStringLiteral("用户名或密码错误。"), {});
        else
            document = TTaxSimReplies::ZhejiangReply(QStringLiteral("0"), QStringLiteral("成功"), nsrsbh);
        record.outcome = nsrsbh.isEmpty() ? QStringLiteral("unknown account") : QStringLiteral("account of ") + nsrsbh;
    }
    if (failure != TTaxSimFailure::None)
        record.outcome += QStringLiteral(", told to fail: ") + FailureName(failure);
    return pack(record.actionCode, beijing ? QStringLiteral("sb_head.xml") : QStringLiteral("jyjg.xml"), document,
                failure, key, 1, known.EncipheredReply(record.actionCode));
}

TTaxSimServer::TReply TTaxSimServer::answerBaseData(TTaxSimRequest& record, const QByteArray& data,
                                                    TTaxSimFailure failure, const QString& key)
{
    const auto refuse = [&record](const QString& why) {
        record.outcome = why;
        return TReply{ERROR_CODE, why.toUtf8(), QStringLiteral("text/plain; charset=utf-8")};
    };
    record.documentName = record.dataFileName;
    record.document = data;
    const auto doc = TTaxSimXml::Parse(data);
    xmlNode* root = TTaxSimXml::Root(doc);
    xmlNode* request = TTaxSimXml::Child(root, "QQKJYWRXX");
    xmlNode* head = TTaxSimXml::Child(request, "BTXX");
    if (!root || std::string_view(reinterpret_cast<const char*>(root->name)) != "DZSBB" || !head)
        return refuse(QStringLiteral("请求报文格式错误。"));
    record.nsrsbh = TTaxSimXml::Attribute(head, "KJYWRBM").trimmed();
    record.period = TTaxSimXml::Attribute(head, "FFYF").trimmed();
    if (failure == TTaxSimFailure::Code9999)
        return refuse(MAINTENANCE);
    if (failure == TTaxSimFailure::ErrorCode)
        return refuse(QStringLiteral("企业信息查询失败：纳税人状态为非正常户。"));
    TTaxSimData known;
    QString error;
    if (!TTaxSimData::Load(DataFile(), known, error))
        return refuse(QStringLiteral("局端数据有误：") + error);
    const QList<TTaxSimData::Company> companies = known.CompaniesFor(record.nsrsbh);
    if (companies.isEmpty())
        return refuse(QStringLiteral("未找到纳税人识别号为%1的企业信息。").arg(record.nsrsbh));
    record.outcome = QStringLiteral("%1 compan%2").arg(companies.size()).arg(companies.size() == 1 ? "y" : "ies");
    if (failure != TTaxSimFailure::None)
        record.outcome += QStringLiteral(", told to fail: ") + FailureName(failure);
    return pack(record.actionCode, QStringLiteral("jbxx.xml"), TTaxSimReplies::BaseData(companies), failure, key, 0,
                true);
}

TTaxSimServer::TReply TTaxSimServer::pack(const QString& code, const QString& documentName, const QByteArray& document,
                                          TTaxSimFailure failure, const QString& key, int mode, bool encipher)
{
    const QString binary = QStringLiteral("application/octet-stream");
    if (failure == TTaxSimFailure::NotArchive)
        return {code, QStringLiteral("这不是一个压缩文件。").toUtf8(), binary};
    QList<TTaxSimArchive::Entry> entries{{documentName, document}};
    switch (failure) {
    case TTaxSimFailure::NoReplyFile:
        entries = {{QStringLiteral("readme.txt"), QByteArrayLiteral("no reply here")}};
        break;
    case TTaxSimFailure::ReplyNameCase:
        entries[0].name = documentName.toUpper();
        break;
    case TTaxSimFailure::MalformedXml:
        entries[0].data = TTaxSimReplies::Malformed(document);
        break;
    case TTaxSimFailure::WrongEncoding:
        entries[0].data = TTaxSimReplies::WithWrongEncoding(
            document.contains("encoding=\"GBK\"") ? gbk::toUnicode(document) : QString::fromUtf8(document));
        break;
    case TTaxSimFailure::HostileEntry:
        entries.append({QStringLiteral("../evil"), QByteArrayLiteral("outside the folder")});
        break;
    default:
        break;
    }
    QByteArray body = TTaxSimArchive::Pack(entries);
    if (body.isEmpty())
        throw std::runtime_error("the reply archive could not be made");
    if (failure == TTaxSimFailure::TruncatedArchive)
        body = body.left(body.size() / 2);
    if (encipher)
        body = TTaxSimCipher::Encipher(body, key, mode);
    return {failure == TTaxSimFailure::HostileActionCode ? QStringLiteral("../x") : code, body, binary};
}

void TTaxSimServer::handleIdentity(TIdentityCall call, const httplib::Request& req, httplib::Response& res)
{
    const TTaxSimFailure failure = takeFailure();
    TTaxSimRequest request = startRecord(req);
    try {
        answerIdentity(call, req, res, request, failure);
    } catch (const std::exception& e) {
        setJson(res,
                {{QStringLiteral("code"), -1},
                 {QStringLiteral("message"), QStringLiteral("internal error: ") + QString::fromUtf8(e.what())}});
        request.outcome = QStringLiteral("internal error");
    }
    record(request);
}

void TTaxSimServer::answerIdentity(TIdentityCall call, const httplib::Request& req, httplib::Response& res,
                                   TTaxSimRequest& record, TTaxSimFailure failure)
{
    const auto reply = [&](int code, const QString& message, QJsonObject more = {}) {
        more.insert(QStringLiteral("code"), code);
        more.insert(QStringLiteral("message"), message);
        record.replyCode = QString::number(code);
        setJson(res, more);
    };
    const bool fromApp = call == TIdentityCall::Confirm || call == TIdentityCall::Refuse;
    if (failure == TTaxSimFailure::Code9999 && !fromApp) {
        record.outcome = QStringLiteral("told to fail: 9999");
        return reply(9999, MAINTENANCE);
    }
    switch (call) {
    case TIdentityCall::AccountLogin: {
        record.userName = fieldOf(req, "account").trimmed();
        const QString password = fieldOf(req, "password");
        if (record.userName.isEmpty() || password.isEmpty()) {
            record.outcome = QStringLiteral("no account or password");
            return reply(
                1, record.userName.isEmpty() ? QStringLiteral("请输入登录账号。") : QStringLiteral("请输入密码。"));
        }
        TTaxSimData known;
        QString error;
        if (!TTaxSimData::Load(DataFile(), known, error)) {
            record.outcome = error;
            return reply(-1, QStringLiteral("局端数据有误：") + error);
        }
        if (!known.CheckAccount(record.userName, password, passwordCheck())) {
            // One answer for an unknown account and a wrong password: the reply tells no one which
            // accounts exist.
            record.outcome = QStringLiteral("unknown account or wrong password");
            return reply(1, QStringLiteral("账号或密码错误，请重新输入。"));
        }
        record.outcome = QStringLiteral("logged in");
        return reply(0, QStringLiteral("登录成功。"));
    }
    case TIdentityCall::NewQRCode: {
        const std::optional<TTaxSimIdentity::TCode> issued = identity_.Issue(Url());
        if (!issued) {
            record.outcome =
                QStringLiteral("QR code refused: %1 codes kept, none expired").arg(TTaxSimIdentity::CodeLimit);
            return reply(1, QStringLiteral("二维码请求过多，请稍后再试。"));
        }
        const TTaxSimIdentity::TCode& code = *issued;
        const QByteArray png = TTaxSimIdentity::QRCodePng(code.confirmUrl);
        if (png.isEmpty()) {
            record.outcome = QStringLiteral("the QR code could not be drawn");
            return reply(-1, QStringLiteral("二维码生成失败。"));
        }
        record.outcome = QStringLiteral("QR code ") + code.id.left(8);
        return reply(0, QStringLiteral("成功"),
                     {{QStringLiteral("id"), code.id},
                      {QStringLiteral("url"), code.confirmUrl},
                      {QStringLiteral("lifetime"), identity_.Lifetime()},
                      {QStringLiteral("png"), QString::fromLatin1(png.toBase64())}});
    }
    case TIdentityCall::QRCodeState: {
        const QString id = fieldOf(req, "id").trimmed();
        TTaxSimIdentity::TCodeState state;
        if (!identity_.State(id, state)) {
            record.outcome = QStringLiteral("unknown QR code");
            return reply(1, QStringLiteral("二维码不存在。"));
        }
        record.outcome = QStringLiteral("QR code ") + id.left(8) + u' ' + TTaxSimIdentity::StateName(state);
        return reply(0, QStringLiteral("成功"), {{QStringLiteral("state"), TTaxSimIdentity::StateName(state)}});
    }
    case TIdentityCall::Confirm:
    case TIdentityCall::Refuse: {
        const bool confirm = call == TIdentityCall::Confirm;
        const QString id = fieldOf(req, "id").trimmed();
        TTaxSimIdentity::TCodeState state;
        record.replyCode = QStringLiteral("page");
        if (!identity_.Answer(id, confirm, state)) {
            record.outcome = QStringLiteral("unknown QR code");
            return setPage(res, 404, QStringLiteral("扫码登录"), QStringLiteral("二维码不存在。"));
        }
        record.outcome = QStringLiteral("QR code ") + id.left(8) + u' ' + TTaxSimIdentity::StateName(state);
        switch (state) {
        case TTaxSimIdentity::TCodeState::Confirmed:
            if (confirm)
                return setPage(res, 200, QStringLiteral("扫码登录"),
                               QStringLiteral("已确认登录，请回到电脑上继续操作。"));
            break;
        case TTaxSimIdentity::TCodeState::Refused:
            if (!confirm)
                return setPage(res, 200, QStringLiteral("扫码登录"), QStringLiteral("已取消登录。"));
            break;
        case TTaxSimIdentity::TCodeState::Expired:
            return setPage(res, 410, QStringLiteral("扫码登录"),
                           QStringLiteral("二维码已过期，请在电脑上刷新二维码。"));
        case TTaxSimIdentity::TCodeState::Waiting:
            break;
        }
        // Answered before, the other way.
        return setPage(res, 409, QStringLiteral("扫码登录"), QStringLiteral("此二维码已处理，请在电脑上刷新二维码。"));
    }
    }
}
