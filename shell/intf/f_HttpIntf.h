#pragma once

#include "shell/intf/IInterface.h"

class IHttpParams;
class IHttpResponse;

// The host's HTTP client; obtained from IGlobalAccess.GetHttpClient.
class IHttpClient : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{B090CDDC-4970-4487-9A80-11BCEC534A97}");
    // 90 own operations

    // 0 when the service answered the last exchange.
    virtual qint32 GetLastResult() = 0;                              // slot 4
    virtual void SetSSLOption(qint32 Option) = 0;                    // slot 52
    virtual void SetUseSSL(bool Value = true) = 0;                   // slot 60
    virtual void SetWorkDir(const QString& Dir) = 0;                 // slot 64
    virtual std::shared_ptr<IHttpParams> NewParams() = 0;            // slot 67
    virtual std::shared_ptr<IHttpResponse> NewResponse() = 0;        // slot 69
    // Reserved is always null (no default: the arguments after it have none). AddressKind is the
    // service address's kind (IServiceAddress.GetAddressKind); Flag1 and Flag2 are always 0.
    virtual void SetURL(void* Reserved, const QString& URL, qint32 Port, qint32 AddressKind, qint32 Flag1,
                        qint32 Flag2) = 0;                           // slot 70
    // The values of IProxyInfo, in the order the host takes them; TimeOut in seconds.
    virtual void SetProxy(const QString& Host, qint32 Port, const QString& UserName, qint32 TimeOut,
                          const QString& Password, qint32 Kind) = 0; // slot 71
    // The outcome is read with GetLastResult.
    virtual void TestConnection() = 0;                               // slot 73
    virtual bool Post(const std::shared_ptr<IHttpParams>& Params, const std::shared_ptr<IHttpResponse>& Response,
                      qint32 Flag = 0) = 0;                          // slot 78
};

// A multipart form to post; fields go out in the order they were added.
class IHttpParams : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void AddField(const QString& Name, const QString& Value) = 0;   // slot 16
    // Name is the form field, "DATA" as a rule (no default: FileName follows it).
    virtual void AddFile(const QString& Name, const QString& FileName) = 0; // slot 17
};

class IHttpResponse : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // False when the reply has no field of that name.
    virtual bool GetField(const QString& Name, QString& Value) = 0; // slot 6
    // Writes the reply's body.
    virtual void SaveToFile(const QString& FileName) = 0;           // slot 18
};
