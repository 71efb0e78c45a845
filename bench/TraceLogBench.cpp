// The time of one trace call (an iteration is one LogEnter) with tracing off, alone and while a
// second thread works and traces beside it as the QR-code query thread does. Beside it, in the
// same run: the lookup every call used to make (factory, debugger, IsEnabled), and a call with
// tracing on, which writes a line to the host's log.
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

#include "host/services/THostServices.h"
#include "shell/intf/f_DebugIntf.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

struct LinkedHost
{
    explicit LinkedHost(bool tracing)
    {
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.path(), tracing);
        LinkServiceLibrary();
        // The first call after the link asks the host for its switch; measure the calls after it.
        LogEnter("TCompanyMgr.LogIn");
    }
    ~LinkedHost()
    {
        UnloadServiceLibrary();
        THostServices::instance().Reset();
    }
    QTemporaryDir dir;
};

// A thread that works for as long as it lives: hashing, with a traced routine around each round.
class Worker
{
public:
    Worker()
        : thread_([this] { run(); })
    {
        while (!started_.load())
            std::this_thread::yield();
    }
    ~Worker()
    {
        stop_ = true;
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    void run()
    {
        QByteArray data(4096, 'x');
        started_ = true;
        while (!stop_.load(std::memory_order_relaxed)) {
            LogEnter("TQRCodeLogin.Execute");
            data = QCryptographicHash::hash(data, QCryptographicHash::Sha256).repeated(128);
            benchmark::DoNotOptimize(data);
            LogLeave("TQRCodeLogin.Execute");
        }
    }

    std::atomic<bool> started_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Argument worker: 1 while a second thread works beside the calls.
void BM_TraceOff(benchmark::State& state)
{
    LinkedHost host(false);
    std::optional<Worker> worker;
    if (state.range(0) != 0)
        worker.emplace();
    for (auto _ : state)
        LogEnter("TCompanyMgr.LogIn");
}

// What a call with tracing off cost when it looked the debugger up every time.
void BM_TraceOffLookupEachCall(benchmark::State& state)
{
    LinkedHost host(false);
    std::optional<Worker> worker;
    if (state.range(0) != 0)
        worker.emplace();
    for (auto _ : state) {
        auto factory = GetServiceFactory();
        auto debugger = factory ? factory->GetDebugger() : nullptr;
        benchmark::DoNotOptimize(debugger && debugger->IsEnabled());
    }
}

void BM_TraceOn(benchmark::State& state)
{
    LinkedHost host(true);
    for (auto _ : state)
        LogEnter("TCompanyMgr.LogIn");
}

} // namespace

// The cases without a worker first: a process that has once had a second thread stays threaded
// (shared_ptr counts, for one, turn to locked instructions for good).
BENCHMARK(BM_TraceOff)->ArgName("worker")->Arg(0);
BENCHMARK(BM_TraceOffLookupEachCall)->ArgName("worker")->Arg(0);
BENCHMARK(BM_TraceOff)->ArgName("worker")->Arg(1);
BENCHMARK(BM_TraceOffLookupEachCall)->ArgName("worker")->Arg(1);
BENCHMARK(BM_TraceOn);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
