#pragma once

#include "taxsim/TTaxSimData.h"
#include "taxsim/TTaxSimIdentity.h"
#include "taxsim/TTaxSimListener.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// How the service misbehaves, when told to.
enum class TTaxSimFailure
{
    None,
    Refuse, // no longer listens: connections are refused
    Slow, // answers after the configured delay, later than the client waits
    Code9999, // ACTION_CODE "9999", the reason as the body
    NotArchive, // a body that is no archive (and not enciphered either)
    TruncatedArchive, // the reply archive cut in half (then enciphered where replies are)
    NoReplyFile, // an archive without the reply document
    ReplyNameCase, // the reply document's name in upper case
    MalformedXml, // the reply document cut off inside an element
    WrongEncoding, // GBK bytes in a document that declares UTF-8
    ErrorCode, // the reply's own error code with its text
    HostileActionCode, // ACTION_CODE "../x"
    HostileEntry, // the archive also holds an entry "../evil"
};

struct TTaxSimConfig
{
    QString dataFolder; // holds taxsim.ini (written from the sample when missing) and requests.log
    QString keyFile; // the host's key file, owner-only
    QString host = QStringLiteral("127.0.0.1");
    int port = 0; // 0: a free port
    int delayMs = 65000; // how late a Slow answer comes
    int qrCodeLifetime = 180; // seconds a QR code waits for the mobile app
    TTaxSimListener::TLimits limits; // what a request may be, how long it may take, how many at once
    // Bytes requests.log may hold: a record that would take it past them starts a new file, and
    // the full one becomes requests.log.1 in place of the one before.
    qint64 recordFileLimit = 4 * 1024 * 1024;
    // A non-blocking socket already bound and listening on host and port, served by the first start
    // (which then owns it, also when it stops) in place of binding one; -1 for none.
    int listenSocket = -1;
};

// One request as the service received it.
struct TTaxSimRequest
{
    QDateTime received;
    QString path;
    QString actionCode; // the form's ACTION_CODE
    QList<std::pair<QString, QString>> fields; // the text fields, by name
    QString dataFileName; // the DATA file's name as posted
    qint64 dataSize = 0;
    QString documentName; // the request document inside the request
    QByteArray document; // its bytes; the record keeps the first RecordedDocumentBytes of them
    qint64 documentSize = 0; // how many there were
    QString ticket; // 6058
    QString userName; // 6071, decoded
    QString password; // 6071, decoded
    QString nsrsbh; // 6002: the number asked about
    QString period; // 6002: FFYF
    QString replyCode; // the ACTION_CODE answered
    QString outcome; // what happened, in words
};

// The loopback tax-authority service: HTTP on 127.0.0.1, requests read in full by its listener
// and answered through cpp-httplib's routing. Every request is recorded: the last RecordLimit in
// memory, each text cut to RecordedTextLength, and every one in requests.log, one line each, with
// secrets masked and control characters escaped; requests.log and the one before it,
// requests.log.1, each hold whole lines up to the configured size.
class TTaxSimServer
{
public:
    static constexpr int RecordLimit = 100;
    static constexpr int RecordedDocumentBytes = 4096;
    static constexpr int RecordedTextLength = 256;
    static constexpr int RecordedFields = 16;

    explicit TTaxSimServer(TTaxSimConfig config);
    ~TTaxSimServer();
    TTaxSimServer(const TTaxSimServer&) = delete;
    TTaxSimServer& operator=(const TTaxSimServer&) = delete;

    // Reads the key, makes the data folder and file, binds and serves. False with Error otherwise.
    bool Start(QString& Error);
    void Stop();
    bool IsListening() const;
    int Port() const;
    QString Host() const;
    // "http://127.0.0.1:port".
    QString Url() const;
    QString DataFile() const;
    QString RecordFile() const;

    // Takes effect for the next request; Refuse stops listening at once, anything else listens again.
    bool SetFailure(TTaxSimFailure Failure, QString* Error = nullptr);
    TTaxSimFailure Failure() const;
    void SetDelayMs(int Ms);

    // The QR-code log-in's clock (milliseconds since the epoch) and the codes' lifetime in seconds.
    void SetClock(TTaxSimIdentity::Clock Clock);
    void SetQRCodeLifetime(int Seconds);

    // How the password of an account is checked against its hash (tests count the checks).
    void SetPasswordCheck(TTaxSimData::PasswordCheck Check);

    // The last RecordLimit requests, oldest first.
    QList<TTaxSimRequest> Requests() const;
    void ClearRequests();

    static QString FailureName(TTaxSimFailure Failure);
    static bool ParseFailure(const QString& Name, TTaxSimFailure& Failure);
    static QStringList FailureNames();
    // A secret as records show it: its first 4 characters, "***", its length.
    static QString Mask(const QString& Secret);
    // A field as requests.log writes it: a backslash, "|" (between the fields) and every control,
    // format or line-separating character become an escape (\\ \n \r \t \0 \xHH \uHHHH
    // \UHHHHHHHH), so that one request stays one line and the line reads back one way only.
    static QString EscapeField(const QString& Text);

private:
    struct TReply
    {
        QString code;
        QByteArray body;
        QString contentType;
    };

    void makeRoutes();
    bool listenLocked(QString& Error);
    // An older data file's clear passwords become their hashes, in the file itself.
    bool hashClearPasswords(QString& Error);
    void stopListening(std::unique_lock<std::mutex>& guard);
    // The failure a request plays; a slow one is waited out first (a stop ends the wait).
    TTaxSimFailure takeFailure();
    TTaxSimData::PasswordCheck passwordCheck() const;
    static TTaxSimRequest startRecord(const httplib::Request& req);
    void handle(const httplib::Request& req, httplib::Response& res);
    enum class TIdentityCall
    {
        AccountLogin,
        NewQRCode,
        QRCodeState,
        Confirm,
        Refuse,
    };
    void handleIdentity(TIdentityCall call, const httplib::Request& req, httplib::Response& res);
    void answerIdentity(TIdentityCall call, const httplib::Request& req, httplib::Response& res, TTaxSimRequest& record,
                        TTaxSimFailure failure);
    TReply answer(TTaxSimRequest& record, const QByteArray& data, TTaxSimFailure failure);
    TReply answerSwitch(TTaxSimRequest& record, const QByteArray& data, TTaxSimFailure failure, const QString& key);
    TReply answerBaseData(TTaxSimRequest& record, const QByteArray& data, TTaxSimFailure failure, const QString& key);
    TReply pack(const QString& code, const QString& documentName, const QByteArray& document, TTaxSimFailure failure,
                const QString& key, int mode, bool encipher);
    void record(const TTaxSimRequest& request);
    // Appends one record's line to requests.log, rotating it first when the line would not fit.
    void writeRecordLine(const QByteArray& line);

    const TTaxSimConfig config_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool started_ = false;
    bool stopping_ = false;
    int port_ = 0;
    int givenSocket_; // config_.listenSocket until a start has served it
    QString key_;
    TTaxSimFailure failure_ = TTaxSimFailure::None;
    int delayMs_;
    QList<TTaxSimRequest> requests_;
    TTaxSimData::PasswordCheck passwordCheck_;
    TTaxSimIdentity identity_;
    std::unique_ptr<httplib::Server> routes_; // answers what listener_ has read
    std::unique_ptr<TTaxSimListener> listener_; // while listening
};
