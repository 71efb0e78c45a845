// Loading the host's companies, and the company view over them, measured against reading the same
// rows with a bare SQLite query: the *VsBare cases run both in turns and report the ratio. A search
// over the rows shown is timed on its own: it must refresh the grid within a frame (16 ms).
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TFrmCompanyMgrView.h"

#include "shell/HostAccess.h"
#include "shell/ServiceLink.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One host with Count companies in its database; made once per count.
class TCompanyDatabase
{
public:
    static TCompanyDatabase& With(int count)
    {
        static std::unique_ptr<TCompanyDatabase> current;
        if (!current || current->count_ != count) {
            current.reset();
            current.reset(new TCompanyDatabase(count));
        }
        return *current;
    }
    ~TCompanyDatabase()
    {
        sqlite3_close(bare_);
        THostServices::instance().Reset();
    }

    // A connection of its own to the host's database file, for the bare reads.
    sqlite3* bare() const { return bare_; }
    int count() const { return count_; }

private:
    explicit TCompanyDatabase(int count)
        : count_(count)
    {
        auto& host = THostServices::instance();
        UnloadServiceLibrary();
        host.Reset();
        host.Configure(dir_.path(), false);
        // The module's code in this process links to this host.
        LinkServiceLibrary();
        ClearHostInterfaceCache();
        auto conn = host.GlobalAccess()->DBAccess()->connection();
        conn->withDatabase([&](QSqlDatabase& db) {
            db.transaction();
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO KJYWRXXB (KJYWRBM, KJYWRMC, FDDBR, DZ, LXDH, ZGSWJG, ZGSWKFJ, DJZCLX, "
                               "DJRQ, NSRZT, FZJGZT, BZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < count; ++i) {
                q.addBindValue(QStringLiteral("91110000MA%1X").arg(i, 7, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("测试企业%1有限公司").arg(i));
                q.addBindValue(QStringLiteral("张三"));
                q.addBindValue(QStringLiteral("北京市海淀区中关村大街%1号").arg(i % 300));
                q.addBindValue(QStringLiteral("010-6000%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("国家税务总局北京市海淀区税务局"));
                q.addBindValue(QStringLiteral("第一税务所"));
                q.addBindValue(QStringLiteral("有限责任公司"));
                q.addBindValue(43831.0 + i % 1000);
                q.addBindValue(QStringLiteral("正常"));
                q.addBindValue(1);
                q.addBindValue(i % 7 == 0 ? QStringLiteral("备注%1").arg(i) : QString::fromLatin1(""));
                q.exec();
            }
            return db.commit();
        });
        sqlite3_open_v2(TDBAccess::fileNameIn(dir_.path()).toUtf8().constData(), &bare_, SQLITE_OPEN_READONLY, nullptr);
    }

    QTemporaryDir dir_;
    int count_;
    sqlite3* bare_ = nullptr;
};

// The reference: the statement the host runs, on an open SQLite connection, every column of every
// row read as SQLite hands it out (numbers as numbers, texts as UTF-8 bytes), nothing kept.
struct TBareRead
{
    qint64 rows = 0;
    qint64 checksum = 0;
};

TBareRead readBare(sqlite3* db)
{
    TBareRead read;
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM KJYWRXXB WHERE YXBZ = 1 ORDER BY KJYWRID").arg(TKjywrInfo::COLUMNS).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++read.rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                read.checksum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                read.checksum += qint64(sqlite3_column_double(stmt, c));
                break;
            default: {
                const auto* text = sqlite3_column_text(stmt, c);
                const int bytes = sqlite3_column_bytes(stmt, c);
                read.checksum += bytes + (bytes > 0 ? text[0] : 0);
            }
            }
        }
    }
    sqlite3_finalize(stmt);
    return read;
}

void BM_BareSqliteRead(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    TBareRead read;
    for (auto _ : state) {
        read = readBare(data.bare());
        benchmark::DoNotOptimize(read.checksum);
    }
    state.counters["rows"] = double(read.rows);
}
BENCHMARK(BM_BareSqliteRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The host's company records, loaded as the company lists load them; "vsBare" is their time over
// the bare read's, measured in turns.
void BM_LoadCompaniesVsBare(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    auto manager = THostServices::instance().KjywrInfoManager();
    double bare = 0;
    double load = 0;
    std::shared_ptr<IKjywrInfos> list;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(readBare(data.bare()).checksum);
        const double t1 = threadSeconds();
        manager->LoadKjywrInfos(list, QString(), 1);
        const double t2 = threadSeconds();
        bare += t1 - t0;
        load += t2 - t1;
        benchmark::DoNotOptimize(list.get());
    }
    state.counters["vsBare"] = load / bare;
    state.counters["count"] = list ? double(list->Count()) : 0;
}
BENCHMARK(BM_LoadCompaniesVsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The host's one company view, shown and painted once, then hidden again: what the host's Select
// costs before the user sees the rows.
void openView(TFrmCompanyMgrView& view, QImage& canvas)
{
    view.show();
    view.render(&canvas);
    view.hide();
}

void BM_OpenCompanyViewVsBare(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    TFrmCompanyMgrView view;
    QImage canvas(view.size() + QSize(250, 0), QImage::Format_ARGB32_Premultiplied);
    openView(view, canvas);
    double bare = 0;
    double open = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(readBare(data.bare()).checksum);
        const double t1 = threadSeconds();
        openView(view, canvas);
        const double t2 = threadSeconds();
        bare += t1 - t0;
        open += t2 - t1;
    }
    state.counters["vsBare"] = open / bare;
    state.counters["rows"] = view.Grid()->ShownCount();
}
BENCHMARK(BM_OpenCompanyViewVsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A search from the search button to the grid painted again, over every company. Arg 1 is the
// text: 0 finds 100 of them by taxpayer id, 1 finds every one again (the empty search), 2 finds
// none by name.
void BM_SearchCompanyView(benchmark::State& state)
{
    TCompanyDatabase::With(int(state.range(0)));
    const QString texts[][2] = {
        {QStringLiteral("MA00012"), QString()}, {QString(), QString()}, {QString(), QStringLiteral("不存在的企业")}};
    const auto& text = texts[state.range(1)];
    TFrmCompanyMgrView view;
    view.show();
    auto* nsrsbh = view.findChild<TYRNEdit*>(QStringLiteral("edtNSRSBH"));
    auto* name = view.findChild<TYRNEdit*>(QStringLiteral("edtNSRMC"));
    auto* search = view.findChild<TYRNSpeedButton*>(QStringLiteral("btnSearch"));
    TCompanyGrid* grid = view.Grid();
    QImage canvas(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int shown = 0;
    for (auto _ : state) {
        // Back to every company first, unmeasured, so each round searches the whole list.
        state.PauseTiming();
        nsrsbh->setText(QString());
        name->setText(QString());
        emit search->clicked();
        nsrsbh->setText(text[0]);
        name->setText(text[1]);
        state.ResumeTiming();
        emit search->clicked();
        grid->viewport()->render(&canvas);
        shown = grid->ShownCount();
    }
    state.counters["shown"] = shown;
    view.hide();
}
BENCHMARK(BM_SearchCompanyView)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UnloadServiceLibrary();
    THostServices::instance().Reset();
    return 0;
}
