// Deleting the log-in viewer (as the module's stop does) while its QR-code query waits for a slow
// service: taxsim in its slow mode answers only after a minute, and the identity service's request
// may run 15 s. The teardown must not wait for either; goal: under 100 ms. Beside it, the same
// viewer deleted with no query under way.
#include "company/login/Tfrm_LoginViewer.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/files/THostKey.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "shell/ModuleLifetime.h"
#include "shell/ServiceLink.h"
#include "taxsim/TTaxSimServer.h"
#include "ui/controls/TPNGImageState.h"

#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The substitute host on a temporary folder, its service address the in-process taxsim in its slow
// mode, log-in mode 1 (the viewer opens on the account page, its corner leads to the QR page).
struct TSlowServiceHost
{
    TSlowServiceHost()
    {
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(dir.path(), false);
        LinkServiceLibrary();
        access = host.GlobalAccess();
        TTaxSimConfig config;
        config.dataFolder = QDir(dir.path()).filePath(QStringLiteral("taxsim"));
        // The key is made on first use; taxsim reads the same file.
        if (access->HostKey()->Text().isEmpty())
            std::fputs("the host has no key\n", stderr);
        config.keyFile = access->HostKey()->fileName();
        config.delayMs = 60'000;
        taxsim = std::make_unique<TTaxSimServer>(config);
        QString error;
        if (!QDir().mkpath(config.dataFolder) || !taxsim->Start(error))
            std::fprintf(stderr, "taxsim did not start: %s\n", qPrintable(error));
        taxsim->SetFailure(TTaxSimFailure::Slow);
        access->PlatformManager()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), taxsim->Port());
        host.IdentityVerification()->SetLoginMode(1);
        access->UserConfig()->WriteString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"),
                                          QStringLiteral("1"));
    }
    ~TSlowServiceHost()
    {
        // Its stop ends the slow answers it still holds.
        taxsim.reset();
        access.reset();
        RunUnitFinalizations();
        UnloadServiceLibrary();
        THostServices::instance().Reset();
    }

    QTemporaryDir dir;
    std::shared_ptr<TGlobalAccess> access;
    std::unique_ptr<TTaxSimServer> taxsim;
};

Tfrm_LoginViewer* shownViewer()
{
    auto* viewer = new Tfrm_LoginViewer();
    viewer->show();
    if (!QTest::qWaitForWindowExposed(viewer))
        std::fputs("the viewer was not shown\n", stderr);
    return viewer;
}

// The QR page, and its query's worker inside the request for a code: it asks for the service's
// address right before it sends. True when the request is still waiting for its answer: no code
// came and no failure was shown.
bool startSlowQuery(TSlowServiceHost& host, Tfrm_LoginViewer* viewer)
{
    host.access->UIService()->ClearMessages();
    const auto platform = host.access->PlatformManager();
    platform->ClearCalls();
    QTest::mouseClick(viewer->findChild<TPNGImageState*>(QStringLiteral("imgLogin")), Qt::LeftButton, {},
                      QPoint(28, 3));
    const bool sent = QTest::qWaitFor(
        [&] { return !platform->Calls().filter(QStringLiteral("GetServiceAddress")).isEmpty(); }, 10'000);
    // Long enough on loopback to connect and send; the answer is a minute away.
    QTest::qWait(50);
    const auto* code = viewer->findChild<TPNGImageState*>(QStringLiteral("imgQRCode"));
    return sent && code->stateIndex() == 1 && code->pngState1().isNull()
        && host.access->UIService()->MessageTexts().isEmpty();
}

void measureTeardown(benchmark::State& state, bool slowQuery)
{
    TSlowServiceHost host;
    int queries = 0;
    for (auto _ : state) {
        QPointer<Tfrm_LoginViewer> viewer = shownViewer();
        if (slowQuery && startSlowQuery(host, viewer))
            ++queries;
        QElapsedTimer teardown;
        teardown.start();
        delete viewer.data();
        state.SetIterationTime(double(teardown.nsecsElapsed()) * 1e-9);
    }
    state.counters["slowQueries"] = queries;
}

void BM_ViewerTeardownDuringASlowQuery(benchmark::State& state)
{
    measureTeardown(state, true);
}
BENCHMARK(BM_ViewerTeardownDuringASlowQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ViewerTeardownWithoutAQuery(benchmark::State& state)
{
    measureTeardown(state, false);
}
BENCHMARK(BM_ViewerTeardownWithoutAQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
