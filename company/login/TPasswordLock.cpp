#include "company/login/TPasswordLock.h"

#include "platform/TClock.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/TraceLog.h"

#include <algorithm>
#include <limits>

namespace {

const QString kSection = QStringLiteral("PassWordWait");
const QString kTag = QStringLiteral("[TPasswordLock.Load]");
// What Read answers for a key that is not stored at all, as opposed to one stored empty.
const QString kAbsent = QStringLiteral("\u0001");

// Milliseconds left as the seconds shown: rounded up, so that no caption promises less.
int ShownSeconds(qint64 LeftMs)
{
    return static_cast<int>(std::clamp<qint64>((LeftMs + 999) / 1000, 1, TPasswordLock::LockSeconds));
}

} // namespace

TPasswordLock TPasswordLock::ForLogin()
{
    return TPasswordLock({QStringLiteral("LoginWaitSecond"), QStringLiteral("LastWrongTime"),
                          QStringLiteral("LoginWrongCount"), QStringLiteral("LoginBootId"),
                          QStringLiteral("LoginBootTime")});
}

TPasswordLock TPasswordLock::ForReset()
{
    return TPasswordLock({QStringLiteral("ResetWaitSecond"), QStringLiteral("ResetLastWrongTime"),
                          QStringLiteral("ResetWrongCount"), QStringLiteral("ResetBootId"),
                          QStringLiteral("ResetBootTime")});
}

TPasswordLock& TPasswordLock::LoginLock()
{
    static TPasswordLock lock = ForLogin();
    return lock;
}

TPasswordLock::TPasswordLock(TKeys Keys)
    : m_keys(std::move(Keys))
{
}

qint64 TPasswordLock::ParseWaitSeconds(const QString& Text, bool* ok)
{
    bool read = false;
    const qint64 value = Text.trimmed().toLongLong(&read, 10);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

qint64 TPasswordLock::ResumedLockSeconds(qint64 Wait, const QDateTime& LastWrong, const QDateTime& Now)
{
    // Bounded first, so that no stored value can overflow the subtraction below.
    const qint64 wait = std::clamp<qint64>(Wait, std::numeric_limits<qint32>::min(), LockSeconds);
    const qint64 elapsed = Now < LastWrong ? 0 : LastWrong.msecsTo(Now) / 1000;
    return wait - elapsed;
}

QDateTime TPasswordLock::WholeSecondUp(const QDateTime& Moment)
{
    const int ms = Moment.time().msec();
    return ms == 0 ? Moment : Moment.addMSecs(1000 - ms);
}

QString TPasswordLock::Read(const QString& Key, const QString& Default) const
{
    try {
        if (const auto config = GetUserConfig())
            return config->ReadString(kSection, Key, Default);
    } catch (const std::exception& e) {
        LogError(kTag + ExceptionMessage(e));
    }
    return Default;
}

void TPasswordLock::Write(const QString& Key, const QString& Value) const
{
    try {
        if (const auto config = GetUserConfig())
            config->WriteString(kSection, Key, Value);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TPasswordLock.Write]") + ExceptionMessage(e));
    }
}

int TPasswordLock::StoredCount() const
{
    bool read = false;
    const qint64 count = ParseWaitSeconds(Read(m_keys.count, QStringLiteral("0")), &read);
    if (!read)
        LogError(kTag + m_keys.count + QStringLiteral("无法识别，按0次计"));
    return static_cast<int>(std::clamp<qint64>(count, 0, MaxTries));
}

void TPasswordLock::StartLock()
{
    platform::TClock* clock = platform::Clock();
    const qint64 boot = clock->BootMs();
    m_wrong = MaxTries;
    m_locked = true;
    m_remaining = LockSeconds;
    m_endBootMs = boot + qint64(LockSeconds) * 1000;
    // The moment before the seconds, and the seconds before the count: a process killed between
    // two writes leaves either the old state or a lock, never a lock measured from an old moment.
    Write(m_keys.bootId, clock->BootId());
    Write(m_keys.bootTime, QString::number(boot));
    Write(m_keys.time, DateTimeToModuleText(WholeSecondUp(clock->Now())));
    Write(m_keys.wait, QString::number(LockSeconds));
    Write(m_keys.count, QString::number(m_wrong));
}

qint64 TPasswordLock::StoredBootTime(const QString& BootId, qint64 BootNow) const
{
    if (BootId.isEmpty() || Read(m_keys.bootId, QString()).trimmed() != BootId)
        return -1;
    const QString text = Read(m_keys.bootTime, kAbsent);
    bool read = false;
    const qint64 at = text.trimmed().toLongLong(&read, 10);
    if (!read || at < 0 || at > BootNow) {
        // Nobody can tell how much time passed: none did.
        LogError(kTag + m_keys.bootTime + QStringLiteral("无法识别，从现在起计时"));
        Write(m_keys.bootTime, QString::number(BootNow));
        return BootNow;
    }
    return at;
}

bool TPasswordLock::ResumeAcrossReboot(qint64 Wait, const QDateTime& Now, const QString& BootId, qint64 BootNow)
{
    QDateTime lastWrong = Now;
    const QString timeText = Read(m_keys.time, QString());
    if (!timeText.trimmed().isEmpty()) {
        try {
            lastWrong = StrToDateTimeEx(timeText);
        } catch (const std::exception&) {
            // Logged by the conversion; an unreadable time counts no time as passed.
            lastWrong = Now;
        }
        if (!lastWrong.isValid())
            lastWrong = Now;
    }
    // Stored times are whole seconds; the fallback is rounded as they are.
    lastWrong = WholeSecondUp(lastWrong);
    const qint64 left = ResumedLockSeconds(Wait, lastWrong, Now);
    if (left < 1)
        return false;
    m_locked = true;
    m_remaining = static_cast<int>(left);
    m_endBootMs = BootNow + left * 1000;
    // From here the boot clock counts. The wall-clock moment only ever moves later, and by no
    // more than the seconds it took off, so that the end it gives after another reboot is no
    // earlier than before.
    Write(m_keys.bootId, BootId);
    Write(m_keys.bootTime, QString::number(BootNow));
    Write(m_keys.time, DateTimeToModuleText(std::max(lastWrong, WholeSecondUp(Now))));
    Write(m_keys.wait, QString::number(left));
    return true;
}

void TPasswordLock::Unlocked()
{
    m_locked = false;
    m_remaining = LockSeconds;
}

void TPasswordLock::Load()
{
    Unlocked();
    platform::TClock* clock = platform::Clock();
    const QDateTime now = clock->Now();
    const qint64 bootNow = clock->BootMs();
    const QString bootId = clock->BootId();
    m_wrong = StoredCount();

    const QString waitText = Read(m_keys.wait, kAbsent);
    qint64 wait = 0;
    if (waitText != kAbsent) {
        bool read = false;
        wait = ParseWaitSeconds(waitText, &read);
        if (!read) {
            // Nobody can tell how much of a lock is left: all of it is.
            LogError(kTag + m_keys.wait + QStringLiteral("无法识别，按锁定%1秒计").arg(LockSeconds));
            StartLock();
            return;
        }
    }
    if (wait > 0) {
        wait = std::min<qint64>(wait, LockSeconds);
        const qint64 at = StoredBootTime(bootId, bootNow);
        if (at >= 0) {
            const qint64 leftMs = wait * 1000 - (bootNow - at);
            if (leftMs > 0) {
                m_locked = true;
                m_remaining = ShownSeconds(leftMs);
                m_endBootMs = at + wait * 1000;
                return;
            }
        } else if (ResumeAcrossReboot(wait, now, bootId, bootNow)) {
            return;
        }
        // The lock ran out while no form counted it down.
        Write(m_keys.wait, QStringLiteral("0"));
    }
    if (m_wrong >= MaxTries) {
        // A full count without a lock reads as a lock that ran out.
        m_wrong = 0;
        Write(m_keys.count, QStringLiteral("0"));
    }
}

bool TPasswordLock::WrongTry()
{
    if (m_locked)
        return false;
    // Another form or process may have counted meanwhile.
    m_wrong = std::max(m_wrong, StoredCount()) + 1;
    if (m_wrong < MaxTries) {
        Write(m_keys.count, QString::number(m_wrong));
        return false;
    }
    StartLock();
    return true;
}

void TPasswordLock::RightTry()
{
    m_wrong = 0;
    if (StoredCount() != 0)
        Write(m_keys.count, QStringLiteral("0"));
}

bool TPasswordLock::Tick()
{
    if (!m_locked)
        return false;
    const qint64 leftMs = m_endBootMs - platform::Clock()->BootMs();
    if (leftMs > 0) {
        m_remaining = ShownSeconds(leftMs);
        return false;
    }
    // What is stored decides, should another form or process have locked again meanwhile.
    Load();
    return !m_locked;
}
