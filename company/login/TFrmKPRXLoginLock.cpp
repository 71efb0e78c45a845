#include "company/login/TFrmKPRXLoginLock.h"

namespace kprxlogin {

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
