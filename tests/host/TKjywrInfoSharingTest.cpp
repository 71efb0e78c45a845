// Reads of an unchanged company table share their rows: each read still hands out records of its
// own, a change made in memory stays with its record, and a change the database has seen by any
// road is in the next read.
#include "tests/host/CompanyStoreSession.h"

#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfos.h"

#include "shell/intf/f_DBAccessIntf.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TKjywrInfoSharing : public CompanyStoreSession
{
protected:
    void SetUp() override
    {
        CompanyStoreSession::SetUp();
        a = add(QStringLiteral("91110000MA0000001A"));
        b = add(QStringLiteral("91110000MA0000002B"));
        c = add(QStringLiteral("91110000MA0000003C"));
    }

    // Every valid company, as the host's flow and the company view read them.
    std::shared_ptr<IKjywrInfos> read()
    {
        std::shared_ptr<IKjywrInfos> list;
        EXPECT_EQ(store()->LoadKjywrInfos(list, QString(), 1), 0) << store()->lastError().toStdString();
        return list;
    }
    static std::shared_ptr<TKjywrInfo> at(const std::shared_ptr<IKjywrInfos>& list, qint32 index)
    {
        return std::dynamic_pointer_cast<TKjywrInfo>(list ? list->GetItem(index) : nullptr);
    }
    static QStringList namesOf(const std::shared_ptr<IKjywrInfos>& list)
    {
        QStringList names;
        for (qint32 i = 0; list && i < list->Count(); ++i)
            names << list->GetItem(i)->GetName() + u'/' + list->GetItem(i)->GetRemark();
        return names;
    }
    bool sql(const QString& text, const QMap<QString, QString>& params = {})
    {
        auto command = access->DBAccess()->NewCommand();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            command->SetParam(it.key(), it.value());
        return command->Execute(text);
    }
    // A statement run on a connection of its own to the host's file, as another program would.
    bool elsewhere(const QString& text)
    {
        bool done = false;
        {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
            other.setDatabaseName(TDBAccess::fileNameIn(dir.path()));
            done = other.open() && QSqlQuery(other).exec(text);
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
        return done;
    }

    std::shared_ptr<TKjywrInfo> a;
    std::shared_ptr<TKjywrInfo> b;
    std::shared_ptr<TKjywrInfo> c;
};

} // namespace

TEST_F(TKjywrInfoSharing, TwoReadsOfAnUnchangedTableShareTheRowsNotTheRecords)
{
    const qint64 before = store()->RowsRead();
    const auto first = read();
    EXPECT_EQ(store()->RowsRead(), before + 3);
    const auto second = companies()->GetKjywrInfos();
    EXPECT_EQ(store()->RowsRead(), before + 3) << "the second read reads no row";
    ASSERT_EQ(second->Count(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        EXPECT_NE(first->GetItem(i), second->GetItem(i)) << "records of its own, " << i;
        ASSERT_NE(at(first, i)->SharedRow(), nullptr) << i;
        EXPECT_EQ(at(first, i)->SharedRow(), at(second, i)->SharedRow()) << i;
        EXPECT_EQ(second->GetItem(i)->GetId(), first->GetItem(i)->GetId());
        EXPECT_EQ(second->GetItem(i)->GetNsrsbh(), first->GetItem(i)->GetNsrsbh());
    }
    // A read by taxpayer id is a read of its own.
    std::shared_ptr<IKjywrInfos> one;
    ASSERT_EQ(store()->LoadKjywrInfos(one, b->GetNsrsbh(), 1), 0);
    ASSERT_EQ(one->Count(), 1);
    EXPECT_EQ(one->GetItem(0)->GetId(), b->GetId());
    EXPECT_EQ(store()->RowsRead(), before + 4);
}

// The rows live as long as a list of their read or a record over them: the host keeps none for
// later, and a record kept (the current company) keeps only its own row.
TEST_F(TKjywrInfoSharing, RowsGoWithTheLastListOfTheirRead)
{
    auto first = read();
    const std::weak_ptr<const TKjywrRow> row0 = at(first, 0)->SharedRow();
    const std::weak_ptr<const TKjywrRow> row1 = at(first, 1)->SharedRow();
    const auto kept = at(first, 1);
    first.reset();
    EXPECT_TRUE(row0.expired());
    EXPECT_FALSE(row1.expired());
    EXPECT_EQ(kept->GetNsrsbh(), b->GetNsrsbh());
    const qint64 before = store()->RowsRead();
    const auto again = read();
    EXPECT_EQ(store()->RowsRead(), before + 3) << "no list of the earlier read is held: read again";
    EXPECT_NE(at(again, 1)->SharedRow(), kept->SharedRow());
    // A list cleared lets its read go too.
    const std::weak_ptr<const TKjywrRow> row2 = at(again, 2)->SharedRow();
    again->Clear();
    EXPECT_TRUE(row2.expired());
}

namespace {

// A change made to a record in memory, not saved.
struct TUnsavedCase
{
    const char* name;
    std::function<void(TKjywrInfo&, const std::shared_ptr<TKjywrInfo>& other)> change;
};

void PrintTo(const TUnsavedCase& c, std::ostream* os)
{
    *os << c.name;
}

const TUnsavedCase unsavedCases[] = {
    {"Remark", [](TKjywrInfo& r, const auto&) { r.SetRemark(QStringLiteral("未保存")); }},
    {"TaxpayerId", [](TKjywrInfo& r, const auto&) { r.SetNsrsbh(QStringLiteral("91110000MA0000009Z")); }},
    {"Account", [](TKjywrInfo& r, const auto&) { r.SetAccount(QStringLiteral("acc")); }},
    {"CertificateId", [](TKjywrInfo& r, const auto&) { r.SetCAId(QStringLiteral("CA-9")); }},
    {"Name", [](TKjywrInfo& r, const auto&) { r.SetName(QStringLiteral("未保存的名称")); }},
    {"Department",
     [](TKjywrInfo& r, const auto&) {
         r.SetBranchStatus(1);
         r.SetBranchNo(QStringLiteral("009"));
         r.SetBranchEnabled(true);
     }},
    {"Valid", [](TKjywrInfo& r, const auto&) { r.SetValid(false); }},
    {"AssignedAnother", [](TKjywrInfo& r, const auto& other) { r.Assign(other); }},
    {"DataSet",
     [](TKjywrInfo& r, const auto& other) {
         TKjywrData d = other->Data();
         d.remark = QStringLiteral("未保存");
         r.SetData(d);
     }},
    {"LoadedAnother", [](TKjywrInfo& r, const auto& other) { r.LoadById(other->GetId()); }},
};

class TKjywrInfoUnsaved : public TKjywrInfoSharing, public ::testing::WithParamInterface<TUnsavedCase>
{
};

} // namespace

// The module changes records in place (the current company takes another over with Assign, a
// remark is set before it is saved, a department before it is checked): no record of another read,
// and no later read, sees such a change.
TEST_P(TKjywrInfoUnsaved, AChangeInMemoryStaysWithItsRecord)
{
    const auto first = read();
    const auto second = read();
    const auto changed = at(first, 0);
    const TKjywrData stored = at(second, 0)->Data();
    GetParam().change(*changed, at(second, 2));
    EXPECT_NE(changed->Data(), stored) << "the change is made";
    EXPECT_EQ(changed->SharedRow(), nullptr) << "columns of its own";
    EXPECT_EQ(at(second, 0)->Data(), stored);
    const auto third = read();
    EXPECT_EQ(at(third, 0)->Data(), stored);
    EXPECT_EQ(at(third, 0)->SharedRow(), at(second, 0)->SharedRow()) << "still shared: nothing was saved";
    EXPECT_EQ(at(first, 1)->SharedRow(), at(second, 1)->SharedRow()) << "the other records are untouched";
}

INSTANTIATE_TEST_SUITE_P(TKjywrInfo, TKjywrInfoUnsaved, ::testing::ValuesIn(unsavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A change that reaches the database, and what every valid company reads as afterwards (name and
// remark).
class TKjywrInfoRoads;

struct TRoadCase
{
    const char* name;
    std::function<void(TKjywrInfoRoads&)> change;
    QStringList after;
};

void PrintTo(const TRoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class TKjywrInfoRoads : public TKjywrInfoSharing, public ::testing::WithParamInterface<TRoadCase>
{
public:
    // Reached from the cases.
    using TKjywrInfoSharing::a;
    using TKjywrInfoSharing::access;
    using TKjywrInfoSharing::add;
    using TKjywrInfoSharing::b;
    using TKjywrInfoSharing::companies;
    using TKjywrInfoSharing::elsewhere;
    using TKjywrInfoSharing::sql;
    using TKjywrInfoSharing::store;
    std::shared_ptr<IKjywrInfos> held;
    // A list read inside a transaction, held past its end.
    std::shared_ptr<IKjywrInfos> inside;
};

const QString nameA = QStringLiteral("企业91110000MA0000001A");
const QString nameB = QStringLiteral("企业91110000MA0000002B");
const QString nameC = QStringLiteral("企业91110000MA0000003C");

const TRoadCase roadCases[] = {
    {"RecordSaved",
     [](TKjywrInfoRoads& t) {
         auto record = t.store()->NewKjywrInfo();
         record->LoadById(t.b->GetId());
         record->SetRemark(QStringLiteral("存"));
         EXPECT_EQ(record->Save(), 0);
     },
     {nameA + u'/', nameB + QStringLiteral("/存"), nameC + u'/'}},
    {"HeldRecordSaved",
     [](TKjywrInfoRoads& t) {
         auto record = t.held->GetItem(1);
         record->SetRemark(QStringLiteral("存"));
         EXPECT_EQ(record->Save(), 0);
     },
     {nameA + u'/', nameB + QStringLiteral("/存"), nameC + u'/'}},
    {"CompanyRegistered",
     [](TKjywrInfoRoads& t) { t.add(QStringLiteral("91110000MA0000004D")); },
     {nameA + u'/', nameB + u'/', nameC + u'/', QStringLiteral("企业91110000MA0000004D/")}},
    {"CompanyDeleted", [](TKjywrInfoRoads& t) { t.companies()->DeleteCompany(t.b); }, {nameA + u'/', nameC + u'/'}},
    {"DepartmentSaved",
     [](TKjywrInfoRoads& t) {
         t.companies()->SaveBranchSetting(t.a, QStringLiteral("BMBH=1;BMMC=销售部;FBMSBSFQY=True;"));
         std::shared_ptr<IKjywrInfos> list;
         ASSERT_EQ(t.store()->LoadKjywrInfos(list, QString(), 1), 0);
         EXPECT_EQ(list->GetItem(0)->GetBranchNo(), QStringLiteral("1"));
     },
     {nameA + u'/', nameB + u'/', nameC + u'/'}},
    {"SqlServiceUpdate",
     [](TKjywrInfoRoads& t) {
         EXPECT_TRUE(t.sql(
             QStringLiteral("UPDATE KJYWRXXB SET BZ = :BZ WHERE KJYWRID = :ID"),
             {{QStringLiteral("BZ"), QStringLiteral("服务")}, {QStringLiteral("ID"), QString::number(t.b->GetId())}}));
     },
     {nameA + u'/', nameB + QStringLiteral("/服务"), nameC + u'/'}},
    {"SqlServiceDeletesEveryRow",
     [](TKjywrInfoRoads& t) { EXPECT_TRUE(t.sql(QStringLiteral("DELETE FROM KJYWRXXB"))); },
     {}},
    {"SqlServiceMarksOneInvalid",
     [](TKjywrInfoRoads& t) {
         EXPECT_TRUE(t.sql(QStringLiteral("UPDATE KJYWRXXB SET YXBZ = 0 WHERE KJYWRID = :ID"),
                           {{QStringLiteral("ID"), QString::number(t.a->GetId())}}));
     },
     {nameB + u'/', nameC + u'/'}},
    {"SqlServiceTransactionCommitted",
     [](TKjywrInfoRoads& t) {
         auto command = t.access->DBAccess()->NewCommand();
         ASSERT_TRUE(command->StartTransaction());
         EXPECT_TRUE(command->Execute(QStringLiteral("UPDATE KJYWRXXB SET BZ = '务'")));
         // Read inside the transaction: this connection sees its change already.
         ASSERT_EQ(t.store()->LoadKjywrInfos(t.inside, QString(), 1), 0);
         EXPECT_EQ(t.inside->GetItem(0)->GetRemark(), QStringLiteral("务"));
         EXPECT_TRUE(command->Commit());
     },
     {nameA + QStringLiteral("/务"), nameB + QStringLiteral("/务"), nameC + QStringLiteral("/务")}},
    {"SqlServiceTransactionRolledBack",
     [](TKjywrInfoRoads& t) {
         auto command = t.access->DBAccess()->NewCommand();
         ASSERT_TRUE(command->StartTransaction());
         EXPECT_TRUE(command->Execute(QStringLiteral("UPDATE KJYWRXXB SET BZ = '撤'")));
         ASSERT_EQ(t.store()->LoadKjywrInfos(t.inside, QString(), 1), 0);
         EXPECT_EQ(t.inside->GetItem(0)->GetRemark(), QStringLiteral("撤"));
         command->Rollback();
     },
     {nameA + u'/', nameB + u'/', nameC + u'/'}},
    {"AnotherConnectionUpdates",
     [](TKjywrInfoRoads& t) {
         EXPECT_TRUE(t.elsewhere(QStringLiteral("UPDATE KJYWRXXB SET BZ = '外' WHERE KJYWRID = %1").arg(t.b->GetId())));
     },
     {nameA + u'/', nameB + QStringLiteral("/外"), nameC + u'/'}},
    {"AnotherConnectionDeletesEveryRow",
     [](TKjywrInfoRoads& t) { EXPECT_TRUE(t.elsewhere(QStringLiteral("DELETE FROM KJYWRXXB"))); },
     {}},
};

} // namespace

// The list of the first read is held all the while, so that its rows could be shared: after the
// change they are not.
TEST_P(TKjywrInfoRoads, AChangeTheDatabaseHasSeenIsInTheNextRead)
{
    held = read();
    ASSERT_EQ(namesOf(held), (QStringList{nameA + u'/', nameB + u'/', nameC + u'/'}));
    GetParam().change(*this);
    EXPECT_EQ(namesOf(read()), GetParam().after);
    EXPECT_EQ(namesOf(companies()->GetKjywrInfos()), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(TKjywrInfo, TKjywrInfoRoads, ::testing::ValuesIn(roadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table taken away through the SQL service is no list of stale rows.
TEST_F(TKjywrInfoSharing, ATableDroppedIsNotReadFromTheRowsBefore)
{
    const auto held = read();
    ASSERT_TRUE(sql(QStringLiteral("DROP TABLE KJYWRXXB")));
    std::shared_ptr<IKjywrInfos> list;
    EXPECT_EQ(store()->LoadKjywrInfos(list, QString(), 1), -1);
    EXPECT_FALSE(store()->lastError().isEmpty());
}
