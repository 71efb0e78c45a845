#include "company/login/TFrmKPRXLoginLock.h"

#include <gtest/gtest.h>

namespace {

struct TResumeCase
{
    const char* name;
    qint64 wait;
    qint64 closedMs; // Now minus LastWrong
    qint64 expected;
};

void PrintTo(const TResumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoginLockResume : public testing::TestWithParam<TResumeCase>
{
};

TEST_P(LoginLockResume, RemainingSeconds)
{
    const TResumeCase& c = GetParam();
    const QDateTime lastWrong(QDate(2026, 1, 1), QTime(9, 0));
    EXPECT_EQ(kprxlogin::ResumedLockSeconds(c.wait, lastWrong, lastWrong.addMSecs(c.closedMs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginLockResume,
                         testing::Values(TResumeCase{"ReopenedFiftySecondsLater", 120, 50'000, 70},
                                         TResumeCase{"ReopenedAfterTheLockRanOut", 120, 200'000, -80},
                                         TResumeCase{"HalfSecondDownToEven", 120, 50'500, 70},
                                         TResumeCase{"HalfSecondUpToEven", 120, 49'500, 70},
                                         TResumeCase{"HalfSecondUpToEvenAgain", 120, 51'500, 68},
                                         TResumeCase{"ClockSetBack", 300, -1'000, 300 - 2147483647LL},
                                         TResumeCase{"NegativeStoredValueDoesNotWrap", -5, -1'000, -5 - 2147483647LL},
                                         TResumeCase{"StoredValueAboveTheLockIsCapped", 99'999, 0, 300},
                                         TResumeCase{"NothingStored", 0, 0, 0}),
                         [](const testing::TestParamInfo<TResumeCase>& info) { return std::string(info.param.name); });

TEST(LoginLock, WaitSecondsReadOnlyWholeNumbers)
{
    bool ok = false;
    EXPECT_EQ(kprxlogin::ParseWaitSeconds(QStringLiteral("120"), &ok), 120);
    EXPECT_TRUE(ok);
    for (const char* bad : {"", "12.5", "abc", "1e3"}) {
        EXPECT_EQ(kprxlogin::ParseWaitSeconds(QString::fromLatin1(bad), &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(LoginLock, CaptionHasNoLeadingZeros)
{
    EXPECT_EQ(kprxlogin::LockCaption(299), QStringLiteral("4分59秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(69), QStringLiteral("1分9秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(60), QStringLiteral("1分0秒后重新登录"));
    EXPECT_EQ(kprxlogin::LockCaption(7), QStringLiteral("0分7秒后重新登录"));
}

} // namespace
