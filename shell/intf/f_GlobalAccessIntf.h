#pragma once

#include "platform/QvPlatformGlobal.h"
#include "shell/intf/IInterface.h"

class IAppEnvironment;
class ICommonFunctions;
class IDBAccess;
class IDeclareInfoService;
class IDownloadService;
class IHttpClient;
class IKjywrInfo;
class IPlatformManager;
class ISysConfig;
class IUIService;
class IUserConfig;

// The host's entry to its sub-services; each call answers the service anew.
class IGlobalAccess : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{5C139B2E-E55D-406F-918F-31B4A9740291}");

    virtual std::shared_ptr<IDBAccess> GetDBAccess() = 0;                     // slot 5
    virtual std::shared_ptr<IUIService> GetUIService() = 0;                   // slot 7
    virtual std::shared_ptr<ICommonFunctions> GetCommonFunctions() = 0;       // slot 10
    virtual std::shared_ptr<IPlatformManager> GetPlatformManager() = 0;       // slot 12
    // The record of the company currently entered.
    virtual std::shared_ptr<IKjywrInfo> GetCurrentCompany() = 0;              // slot 13
    virtual std::shared_ptr<IAppEnvironment> GetAppEnvironment() = 0;         // slot 14
    virtual std::shared_ptr<ISysConfig> GetSysConfig() = 0;                   // slot 20
    virtual std::shared_ptr<IUserConfig> GetUserConfig() = 0;                 // slot 21
    virtual std::shared_ptr<IDeclareInfoService> GetDeclareInfoService() = 0; // slot 22
    virtual std::shared_ptr<IDownloadService> GetDownloadService() = 0;       // slot 23
    virtual std::shared_ptr<IHttpClient> GetHttpClient() = 0;                 // slot 26
    // A blank company record, not yet stored.
    virtual std::shared_ptr<IKjywrInfo> NewKjywrInfo() = 0;                   // slot 33
    // The host's file key; the module holds none of its own.
    virtual QString GetCryptKey() = 0;                                        // slot 35
    virtual QString GetCallMode() = 0;                                        // slot 37
};

// Folders, versions and the main window of the running host; obtained from IGlobalAccess.
class IAppEnvironment : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual HWND GetMainWindow() = 0;                                                                    // slot 10
    virtual QString GetCurrentCompanyKey() = 0;                                                          // slot 11
    // The folders end with a path separator.
    virtual QString GetWorkDir() = 0;                                                                    // slot 12
    virtual QString GetAppDir() = 0;                                                                     // slot 13
    virtual QString GetConfigDir() = 0;                                                                  // slot 14
    virtual QString GetProductCode() = 0;                                                                // slot 15
    virtual QString GetFileVersion() = 0;                                                                // slot 18
    virtual QString GetImageDir() = 0;                                                                   // slot 33
    virtual void WriteCompanySetting(const QString& Key, const QString& Name, const QString& Value) = 0; // slot 56
    virtual bool IsNewStyle() = 0;                                                                       // slot 60
};

// The host's helpers: parameter texts, checks, files, encoding; obtained from IGlobalAccess.
class ICommonFunctions : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void AddParam(QString& Params, const QString& Name, const QString& Value) = 0;                 // slot 10
    virtual QString GetParamValue(const QString& Params, const QString& Name) = 0;                         // slot 11
    virtual QString GetTempSubDir() = 0;                                                                   // slot 14
    virtual bool IsValidMobile(const QString& S) = 0;                                                      // slot 30
    // Compares as numbers: negative, 0 or positive.
    virtual qint32 CompareNumberText(const QString& A, const QString& B) = 0;                              // slot 49
    virtual QString ReadIniString(const QString& FileName, const QString& Section, const QString& Key,
                                  const QString& Default) = 0;                                             // slot 58
    virtual QString EncodeText(const QString& S) = 0;                                                      // slot 82
    virtual QString GetFilePrefix() = 0;                                                                   // slot 85
    virtual bool EncryptFile(const QString& Src, const QString& Dst, const QString& Key, qint32 Mode) = 0; // slot 91
    // Kept: the key comes after the mode here, unlike EncryptFile.
    virtual bool DecryptFile(const QString& Src, const QString& Dst, qint32 Mode, const QString& Key) = 0; // slot 92
    // Src is a list of file paths, one a line.
    virtual bool CompressFile(const QString& Src, const QString& Dst) = 0;                                 // slot 93
    // Files: the unpacked paths, one a line.
    virtual bool UnzipFile(const QString& ZipFile, const QString& DestDir, QString& Files) = 0;            // slot 95
    virtual QString FormatText(const QString& S, qint32 Kind, qint32 Flag) = 0;                            // slot 103
    virtual bool IsValidTaxpayerId(const QString& S) = 0;                                                  // slot 123
};

// The user's own configuration, in sections and keys; obtained from IGlobalAccess.
class IUserConfig : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual QString ReadString(const QString& Section, const QString& Key, const QString& Default) = 0; // slot 38
    virtual void WriteString(const QString& Section, const QString& Key, const QString& Value) = 0;     // slot 39
};
