#include "host/services/network/TDownloadService.h"

#include "host/services/TErrorInfo.h"
#include "host/services/files/HostFiles.h"
#include "host/services/files/TCommonFunctions.h"
#include "shell/intf/f_DebugIntf.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

std::mutex sourceLock;
TDownloadService::RequestSource& source()
{
    static TDownloadService::RequestSource s;
    return s;
}

// Taxpayer ids are letters and digits; anything else must not shape a folder name.
QString folderPart(const QString& s)
{
    QString r;
    for (const QChar c : s)
        r += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar(u'_');
    return r.isEmpty() ? QStringLiteral("_") : r;
}

bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04")) || bytes.startsWith(QByteArrayLiteral("PK\x05\x06"));
}

} // namespace

// --- small objects ------------------------------------------------------------------------

void TDownloadParams::SetNsrsbh(const QString& Nsrsbh)
{
    nsrsbh_ = Nsrsbh;
}
void TDownloadParams::SetFlag(const QString& S)
{
    flag_ = S;
}
void TDownloadParams::SetOption42(void* Value)
{
    option42_ = Value;
}
void TDownloadParams::SetOption44(qint32 Value)
{
    option44_ = Value;
}
void TDownloadParams::SetOption48(qint32 Value)
{
    option48_ = Value;
}
void TDownloadParams::SetExtraParams(const QString& S)
{
    extraParams_ = S;
}
void TDownloadParams::SetOption56(qint32 Value)
{
    option56_ = Value;
}

void TDownloadEntry::SetArchiveName(const QString& Name)
{
    archiveName_ = Name;
}
void TDownloadEntry::SetRequestPath(const QString& Path)
{
    requestPath_ = Path;
}

void TDownloadResult::SetRequestEntry(const std::shared_ptr<IDownloadEntry>& Entry)
{
    entry_ = Entry;
}

std::shared_ptr<IDownloadEntry> TDownloadResult::GetRequestEntry()
{
    // The caller fills the entry it gets and hands it back; there is always one to fill.
    if (!entry_)
        entry_ = std::make_shared<TDownloadEntry>();
    return entry_;
}

TDownloadFile::TDownloadFile(QString path)
    : path_(std::move(path))
{
}

QString TDownloadFile::GetPath()
{
    return path_;
}

qint32 TDownloadFileList::Count()
{
    return static_cast<qint32>(paths_.size());
}

std::shared_ptr<IDownloadFile> TDownloadFileList::GetItem(qint32 Index)
{
    if (Index < 0 || Index >= paths_.size())
        return nullptr;
    return std::make_shared<TDownloadFile>(paths_[Index]);
}

TDownloadTask::TDownloadTask(QString businessCode)
    : businessCode_(std::move(businessCode))
    , params_(std::make_shared<TDownloadParams>())
    , result_(std::make_shared<TDownloadResult>())
    , files_(std::make_shared<TDownloadFileList>())
{
}

std::shared_ptr<IDownloadResult> TDownloadTask::GetResult()
{
    return result_;
}
std::shared_ptr<IDownloadParams> TDownloadTask::GetParams()
{
    return params_;
}
std::shared_ptr<IDownloadFileList> TDownloadTask::GetFiles()
{
    return files_;
}

// --- service ------------------------------------------------------------------------------

TDownloadService::TDownloadService(QString dataFolder, std::shared_ptr<IDebugger> debugger)
    : dataFolder_(std::move(dataFolder))
    , debugger_(std::move(debugger))
    , lastError_(std::make_shared<TErrorInfo>())
{
}

void TDownloadService::SetSource(Source s)
{
    RequestSource wrapped;
    if (s) {
        wrapped = [s = std::move(s)](const Request& task, QString& error) {
            return s(task.businessCode, task.nsrsbh, error);
        };
    }
    SetRequestSource(std::move(wrapped));
}

void TDownloadService::SetRequestSource(RequestSource s)
{
    std::lock_guard guard(sourceLock);
    source() = std::move(s);
}

bool TDownloadService::HasSource()
{
    std::lock_guard guard(sourceLock);
    return static_cast<bool>(source());
}

QString TDownloadService::ArchiveName(const QString& BusinessCode)
{
    if (BusinessCode == QLatin1String("6002"))
        return QStringLiteral("qyjbxx.zip");
    return folderPart(BusinessCode) + QStringLiteral(".zip");
}

std::shared_ptr<IErrorInfo> TDownloadService::GetLastError()
{
    return lastError_;
}

std::shared_ptr<IDownloadTask> TDownloadService::NewTask(const QString& BusinessCode)
{
    return std::make_shared<TDownloadTask>(BusinessCode);
}

qint32 TDownloadService::fail(qint32 code, const QString& message)
{
    lastError_->SetError(code, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TDownloadService.Execute]") + message, QString(), code);
    return code;
}

qint32 TDownloadService::Execute(const std::shared_ptr<IDownloadTask>& Task)
{
    lastError_->SetError(0, QString());
    auto task = std::dynamic_pointer_cast<TDownloadTask>(Task);
    if (!task)
        return fail(ResultNoTask, QStringLiteral("下载任务无效。"));
    task->files()->clear();
    task->setArchivePath(QString());

    RequestSource src;
    {
        std::lock_guard guard(sourceLock);
        src = source();
    }
    if (!src)
        return fail(ResultNoSource, QStringLiteral("未配置下载服务。"));
    const QString code = task->businessCode();
    const QString nsrsbh = task->params()->nsrsbh().trimmed();
    if (nsrsbh.isEmpty())
        return fail(ResultNoNsrsbh, QStringLiteral("下载任务缺少纳税人识别号。"));

    Request request{code, nsrsbh, {}, {}};
    if (auto result = std::dynamic_pointer_cast<TDownloadResult>(task->GetResult())) {
        if (auto entry = std::dynamic_pointer_cast<TDownloadEntry>(result->GetRequestEntry())) {
            request.requestPath = entry->requestPath();
            request.archiveName = entry->archiveName();
        }
    }
    QByteArray bytes;
    QString error;
    try {
        bytes = src(request, error);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        bytes.clear();
    } catch (...) {
        error = QStringLiteral("unknown exception");
        bytes.clear();
    }
    if (bytes.isEmpty())
        return fail(ResultSourceFailed,
                    QStringLiteral("下载失败：") + (error.isEmpty() ? QStringLiteral("服务未返回数据。") : error));

    // Each task's delivery replaces the one before it for the same code and taxpayer.
    const QString folder = TCommonFunctions(dataFolder_).tempFolder() + QStringLiteral("Download/") + folderPart(code)
        + u'_' + folderPart(nsrsbh) + u'/';
    QDir(folder).removeRecursively();
    if (!hostfiles::makePrivateFolder(folder))
        return fail(ResultWriteFailed, QStringLiteral("无法创建下载目录：") + folder);

    // A plain zip is the delivery itself: its files are what was delivered. Anything else (the
    // enciphered archive) is the one delivered file, named after the business code.
    const QString archive = folder + (isZip(bytes) ? QStringLiteral("delivery.zip") : ArchiveName(code));
    QString writeError;
    if (!TCommonFunctions::saveTemporaryFile(archive, bytes, writeError))
        return fail(ResultWriteFailed, QStringLiteral("无法保存下载文件：") + archive);
    task->setArchivePath(archive);

    if (!isZip(bytes)) {
        task->files()->add(archive);
        return 0;
    }
    QStringList paths;
    if (!TCommonFunctions::unzipTo(archive, folder + QStringLiteral("files"), paths, error))
        return fail(ResultBadArchive, QStringLiteral("下载文件无法解压：") + error);
    for (const QString& p : paths)
        task->files()->add(p);
    return 0;
}
