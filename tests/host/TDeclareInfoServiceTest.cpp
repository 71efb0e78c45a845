#include "host/services/store/TDeclareInfoService.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class TDeclareInfoServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        TDeclareInfoService::ClearDeclarations();
        TDeclareInfoService::SetCurrentPeriod(QString());
        TDeclareInfoService::SetLoadFailure(QString());
    }

    TDeclareInfoService service;
};

TEST_F(TDeclareInfoServiceTest, CurrentPeriodIsThisMonthUnlessSet)
{
    EXPECT_EQ(service.GetCurrentPeriod(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    TDeclareInfoService::SetCurrentPeriod(QStringLiteral("202401"));
    EXPECT_EQ(service.GetCurrentPeriod(), QStringLiteral("202401"));
}

TEST_F(TDeclareInfoServiceTest, LoadsThePeriodsRecords)
{
    TDeclareInfoService::AddDeclaration({1, QStringLiteral("202401"), TDeclareInfo::StatePaid});
    TDeclareInfoService::AddDeclaration({2, QStringLiteral("202401"), TDeclareInfo::StateFilling});
    TDeclareInfoService::AddDeclaration({3, QStringLiteral("202312"), TDeclareInfo::StateAccepted});
    TDeclareInfoService::AddDeclaration({2, QStringLiteral("202401"), TDeclareInfo::StateSent}); // replaces

    struct Case
    {
        qint32 companyId;
        QList<qint32> expectedIds;
    };
    const Case cases[] = {{-1, {1, 2}}, {2, {2}}, {3, {}}, {9, {}}};
    for (const Case& c : cases) {
        auto list = service.NewDeclareInfos();
        ASSERT_EQ(service.LoadDeclareInfos(list, QStringLiteral("202401"), c.companyId), 0);
        QList<qint32> ids;
        for (qint32 id : {1, 2, 3, 9}) {
            if (list->IndexOfCompany(id) >= 0)
                ids.append(id);
        }
        EXPECT_EQ(ids, c.expectedIds) << "company " << c.companyId;
    }

    auto list = service.NewDeclareInfos();
    ASSERT_EQ(service.LoadDeclareInfos(list, QStringLiteral("202401")), 0);
    auto second = list->GetItem(list->IndexOfCompany(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDeclareState(), TDeclareInfo::StateSent);
    EXPECT_EQ(list->GetItem(2), nullptr);
    EXPECT_EQ(list->GetItem(-1), nullptr);
    list->Clear();
    EXPECT_EQ(list->IndexOfCompany(1), -1);

    std::shared_ptr<IDeclareInfos> none;
    ASSERT_EQ(service.LoadDeclareInfos(none, QStringLiteral("202312")), 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->IndexOfCompany(3), 0);
}

TEST_F(TDeclareInfoServiceTest, StatesTextsAndSortTexts)
{
    struct Case
    {
        qint32 state;
        bool declared;
        QString text;
    };
    const Case cases[] = {
        {TDeclareInfo::StateNone, false, QStringLiteral("未申报")},
        {TDeclareInfo::StateSendFailed, false, QStringLiteral("报送失败")},
        {TDeclareInfo::StateSent, true, QStringLiteral("已申报，等待反馈")},
        {TDeclareInfo::StatePaid, true, QStringLiteral("申报成功，已缴款")},
        {TDeclareInfo::StateCorrected, true, QStringLiteral("更正申报成功")},
        {TDeclareInfo::StateRejected, false, QStringLiteral("申报失败")},
        {42, false, QStringLiteral("未知状态")},
    };
    QString previousSort;
    for (const Case& c : cases) {
        TDeclareInfo info({7, QStringLiteral("202401"), c.state});
        EXPECT_EQ(info.GetDeclareState(), c.state);
        EXPECT_EQ(TDeclareInfo::isDeclared(info.GetDeclareState()), c.declared) << c.state;
        EXPECT_EQ(info.GetStateText(), c.text) << c.state;
        const QString sort = info.GetStateSortText();
        EXPECT_TRUE(sort.endsWith(c.text));
        EXPECT_LT(previousSort, sort) << "sort texts follow the states";
        previousSort = sort;
    }
}

TEST_F(TDeclareInfoServiceTest, FailuresLeaveTheirMessage)
{
    TDeclareInfoService::AddDeclaration({1, QStringLiteral("202401"), TDeclareInfo::StatePaid});
    auto list = service.NewDeclareInfos();
    EXPECT_EQ(service.LoadDeclareInfos(list, QStringLiteral("2024-01")), TDeclareInfoService::ResultBadPeriod);
    EXPECT_FALSE(service.GetLastError()->GetMessage().isEmpty());
    EXPECT_EQ(service.LoadDeclareInfos(list, QStringLiteral("202413")), TDeclareInfoService::ResultBadPeriod);

    TDeclareInfoService::SetLoadFailure(QStringLiteral("数据库异常"));
    EXPECT_EQ(service.LoadDeclareInfos(list, QStringLiteral("202401")), TDeclareInfoService::ResultFailing);
    EXPECT_EQ(service.GetLastError()->GetMessage(), QStringLiteral("数据库异常"));
    EXPECT_EQ(list->IndexOfCompany(1), -1);

    TDeclareInfoService::SetLoadFailure(QString());
    EXPECT_EQ(service.LoadDeclareInfos(list, QStringLiteral("202401")), 0);
    EXPECT_TRUE(service.GetLastError()->GetMessage().isEmpty());
    EXPECT_EQ(list->IndexOfCompany(1), 0);
}

} // namespace
