// A trace call with tracing off (the debugger lookup and one IsEnabled call) beside one with
// tracing on (a line written to the host's log).
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct LinkedHost
{
    explicit LinkedHost(bool tracing)
    {
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.path(), tracing);
        LinkServiceLibrary();
    }
    ~LinkedHost()
    {
        UnloadServiceLibrary();
        THostServices::instance().Reset();
    }
    QTemporaryDir dir;
};

void BM_TraceOff(benchmark::State& state)
{
    LinkedHost host(false);
    for (auto _ : state) {
        LogEnter("TCompanyMgr.LogIn");
        LogLeave("TCompanyMgr.LogIn");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_TraceOn(benchmark::State& state)
{
    LinkedHost host(true);
    for (auto _ : state) {
        LogEnter("TCompanyMgr.LogIn");
        LogLeave("TCompanyMgr.LogIn");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

} // namespace

BENCHMARK(BM_TraceOff);
BENCHMARK(BM_TraceOn);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
