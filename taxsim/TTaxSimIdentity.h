#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The tax service's QR-code log-in: codes it issued and what the mobile app answered. A code is
// waiting until the app confirms or refuses it, or its lifetime ends (then it is expired for good).
// At most CodeLimit codes are kept: a flood of requests cannot grow the service without end.
class TTaxSimIdentity
{
public:
    // A client shows one code at a time and asks for the next when it expires; this leaves room for
    // hundreds of clients at once.
    static constexpr int CodeLimit = 1000;

    enum class TCodeState
    {
        Waiting,
        Confirmed,
        Refused,
        Expired,
    };
    struct TCode
    {
        QString id; // 32 hex digits, random
        QString confirmUrl; // the request the mobile app sends to confirm; the QR image encodes it
        qint64 issuedMs = 0;
        TCodeState state = TCodeState::Waiting;
    };
    using Clock = std::function<qint64()>; // milliseconds since the epoch

    explicit TTaxSimIdentity(int lifetimeSeconds);

    void SetClock(Clock clock);
    void SetLifetime(int seconds);
    int Lifetime() const;

    // A new waiting code; its confirmation address lies under BaseUrl ("http://127.0.0.1:port").
    // With CodeLimit codes kept, those whose lifetime is over are forgotten first; when none is
    // over there is no new code (nullopt) rather than one taken from a user about to scan it.
    std::optional<TCode> Issue(const QString& BaseUrl);
    // False when the code is unknown.
    bool State(const QString& Id, TCodeState& State);
    // The app's answer: only a waiting code takes it. False when unknown; State is the state after.
    bool Answer(const QString& Id, bool Confirm, TCodeState& State);

    static QString StateName(TCodeState State);
    // The QR symbol of Text (8-bit, level L, smallest version) as PNG: 3 pixels a module, a quiet
    // zone of 2 modules. Empty when it cannot be encoded.
    static QByteArray QRCodePng(const QString& Text);

private:
    qint64 now() const;
    // A waiting code past its lifetime becomes expired.
    void age(TCode& code) const;

    mutable std::mutex lock_;
    Clock clock_;
    int lifetime_;
    QHash<QString, TCode> codes_;
};
