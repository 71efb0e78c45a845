#include "company/exchange/TSwitchExchange.h"

#include "company/exchange/ExchangeChecks.h"
#include "company/exchange/ExchangeReplies.h"
#include "company/exchange/ITaxExchangeParts.h"

#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/ExchangeLimits.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <vector>

using exchange::TSwitchVariant;

namespace {

const char* const SWITCH_TAG = "TCompanyMgr.SwitchInfoToNSRSBH";
const QString REPLY_WRONG = QStringLiteral("局端反馈信息错误！");

template <class T>
std::shared_ptr<T> need(std::shared_ptr<T> service, const char* what)
{
    if (!service)
        throw Exception(QStringLiteral("无法取得主程序服务%1。").arg(QLatin1String(what)));
    return service;
}

// The one message of a failed exchange, after the splash is gone.
void tellUser(const QString& Text)
{
    CloseSplash();
    need(GetUIService(), "IUIService")->ShowMessage(Text, 0);
}

// Removes the listed files on every way out of the exchange.
class TSecretFiles
{
public:
    ~TSecretFiles()
    {
        for (const QString& f : files_)
            QFile::remove(f);
    }
    void add(const QString& FileName)
    {
        if (!FileName.isEmpty())
            files_.push_back(FileName);
    }

private:
    std::vector<QString> files_;
};

} // namespace

void TSwitchExchange::SetNetParam(ITaxExchangeParts& Parts)
{
    TTraceScope trace("TCompanyMgr.SetNetParam");
    try {
        const auto http = need(GetHttpClient(), "IHttpClient");
        const auto env = need(GetAppEnvironment(), "IAppEnvironment");
        const auto platform = need(GetPlatformManager(), "IPlatformManager");
        http->SetWorkDir(env->GetWorkDir());
        const auto address = Supports<IServiceAddress>(
            platform->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), env->GetCurrentCompanyKey()));
        const auto entry = address ? address->GetEntry() : nullptr;
        if (!entry)
            throw Exception(QStringLiteral("未取得税务局受理服务的地址。"));
        const QString host = entry->GetHost().trimmed();
        // "HTTPS://" is TLS as much as "https://"; the client keeps its setting between exchanges.
        const bool secure = host.left(5).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        http->SetUseSSL(secure);
        if (secure)
            http->SetSSLOption(need(GetSysConfig(), "ISysConfig")->GetSSLOption());
        const qint32 port = entry->GetPort();
        const QString url = host + u':' + QString::number(port) + u'/' + entry->GetPath().trimmed();
        http->SetURL(nullptr, url, port, address->GetAddressKind(), 0, 0);
        const auto proxy = platform->GetProxyInfo(0, 0);
        if (proxy && proxy->IsEnabled())
            http->SetProxy(proxy->GetHost(), proxy->GetPort(), proxy->GetUserName(), 120, proxy->GetPassword(),
                           proxy->GetKind());
        else
            http->SetProxy(QString(), 0, QString(), 0, QString(), 0);
    } catch (const std::exception& e) {
        Parts.Failed("TCompanyMgr.SetNetParam", ExceptionMessage(e), true);
    }
}

qint32 TSwitchExchange::TestConnection(ITaxExchangeParts& Parts)
{
    TTraceScope trace("TCompanyMgr.TestConnection");
    try {
        Parts.SetNetParam();
        const auto http = need(GetHttpClient(), "IHttpClient");
        http->TestConnection();
        return http->GetLastResult();
    } catch (const std::exception& e) {
        Parts.Failed("TCompanyMgr.TestConnection", ExceptionMessage(e), true);
        return -1;
    }
}

void TSwitchExchange::SwitchInfoToNSRSBH(ITaxExchangeParts& Parts, const std::shared_ptr<IKPRXTicketInfo>& Info,
                                         bool Decrypt, QString& Nsrsbh)
{
    TTraceScope trace(SWITCH_TAG);
    Nsrsbh.clear();
    TSecretFiles secrets;
    try {
        if (!Info)
            return;
        // A ticket info that already names the taxpayer needs no exchange.
        Nsrsbh = Info->GetNsrsbh();
        if (!Nsrsbh.isEmpty())
            return;
        const QString code = Parts.GetActionCode();
        if (code.isEmpty()) {
            LogError(QStringLiteral("TCompanyMgr.SwitchInfoToNSRSBH 请求ID不能空。"));
            return;
        }
        const auto http = need(GetHttpClient(), "IHttpClient");
        const auto params = need(http->NewParams(), "IHttpParams");
        const auto response = need(http->NewResponse(), "IHttpResponse");
        if (Parts.TestConnection() != 0)
            return tellUser(QStringLiteral("连接税务局受理服务器失败！"));
        QString requestFile;
        const bool written = Parts.DoGenerateSwitchRpt(Info, requestFile);
        secrets.add(requestFile);
        if (!written)
            return tellUser(QStringLiteral("组织请求报文出错！"));

        const auto env = need(GetAppEnvironment(), "IAppEnvironment");
        const auto common = need(GetCommonFunctions(), "ICommonFunctions");
        const QString workDir = env->GetWorkDir();
        const QString prefix = common->GetFilePrefix();
        // A relative name is a folder of the work folder; the host may answer a folder of its own.
        const QString unpackDir = QDir(workDir).filePath(common->GetTempSubDir());
        platform::MakePrivateFolder(unpackDir);
        const QString packed = workDir + QStringLiteral("Request_") + code + u'_' + prefix + QStringLiteral(".dat");
        const QString enciphered =
            workDir + QStringLiteral("Request_") + code + u'_' + prefix + QStringLiteral("_Encrpt.dat");
        secrets.add(packed);
        secrets.add(enciphered);
        if (!common->CompressFile(requestFile + QStringLiteral("\r\n"), packed))
            return tellUser(QStringLiteral("系统异常，压缩报文失败！"));
        platform::RestrictToOwner(packed);
        const QString key = need(GetGlobalAccess(), "IGlobalAccess")->GetCryptKey();
        if (!common->EncryptFile(packed, enciphered, key, 1))
            return tellUser(QStringLiteral("加密失败！"));
        platform::RestrictToOwner(enciphered);

        params->AddField(QStringLiteral("cpbm"), env->GetProductCode());
        params->AddField(QStringLiteral("ACTION_CODE"), code);
        params->AddField(QStringLiteral("QVClient"), QStringLiteral("1"));
        params->AddFile(QStringLiteral("DATA"), enciphered);
        if (!http->Post(params, response, 0))
            return tellUser(QStringLiteral("获取局端请求失败！"));

        // The reply's code names the saved file: anything but a plain code is refused.
        QString replyCode;
        response->GetField(QStringLiteral("ACTION_CODE"), replyCode);
        replyCode = replyCode.trimmed();
        if (replyCode == QLatin1String("9999") || !exchange::IsValidActionCode(replyCode))
            return tellUser(REPLY_WRONG);
        // A web page (a proxy's or a portal's) is no reply bundle, whatever its code says.
        QString contentType;
        response->GetField(QStringLiteral("Content-Type"), contentType);
        if (exchangelimits::IsPageContentType(contentType)) {
            LogError(QStringLiteral("TCompanyMgr.SwitchInfoToNSRSBH 局端反馈的是网页（%1），不是反馈文件。")
                         .arg(exchangelimits::ShownText(contentType.trimmed())));
            return tellUser(REPLY_WRONG);
        }
        const QString saved =
            workDir + QStringLiteral("Response_") + replyCode + u'_' + prefix + QStringLiteral(".dat");
        response->SaveToFile(saved);
        QString archive = saved;
        if (Decrypt) {
            // Kept: the deciphered name keeps ".dat" before its suffix, unlike the request's.
            archive = saved + QStringLiteral("_Decrpt.dat");
            if (!common->DecryptFile(saved, archive, 1, key))
                return tellUser(QStringLiteral("文件解密失败！"));
        }
        QString unpacked;
        if (!common->UnzipFile(archive, unpackDir, unpacked))
            return tellUser(QStringLiteral("系统异常，解压缩失败！"));
        QStringList files;
        for (const QString& line : unpacked.split(u'\n')) {
            const QString path = QString(line).remove(u'\r').trimmed();
            if (!path.isEmpty())
                files.append(path);
        }
        Parts.DoParseSwitchResponseFile(files, Nsrsbh);
    } catch (const std::exception& e) {
        Nsrsbh.clear();
        Parts.Failed(SWITCH_TAG, ExceptionMessage(e), true);
    }
}

bool TSwitchExchange::GenerateRequest(ITaxExchangeParts& Parts, TSwitchVariant Variant,
                                      const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    const char* tag = Variant == TSwitchVariant::Beijing ? "TCompanyMgr_BJ.DoGenerateSwitchRpt"
                                                         : "TCompanyMgr_ZJ.DoGenerateSwitchRpt";
    TTraceScope trace(tag);
    RequestFile.clear();
    try {
        if (!Info)
            throw Exception(QStringLiteral("没有登录票据信息。"));
        const QString code = Parts.GetActionCode();
        if (!exchange::IsValidActionCode(code))
            throw Exception(QStringLiteral("请求ID不正确。"));
        const QString fileName =
            need(GetAppEnvironment(), "IAppEnvironment")->GetWorkDir() + exchange::SwitchRequestFileName(Variant, code);
        QByteArray document;
        if (Variant == TSwitchVariant::Beijing) {
            document = exchange::BeijingSwitchRequest(Info->GetTicket());
        } else {
            const auto common = need(GetCommonFunctions(), "ICommonFunctions");
            document = exchange::ZhejiangSwitchRequest(common->EncodeText(Info->GetUserName()),
                                                       common->EncodeText(Info->GetPassword()));
        }
        exchange::WriteRequestFile(fileName, document);
        RequestFile = fileName;
        return true;
    } catch (const std::exception& e) {
        Parts.Failed(tag, ExceptionMessage(e), true);
        return false;
    }
}

void TSwitchExchange::ParseReply(ITaxExchangeParts& Parts, TSwitchVariant Variant, const QStringList& Files,
                                 QString& Nsrsbh)
{
    const bool beijing = Variant == TSwitchVariant::Beijing;
    const char* tag = beijing ? "TCompanyMgr_BJ.DoParseSwitchResponseFile" : "TCompanyMgr_ZJ.DoParseSwitchResponseFile";
    TTraceScope trace(tag);
    Nsrsbh.clear();
    try {
        const QString file = exchange::FindFile(
            Files, beijing ? QStringLiteral("sb_head.xml") : QStringLiteral("jyjg.xml"), Qt::CaseInsensitive);
        if (file.isEmpty())
            return tellUser(QStringLiteral("局端反馈文件缺失。"));
        exchange::TSwitchReply reply;
        QString error;
        const bool read =
            beijing ? exchange::ReadBeijingReply(file, reply, error) : exchange::ReadZhejiangReply(file, reply, error);
        if (!read) {
            Parts.Failed(tag, error, true);
            return tellUser(REPLY_WRONG);
        }
        const bool refused = beijing ? reply.code != QLatin1String("7000") : reply.code == QLatin1String("1");
        if (refused)
            return tellUser(exchange::ShownText(reply.message));
        const QString nsrsbh = reply.nsrsbh.trimmed();
        // The id goes on into file names, requests and the database.
        if (!nsrsbh.isEmpty() && !exchange::IsValidTaxpayerId(nsrsbh)) {
            Parts.Failed(tag, QStringLiteral("局端返回的纳税人识别号格式不正确。"), true);
            return tellUser(REPLY_WRONG);
        }
        Nsrsbh = nsrsbh;
    } catch (const std::exception& e) {
        Nsrsbh.clear();
        Parts.Failed(tag, ExceptionMessage(e), true);
    }
}

QString TSwitchExchange::FetchNSRSBHByTicketBJ(ITaxExchangeParts& Parts)
{
    QString nsrsbh;
    try {
        const auto platform = need(GetPlatformManager(), "IPlatformManager");
        const QString ticket = platform->GetStartParam(QStringLiteral("ticket"));
        const auto info = need(need(GetKPRXManager(), "IKPRXManager")->NewTicketInfo(), "IKPRXTicketInfo");
        info->SetTicket(ticket);
        SwitchInfoToNSRSBH(Parts, info, false, nsrsbh);
        // The ticket is a credential: the trace shows only its beginning and length.
        LogError(QStringLiteral("根据Tickect[%1]获取到的NSRSBH:[%2]").arg(exchange::MaskSecret(ticket), nsrsbh));
        need(GetUserConfig(), "IUserConfig")
            ->WriteString(QStringLiteral("CurrentNsrsbh_BJ"), QStringLiteral("CurrentNsrsbh"), nsrsbh);
    } catch (const std::exception& e) {
        Parts.Failed("TCompanyMgr_BJ.FetchNSRSBHByParam", ExceptionMessage(e), false);
    }
    return nsrsbh;
}
