#include "company/login/TFrmKPRXLoginLock.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginLock, CaptionHasNoLeadingZeros)
{
    EXPECT_EQ(kprxlogin::LockCaption(299), QStringLiteral("4分59秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(69), QStringLiteral("1分9秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(60), QStringLiteral("1分0秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(7), QStringLiteral("0分7秒后重新登录"));
}

TEST(LoginLock, Messages)
{
    EXPECT_EQ(kprxlogin::WrongPasswordMessage(1), QStringLiteral("密码错误！您还有1次机会。"));
    EXPECT_EQ(kprxlogin::LockedMessage(), QStringLiteral("抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试"));
}

} // namespace
