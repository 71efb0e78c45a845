// Loading the host's companies, and the company view over them, measured against reading the same
// rows with a bare SQLite query: the *VsBare cases run both in turns and report the ratio. The view
// reads the host's companies itself whenever it shows; while a list of an earlier read of the
// unchanged table is held (the host's flow holds the one it hands to the view) that read shares its
// rows. A search over the rows shown is timed on its own: it must refresh the grid within a frame
// (16 ms). The peak memory of the host's flow with the view open over its companies is measured
// against a minimal table model over the same rows, each side in a process of its own.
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

#include "platform/Fonts.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <utility>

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
    QString folder() const { return dir_.path(); }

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
// the bare read's, measured in turns. Arg 1 is what is held meanwhile: 0 no list of an earlier read,
// so that every row is read; 1 the list of a first read of the unchanged table, as the host's flow
// holds the list it hands to the company view while the view reads: records of their own over the
// rows of the first read. "rowsRead" counts the rows read from the database in the rounds.
void BM_LoadCompaniesVsBare(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    auto manager = THostServices::instance().KjywrInfoManager();
    std::shared_ptr<IKjywrInfos> first;
    if (state.range(1) == 1)
        manager->LoadKjywrInfos(first, QString(), 1);
    const qint64 rowsBefore = manager->RowsRead();
    double bare = 0;
    double load = 0;
    qint32 count = 0;
    for (auto _ : state) {
        std::shared_ptr<IKjywrInfos> list;
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(readBare(data.bare()).checksum);
        const double t1 = threadSeconds();
        manager->LoadKjywrInfos(list, QString(), 1);
        const double t2 = threadSeconds();
        bare += t1 - t0;
        load += t2 - t1;
        count = list ? list->Count() : 0;
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["vsBare"] = load / bare;
    state.counters["count"] = count;
    state.counters["rowsRead"] = double(manager->RowsRead() - rowsBefore) / double(state.iterations());
}
BENCHMARK(BM_LoadCompaniesVsBare)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Runs Then once Widget has had its first paint event handled.
class TAfterFirstPaint : public QObject
{
public:
    TAfterFirstPaint(QWidget* Widget, std::function<void()> Then)
        : then_(std::move(Then))
    {
        Widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(then_, {}));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// The rows shown at the first paint, and the thread time once that paint was done.
struct TOpening
{
    int rows = -1;
    double paintedAt = 0;
};

// The host's Select, handing list, the view closed once its rows have been painted: the view reads
// the host's companies itself as it shows.
TOpening selectOnce(TFrmCompanyMgrView& view, const std::shared_ptr<IKjywrInfos>& list)
{
    TOpening opening;
    TAfterFirstPaint painted(view.Grid()->viewport(), [&view, &opening] {
        opening.paintedAt = threadSeconds();
        opening.rows = view.Grid()->ShownCount();
        view.setModalResult(vcl::mrCancel);
    });
    view.ViewIntf()->Select(list);
    return opening;
}

// The first opening as the host's flow makes it, from Select to the grid's first paint, the view's
// own read of the host's companies included: on a view made at start-up and never shown yet, with
// the list of every company the flow read before, and holds while the view runs, handed to Select.
// The flow's own read is not counted.
void BM_FirstOpenCompanyViewVsBare(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    std::shared_ptr<IKjywrInfos> list;
    THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, QString(), 1);
    double bare = 0;
    double open = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TFrmCompanyMgrView>();
        state.ResumeTiming();
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(readBare(data.bare()).checksum);
        const double t1 = threadSeconds();
        const TOpening opening = selectOnce(*view, list);
        bare += t1 - t0;
        open += opening.paintedAt - t1;
        rows = opening.rows;
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["vsBare"] = open / bare;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FirstOpenCompanyViewVsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The host's one view opened again by a Select that hands no list, from Select to the grid's first
// paint, with no list of an earlier read held: the view's read of the host's companies reads every
// row.
void BM_OpenCompanyViewVsBare(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    TFrmCompanyMgrView view;
    selectOnce(view, nullptr);
    double bare = 0;
    double open = 0;
    int rows = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(readBare(data.bare()).checksum);
        const double t1 = threadSeconds();
        const TOpening opening = selectOnce(view, nullptr);
        bare += t1 - t0;
        open += opening.paintedAt - t1;
        rows = opening.rows;
    }
    state.counters["vsBare"] = open / bare;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenCompanyViewVsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference of the memory case: a minimal table model over the same rows, each row the texts
// of the grid's nine columns as the grid shows them, read with the host's statement and shown in a
// plain table view.
class TMinimalCompanyModel : public QAbstractTableModel
{
public:
    static constexpr int Columns = 9;

    void Load(sqlite3* db)
    {
        beginResetModel();
        rows_.clear();
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM KJYWRXXB WHERE YXBZ = 1 ORDER BY KJYWRID").arg(TKjywrInfo::COLUMNS).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        const auto text = [stmt](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                     sqlite3_column_bytes(stmt, column));
        };
        // Columns of the host's statement: 1 taxpayer id, 2 name, 17 to 20 the department's state,
        // number, name and whether it is on, 21 the remark.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const bool filed = sqlite3_column_int(stmt, 17) == 1;
            const bool enabled = sqlite3_column_int(stmt, 20) != 0;
            QStringList row;
            row.reserve(Columns);
            row << QString() << QString::number(rows_.size()) << text(1) << text(2)
                << (filed && enabled ? QLatin1Char('[') + text(18) + QLatin1Char(']') + text(19) : QString())
                << (!filed        ? QStringLiteral("未备案")
                        : enabled ? QStringLiteral("已启用")
                                  : QStringLiteral("未启用"))
                << QStringLiteral("未申报") << text(21) << QString();
            rows_.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return rows_[size_t(index.row())][index.column()];
    }

private:
    std::vector<QStringList> rows_;
};

// What the kernel counts for this process: resident now and its high-water mark, in bytes.
struct TResident
{
    qint64 now = 0;
    qint64 peak = 0;
};

TResident resident()
{
    TResident r;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        if (words[0] == "VmRSS:")
            r.now = words[1].toLongLong() * 1024;
        else if (words[0] == "VmHWM:")
            r.peak = words[1].toLongLong() * 1024;
    }
    return r;
}

// The high-water mark starts again from what is resident now, which is answered.
qint64 restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    return resident().now;
}

// One side of the memory case, in a child process over the parent's database: the growth of the
// resident set's peak from the moment the widgets stand, written to standard output.
int runPeakChild(const QString& side, const QString& folder)
{
    auto& host = THostServices::instance();
    host.Configure(folder, false);
    LinkServiceLibrary();
    ClearHostInterfaceCache();
    qint64 grown = -1;
    if (side == u"model") {
        sqlite3* db = nullptr;
        sqlite3_open_v2(TDBAccess::fileNameIn(folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        TMinimalCompanyModel model;
        QTableView table;
        table.setModel(&model);
        table.resize(TFrmCompanyMgrView::FormWidth, TFrmCompanyMgrView::FormHeight);
        const qint64 base = restartPeak();
        model.Load(db);
        QEventLoop shown;
        TAfterFirstPaint painted(table.viewport(), [&shown] { shown.quit(); });
        table.show();
        shown.exec();
        grown = resident().peak - base;
        sqlite3_close(db);
    } else {
        TFrmCompanyMgrView view;
        const qint64 base = restartPeak();
        // The flow's list, kept while the view is open, as the host's flow keeps it; the view reads
        // the host's companies itself.
        std::shared_ptr<IKjywrInfos> list;
        host.KjywrInfoManager()->LoadKjywrInfos(list, QString(), 1);
        selectOnce(view, list);
        grown = resident().peak - base;
    }
    std::printf("peak %lld\n", static_cast<long long>(grown));
    UnloadServiceLibrary();
    host.Reset();
    return grown >= 0 ? 0 : 1;
}

qint64 childPeak(const QString& side, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-child"), side, folder});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return -1;
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.lastIndexOf("peak ");
    return at < 0 ? -1 : out.mid(at + 5).trimmed().toLongLong();
}

// The host's flow loads every company and hands the list to the company view's Select, which reads
// the host's companies, shows and paints them; beside it a minimal table model read from the same
// rows and shown. "vsModel" is the first's peak over the second's.
void BM_PeakMemoryVsModel(benchmark::State& state)
{
    auto& data = TCompanyDatabase::With(int(state.range(0)));
    qint64 model = 0;
    qint64 view = 0;
    for (auto _ : state) {
        model = childPeak(QStringLiteral("model"), data.folder());
        view = childPeak(QStringLiteral("view"), data.folder());
        if (model <= 0 || view <= 0) {
            state.SkipWithError("a child process failed");
            break;
        }
    }
    state.counters["modelMB"] = double(model) / 1e6;
    state.counters["viewMB"] = double(view) / 1e6;
    state.counters["vsModel"] = model > 0 ? double(view) / double(model) : 0;
}
BENCHMARK(BM_PeakMemoryVsModel)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    platform::InstallFontSubstitutes();
    if (argc == 4 && QByteArray(argv[1]) == "--peak-child")
        return runPeakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UnloadServiceLibrary();
    THostServices::instance().Reset();
    return 0;
}
