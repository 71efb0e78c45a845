#include "company/login/TFrmKPRXLoginLock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kprxlogin {

qint64 ParseWaitSeconds(const QString& Text, bool* ok)
{
    bool read = false;
    const qint64 value = Text.trimmed().toLongLong(&read, 10);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

qint64 ResumedLockSeconds(qint64 Wait, const QDateTime& LastWrong, const QDateTime& Now)
{
    qint64 elapsed = 0;
    if (Now < LastWrong) {
        elapsed = std::numeric_limits<qint32>::max();
    } else {
        // Default rounding mode: to nearest, halves to even.
        elapsed = static_cast<qint64>(std::nearbyint(static_cast<double>(LastWrong.msecsTo(Now)) / 1000.0));
    }
    // 64 bits: a negative stored value must not wrap round into a long lock.
    const qint64 remaining = Wait - elapsed;
    return std::min<qint64>(remaining, LockSeconds);
}

QString LockCaption(int Remaining)
{
    return QString::number(Remaining / 60) + QStringLiteral("分") + QString::number(Remaining % 60)
        + QStringLiteral("秒后重新登录");
}

QString WrongPasswordMessage(int TriesLeft)
{
    return QStringLiteral("密码错误！您还有") + QString::number(TriesLeft) + QStringLiteral("次机会。");
}

QString LockedMessage()
{
    return QStringLiteral("抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试");
}

} // namespace kprxlogin
