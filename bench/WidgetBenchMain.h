#pragma once

#include "platform/Fonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The main of a benchmark that shows widgets: offscreen unless the environment names a platform,
// the layouts' font mapped as the module's start maps it, then Google Benchmark's own run. AtEnd
// runs while the application object still exists.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& AtEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (AtEnd)
        AtEnd();
    return 0;
}
