/*
 * Exercises the host's SQLite store from its query and command objects down to the bytes of the
 * file. A fixture opens a new database in a temporary folder; its helpers fill the company table,
 * run single statements and count rows through the same NewCommand() and NewQuery() that are under
 * test. The tests at the end do without the fixture, because they need their own file in place
 * before a connection opens it. They look at the file's bytes or its header only after that
 * connection is closed.
 */
#include "host/services/store/TDBAccess.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"

#include "tests/common/TestSupport.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TDBAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so the bodies can use db
        // without checking it.
        ASSERT_TRUE(dir.isValid());
        // The services are shared by the whole process, so what an earlier test configured is
        // dropped before this folder is set.
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.path());
        db = std::make_shared<TDBAccess>(TDBAccess::fileNameIn(dir.path()), THostServices::instance().Debugger());
        ASSERT_TRUE(db->connection()->isOpen()) << db->lastError().toStdString();
    }
    void TearDown() override
    {
        // The database goes first: it was handed the services' debugger, and its file lies in the
        // folder that dir removes later. After a failed SetUp() db may be null, and reset() then
        // does nothing.
        db.reset();
        THostServices::instance().Reset();
    }

    bool exec(const QString& sql) { return db->NewCommand()->Execute(sql); }
    // The text is appended as it stands, so a caller may add a where clause after the table name.
    // A failed query gives -1, which cannot be taken for an empty table.
    int count(const QString& table)
    {
        auto q = db->NewQuery();
        if (!q->Open(QStringLiteral("select count(*) as N from ") + table))
            return -1;
        return q->GetFields()->FieldByName(QStringLiteral("N"))->AsInteger();
    }
    // The tests lean on these values: DJXH rises in insertion order, and YXBZ is 0 for the first
    // company and 1 for the other two.
    void addCompanies()
    {
        ASSERT_TRUE(exec(QStringLiteral("insert into KJYWRXXB (KJYWRBM, KJYWRMC, DJXH, YXBZ) values "
                                        "('91350100M000100Y43', '甲公司', '10001', 0), "
                                        "('914403001922038216', '乙公司', '10002', 1), "
                                        "('91110000600037341L', '丙公司', '10003', 1)")))
            << db->lastError().toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<TDBAccess> db;
};

TEST_F(TDBAccessTest, FileIsCreatedWithTheModuleTables)
{
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("qvhost.db"))).isFile());
    const char* queries[] = {
        "select KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, SWDJZH, DJXH, YXBZ from KJYWRXXB",
        "select KJYWRID, KJYWRBM from KJYWRXXBMFB",
        "select xm, zzhm, zzlx from NSRJCXXZB ",
    };
    for (const char* sql : queries) {
        auto q = db->NewQuery();
        EXPECT_TRUE(q->Open(QString::fromLatin1(sql))) << sql << ": " << db->lastError().toStdString();
        EXPECT_TRUE(q->Eof()) << sql;
    }
}

TEST_F(TDBAccessTest, QueryWalksRowsAndReadsFields)
{
    addCompanies();
    auto q = db->NewQuery();
    ASSERT_TRUE(q->Open(QStringLiteral("select KJYWRID, KJYWRBM, KJYWRMC, YXBZ from KJYWRXXB order by DJXH")));
    QStringList names;
    // Should Next() fail to advance, the loop ends after 10 rounds and the comparison of names
    // fails, instead of the test hanging.
    int guard = 0;
    while (!q->Eof() && guard++ < 10) {
        auto fields = q->GetFields();
        names.append(fields->FieldByName(QStringLiteral("kjywrmc"))->AsString()); // names ignore case
        EXPECT_GT(fields->FieldByName(QStringLiteral("KJYWRID"))->AsInteger(), 0);
        // An unknown column gives a null pointer, unlike a known column past the end, which gives
        // a field with an empty value.
        EXPECT_EQ(fields->FieldByName(QStringLiteral("NOSUCHFIELD")), nullptr);
        q->Next();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")}));
    q->Next(); // past the end stays at the end
    EXPECT_TRUE(q->Eof());
    // Past the end, the columns are there with empty values.
    auto after = q->GetFields()->FieldByName(QStringLiteral("KJYWRBM"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->AsString(), QString());
    EXPECT_EQ(after->AsInteger(), 0);

    // First() has to work from past the end too, so a query that was read through can be walked
    // again.
    q->First();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->GetFields()->FieldByName(QStringLiteral("KJYWRBM"))->AsString(), QStringLiteral("91350100M000100Y43"));
}

TEST_F(TDBAccessTest, TheModulesOwnStatementsRun)
{
    addCompanies();
    ASSERT_TRUE(
        exec(QStringLiteral("insert into NSRJCXXZB (XM, ZZLX, ZZHM) values ('张三', 201, '11010519491231002X')")));
    auto persons = db->NewQuery();
    ASSERT_TRUE(persons->Open(QStringLiteral("select xm,zzhm,zzlx from NSRJCXXZB ")));
    ASSERT_FALSE(persons->Eof());
    EXPECT_EQ(persons->GetFields()->FieldByName(QStringLiteral("XM"))->AsString(), QStringLiteral("张三"));
    EXPECT_EQ(persons->GetFields()->FieldByName(QStringLiteral("ZZLX"))->AsInteger(), 201);

    auto first = db->NewQuery();
    // "limit 0,1" means offset 0 and at most one row. Two companies have YXBZ = 1, so without the
    // limit the Next() below would find another row.
    ASSERT_TRUE(first->Open(QStringLiteral(" select KJYWRID,KJYWRBM from KJYWRXXB where YXBZ = 1 limit 0,1 ")));
    ASSERT_FALSE(first->Eof());
    EXPECT_EQ(first->GetFields()->FieldByName(QStringLiteral("KJYWRBM"))->AsString(),
              QStringLiteral("914403001922038216"));
    first->Next();
    EXPECT_TRUE(first->Eof());

    // Re-keying a company: one statement per table.
    const QString oldId = TDBConnection::quote(QStringLiteral("914403001922038216"));
    // quote() adds the surrounding quotes itself, which is why %1 and %2 stand bare in the
    // statements below.
    const QString newId = TDBConnection::quote(QStringLiteral("91350100M000100Y43"));
    ASSERT_TRUE(exec(QStringLiteral("insert into KJYWRXXBMFB (KJYWRBM) values (%1)").arg(oldId)));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first value would
    // not be replaced in turn.
    EXPECT_TRUE(exec(QStringLiteral("update KJYWRXXB set KJYWRBM = %1 where KJYWRBM = %2").arg(newId, oldId)));
    EXPECT_TRUE(exec(QStringLiteral("update KJYWRXXBMFB set KJYWRBM = %1 where KJYWRBM = %2").arg(newId, oldId)));
    EXPECT_EQ(count(QStringLiteral("KJYWRXXBMFB where KJYWRBM = ") + newId), 1);
}

TEST_F(TDBAccessTest, OneStatementPerCall)
{
    addCompanies();
    struct Case
    {
        const char* sql;
        bool runs;
    };
    // A ";" separates statements only outside quotes and comments, and a text without any
    // statement is refused too. The deletes behind a separator or inside a comment would empty the
    // table if they ran. The delete for DJXH '1' matches no row, so the count has to be 3 after
    // every case.
    const Case commands[] = {
        {"update KJYWRXXB set BZ = 'x'; delete from KJYWRXXB", false},
        {"delete from KJYWRXXB where DJXH = '1' ; delete from KJYWRXXB", false},
        {"update KJYWRXXB set BZ = 'x';;delete from KJYWRXXB;", false},
        {"update KJYWRXXB set BZ = 'a;b' where DJXH = '10001';", true}, // quoted ";" and a trailing one
        {"update KJYWRXXB set BZ = 'it''s; fine' -- a comment; delete from KJYWRXXB\n", true},
        {"update KJYWRXXB set BZ = 'c' /* ; delete from KJYWRXXB */ where DJXH = '10002'", true},
        {"", false},
        {" ; ", false},
        {"update NOSUCHTABLE set X = 1", false},
    };
    for (const Case& c : commands) {
        // Built on the connection directly, so that lastError() can be asked of the command
        // itself. It has to be empty exactly when the statement ran.
        auto cmd = std::make_shared<TDBCommand>(db->connection());
        EXPECT_EQ(cmd->Execute(QString::fromUtf8(c.sql)), c.runs) << c.sql;
        EXPECT_EQ(cmd->lastError().isEmpty(), c.runs) << c.sql;
        EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 3) << "after: " << c.sql;
    }
    auto q = db->NewQuery();
    EXPECT_FALSE(q->Open(QStringLiteral("select * from KJYWRXXB; delete from KJYWRXXB")));
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 3);
}

TEST_F(TDBAccessTest, OpenRunsQueriesOnly)
{
    addCompanies();
    // The second text shows why the first word is not enough to go by: "with" can begin a select,
    // but here it leads to a delete.
    const char* writes[] = {
        "delete from KJYWRXXB",
        "with x as (select 1) delete from KJYWRXXB",
        "insert into KJYWRXXB (KJYWRBM) values ('1')",
    };
    for (const char* sql : writes) {
        auto q = std::make_shared<TDBQuery>(db->connection());
        EXPECT_FALSE(q->Open(QString::fromLatin1(sql))) << sql;
        EXPECT_FALSE(q->lastError().isEmpty()) << sql;
        EXPECT_TRUE(q->Eof()) << sql;
    }
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 3);
    EXPECT_TRUE(exec(QStringLiteral("delete from KJYWRXXB where DJXH = '10001'"))) << "writing works again afterwards";
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 2);
}

TEST_F(TDBAccessTest, QuotedValueMatchesLiterally)
{
    // Put between plain quotes this would read DJXH = '1' or '1'='1' and match both rows. With its
    // inner quotes doubled it is one string, equal only to the value stored in row A; row B is
    // there to show the difference.
    const QString nasty = QStringLiteral("1' or '1'='1");
    ASSERT_TRUE(
        exec(QStringLiteral("insert into KJYWRXXB (KJYWRBM, DJXH) values ('A', %1)").arg(TDBConnection::quote(nasty))));
    ASSERT_TRUE(exec(QStringLiteral("insert into KJYWRXXB (KJYWRBM, DJXH) values ('B', '2')")));
    auto q = db->NewQuery();
    ASSERT_TRUE(q->Open(QStringLiteral("select KJYWRBM from KJYWRXXB where DJXH = ") + TDBConnection::quote(nasty)));
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->GetFields()->FieldByName(QStringLiteral("KJYWRBM"))->AsString(), QStringLiteral("A"));
    q->Next();
    EXPECT_TRUE(q->Eof());
}

TEST_F(TDBAccessTest, StatementCount)
{
    struct Case
    {
        const char* sql;
        int count;
    };
    // The last case with text counts 1: the ";" inside the comment is skipped, the next one ends
    // the select, and the comment after it is no statement. Double quotes and square brackets both
    // enclose names in SQLite, so a ";" in them does not separate either.
    const Case cases[] = {
        {"select 1", 1},
        {"select 1;", 1},
        {"select 1; select 2", 2},
        {"select ';'", 1},
        {"select \"a;b\" from t", 1},
        {"select [a;b] from t", 1},
        {"select 1 -- ; select 2", 1},
        {"select 1 /* ; */ ; /* x */", 1},
        {"", 0},
        {";;", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDBConnection::statementCount(QString::fromLatin1(c.sql)), c.count) << c.sql;
}

TEST_F(TDBAccessTest, FieldConversions)
{
    struct Case
    {
        QVariant value;
        const char* text;
        int integer;
    };
    // "12.7" has to give 12, which QString::toInt() alone does not do: it fails on a decimal point
    // and gives 0. Text that is no number and an empty value both give 0, so AsInteger() cannot
    // tell them from a real zero.
    const Case cases[] = {
        {QVariant(), "", 0},
        {QVariant(42), "42", 42},
        {QVariant(QStringLiteral("17")), "17", 17},
        {QVariant(QStringLiteral("12.7")), "12.7", 12},
        {QVariant(QStringLiteral("abc")), "abc", 0},
    };
    for (const Case& c : cases) {
        TDBField f(QStringLiteral("F"), c.value);
        EXPECT_EQ(f.AsString(), QString::fromLatin1(c.text));
        EXPECT_EQ(f.AsInteger(), c.integer) << c.text;
    }
}

TEST_F(TDBAccessTest, BoundValuesMatchLiterallyAndNeverBecomeStatementText)
{
    addCompanies();
    const QString nasty = QStringLiteral("10002' or '1'='1");
    auto q = db->NewQuery();
    q->SetParam(QStringLiteral("DJXH"), nasty);
    ASSERT_TRUE(q->Open(QStringLiteral("select * from KJYWRXXB where DJXH = :DJXH")));
    EXPECT_TRUE(q->Eof()) << "no row has that serial number";
    // A name may be given with or without its colon. This sets the same parameter as before, so
    // the new value replaces the old one for the next Open().
    q->SetParam(QStringLiteral(":DJXH"), QStringLiteral("10002"));
    ASSERT_TRUE(q->Open(QStringLiteral("select * from KJYWRXXB where DJXH = :DJXH")));
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->GetFields()->FieldByName(QStringLiteral("KJYWRMC"))->AsString(), QStringLiteral("乙公司"));

    // A value the statement does not name is ignored; a name that only begins like another is not it.
    auto cmd = db->NewCommand();
    // NEW is also the beginning of NEWER: replacing ":NEW" as text would turn ":NEWER" into X1
    // followed by "ER". The row has to end up with X2 as its number and X1 in BZ.
    cmd->SetParam(QStringLiteral("NEW"), QStringLiteral("X1"));
    cmd->SetParam(QStringLiteral("NEWER"), QStringLiteral("X2"));
    cmd->SetParam(QStringLiteral("OLD"), QStringLiteral("914403001922038216"));
    cmd->SetParam(QStringLiteral("UNUSED"), nasty);
    ASSERT_TRUE(cmd->Execute(QStringLiteral("update KJYWRXXB set KJYWRBM = :NEWER, BZ = :NEW where KJYWRBM = :OLD")));
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB where KJYWRBM = 'X2' and BZ = 'X1'")), 1);
    // Without this NEW would still hold X1 and the next update would succeed.
    cmd->ClearParams();
    EXPECT_FALSE(cmd->Execute(QStringLiteral("update KJYWRXXB set KJYWRBM = :NEW where DJXH = '10003'")))
        << "an unbound placeholder is NULL, which the column refuses";
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 3);
}

TEST_F(TDBAccessTest, TransactionTakesEffectWholeOrNotAtAll)
{
    addCompanies();
    ASSERT_TRUE(exec(QStringLiteral("insert into KJYWRXXBMFB (KJYWRBM) values ('914403001922038216')")));
    // %1 takes the table name, which SQLite cannot bind, while the two numbers are bound as
    // parameters.
    const QString rekey = QStringLiteral("update %1 set KJYWRBM = :NEW where KJYWRBM = :OLD");
    struct Case
    {
        const char* name;
        bool secondFails;
        bool commit;
        // 2 means one row in each table. A transaction that took effect by half would give 1,
        // which no case allows.
        int rekeyed; // rows of both tables under the new number afterwards
    };
    const Case cases[] = {
        {"both statements, committed", false, true, 2},
        {"second statement fails", true, true, 0},
        {"rolled back", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger outlives the case that made it, so it is dropped here; otherwise the
        // rolled-back case would fail at its second statement and never reach a rollback of two
        // good ones.
        ASSERT_TRUE(exec(QStringLiteral("drop trigger if exists NO_UPDATE")));
        // The trigger guards only the second table. The first update therefore succeeds, and the
        // expected 0 shows that it was undone.
        if (c.secondFails) {
            // A trigger's body has its own ";": past the host's one-statement rule, straight to SQLite.
            ASSERT_TRUE(db->connection()->withDatabase([](QSqlDatabase& sqlite) {
                return QSqlQuery(sqlite).exec(QStringLiteral("create trigger NO_UPDATE before update on KJYWRXXBMFB "
                                                             "begin select raise(abort, 'refused'); end"));
            }));
        }
        {
            auto cmd = db->NewCommand();
            cmd->SetParam(QStringLiteral("NEW"), QStringLiteral("91110000MA00NEW001"));
            cmd->SetParam(QStringLiteral("OLD"), QStringLiteral("914403001922038216"));
            ASSERT_TRUE(cmd->StartTransaction());
            EXPECT_FALSE(db->NewCommand()->StartTransaction()) << "one transaction at a time";
            // The second update is tried only if the first one ran, as a caller would do it, and
            // one failure leads to the rollback.
            const bool ran = cmd->Execute(rekey.arg(QStringLiteral("KJYWRXXB")))
                && cmd->Execute(rekey.arg(QStringLiteral("KJYWRXXBMFB")));
            EXPECT_EQ(ran, !c.secondFails);
            if (ran && c.commit) {
                EXPECT_TRUE(cmd->Commit());
            } else {
                cmd->Rollback();
            }
        }
        EXPECT_EQ(count(QStringLiteral("KJYWRXXB where KJYWRBM = '91110000MA00NEW001'"))
                      + count(QStringLiteral("KJYWRXXBMFB where KJYWRBM = '91110000MA00NEW001'")),
                  c.rekeyed);
        // Only the committed case changes the rows. The old number is put back so that :OLD
        // matches again in the next case; the second update needs no where clause, as that table
        // holds a single row.
        if (c.rekeyed) {
            ASSERT_TRUE(
                exec(QStringLiteral("update KJYWRXXB set KJYWRBM = '914403001922038216' where DJXH = '10002'")));
            ASSERT_TRUE(exec(QStringLiteral("update KJYWRXXBMFB set KJYWRBM = '914403001922038216'")));
        }
    }
    // A command let go with its transaction open takes it back.
    {
        // Neither Commit() nor Rollback() is called: the end of the block releases the command,
        // and the three companies have to be there again.
        auto cmd = db->NewCommand();
        ASSERT_TRUE(cmd->StartTransaction());
        ASSERT_TRUE(cmd->Execute(QStringLiteral("delete from KJYWRXXB")));
    }
    EXPECT_EQ(count(QStringLiteral("KJYWRXXB")), 3);
    EXPECT_TRUE(db->NewCommand()->StartTransaction()) << "and the connection is free again";
}

TEST_F(TDBAccessTest, RowsReachEveryAccessObjectOfTheFile)
{
    addCompanies();
    // A second access object on the same file, opened while the fixture's is still open and given
    // no debugger.
    TDBAccess other(TDBAccess::fileNameIn(dir.path()));
    auto q = other.NewQuery();
    ASSERT_TRUE(q->Open(QStringLiteral("select count(*) as N from KJYWRXXB")));
    EXPECT_EQ(q->GetFields()->FieldByName(QStringLiteral("N"))->AsInteger(), 3);
}

} // namespace

namespace {

// label also becomes the generated test's name, so it has to be unique and made of letters, digits
// and underscores.
struct TDamagedDatabase
{
    const char* label;
    std::function<QByteArray(const QString& goodFile)> bytes; // the damaged file, from a good one
};

void PrintTo(const TDamagedDatabase& c, std::ostream* os)
{
    *os << c.label;
}

// Filler that looks random but is the same on every run, so a failure can be repeated. It starts
// 7, 138, 18 (2 * 131 + 7 = 269, less 251), which is not how a SQLite file begins.
QByteArray pattern(qsizetype size)
{
    QByteArray garbage(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    return garbage;
}

const TDamagedDatabase damagedDatabases[] = {
    {"GarbageBytes", [](const QString&) { return pattern(8192); }},
    {"TextFile", [](const QString&) { return QByteArray("[SysConfig]\nIsSBMMMode=true\n"); }},
    // A real database whose first page, the table of its tables, is overwritten past the header.
    {"SchemaPageOverwritten",
     [](const QString& good) {
         // The first 100 bytes, SQLite's file header, are kept, so the file still passes for a
         // database and the damage shows only when its schema is read. The pattern runs from there
         // to the end without changing the size: of 8192 bytes, 8092 are replaced.
         QByteArray bytes = testsupport::readBytes(good);
         const QByteArray garbage = pattern(bytes.size() - 100);
         bytes.replace(100, garbage.size(), garbage);
         return bytes;
     }},
};

class TDBAccessDamaged : public ::testing::TestWithParam<TDamagedDatabase>
{
};

} // namespace

// Not a database, or a damaged one: nothing is made in it or written over, and every use says in
// Chinese that this file is damaged, not merely that something is not open.
TEST_P(TDBAccessDamaged, IsLeftAsItIsAndNamedAsDamaged)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.db"));
    {
        // The block closes this connection before the file's bytes are taken as the sample. The
        // row makes sure the sample holds data that could be lost.
        TDBConnection conn(good, nullptr);
        ASSERT_TRUE(conn.isOpen()) << conn.lastError().toStdString();
        ASSERT_TRUE(conn.execute(QStringLiteral("insert into KJYWRXXB (KJYWRBM) values ('91110108MA01C6QX2H')")));
    }
    const QString file = TDBAccess::fileNameIn(dir.path());
    const QByteArray damaged = GetParam().bytes(good);
    testsupport::writeBytes(file, damaged);
    // The message has to match as a whole, path included, and is asked for again after each kind
    // of use, so a later failure must not put a vaguer text in its place.
    const QString expected = QStringLiteral("数据库文件%1已损坏，无法打开。").arg(file);
    {
        TDBAccess db(file);
        auto conn = db.connection();
        EXPECT_FALSE(conn->isOpen());
        EXPECT_TRUE(conn->isDamaged());
        EXPECT_EQ(db.lastError(), expected);
        auto query = db.NewQuery();
        EXPECT_FALSE(query->Open(QStringLiteral("select KJYWRBM from KJYWRXXB")));
        EXPECT_EQ(db.lastError(), expected);
        EXPECT_FALSE(db.NewCommand()->Execute(QStringLiteral("delete from KJYWRXXB")));
        EXPECT_FALSE(conn->beginTransaction());
        EXPECT_EQ(conn->lastError(), expected);
        // The callback would answer true, so the false has to come from the connection.
        EXPECT_FALSE(conn->withDatabase([](QSqlDatabase&) { return true; }));
        EXPECT_EQ(conn->lastError(), expected);
    }
    // Compared after the block has closed everything, so a write made while closing would be
    // noticed too.
    EXPECT_EQ(testsupport::readBytes(file), damaged);
}

INSTANTIATE_TEST_SUITE_P(Table, TDBAccessDamaged, ::testing::ValuesIn(damagedDatabases),
                         [](const auto& info) { return std::string(info.param.label); });

// The edge the other way: a good database reopened is no damaged one.
TEST(TDBAccessDamagedEdge, AGoodDatabaseReopenedIsOpen)
{
    QTemporaryDir dir;
    const QString file = TDBAccess::fileNameIn(dir.path());
    {
        // The first connection makes the file and closes it with the block; the second then meets
        // an existing database.
        TDBConnection conn(file, nullptr);
        ASSERT_TRUE(conn.isOpen());
    }
    TDBConnection again(file, nullptr);
    EXPECT_TRUE(again.isOpen()) << again.lastError().toStdString();
    EXPECT_FALSE(again.isDamaged());
}

namespace {

// SQLite's file change counter (header bytes 24 to 27, big-endian): one more for every transaction
// that wrote the file.
quint32 writeTransactions(const QString& file)
{
    const QByteArray header = testsupport::readBytes(file).left(100);
    // The last byte read is number 27, so at least 28 are needed. A shorter file counts as never
    // written.
    if (header.size() < 28)
        return 0;
    // quint8 comes first because char may be signed: 0x80 would otherwise widen to 0xFFFFFF80 and
    // spoil the upper bytes. Bytes 0, 0, 1, 2 give 258.
    return quint32(quint8(header[24])) << 24 | quint32(quint8(header[25])) << 16 | quint32(quint8(header[26])) << 8
        | quint32(quint8(header[27]));
}

} // namespace

// A new database gets its tables in one transaction, so the first start syncs the file once; an
// existing one is not written at all; one that lacks a table (made by an older host, or left
// without it) gets it back, again in one transaction.
TEST(TDBAccessSchema, IsMadeInOneTransactionAndOnlyWhenSomethingLacks)
{
    QTemporaryDir dir;
    const QString file = TDBAccess::fileNameIn(dir.path());
    // The whole list is compared, so a table or index added to the schema has to be added here as
    // well.
    const QStringList objects = {QStringLiteral("KJYWRXXB"),
                                 QStringLiteral("KJYWRXXB_KJYWRBM"),
                                 QStringLiteral("KJYWRXXB_DJXH"),
                                 QStringLiteral("KJYWRXXBMFB"),
                                 QStringLiteral("KJYWRXXBMFB_KJYWRBM"),
                                 QStringLiteral("KJYWRZCWWC"),
                                 QStringLiteral("NSRJCXXZB"),
                                 QStringLiteral("CZYXX")};
    const auto names = [](TDBConnection& conn) {
        QStringList found;
        // Reads the catalogue straight from SQLite. Names beginning with sqlite_ are left out,
        // since SQLite makes those itself, for instance the automatic index behind a unique
        // column.
        conn.withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND "
                                       "name NOT LIKE 'sqlite_%' ORDER BY name"),
                        db);
            while (q.next())
                found << q.value(0).toString();
            return true;
        });
        return found;
    };
    QStringList sorted = objects;
    // Both sides are ordered by character code, so "M" comes before "_" and KJYWRXXBMFB before
    // KJYWRXXB_DJXH, as in the query's ORDER BY.
    sorted.sort();
    {
        TDBConnection conn(file, nullptr);
        ASSERT_TRUE(conn.isOpen()) << conn.lastError().toStdString();
        EXPECT_EQ(names(conn), sorted);
    }
    // Eight objects but one write: a transaction for each of them would have raised the counter to
    // 8.
    EXPECT_EQ(writeTransactions(file), 1u);
    {
        TDBConnection again(file, nullptr);
        ASSERT_TRUE(again.isOpen());
    }
    EXPECT_EQ(writeTransactions(file), 1u) << "a complete database is not written";
    {
        TDBConnection conn(file, nullptr);
        // One table and one index go missing, so the repair has to notice either kind.
        ASSERT_TRUE(conn.execute(QStringLiteral("DROP TABLE KJYWRZCWWC")));
        ASSERT_TRUE(conn.execute(QStringLiteral("DROP INDEX KJYWRXXB_DJXH")));
    }
    // Taken after the two drops, which write the file themselves, so that the difference below
    // belongs to the reopening alone.
    const quint32 before = writeTransactions(file);
    {
        TDBConnection conn(file, nullptr);
        ASSERT_TRUE(conn.isOpen()) << conn.lastError().toStdString();
        EXPECT_EQ(names(conn), sorted);
    }
    // Two objects were missing, yet the counter rises by one: both came back in the same
    // transaction.
    EXPECT_EQ(writeTransactions(file), before + 1);
}
