#include "host/services/identity/TIdentityVerification.h"

#include "host/services/TDebugger.h"
#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/config/HostIni.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/identity/TIdentityParam.h"
#include "host/services/network/TTaxServiceSource.h"
#include "shell/intf/ExchangeLimits.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

const QString section = QStringLiteral("Identity");
const QString modeKey = QStringLiteral("LoginMode");
// How long one request may take, in milliseconds.
constexpr qint32 requestTimeoutMs = 15000;
// A QR code's id and confirmation address: taxsim's take 32 and about 90 characters; they are sent
// back, kept and printed.
constexpr qsizetype maxCodeChars = 2048;

// The service's message as a message box shows it: its beginning only, its length in the trace.
QString serviceMessage(const QJsonObject& reply, const std::shared_ptr<IDebugger>& debugger, const QString& where)
{
    const QString text = reply.value(QStringLiteral("message")).toString();
    const QString shown = exchangelimits::ShownText(text);
    if (debugger && shown.size() < text.size())
        debugger->LogError(QStringLiteral("[TIdentityVerification.%1]税务局服务的信息有%2个字符，只显示开头。")
                               .arg(where)
                               .arg(text.size()),
                           QString(), -1);
    return shown;
}

} // namespace

TIdentityVerification::TIdentityVerification(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
{
}

std::shared_ptr<IErrorInfo> TIdentityVerification::GetLastError()
{
    return error_;
}

std::shared_ptr<IIdentityParam> TIdentityVerification::GetAccountParam()
{
    return std::make_shared<TIdentityParam>(TIdentityParam::TKind::Account);
}

std::shared_ptr<IIdentityParam> TIdentityVerification::GetQRCodeParam()
{
    return std::make_shared<TIdentityParam>(TIdentityParam::TKind::QRCode);
}

qint32 TIdentityVerification::fail(const QString& where, qint32 code, const QString& message)
{
    error_->SetError(code, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TIdentityVerification.%1]").arg(where) + message, QString(), code);
    return code;
}

std::shared_ptr<TIdentityParam> TIdentityVerification::ours(const std::shared_ptr<IIdentityParam>& param, int kind,
                                                            const QString& where)
{
    auto own = std::dynamic_pointer_cast<TIdentityParam>(param);
    if (!own || int(own->kind()) != kind) {
        fail(where, -1, QStringLiteral("登录参数无效。"));
        return nullptr;
    }
    return own;
}

bool TIdentityVerification::request(const QString& where, const QString& path,
                                    const QList<std::pair<QString, QString>>& fields, QJsonObject& reply)
{
    const auto access = access_.lock();
    if (!access) {
        fail(where, -1, QStringLiteral("主机服务已关闭。"));
        return false;
    }
    QByteArray body;
    QString error;
    if (!TTaxServiceSource::PostFields(access->PlatformManager(), debugger_, path, fields, requestTimeoutMs, body,
                                       error)) {
        fail(where, -1, error);
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()
        || !doc.object().value(QStringLiteral("code")).isDouble()) {
        fail(where, -1, QStringLiteral("税务局服务的应答无法识别。"));
        return false;
    }
    reply = doc.object();
    return true;
}

qint32 TIdentityVerification::AccountLogin(const std::shared_ptr<IIdentityParam>& Param,
                                           const std::shared_ptr<IMessageService>&)
{
    const QString where = QStringLiteral("AccountLogin");
    const auto param = ours(Param, int(TIdentityParam::TKind::Account), where);
    if (!param)
        return -1;
    // Taken out now: whatever happens, the host holds no password after the attempt.
    QString password = param->takePassword();
    const QString account = param->account().trimmed();
    const auto wipe = [&password] {
        password.fill(u'\0');
        password.clear();
    };
    if (account.isEmpty() || password.isEmpty()) {
        wipe();
        return fail(where, 1, account.isEmpty() ? QStringLiteral("请输入登录账号。") : QStringLiteral("请输入密码。"));
    }
    QJsonObject reply;
    const bool answered =
        request(where, QStringLiteral("/identity/account-login"),
                {{QStringLiteral("account"), account}, {QStringLiteral("password"), password}}, reply);
    wipe();
    if (!answered)
        return -1;
    const qint32 code = reply.value(QStringLiteral("code")).toInt();
    if (code != 0)
        return fail(where, code == -1 ? -1 : 1, serviceMessage(reply, debugger_, where));
    error_->SetError(0, QString());
    if (auto debugger = std::dynamic_pointer_cast<TDebugger>(debugger_))
        debugger->WriteHostLine(QStringLiteral("identity: account log-in accepted"));
    return 0;
}

bool TIdentityVerification::AcquireQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32)
{
    const QString where = QStringLiteral("AcquireQRCode");
    const auto param = ours(Param, int(TIdentityParam::TKind::QRCode), where);
    if (!param)
        return false;
    param->setCode({}, {}, {});
    param->setState(TIdentityParam::StateFailed);
    QJsonObject reply;
    // A form needs one field at least: an empty multipart body is refused.
    if (!request(where, QStringLiteral("/identity/qrcode"), {{QStringLiteral("QVClient"), QStringLiteral("1")}}, reply))
        return false;
    if (reply.value(QStringLiteral("code")).toInt() != 0) {
        fail(where, -1, serviceMessage(reply, debugger_, where));
        return false;
    }
    const QString id = reply.value(QStringLiteral("id")).toString();
    const auto png = QByteArray::fromBase64Encoding(reply.value(QStringLiteral("png")).toString().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    const QString url = reply.value(QStringLiteral("url")).toString();
    if (id.isEmpty() || id.size() > maxCodeChars || url.size() > maxCodeChars || !png || png.decoded.isEmpty()) {
        fail(where, -1, QStringLiteral("税务局服务未返回二维码。"));
        return false;
    }
    param->setCode(id, url, png.decoded);
    param->setState(TIdentityParam::StateWaiting);
    std::function<void(const QString&)> observer;
    {
        std::lock_guard guard(lock_);
        lastConfirmUrl_ = url;
        observer = codeObserver_;
    }
    if (observer)
        observer(url);
    return true;
}

qint32 TIdentityVerification::PollQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32)
{
    const QString where = QStringLiteral("PollQRCode");
    const auto param = ours(Param, int(TIdentityParam::TKind::QRCode), where);
    if (!param)
        return -1;
    const QString id = param->codeId();
    if (id.isEmpty())
        return fail(where, -1, QStringLiteral("尚未获取二维码。"));
    QJsonObject reply;
    if (!request(where, QStringLiteral("/identity/qrcode/state"), {{QStringLiteral("id"), id}}, reply)) {
        param->setState(TIdentityParam::StateFailed);
        return -1;
    }
    const QString state = reply.value(QStringLiteral("state")).toString();
    if (reply.value(QStringLiteral("code")).toInt() != 0 || state.isEmpty()) {
        param->setState(TIdentityParam::StateFailed);
        return fail(where, -1, serviceMessage(reply, debugger_, where));
    }
    if (state == QLatin1String("waiting"))
        return 1;
    if (state == QLatin1String("confirmed")) {
        param->setState(TIdentityParam::StateConfirmed);
        if (auto debugger = std::dynamic_pointer_cast<TDebugger>(debugger_))
            debugger->WriteHostLine(QStringLiteral("identity: QR code confirmed"));
        return 0;
    }
    if (state == QLatin1String("expired") || state == QLatin1String("refused")) {
        param->setState(state == QLatin1String("expired") ? TIdentityParam::StateExpired
                                                          : TIdentityParam::StateRefused);
        error_->SetError(2,
                         state == QLatin1String("expired") ? QStringLiteral("二维码已过期，请刷新。")
                                                           : QStringLiteral("已在手机端取消登录。"));
        return 2;
    }
    param->setState(TIdentityParam::StateFailed);
    return fail(where, -1, QStringLiteral("税务局服务的应答无法识别。"));
}

QString TIdentityVerification::configFile()
{
    const auto access = access_.lock();
    return access ? access->SysConfig()->FileName() : QString();
}

qint32 TIdentityVerification::ConfiguredLoginMode()
{
    const QString file = configFile();
    if (file.isEmpty())
        return NoLoginMode;
    const qint32 mode = hostini::readTyped(file, section, modeKey, NoLoginMode).toInt();
    return mode >= 0 && mode <= 2 ? mode : NoLoginMode;
}

qint32 TIdentityVerification::GetLoginMode()
{
    const qint32 mode = ConfiguredLoginMode();
    return mode == NoLoginMode ? 0 : mode;
}

bool TIdentityVerification::LoginModeAsksForViewer()
{
    const qint32 mode = ConfiguredLoginMode();
    return mode == 1 || mode == 2;
}

bool TIdentityVerification::SetLoginMode(qint32 mode)
{
    const QString file = configFile();
    if (file.isEmpty() || mode < NoLoginMode || mode > 2)
        return false;
    if (mode == NoLoginMode)
        hostini::remove(file, section, modeKey);
    else
        hostini::write(file, section, modeKey, mode);
    return true;
}

void TIdentityVerification::SetLoginState(qint32 Value)
{
    {
        std::lock_guard guard(lock_);
        loginState_ = Value;
    }
    if (auto debugger = std::dynamic_pointer_cast<TDebugger>(debugger_))
        debugger->WriteHostLine(QStringLiteral("identity: log-in state %1").arg(Value));
}

qint32 TIdentityVerification::LoginState() const
{
    std::lock_guard guard(lock_);
    return loginState_;
}

QString TIdentityVerification::LastConfirmUrl() const
{
    std::lock_guard guard(lock_);
    return lastConfirmUrl_;
}

void TIdentityVerification::SetCodeObserver(std::function<void(const QString& ConfirmUrl)> observer)
{
    std::lock_guard guard(lock_);
    codeObserver_ = std::move(observer);
}
