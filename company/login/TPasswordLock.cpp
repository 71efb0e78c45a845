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

QDateTime WholeSecondDown(const QDateTime& Moment)
{
    return Moment.addMSecs(-Moment.time().msec());
}

} // namespace

TPasswordLock TPasswordLock::ForLogin()
{
    return TPasswordLock(
        {QStringLiteral("LoginWaitSecond"), QStringLiteral("LastWrongTime"), QStringLiteral("LoginWrongCount")});
}

TPasswordLock TPasswordLock::ForReset()
{
    return TPasswordLock(
        {QStringLiteral("ResetWaitSecond"), QStringLiteral("ResetLastWrongTime"), QStringLiteral("ResetWrongCount")});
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

void TPasswordLock::Load()
{
    m_locked = false;
    m_remaining = LockSeconds;
    m_wrong = 0;
    const QDateTime now = platform::Clock()->Now();
    bool waitRead = false;
    const qint64 wait = ParseWaitSeconds(Read(m_keys.wait, QStringLiteral("0")), &waitRead);
    if (!waitRead)
        LogError(kTag + m_keys.wait + QStringLiteral("无法识别，不锁定"));
    QDateTime lastWrong = now;
    const QString timeText = Read(m_keys.time, QString());
    if (wait > 0 && !timeText.trimmed().isEmpty()) {
        try {
            lastWrong = StrToDateTimeEx(timeText);
        } catch (const std::exception&) {
            // Logged by the conversion; an unreadable time keeps the stored seconds.
            lastWrong = now;
        }
        if (!lastWrong.isValid())
            lastWrong = now;
    }
    // Stored times are whole seconds; the fallback is rounded as they are.
    lastWrong = WholeSecondUp(lastWrong);
    m_wrong = StoredCount();
    const qint64 remaining = ResumedLockSeconds(wait, lastWrong, now);
    if (remaining >= 1) {
        m_locked = true;
        m_remaining = static_cast<int>(remaining);
        if (now < lastWrong) {
            // The clock was set back: the lock runs on from now, not from a time still to come.
            const QDateTime at = WholeSecondUp(now);
            Write(m_keys.wait, QString::number(m_remaining));
            Write(m_keys.time, DateTimeToModuleText(at));
            m_end = at.addSecs(m_remaining);
        } else {
            m_end = WholeSecondDown(now).addSecs(m_remaining);
        }
        return;
    }
    if (m_wrong >= MaxTries) {
        // A lock ran out while no form counted it down.
        m_wrong = 0;
        Write(m_keys.wait, QStringLiteral("0"));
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
    m_wrong = MaxTries;
    m_locked = true;
    m_remaining = LockSeconds;
    const QDateTime at = WholeSecondUp(platform::Clock()->Now());
    m_end = at.addSecs(LockSeconds);
    // The lock before the count: a full count without a lock reads as a lock that ran out.
    Write(m_keys.wait, QString::number(LockSeconds));
    Write(m_keys.time, DateTimeToModuleText(at));
    Write(m_keys.count, QString::number(m_wrong));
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
    if (--m_remaining > 0)
        return false;
    m_locked = false;
    m_remaining = LockSeconds;
    m_wrong = 0;
    Write(m_keys.wait, QStringLiteral("0"));
    Write(m_keys.count, QStringLiteral("0"));
    return true;
}

void TPasswordLock::Store()
{
    if (!m_locked)
        return;
    const QDateTime now = platform::Clock()->Now();
    const QDateTime at = WholeSecondUp(now);
    // The countdown is a whole-second count from whenever it started, so it may show up to a
    // second more than the clock; only a lag beyond that moves the end.
    const QDateTime end = std::max(m_end, WholeSecondDown(now).addSecs(m_remaining - 1));
    const qint64 wait = std::clamp<qint64>(at.secsTo(end), 0, LockSeconds);
    Write(m_keys.wait, QString::number(wait));
    Write(m_keys.time, DateTimeToModuleText(at));
    m_end = at.addSecs(wait);
}
