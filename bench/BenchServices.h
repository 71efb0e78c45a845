#pragma once

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "shell/ServiceLink.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The substitute host's services on a temporary data folder, linked as the module links them, for
// the benchmarks that drive the module's exchanges.
struct TBenchServices
{
    TBenchServices()
    {
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.path(), false);
        LinkServiceLibrary();
        access = THostServices::instance().GlobalAccess();
    }
    ~TBenchServices()
    {
        access.reset();
        UnloadServiceLibrary();
        THostServices::instance().Reset();
    }
    TBenchServices(const TBenchServices&) = delete;
    TBenchServices& operator=(const TBenchServices&) = delete;

    QTemporaryDir dir;
    std::shared_ptr<TGlobalAccess> access;
};

// The main of a benchmark without widgets: the application object the services need, then Google
// Benchmark's own run.
inline int RunServiceBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
