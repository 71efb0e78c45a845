#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_CommonIntf.h"
#include "shell/intf/f_DownloadIntf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class IDebugger;

class TErrorInfo;

class QVSERVICES_EXPORT TDownloadParams : public TInterfacedObject<IDownloadParams>
{
public:
    void SetNsrsbh(const QString& Nsrsbh) override;
    void SetFlag(const QString& S = QString::fromLatin1("N")) override;
    void SetOption42(void* Value = nullptr) override;
    void SetOption44(qint32 Value = 0) override;
    void SetOption48(qint32 Value = 0) override;
    void SetExtraParams(const QString& S = QString::fromLatin1("QYXGXX=Y")) override;
    void SetOption56(qint32 Value = 0) override;

    QString nsrsbh() const { return nsrsbh_; }
    QString flag() const { return flag_; }
    void* option42() const { return option42_; }
    qint32 option44() const { return option44_; }
    qint32 option48() const { return option48_; }
    QString extraParams() const { return extraParams_; }
    qint32 option56() const { return option56_; }

private:
    QString nsrsbh_;
    QString flag_;
    void* option42_ = nullptr;
    qint32 option44_ = 0;
    qint32 option48_ = 0;
    QString extraParams_;
    qint32 option56_ = 0;
};

class QVSERVICES_EXPORT TDownloadEntry : public TInterfacedObject<IDownloadEntry>
{
public:
    void SetArchiveName(const QString& Name) override;
    void SetRequestPath(const QString& Path) override;

    QString archiveName() const { return archiveName_; }
    QString requestPath() const { return requestPath_; }

private:
    QString archiveName_;
    QString requestPath_;
};

class QVSERVICES_EXPORT TDownloadResult : public TInterfacedObject<IDownloadResult>
{
public:
    void SetRequestEntry(const std::shared_ptr<IDownloadEntry>& Entry) override;
    std::shared_ptr<IDownloadEntry> GetRequestEntry() override;

private:
    std::shared_ptr<IDownloadEntry> entry_;
};

class QVSERVICES_EXPORT TDownloadFile : public TInterfacedObject<IDownloadFile>
{
public:
    explicit TDownloadFile(QString path = QString());
    QString GetPath() override;

private:
    QString path_;
};

class QVSERVICES_EXPORT TDownloadFileList : public TInterfacedObject<IDownloadFileList>
{
public:
    qint32 Count() override;
    // Null outside 0 .. Count() - 1.
    std::shared_ptr<IDownloadFile> GetItem(qint32 Index) override;

    void clear() { paths_.clear(); }
    void add(const QString& path) { paths_.append(path); }
    QStringList paths() const { return paths_; }

private:
    QStringList paths_;
};

class QVSERVICES_EXPORT TDownloadTask : public TInterfacedObject<IDownloadTask>
{
public:
    explicit TDownloadTask(QString businessCode = QString::fromLatin1("6002"));

    std::shared_ptr<IDownloadResult> GetResult() override;
    std::shared_ptr<IDownloadParams> GetParams() override;
    std::shared_ptr<IDownloadFileList> GetFiles() override;

    QString businessCode() const { return businessCode_; }
    std::shared_ptr<TDownloadParams> params() const { return params_; }
    std::shared_ptr<TDownloadFileList> files() const { return files_; }
    // The archive written by the last Execute; empty before.
    QString archivePath() const { return archivePath_; }
    void setArchivePath(const QString& path) { archivePath_ = path; }

private:
    QString businessCode_;
    std::shared_ptr<TDownloadParams> params_;
    std::shared_ptr<TDownloadResult> result_;
    std::shared_ptr<TDownloadFileList> files_;
    QString archivePath_;
};

// Fetches a task's delivery from the source into the host's temp folder
// (Temp/Download/<code>_<taxpayer id>/), replacing the one before. The delivery is either the
// enciphered archive itself (as a rule: the company base data "qyjbxx.zip", enciphered with the
// host's key in mode 0, holding "jbxx.xml"), saved under ArchiveName and listed alone, or a plain
// zip of several files, unpacked and listed file by file.
class QVSERVICES_EXPORT TDownloadService : public TInterfacedObject<IDownloadService>
{
public:
    // The delivery for a business code and taxpayer id. An empty answer is a failure; the source
    // then puts its reason into Error. It may throw; that is a failure too.
    using Source = std::function<QByteArray(const QString& BusinessCode, const QString& Nsrsbh, QString& Error)>;
    // What a task asks for, with the request file its caller wrote (empty when it gave none).
    struct Request
    {
        QString businessCode;
        QString nsrsbh;
        QString requestPath;
        QString archiveName;
    };
    using RequestSource = std::function<QByteArray(const Request& Task, QString& Error)>;

    // Results of Execute besides 0.
    enum Result : qint32 {
        ResultNoTask = -1,      // null task, or one this host did not make
        ResultNoSource = -2,    // no source set
        ResultNoNsrsbh = -3,    // the task names no taxpayer id
        ResultSourceFailed = -4,
        ResultWriteFailed = -5, // archive could not be written
        ResultBadArchive = -6,  // archive could not be unpacked
    };

    // Deliveries land in the data folder's "Temp/Download/" (the system's temporary folder without
    // one); failures go to debugger's error log.
    explicit TDownloadService(QString dataFolder = QString(), std::shared_ptr<IDebugger> debugger = nullptr);

    std::shared_ptr<IErrorInfo> GetLastError() override;
    qint32 Execute(const std::shared_ptr<IDownloadTask>& Task) override;
    std::shared_ptr<IDownloadTask> NewTask(const QString& BusinessCode = QString::fromLatin1("6002")) override;

    // Host side. The source is the host's, shared by every service object (the global access
    // answers a new service on each call); an empty function removes it.
    static void SetSource(Source source);
    // A source that sends the task's request file along (the tax-authority service's).
    static void SetRequestSource(RequestSource source);
    static bool HasSource();
    // The archive's file name for a business code: "qyjbxx.zip" for the company base data
    // ("6002"), "<code>.zip" otherwise.
    static QString ArchiveName(const QString& BusinessCode);

private:
    qint32 fail(qint32 code, const QString& message);

    QString dataFolder_;
    std::shared_ptr<IDebugger> debugger_;
    std::shared_ptr<TErrorInfo> lastError_;
};
