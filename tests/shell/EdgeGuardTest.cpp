#include "shell/EdgeGuard.h"

#include "shell/Exception.h"

#include "tests/common/TestHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testsupport::TestHost;

TEST(EdgeGuard, AnExceptionBecomesItsTaggedLineAndTheFallback)
{
    TestHost host;
    EXPECT_EQ(GuardEdge("TFrmX.btnSaveClick", 7, []() -> int { throw Exception(QStringLiteral("保存失败")); }), 7);
    EXPECT_FALSE(GuardEdge("TFrmX.Select", [] {
        throw std::runtime_error("bad state");
        return true;
    }));
    GuardEdge("TFrmX.tmrTimer", [] { throw 42; });
    EXPECT_EQ(host.logLines(),
              (QStringList{QStringLiteral("ERROR [TFrmX.btnSaveClick]保存失败"),
                           QStringLiteral("ERROR [TFrmX.Select]bad state"), QStringLiteral("ERROR [TFrmX.tmrTimer]未知异常")}));
}

TEST(EdgeGuard, WithoutAnExceptionTheResultPassesAndNothingIsLogged)
{
    TestHost host;
    int runs = 0;
    EXPECT_EQ(GuardEdge("TFrmX.Count", -1, [&] { return ++runs; }), 1);
    GuardEdge("TFrmX.Touch", [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(host.logLines().isEmpty());
}
