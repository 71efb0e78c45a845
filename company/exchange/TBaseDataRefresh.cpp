#include "company/exchange/TBaseDataRefresh.h"

#include "company/exchange/ExchangeChecks.h"
#include "company/exchange/ExchangeDocuments.h"
#include "company/exchange/ExchangeReplies.h"
#include "company/exchange/ITaxExchangeParts.h"
#include "company/exchange/TBaseDataFile.h"
#include "company/exchange/TCompanyRekey.h"

#include "platform/TClock.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include <QFileInfo>

namespace {

const char* const TAG = "TCompanyMgr.UpdateNSRSBHWhenThirdPartCall";
const QString NO_KJYWR_FILE = QStringLiteral("规则文件信息不正确：未找到扣缴义务人信息文件。");
const QString BAD_ID = QStringLiteral("纳税人识别号格式不正确，无法获取企业信息。");

template <class T>
std::shared_ptr<T> need(std::shared_ptr<T> service, const char* what)
{
    if (!service)
        throw Exception(QStringLiteral("无法取得主程序服务%1。").arg(QLatin1String(what)));
    return service;
}

// The trace line, then the one message, after the splash is gone; the refresh answers false.
bool fail(const QString& Trace, const QString& Message)
{
    LogError(Trace);
    CloseSplash();
    need(GetUIService(), "IUIService")->ShowMessage(Message, 0);
    return false;
}

// An outside text as a trace line may show it: no line breaks or other controls, not too long.
QString traceable(const QString& Text)
{
    QString t = Text.left(64);
    for (QChar& c : t) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return t;
}

// The download service's error as the result dialog is to show it: a reason the service sent is
// shown only in its beginning.
std::shared_ptr<IErrorInfo> shownError(const std::shared_ptr<IErrorInfo>& Error)
{
    if (!Error || Error->GetKind() == 2)
        return Error; // a result file's name, the host's own
    const QString message = Error->GetMessage();
    const QString shown = exchange::ShownText(message);
    if (shown.size() == message.size())
        return Error;
    auto copy = NewErrorInfo();
    if (!copy)
        return Error;
    copy->SetError(-1, shown);
    return copy;
}

QString fileNameOf(const QString& Path)
{
    return QFileInfo(QString(Path).replace(u'\\', u'/')).fileName();
}

} // namespace

bool TBaseDataRefresh::Run(ITaxExchangeParts& Parts, const QString& Nsrsbh)
{
    TTraceScope trace(TAG);
    try {
        // The id names a file and goes into a request and the database.
        if (!exchange::IsValidTaxpayerId(Nsrsbh))
            return fail(
                QStringLiteral("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall 纳税人识别号[%1]格式不正确，不获取企业信息。")
                    .arg(traceable(Nsrsbh)),
                BAD_ID);
        const auto env = need(GetAppEnvironment(), "IAppEnvironment");
        const auto common = need(GetCommonFunctions(), "ICommonFunctions");
        const auto platform = need(GetPlatformManager(), "IPlatformManager");
        const QString workDir = env->GetWorkDir();
        const QString prefix = common->GetFilePrefix();
        const QString request = workDir + exchange::BaseDataRequestFileName(Nsrsbh, prefix);
        exchange::WriteRequestFile(request,
                                   exchange::BaseDataRequest(Nsrsbh,
                                                             exchange::PreviousMonth(platform::Clock()->Now().date()),
                                                             env->GetFileVersion()));

        const auto downloads = need(GetDownloadService(), "IDownloadService");
        const auto task = need(downloads->NewTask(QStringLiteral("6002")), "IDownloadTask");
        const auto params = need(task->GetParams(), "IDownloadParams");
        params->SetNsrsbh(Nsrsbh);
        params->SetFlag(QStringLiteral("N"));
        params->SetOption42(nullptr);
        params->SetOption48(0);
        params->SetOption44(0);
        params->SetOption56(0);
        params->SetExtraParams(QStringLiteral("QYXGXX=Y"));
        const auto result = need(task->GetResult(), "IDownloadResult");
        const auto entry = need(result->GetRequestEntry(), "IDownloadEntry");
        entry->SetArchiveName(QFileInfo(request).completeBaseName() + QStringLiteral(".zip"));
        entry->SetRequestPath(request);
        result->SetRequestEntry(entry);
        if (downloads->Execute(task) != 0) {
            LogError(QStringLiteral("网络获取企业信息失败。"));
            CloseSplash();
            ShowResultObject(QStringLiteral("获取企业信息"), shownError(downloads->GetLastError()),
                             QStringLiteral("关闭"));
            return false;
        }

        const QString key = need(GetGlobalAccess(), "IGlobalAccess")->GetCryptKey();
        const auto delivered = need(task->GetFiles(), "IDownloadFileList");
        QString last;
        bool found = false;
        for (qint32 i = 0; i < delivered->Count() && !found; ++i) {
            const auto file = delivered->GetItem(i);
            last = file ? file->GetPath() : QString();
            if (fileNameOf(last) != QLatin1String("qyjbxx.zip"))
                continue;
            const QString plain = workDir + prefix + QStringLiteral(".dat");
            if (!common->DecryptFile(last, plain, 0, key))
                return fail(QStringLiteral("解析企业信息文件失败。"), QStringLiteral("解析企业信息文件失败。"));
            QString unpacked;
            if (!common->UnzipFile(plain, workDir + prefix + u'/', unpacked))
                return fail(QStringLiteral("解压缩企业信息文件失败。"), QStringLiteral("解压缩企业信息文件失败。"));
            for (const QString& line : unpacked.split(u'\n')) {
                const QString path = QString(line).remove(u'\r').trimmed();
                if (path.isEmpty())
                    continue;
                last = path;
                if (fileNameOf(path) == QLatin1String("jbxx.xml")) {
                    found = true;
                    break;
                }
            }
        }
        if (!found || fileNameOf(last) != QLatin1String("jbxx.xml") || !QFileInfo(last).isFile())
            return fail(QStringLiteral("网络获取企业基础信息失败。"), QStringLiteral("获取企业信息失败。"));

        TBaseDataFile data;
        QString error;
        if (!data.Load(last, error)) {
            const QString text = QStringLiteral("当前获取的企业信息异常，无法保存，请联系主管税务机关处理。");
            LogError(error);
            Parts.Failed(TAG, text, true);
            CloseSplash();
            need(GetUIService(), "IUIService")->ShowMessage(text, 0);
            return false;
        }
        if (!data.hasKjywrFile())
            return fail(NO_KJYWR_FILE, NO_KJYWR_FILE);

        TCompanyRekey records(GetDBAccess());
        qsizetype skipped = 0;
        for (const TBaseDataFile::Entry& e : data.entries()) {
            if (!e.hasBtxx)
                return fail(NO_KJYWR_FILE, NO_KJYWR_FILE);
            if (e.kjywrbm.isEmpty() || e.swdjzh.isEmpty() || e.djxh.isEmpty())
                continue;
            if (e.swdjzh != Nsrsbh && e.kjywrbm != Nsrsbh)
                continue;
            if (!exchange::IsValidTaxpayerId(e.swdjzh)) {
                LogError(QStringLiteral("获取的企业新税号[%1]格式不正确，未使用。").arg(traceable(e.swdjzh)));
                ++skipped;
                continue;
            }
            QString local;
            switch (records.LocalNumber(e.djxh, local)) {
            case TCompanyRekey::TLookup::Failed:
                return fail(records.FailedStatement(), QStringLiteral("获取企业信息失败"));
            case TCompanyRekey::TLookup::NoRow:
                continue;
            case TCompanyRekey::TLookup::Found:
                break;
            }
            // Already under its new number (re-keyed by an earlier entry or an earlier refresh):
            // re-keying it again changes no row, and a file of 38,000 copies of one entry would
            // otherwise cost as many transactions, each forced to disk.
            if (local == e.swdjzh)
                continue;
            if (local != e.kjywrbm)
                LogError(QStringLiteral("获取的企业旧税号[") + traceable(e.kjywrbm) + QStringLiteral("]和本地数据库的[")
                         + local + QStringLiteral("]不一致"));
            if (platform->SwitchCompanyByNsrsbh(local) != 0)
                return fail(QStringLiteral("TCompanyMgr.UpdateNSRSBHWhenThirdPartCall 切换到企业[%1]失败：%2")
                                .arg(local, platform->GetLastErrorText()),
                            QStringLiteral("更换扣缴义务人税号失败。"));
            if (!records.Rekey(local, e.swdjzh))
                return fail(records.FailedStatement(), QStringLiteral("更换扣缴义务人税号失败。"));
        }
        // The refresh ran to its end, but the user learns that part of what came was not used.
        if (skipped > 0) {
            CloseSplash();
            need(GetUIService(), "IUIService")
                ->ShowMessage(QStringLiteral("获取的企业信息中有%1条纳税人识别号格式不正确，已跳过。").arg(skipped), 0);
        }
        return true;
    } catch (const std::exception& e) {
        Parts.Failed(TAG, ExceptionMessage(e), true);
        return false;
    }
}
