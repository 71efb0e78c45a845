#include "host/services/network/TTaxServiceSource.h"

#include "host/services/network/THttpClient.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/ExchangeLimits.h"
#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_PlatformIntf.h"

#include <optional>

QString TTaxServiceSource::UrlOf(const QString& host, qint32 port, const QString& path)
{
    return host.trimmed() + u':' + QString::number(port) + u'/' + path.trimmed();
}

bool TTaxServiceSource::IsSecure(const QString& host)
{
    return host.trimmed().startsWith(QLatin1String("https"), Qt::CaseInsensitive);
}

namespace {

// Posts the text fields, and file as "DATA" when one is named, to the host's service address
// through its proxy: at path under its host and port, or at the address's own path when none is
// given. The reply; null with error.
std::shared_ptr<THttpResponse> post(const std::shared_ptr<TPlatformManager>& platform,
                                    const std::shared_ptr<IDebugger>& debugger, const std::optional<QString>& path,
                                    const QList<std::pair<QString, QString>>& fields, const QString& file,
                                    qint32 totalMs, QString& error)
{
    auto address = std::dynamic_pointer_cast<IServiceAddress>(
        platform->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), QString()));
    auto entry = address ? address->GetEntry() : nullptr;
    if (!entry || entry->GetHost().trimmed().isEmpty() || entry->GetPort() <= 0) {
        error = QStringLiteral("未设置税务局服务地址。");
        return nullptr;
    }
    THttpClient http(debugger);
    http.setTimeouts(10000, totalMs);
    http.SetUseSSL(TTaxServiceSource::IsSecure(entry->GetHost()));
    http.SetURL(nullptr, TTaxServiceSource::UrlOf(entry->GetHost(), entry->GetPort(), path.value_or(entry->GetPath())),
                entry->GetPort(), address->GetAddressKind(), 0, 0);
    if (auto proxy = platform->GetProxyInfo(0, 0); proxy && proxy->IsEnabled())
        http.SetProxy(proxy->GetHost(), proxy->GetPort(), proxy->GetUserName(), 120, proxy->GetPassword(),
                      proxy->GetKind());
    auto params = http.NewParams();
    for (const auto& [name, value] : fields)
        params->AddField(name, value);
    if (!file.isEmpty())
        params->AddFile(QStringLiteral("DATA"), file);
    auto response = std::dynamic_pointer_cast<THttpResponse>(http.NewResponse());
    if (!http.Post(params, response, 0)) {
        error = QStringLiteral("连接税务局服务失败：") + http.lastError();
        return nullptr;
    }
    return response;
}

} // namespace

TDownloadService::RequestSource TTaxServiceSource::Make(std::shared_ptr<TPlatformManager> platform,
                                                        std::shared_ptr<IDebugger> debugger, qint32 totalMs)
{
    return [platform, debugger, totalMs](const TDownloadService::Request& task, QString& error) -> QByteArray {
        const auto response =
            post(platform, debugger, std::nullopt,
                 {{QStringLiteral("ACTION_CODE"), task.businessCode}, {QStringLiteral("nsrsbh"), task.nsrsbh}},
                 task.requestPath, totalMs, error);
        if (!response)
            return {};
        QString code;
        response->GetField(QStringLiteral("ACTION_CODE"), code);
        if (code.trimmed() == QLatin1String("9999")) {
            // The service's reason goes on to a message: only its beginning.
            const QString reason = QString::fromUtf8(response->body()).trimmed();
            error = reason.isEmpty() ? QStringLiteral("税务局服务拒绝了请求。") : exchangelimits::ShownText(reason);
            if (debugger && error.size() < reason.size())
                debugger->LogError(
                    QStringLiteral("[TTaxServiceSource]拒绝理由共%1个字符，只显示开头。").arg(reason.size()), QString(),
                    -1);
            return {};
        }
        QString contentType;
        response->GetField(QStringLiteral("Content-Type"), contentType);
        if (exchangelimits::IsPageContentType(contentType)) {
            error = QStringLiteral("税务局服务返回的是网页（%1），不是企业信息文件。")
                        .arg(exchangelimits::ShownText(contentType.trimmed()));
            return {};
        }
        if (response->body().isEmpty())
            error = QStringLiteral("税务局服务未返回数据。");
        return response->body();
    };
}

bool TTaxServiceSource::PostFields(const std::shared_ptr<TPlatformManager>& platform,
                                   const std::shared_ptr<IDebugger>& debugger, const QString& Path,
                                   const QList<std::pair<QString, QString>>& Fields, qint32 totalMs, QByteArray& Body,
                                   QString& Error)
{
    QString path = Path;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    const auto response = post(platform, debugger, path, Fields, QString(), totalMs, Error);
    if (!response)
        return false;
    Body = response->body();
    return true;
}
