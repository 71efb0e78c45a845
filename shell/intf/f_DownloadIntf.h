#pragma once

#include "shell/intf/IInterface.h"

class IDownloadEntry;
class IDownloadFile;
class IDownloadFileList;
class IDownloadParams;
class IDownloadResult;
class IDownloadTask;
class IErrorInfo;

// The tax authority's download service; obtained from IGlobalAccess.GetDownloadService.
class IDownloadService : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                 // slot 3
    // 0 on success.
    virtual qint32 Execute(const std::shared_ptr<IDownloadTask>& Task) = 0; // slot 5
    virtual std::shared_ptr<IDownloadTask>
    NewTask(const QString& BusinessCode = QString::fromLatin1("6002")) = 0; // slot 7
};

class IDownloadTask : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IDownloadResult> GetResult() = 0;  // slot 3
    virtual std::shared_ptr<IDownloadParams> GetParams() = 0;  // slot 4
    // The files delivered by Execute.
    virtual std::shared_ptr<IDownloadFileList> GetFiles() = 0; // slot 5
};

// A task's request parameters. The options are passed through as the host expects them; their
// meaning is the host's.
class IDownloadParams : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void SetNsrsbh(const QString& Nsrsbh) = 0;                                   // slot 36
    virtual void SetFlag(const QString& S = QString::fromLatin1("N")) = 0;               // slot 39
    virtual void SetOption42(void* Value = nullptr) = 0;                                 // slot 42
    virtual void SetOption44(qint32 Value = 0) = 0;                                      // slot 44
    virtual void SetOption48(qint32 Value = 0) = 0;                                      // slot 48
    virtual void SetExtraParams(const QString& S = QString::fromLatin1("QYXGXX=Y")) = 0; // slot 54
    virtual void SetOption56(qint32 Value = 0) = 0;                                      // slot 56
};

class IDownloadResult : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void SetRequestEntry(const std::shared_ptr<IDownloadEntry>& Entry) = 0; // slot 15
    virtual std::shared_ptr<IDownloadEntry> GetRequestEntry() = 0;                  // slot 18
};

// The request file of a task.
class IDownloadEntry : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // The archive's file name, without folder.
    virtual void SetArchiveName(const QString& Name) = 0; // slot 5
    // The request file's full path.
    virtual void SetRequestPath(const QString& Path) = 0; // slot 6
};

class IDownloadFileList : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual qint32 Count() = 0;                                       // slot 4
    virtual std::shared_ptr<IDownloadFile> GetItem(qint32 Index) = 0; // slot 13
};

class IDownloadFile : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual QString GetPath() = 0; // slot 4
};
