// The company base-data refresh from a 10,000-entry jbxx.xml (deciphering and unpacking the
// delivery, reading every entry, re-keying the one company it names) beside what it cannot do
// without: parsing the same file as "xmllint --noout" does (libxml2's own parser, here in the same
// process) plus one SQLite transaction of the same two updates. Both are timed on the wall clock,
// where waiting for the disk shows, and count the calls that force data to disk ("syncs", per
// iteration): the refresh forces only its transaction, as the reference does.
#include "company/exchange/ITaxExchangeParts.h"
#include "company/exchange/TBaseDataRefresh.h"

#include "bench/BenchServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "platform/Gbk.h"
#include "tests/taxsim/SyncCounter.h"

#include <QFile>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>

namespace {

const QString NEW_ID = QStringLiteral("91110105MA00B7N85B");
const QString OLD_ID = QStringLiteral("110105600123456");
const QString DJXH = QStringLiteral("10111050000000000003");
constexpr int ENTRIES = 10000;

class TNoParts : public ITaxExchangeParts
{
public:
    void SetNetParam() override { }
    qint32 TestConnection() override { return 0; }
    QString GetActionCode() override { return {}; }
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>&, QString&) override { return false; }
    void DoParseSwitchResponseFile(const QStringList&, QString&) override { }
    void Failed(const char* Tag, const QString& Message, bool) override
    {
        std::fprintf(stderr, "[%s]%s\n", Tag, qPrintable(Message));
    }
};

// The company the refresh is about comes first; the other entries name other companies.
QByteArray jbxx()
{
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<DZSBB>\r\n");
    doc.reserve(ENTRIES * 220);
    for (int i = 0; i < ENTRIES; ++i) {
        const QString old = i == 0 ? OLD_ID : QStringLiteral("1101056%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString now = i == 0 ? NEW_ID : QStringLiteral("9111010%1MA00X").arg(i, 6, 10, QLatin1Char('0'));
        const QString djxh = i == 0 ? DJXH : QStringLiteral("1011105%1").arg(i, 13, 10, QLatin1Char('0'));
        doc += QStringLiteral("<SB_KJYWRJBXX><BTXX WJLX=\"25\" JLS=\"1\"/><JCXX><ROW KJYWRBM=\"%1\" SWDJZH=\"%2\" "
                              "DJXH=\"%3\" KJYWRMC=\"北京第%4号商贸有限公司\"/></JCXX></SB_KJYWRJBXX>\r\n")
                   .arg(old, now, djxh, QString::number(i));
    }
    doc += QStringLiteral("</DZSBB>\r\n");
    return gbk::fromUnicode(doc);
}

struct TRefreshHost : TBenchServices
{
    TRefreshHost()
    {
        QString message;
        THostServices::instance().KPRXCompanyManager()->Register(OLD_ID, QStringLiteral("甲公司"), QString(), 1,
                                                                 message);
        sql(QStringLiteral("update KJYWRXXB set DJXH = '%1'").arg(DJXH));
        sql(QStringLiteral("insert into KJYWRXXBMFB (KJYWRBM, XMMC, XMZ) values ('%1', 'BMMC', '总部')").arg(OLD_ID));

        jbxxFile = dir.filePath(QStringLiteral("jbxx.xml"));
        QFile f(jbxxFile);
        f.open(QIODevice::WriteOnly);
        f.write(jbxx());
        f.close();
        TCommonFunctions common;
        common.CompressFile(jbxxFile, dir.filePath(QStringLiteral("jbxx.zip")));
        common.EncryptFile(dir.filePath(QStringLiteral("jbxx.zip")), dir.filePath(QStringLiteral("qyjbxx.zip")),
                           access->GetCryptKey(), 0);
        QFile archive(dir.filePath(QStringLiteral("qyjbxx.zip")));
        archive.open(QIODevice::ReadOnly);
        delivery = archive.readAll();
        TDownloadService::SetSource([this](const QString&, const QString&, QString&) { return delivery; });
    }
    ~TRefreshHost() { TDownloadService::SetSource({}); }
    void sql(const QString& statement)
    {
        access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) { return QSqlQuery(db).exec(statement); });
    }
    // The company back under its old number, so that every round re-keys it.
    void reset()
    {
        sql(QStringLiteral("update KJYWRXXB set KJYWRBM = '%1'").arg(OLD_ID));
        sql(QStringLiteral("update KJYWRXXBMFB set KJYWRBM = '%1'").arg(OLD_ID));
    }

    QString jbxxFile;
    QByteArray delivery;
};

void BM_Refresh(benchmark::State& state)
{
    TRefreshHost host;
    TNoParts parts;
    int syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.reset();
        const int before = synccounter::calls;
        state.ResumeTiming();
        if (!TBaseDataRefresh::Run(parts, NEW_ID))
            state.SkipWithError("the refresh failed");
        syncs += synccounter::calls - before;
    }
    state.SetItemsProcessed(state.iterations() * ENTRIES);
    state.counters["syncs"] = benchmark::Counter(syncs, benchmark::Counter::kAvgIterations);
}

// xmllint --noout: xmlReadFile with no options, the document freed; then one transaction.
void BM_XmllintParseAndOneTransaction(benchmark::State& state)
{
    TRefreshHost host;
    const QByteArray path = QFile::encodeName(host.jbxxFile);
    int syncs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.reset();
        const int before = synccounter::calls;
        state.ResumeTiming();
        xmlDoc* doc = xmlReadFile(path.constData(), nullptr, 0);
        if (!doc)
            state.SkipWithError("the file did not parse");
        xmlFreeDoc(doc);
        host.access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            db.transaction();
            for (const char* table : {"KJYWRXXB", "KJYWRXXBMFB"}) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("update %1 set KJYWRBM = ? where KJYWRBM = ?").arg(QLatin1String(table)));
                q.addBindValue(NEW_ID);
                q.addBindValue(OLD_ID);
                q.exec();
            }
            return db.commit();
        });
        syncs += synccounter::calls - before;
    }
    state.SetItemsProcessed(state.iterations() * ENTRIES);
    state.counters["syncs"] = benchmark::Counter(syncs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmllintParseAndOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return RunServiceBenchmarks(argc, argv);
}
