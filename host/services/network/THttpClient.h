#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_HttpIntf.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <stop_token>
#include <utility>

class IDebugger;
struct TCurlLibrary;

// A multipart form: text fields and files, in the order added.
class QVSERVICES_EXPORT THttpParams : public TInterfacedObject<IHttpParams>
{
public:
    struct Part
    {
        QString name;
        QString value; // the text of a field
        QString fileName; // the path of a file; empty for a text field
        bool isFile() const { return !fileName.isEmpty(); }
    };

    void AddField(const QString& Name, const QString& Value) override;
    void AddFile(const QString& Name, const QString& FileName) override;

    QList<Part> parts() const;

private:
    mutable std::mutex lock_;
    QList<Part> parts_;
};

// A reply: status, headers and body. Its fields are the reply's headers (names compare ignoring
// case), so a service answers "ACTION_CODE" as a header beside a binary body.
class QVSERVICES_EXPORT THttpResponse : public TInterfacedObject<IHttpResponse>
{
public:
    // A failed SaveToFile goes to debugger's error log.
    explicit THttpResponse(std::shared_ptr<IDebugger> debugger = nullptr);

    bool GetField(const QString& Name, QString& Value) override;
    // Writes the body, replacing the file; an empty body gives an empty file. When it cannot, no
    // file of that name is left.
    void SaveToFile(const QString& FileName) override;

    // Host side.
    void clear();
    void setStatus(qint32 status) { status_ = status; }
    void addHeader(const QString& name, const QString& value);
    void setBody(QByteArray body) { body_ = std::move(body); }
    qint32 status() const { return status_; }
    QByteArray body() const { return body_; }
    QList<std::pair<QString, QString>> headers() const { return headers_; }
    // False when the last SaveToFile could not write.
    bool saved() const { return saved_; }

private:
    std::shared_ptr<IDebugger> debugger_;
    qint32 status_ = 0;
    QList<std::pair<QString, QString>> headers_;
    QByteArray body_;
    bool saved_ = false;
};

// The host's HTTP client over libcurl, which its first exchange loads (TCurlLibrary). One exchange at a time per
// object; every exchange is bounded by the connect and total time-outs, so no call hangs, and ends at once when the
// calling thread's work is stopped (platform::CurrentStop): a worker that is asked to stop waits for no service.
class QVSERVICES_EXPORT THttpClient : public TInterfacedObject<IHttpClient>
{
public:
    // Failed exchanges go to debugger's error log.
    explicit THttpClient(std::shared_ptr<IDebugger> debugger = nullptr);

    qint32 GetLastResult() override;
    void SetSSLOption(qint32 Option) override;
    void SetUseSSL(bool Value = true) override;
    void SetWorkDir(const QString& Dir) override;
    std::shared_ptr<IHttpParams> NewParams() override;
    std::shared_ptr<IHttpResponse> NewResponse() override;
    void SetURL(void* Reserved, const QString& URL, qint32 Port, qint32 AddressKind, qint32 Flag1,
                qint32 Flag2) override;
    void SetProxy(const QString& Host, qint32 Port, const QString& UserName, qint32 TimeOut, const QString& Password,
                  qint32 Kind) override;
    void TestConnection() override;
    bool Post(const std::shared_ptr<IHttpParams>& Params, const std::shared_ptr<IHttpResponse>& Response,
              qint32 Flag = 0) override;

    // Host side.
    // Results of GetLastResult besides 0.
    enum Result : qint32
    {
        ResultNotRun = -1, // nothing exchanged yet
        ResultNoURL = -2, // SetURL not called or empty
        ResultBadParams = -3, // params or response not this host's, or a file unreadable
        ResultTransport = -4, // connection refused, time-out, TLS failure ...
        ResultHttpStatus = -5, // the service answered with a status of 400 or above
        ResultStopped = -6, // the calling thread's work was stopped meanwhile
        ResultNoLibrary = -7, // libcurl, loaded by the first exchange, could not be loaded
    };
    void setTimeouts(qint32 connectMs, qint32 totalMs);
    // Asked before every exchange, in its thread, with the address it goes to: false with Error ends
    // the exchange unsent (ResultTransport). qvhost starts its loopback service here for the first
    // request to it; an empty one asks nobody.
    using BeforeExchange = std::function<bool(const QString& Url, QString& Error)>;
    static void SetBeforeExchange(BeforeExchange Check);
    QString url() const { return settings().url; }
    QString workDir() const { return settings().workDir; }
    bool useSSL() const { return settings().useSSL; }
    qint32 sslOption() const { return settings().sslOption; }
    qint32 addressKind() const { return settings().addressKind; }
    QString proxyHost() const { return settings().proxyHost; }
    qint32 proxyPort() const { return settings().proxyPort; }
    // The reason of the last failure, for the host's log; never holds a password.
    QString lastError() const;
    // The HTTP status of the last exchange; 0 when none came back.
    qint32 lastStatus() const;

private:
    struct Settings
    {
        QString url;
        qint32 port = 0;
        qint32 addressKind = 0;
        bool useSSL = false;
        qint32 sslOption = 0;
        QString workDir;
        QString proxyHost;
        qint32 proxyPort = 0;
        QString proxyUser;
        QString proxyPassword;
        qint32 proxyKind = 0;
        qint32 proxyTimeOutSec = 0;
        qint32 connectMs = 10000;
        qint32 totalMs = 60000;
    };
    Settings settings() const;
    std::shared_ptr<IDebugger> debugger_;
    void finish(qint32 result, const QString& error, qint32 status);
    // A failed exchange: stopped when its stop aborted it, a transport failure otherwise.
    void finishFailed(int code, const QString& error, qint32 status, const std::stop_token& stop);
    // libcurl for an exchange with s: null, the failure finished, when s has no address, the
    // exchange may not go (SetBeforeExchange) or the library cannot be loaded.
    const TCurlLibrary* libraryFor(const Settings& s);

    mutable std::mutex lock_;
    Settings s_;
    qint32 lastResult_ = ResultNotRun;
    qint32 lastStatus_ = 0;
    QString lastError_;
};
