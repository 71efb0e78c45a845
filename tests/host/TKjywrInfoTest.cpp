/*
 * Exercises the stored taxpayer record, its list and its manager against the test session's own
 * database. A test usually fills a record, saves it and reads it back through a second record or a
 * loaded list, so that the compared values have passed through table KJYWRXXB and not merely
 * stayed in memory. Tables of cases feed the parameterized tests for getters, list filters and
 * failing saves. Success is 0 and failure -1, with the reason left in the record's last error or
 * the manager's lastError().
 */
#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TKjywrInfos.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/f_DBAccessIntf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The helpers are public because the lambdas in the failing-save table call them through a
// TKjywrInfoTest& from outside the class.
class TKjywrInfoTest : public HostSession
{
public:
    std::shared_ptr<TKjywrInfoManager> manager() { return THostServices::instance().KjywrInfoManager(); }

    std::shared_ptr<TKjywrInfo> blank()
    {
        auto record = std::dynamic_pointer_cast<TKjywrInfo>(manager()->NewKjywrInfo());
        EXPECT_NE(record, nullptr);
        return record;
    }

    // Inserts a minimal row and returns the record, which then carries its new id. ASSERT macros
    // cannot stand in a function that returns a value, so a failed insert is recorded with EXPECT
    // and the record returned all the same.
    std::shared_ptr<TKjywrInfo> stored(const QString& nsrsbh, const QString& name, bool valid = true)
    {
        auto record = blank();
        record->SetNsrsbh(nsrsbh);
        record->SetName(name);
        record->SetValid(valid);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0) << record->GetLastError()->GetMessage().toStdString();
        return record;
    }

    bool exec(const QString& sql) { return access->DBAccess()->NewCommand()->Execute(sql); }

    // Counts valid and invalid rows alike. A query that cannot be opened gives -1, which tells a
    // missing table from an empty one.
    int rows()
    {
        auto q = access->DBAccess()->NewQuery();
        if (!q->Open(QStringLiteral("select count(*) as N from KJYWRXXB")))
            return -1;
        return q->GetFields()->FieldByName(QStringLiteral("N"))->AsInteger();
    }

    QStringList namesOf(const std::shared_ptr<IKjywrInfos>& list)
    {
        QStringList names;
        for (qint32 i = 0; list && i < list->Count(); ++i)
            names << list->GetItem(i)->GetName();
        return names;
    }
};

// Every column set to a value of its own.
TKjywrData fullData()
{
    TKjywrData d;
    d.nsrsbh = QStringLiteral("91350100M000100Y43");
    d.name = QStringLiteral("福州甲有限公司");
    // Differs from nsrsbh in its last character only, so the two columns swapped would still show.
    d.authorityNsrsbh = QStringLiteral("91350100M000100Y4X");
    d.swdjzh = QStringLiteral("350100000000001");
    d.djxh = QStringLiteral("10113501000000000001");
    d.account = QStringLiteral("350100000000001-1");
    d.legalPerson = QStringLiteral("张三");
    d.address = QStringLiteral("福州市鼓楼区一号");
    d.phone = QStringLiteral("0591-88880000");
    d.taxOffice = QStringLiteral("国家税务总局福州市鼓楼区税务局");
    d.taxBranch = QStringLiteral("国家税务总局福州市鼓楼区税务局第一税务所");
    d.registerType = QStringLiteral("单位纳税人税务登记");
    // The whole part counts days from 1899-12-30, which gives 43831 for 2020-01-01. The added half
    // is a time of day: a store that kept only the date would answer 43831 and fail.
    d.registerDate = TKjywrInfo::DayCount(QDate(2020, 1, 1)) + 0.5;
    d.taxpayerState = QStringLiteral("正常");
    d.caId = QStringLiteral("CA-0001");
    d.registerMode = 2;
    d.branchStatus = 1;
    d.branchNo = QStringLiteral("101");
    d.branchName = QStringLiteral("销售部");
    d.branchEnabled = true;
    d.remark = QStringLiteral("备注");
    d.valid = true;
    return d;
}

// One getter and the value it must give. QVariant lets text, number and flag getters share one
// table.
struct GetterCase
{
    const char* name;
    std::function<QVariant(IKjywrInfo&)> get;
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const GetterCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must stay above getterCases: objects of one source file are initialised in order of definition,
// and that table copies its expected values from here.
const TKjywrData full = fullData();

// The date row spells out 43831.5 instead of using full.registerDate, so an error in DayCount()
// cannot cancel itself out by standing on both sides.
const GetterCase getterCases[] = {
    {"GetNsrsbh", [](IKjywrInfo& r) { return QVariant(r.GetNsrsbh()); }, full.nsrsbh},
    {"GetName", [](IKjywrInfo& r) { return QVariant(r.GetName()); }, full.name},
    {"GetAccount", [](IKjywrInfo& r) { return QVariant(r.GetAccount()); }, full.account},
    {"GetLegalPerson", [](IKjywrInfo& r) { return QVariant(r.GetLegalPerson()); }, full.legalPerson},
    {"GetAddress", [](IKjywrInfo& r) { return QVariant(r.GetAddress()); }, full.address},
    {"GetPhone", [](IKjywrInfo& r) { return QVariant(r.GetPhone()); }, full.phone},
    {"GetTaxOffice", [](IKjywrInfo& r) { return QVariant(r.GetTaxOffice()); }, full.taxOffice},
    {"GetTaxBranch", [](IKjywrInfo& r) { return QVariant(r.GetTaxBranch()); }, full.taxBranch},
    {"GetRegisterType", [](IKjywrInfo& r) { return QVariant(r.GetRegisterType()); }, full.registerType},
    {"GetRegisterDate", [](IKjywrInfo& r) { return QVariant(r.GetRegisterDate()); }, 43831.5},
    {"GetTaxpayerState", [](IKjywrInfo& r) { return QVariant(r.GetTaxpayerState()); }, full.taxpayerState},
    {"GetRegisterMode", [](IKjywrInfo& r) { return QVariant(r.GetRegisterMode()); }, full.registerMode},
    {"GetBranchStatus", [](IKjywrInfo& r) { return QVariant(r.GetBranchStatus()); }, full.branchStatus},
    {"GetBranchNo", [](IKjywrInfo& r) { return QVariant(r.GetBranchNo()); }, full.branchNo},
    {"GetBranchName", [](IKjywrInfo& r) { return QVariant(r.GetBranchName()); }, full.branchName},
    {"IsBranchEnabled", [](IKjywrInfo& r) { return QVariant(r.IsBranchEnabled()); }, true},
    {"GetRemark", [](IKjywrInfo& r) { return QVariant(r.GetRemark()); }, full.remark},
};

// GoogleTest builds a new fixture for every parameter, so no getter runs on a record that another
// getter has already read from.
class TKjywrInfoGetter : public TKjywrInfoTest, public ::testing::WithParamInterface<GetterCase>
{
};

} // namespace

TEST_P(TKjywrInfoGetter, AnswersItsColumnAfterLoadById)
{
    auto record = blank();
    record->SetData(full);
    ASSERT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    auto loaded = blank();
    loaded->LoadById(record->GetId());
    EXPECT_EQ(GetParam().get(*loaded), GetParam().expected);
}

// A listed record reads its texts only when asked: each getter alone still finds its own column.
TEST_P(TKjywrInfoGetter, AnswersItsColumnInALoadedList)
{
    auto record = blank();
    record->SetData(full);
    ASSERT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    std::shared_ptr<IKjywrInfos> list;
    // An empty taxpayer id means no filter and flag 1 means valid records only; full is valid, so
    // the one stored row is listed.
    ASSERT_EQ(manager()->LoadKjywrInfos(list, QString(), 1), 0);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(GetParam().get(*list->GetItem(0)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(TKjywrInfo, TKjywrInfoGetter, ::testing::ValuesIn(getterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The id stays 0 until an insert gives one. Day 0 is 1899-12-30, so 0.0 also serves as no date: an
// invalid QDate and that day itself give the same number.
TEST_F(TKjywrInfoTest, BlankRecordHasNoIdAndNoRegisterDate)
{
    auto record = blank();
    EXPECT_EQ(record->GetId(), 0);
    EXPECT_EQ(record->GetRegisterDate(), 0.0);
    EXPECT_EQ(record->GetBranchStatus(), 0);
    EXPECT_FALSE(record->IsBranchEnabled());
    EXPECT_EQ(TKjywrInfo::DayCount(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(TKjywrInfo::DayCount(QDate(2020, 1, 1)), 43831.0);
    EXPECT_EQ(TKjywrInfo::DayCount(QDate()), 0.0);
}

// An update finds its row by id and not by taxpayer id: the taxpayer id is itself changed here,
// and the same row must take the new value.
TEST_F(TKjywrInfoTest, InsertThenUpdateRoundTripsThroughTheFile)
{
    auto record = blank();
    record->SetData(full);
    ASSERT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0) << record->GetLastError()->GetMessage().toStdString();
    const qint32 id = record->GetId();
    EXPECT_GT(id, 0);
    EXPECT_EQ(rows(), 1);

    record->SetRemark(QStringLiteral("新备注"));
    record->SetAccount(QStringLiteral("acct-2"));
    record->SetCAId(QStringLiteral("CA-0002"));
    record->SetNsrsbh(QStringLiteral("91350100M000100Y44"));
    ASSERT_EQ(record->Save(), 0) << record->GetLastError()->GetMessage().toStdString();
    EXPECT_EQ(record->GetId(), id);
    EXPECT_EQ(rows(), 1) << "an update added a row";
    EXPECT_EQ(record->GetLastError()->GetMessage(), QString());

    Restart();
    auto loaded = blank();
    loaded->LoadById(id);
    TKjywrData expected = full;
    expected.id = id;
    expected.remark = QStringLiteral("新备注");
    expected.account = QStringLiteral("acct-2");
    expected.caId = QStringLiteral("CA-0002");
    expected.nsrsbh = QStringLiteral("91350100M000100Y44");
    EXPECT_TRUE(loaded->Data() == expected);
    // GetCAId() has no row in the getter table, so it is checked here.
    EXPECT_EQ(loaded->GetCAId(), QStringLiteral("CA-0002"));
}

// With an empty save type the record decides by its own state: the first call finds it unsaved and
// inserts, the second finds it stored and updates, so id and row count stay as they were.
TEST_F(TKjywrInfoTest, SaveWithoutTypeInsertsANewRecordAndUpdatesAStoredOne)
{
    auto record = blank();
    record->SetNsrsbh(QStringLiteral("A1"));
    ASSERT_EQ(record->Save(QString()), 0);
    const qint32 id = record->GetId();
    EXPECT_GT(id, 0);
    record->SetName(QStringLiteral("乙"));
    ASSERT_EQ(record->Save(QString()), 0);
    EXPECT_EQ(record->GetId(), id);
    EXPECT_EQ(rows(), 1);
}

// LoadById() reports a miss through the last error and must not clear or half fill the record.
// With one row stored, its id plus 100 matches nothing.
TEST_F(TKjywrInfoTest, LoadByUnknownIdKeepsTheRecordAndSaysWhy)
{
    auto record = stored(QStringLiteral("A1"), QStringLiteral("甲"));
    const TKjywrData before = record->Data();
    record->LoadById(before.id + 100);
    EXPECT_TRUE(record->Data() == before);
    EXPECT_EQ(record->GetLastError()->GetMessage(), QStringLiteral("没有编号为%1的扣缴义务人。").arg(before.id + 100));
}

// The id is copied along with the columns, so the target afterwards stands for the source's row
// and no longer for its own. Null and the record itself are accepted and change nothing.
TEST_F(TKjywrInfoTest, AssignCopiesEveryColumnWithTheId)
{
    auto source = blank();
    source->SetData(full);
    ASSERT_EQ(source->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    auto target = stored(QStringLiteral("B2"), QStringLiteral("乙"));
    target->Assign(source);
    EXPECT_TRUE(target->Data() == source->Data());
    EXPECT_EQ(target->GetId(), source->GetId());

    const TKjywrData kept = target->Data();
    target->Assign(nullptr);
    target->Assign(target);
    EXPECT_TRUE(target->Data() == kept);
}

// The taxpayer id has to reach the database as a value, not as statement text. Three rows at the
// end show that the DELETE inside it did not run, and the row with plain 9135 would turn up if the
// text were cut at the quote.
TEST_F(TKjywrInfoTest, TaxpayerIdWithQuotesIsStoredAndFoundExactly)
{
    const QString nasty = QStringLiteral("9135'; DELETE FROM KJYWRXXB; --\"");
    stored(QStringLiteral("91350100M000100Y43"), QStringLiteral("甲"));
    stored(nasty, QStringLiteral("乙"));
    stored(QStringLiteral("9135"), QStringLiteral("丙"));
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(manager()->LoadKjywrInfos(list, nasty, 1), 0) << manager()->lastError().toStdString();
    ASSERT_EQ(namesOf(list), QStringList{QStringLiteral("乙")});
    EXPECT_EQ(list->GetItem(0)->GetNsrsbh(), nasty);
    EXPECT_EQ(rows(), 3);

    // All three stored ids begin with 9135, so a LIKE comparison would list three records; an
    // exact one lists none.
    ASSERT_EQ(manager()->LoadKjywrInfos(list, QStringLiteral("9135%"), 1), 0);
    EXPECT_EQ(list->Count(), 0) << "a pattern character matched as a pattern";
}

namespace {

struct LoadCase
{
    const char* name;
    QString nsrsbh;
    qint32 flag;
    QStringList names;
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString idA = QStringLiteral("91350100M000100Y43");
const QString idB = QStringLiteral("914403001922038216");
const QString idC = QStringLiteral("91110000600037341L");

// Flag 1 keeps valid records, flag 0 keeps all. One taxpayer id may have several rows, here a
// company and its sales department, and id order does not group them: another company's row comes
// between. Blanks around the id are dropped, but letter case counts, so idA in lower case finds
// nothing.
const LoadCase loadCases[] = {
    {"AllValid", QString(), 1, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("甲销售部")}},
    {"AllRecords", QString(), 0, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("甲销售部"), QStringLiteral("丙")}},
    {"OneTaxpayerWithItsDepartments", idA, 1, {QStringLiteral("甲"), QStringLiteral("甲销售部")}},
    {"BlanksAroundTheIdIgnored", QStringLiteral(" ") + idB + QStringLiteral(" "), 1, {QStringLiteral("乙")}},
    {"InvalidOnlyWithFlagZero", idC, 0, {QStringLiteral("丙")}},
    {"InvalidNotWithFlagOne", idC, 1, {}},
    {"OtherLetterCaseIsAnotherId", idA.toLower(), 1, {}},
    {"UnknownId", QStringLiteral("X"), 1, {}},
};

class TKjywrInfoLoad : public TKjywrInfoTest, public ::testing::WithParamInterface<LoadCase>
{
};

} // namespace

TEST_P(TKjywrInfoLoad, ListsTheMatchingRecordsInIdOrder)
{
    stored(idA, QStringLiteral("甲"));
    stored(idB, QStringLiteral("乙"));
    stored(idA, QStringLiteral("甲销售部"));
    stored(idC, QStringLiteral("丙"), false);
    // What the list held before is replaced, not added to.
    std::shared_ptr<IKjywrInfos> list = manager()->NewKjywrInfos();
    // Its name is empty, so if it survived the load it would show up as an extra entry in
    // namesOf().
    list->Add(blank());
    ASSERT_EQ(manager()->LoadKjywrInfos(list, GetParam().nsrsbh, GetParam().flag), 0)
        << manager()->lastError().toStdString();
    EXPECT_EQ(namesOf(list), GetParam().names);
    // Strictly rising ids also rule out one row listed twice.
    for (qint32 i = 1; i < list->Count(); ++i)
        EXPECT_LT(list->GetItem(i - 1)->GetId(), list->GetItem(i)->GetId());
}

INSTANTIATE_TEST_SUITE_P(TKjywrInfo, TKjywrInfoLoad, ::testing::ValuesIn(loadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the name has been read when the update is made. A save that wrote the texts not yet read as
// blanks would wipe them from the row.
TEST_F(TKjywrInfoTest, ListedRecordSavedAfterOneChangeKeepsEveryOtherColumn)
{
    auto record = blank();
    record->SetData(full);
    ASSERT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(manager()->LoadKjywrInfos(list, QString(), 1), 0);
    auto listed = std::dynamic_pointer_cast<TKjywrInfo>(list->GetItem(0));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetName(), full.name);
    listed->SetRemark(QStringLiteral("新备注"));
    ASSERT_EQ(listed->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    auto loaded = blank();
    loaded->LoadById(record->GetId());
    TKjywrData expected = full;
    expected.id = record->GetId();
    expected.remark = QStringLiteral("新备注");
    EXPECT_EQ(loaded->Data(), expected);
}

TEST_F(TKjywrInfoTest, LoadMakesAListWhenGivenNoneAndRefusesAnotherFlag)
{
    stored(idA, QStringLiteral("甲"));
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(manager()->LoadKjywrInfos(list, QString(), 1), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 1);
    // Loaded records are whole: they save back to their own row.
    auto first = list->GetItem(0);
    first->SetRemark(QStringLiteral("改"));
    EXPECT_EQ(first->Save(), 0);
    EXPECT_EQ(rows(), 1);

    // Flag 2 is neither of the two accepted values. The refusal has to come before the list is
    // cleared, so that the caller keeps what it had.
    EXPECT_EQ(manager()->LoadKjywrInfos(list, QString(), 2), -1);
    EXPECT_FALSE(manager()->lastError().isEmpty());
    EXPECT_EQ(list->Count(), 1) << "a refused load emptied the list";
}

namespace {

// A save that must fail. The step prepare brings about the bad state, and messageStart is only the
// fixed beginning of the error, since an id or further detail may follow.
struct FailedSaveCase
{
    const char* name;
    std::function<void(TKjywrInfoTest&, TKjywrInfo&)> prepare;
    QString params;
    QString messageStart;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class TKjywrInfoFailedSave : public TKjywrInfoTest, public ::testing::WithParamInterface<FailedSaveCase>
{
};

// Two blanks count as an empty taxpayer id and replace the one the test set before. An update
// needs a record that was inserted and whose row is still there; a statement that touches no row
// must not pass for success.
const FailedSaveCase failedSaveCases[] = {
    {"EmptyTaxpayerId", [](TKjywrInfoTest&, TKjywrInfo& r) { r.SetNsrsbh(QStringLiteral("  ")); },
     QStringLiteral("SAVETYPE=INSERT;"), QStringLiteral("纳税人识别号不能为空。")},
    {"UpdateBeforeInsert", [](TKjywrInfoTest&, TKjywrInfo&) {}, QStringLiteral("SAVETYPE=UPDATE;"),
     QStringLiteral("扣缴义务人信息尚未保存，无法更新。")},
    {"UnknownSaveType", [](TKjywrInfoTest&, TKjywrInfo&) {}, QStringLiteral("SAVETYPE=MERGE;"),
     QStringLiteral("不支持的保存方式")},
    {"UpdateOfARemovedRow",
     [](TKjywrInfoTest& t, TKjywrInfo& r) {
         // The insert gives the record an id; without one the save would fail for the reason that
         // UpdateBeforeInsert covers.
         ASSERT_EQ(r.Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
         ASSERT_TRUE(t.exec(QStringLiteral("delete from KJYWRXXB")));
     },
     QStringLiteral("SAVETYPE=UPDATE;"), QStringLiteral("没有编号为")},
    {"DatabaseRefuses",
     [](TKjywrInfoTest& t, TKjywrInfo&) {
         // With the table gone rows() gives -1 both before and after the save, so the test's row
         // comparison still holds.
         ASSERT_TRUE(t.exec(QStringLiteral("drop table KJYWRXXB")));
     },
     QStringLiteral("SAVETYPE=INSERT;"), QStringLiteral("保存扣缴义务人信息失败：")},
};

} // namespace

TEST_P(TKjywrInfoFailedSave, AnswersMinusOneAndLeavesAMessage)
{
    auto record = blank();
    record->SetNsrsbh(idA);
    GetParam().prepare(*this, *record);
    // Counted after prepare, which may itself change the table: for the removed row the count is
    // already 0 here.
    const int before = rows();
    EXPECT_EQ(record->Save(GetParam().params), -1);
    const QString message = record->GetLastError()->GetMessage();
    EXPECT_TRUE(message.startsWith(GetParam().messageStart)) << message.toStdString();
    EXPECT_EQ(rows(), before);
}

INSTANTIATE_TEST_SUITE_P(TKjywrInfo, TKjywrInfoFailedSave, ::testing::ValuesIn(failedSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The company id is the record's row id, handed out as text by GetCurrentCompanyId(), while the
// company key is the taxpayer id. With no current company the call answers false and empties the
// caller's string, so a stale value cannot be taken for an answer.
TEST_F(TKjywrInfoTest, InitContextMakesTheRecordTheHostsCurrentCompany)
{
    QString id = QStringLiteral("stale");
    EXPECT_FALSE(manager()->GetCurrentCompanyId(id));
    EXPECT_TRUE(id.isEmpty());

    auto record = stored(idA, QStringLiteral("甲"));
    auto current = blank();
    access->SetCurrentCompany(current);
    current->LoadById(record->GetId());
    current->InitContext();
    EXPECT_EQ(access->GetCurrentCompany(), current);
    EXPECT_EQ(access->PlatformManager()->CurrentCompanyId(), record->GetId());
    EXPECT_EQ(access->AppEnvironment()->GetCurrentCompanyKey(), idA);
    ASSERT_TRUE(manager()->GetCurrentCompanyId(id));
    EXPECT_EQ(id, QString::number(record->GetId()));

    // This record was not handed to SetCurrentCompany(), so InitContext() alone has to replace the
    // former company.
    auto other = stored(idB, QStringLiteral("乙"));
    other->InitContext();
    EXPECT_EQ(access->GetCurrentCompany(), other);
    EXPECT_EQ(access->PlatformManager()->CurrentCompanyId(), other->GetId());
}

// Null is not added: three calls leave two items. Indexes outside the list, here -1 and 2, give
// null.
TEST_F(TKjywrInfoTest, ListCountsAddsAndClears)
{
    auto list = manager()->NewKjywrInfos();
    auto a = blank();
    auto b = blank();
    list->Add(a);
    list->Add(nullptr);
    list->Add(b);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(0), a);
    EXPECT_EQ(list->GetItem(1), b);
    EXPECT_EQ(list->GetItem(-1), nullptr);
    EXPECT_EQ(list->GetItem(2), nullptr);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

// A service asked for by its interface id must be the very manager the session uses, not a second
// one. Both pointers are brought to the same interface type before they are compared.
TEST_F(TKjywrInfoTest, FactoryCreatesTheSessionsManager)
{
    std::shared_ptr<IInterface> intf;
    auto factory = THostServices::instance().Factory();
    ASSERT_TRUE(factory->CreateService(IKjywrInfoManager::IID.toString(), IKjywrInfoManager::IID, intf));
    auto asked = Supports<IKjywrInfoManager>(intf);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked, std::static_pointer_cast<IKjywrInfoManager>(manager()));
    EXPECT_NE(Supports<IKjywrInfo>(asked->NewKjywrInfo()), nullptr);
    EXPECT_NE(Supports<IBusinessObject>(asked->NewKjywrInfo()), nullptr);
    EXPECT_NE(Supports<IKjywrInfos>(asked->NewKjywrInfos()), nullptr);
}
