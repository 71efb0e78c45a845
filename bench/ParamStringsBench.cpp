// GetParamValue and SetParamValue over parameter strings of 1 KB, 100 KB and 1 MB: the time per
// byte must stay flat as the text grows.
#include "shell/ParamStrings.h"

#include <benchmark/benchmark.h>

namespace {

QString makeParams(qsizetype bytes)
{
    QString s;
    s.reserve(bytes + 32);
    for (int i = 0; s.size() < bytes; ++i)
        s += QStringLiteral("Name%1=Value&eq%%1;").arg(i);
    return s;
}

void BM_GetParamValueMissing(benchmark::State& state)
{
    const QString params = makeParams(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetParamValue(params, QStringLiteral("Absent")));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_SetParamValueReplaceLast(benchmark::State& state)
{
    QString params = makeParams(state.range(0));
    params += QStringLiteral("Last=1;");
    for (auto _ : state)
        benchmark::DoNotOptimize(SetParamValue(params, QStringLiteral("last"), QStringLiteral("a=b")));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_SetParamValueAppend(benchmark::State& state)
{
    const QString params = makeParams(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SetParamValue(params, QStringLiteral("New"), QStringLiteral("x")));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_GetParamValueMissing)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);
BENCHMARK(BM_SetParamValueReplaceLast)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);
BENCHMARK(BM_SetParamValueAppend)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);
BENCHMARK_MAIN();
