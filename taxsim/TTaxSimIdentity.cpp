#include "taxsim/TTaxSimIdentity.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include <qrencode.h>
#include <sodium.h>

#include <memory>
#include <stdexcept>

namespace {

// A loopback address needs version 5 at most: 123 pixels, within the log-in viewer's 131.
constexpr int ModulePixels = 3;
constexpr int QuietZone = 2;

} // namespace

TTaxSimIdentity::TTaxSimIdentity(int lifetimeSeconds)
    : lifetime_(lifetimeSeconds)
{
}

void TTaxSimIdentity::SetClock(Clock clock)
{
    std::lock_guard guard(lock_);
    clock_ = std::move(clock);
}

void TTaxSimIdentity::SetLifetime(int seconds)
{
    std::lock_guard guard(lock_);
    lifetime_ = seconds;
}

int TTaxSimIdentity::Lifetime() const
{
    std::lock_guard guard(lock_);
    return lifetime_;
}

qint64 TTaxSimIdentity::now() const
{
    return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
}

void TTaxSimIdentity::age(TCode& code) const
{
    if (code.state == TCodeState::Waiting && now() - code.issuedMs >= qint64(lifetime_) * 1000)
        code.state = TCodeState::Expired;
}

std::optional<TTaxSimIdentity::TCode> TTaxSimIdentity::Issue(const QString& BaseUrl)
{
    unsigned char random[16];
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    randombytes_buf(random, sizeof random);
    TCode code;
    code.id = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    code.confirmUrl = BaseUrl + QStringLiteral("/identity/qrcode/confirm?id=") + code.id;
    std::lock_guard guard(lock_);
    code.issuedMs = now();
    // Codes long past their lifetime are forgotten, so that a long run does not pile them up.
    for (auto it = codes_.begin(); it != codes_.end();) {
        if (code.issuedMs - it->issuedMs > qint64(lifetime_) * 2000 + 600000)
            it = codes_.erase(it);
        else
            ++it;
    }
    // Full: the codes whose lifetime is over go, answered or not; a client has stopped asking.
    if (codes_.size() >= CodeLimit) {
        for (auto it = codes_.begin(); it != codes_.end();) {
            if (code.issuedMs - it->issuedMs >= qint64(lifetime_) * 1000)
                it = codes_.erase(it);
            else
                ++it;
        }
    }
    if (codes_.size() >= CodeLimit)
        return std::nullopt;
    codes_.insert(code.id, code);
    return code;
}

bool TTaxSimIdentity::State(const QString& Id, TCodeState& State)
{
    std::lock_guard guard(lock_);
    auto it = codes_.find(Id);
    if (it == codes_.end())
        return false;
    age(*it);
    State = it->state;
    return true;
}

bool TTaxSimIdentity::Answer(const QString& Id, bool Confirm, TCodeState& State)
{
    std::lock_guard guard(lock_);
    auto it = codes_.find(Id);
    if (it == codes_.end())
        return false;
    age(*it);
    if (it->state == TCodeState::Waiting)
        it->state = Confirm ? TCodeState::Confirmed : TCodeState::Refused;
    State = it->state;
    return true;
}

QString TTaxSimIdentity::StateName(TCodeState State)
{
    switch (State) {
    case TCodeState::Waiting:
        return QStringLiteral("waiting");
    case TCodeState::Confirmed:
        return QStringLiteral("confirmed");
    case TCodeState::Refused:
        return QStringLiteral("refused");
    case TCodeState::Expired:
        return QStringLiteral("expired");
    }
    return {};
}

QByteArray TTaxSimIdentity::QRCodePng(const QString& Text)
{
    const QByteArray data = Text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!symbol)
        return {};
    const int width = symbol->width;
    const int side = (width + 2 * QuietZone) * ModulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((symbol->data[y * width + x] & 1) == 0)
                continue;
            for (int dy = 0; dy < ModulePixels; ++dy) {
                uchar* line = image.scanLine((y + QuietZone) * ModulePixels + dy);
                for (int dx = 0; dx < ModulePixels; ++dx)
                    line[(x + QuietZone) * ModulePixels + dx] = 0;
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}
