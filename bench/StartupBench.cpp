// The start-up of the company side must show its first dialog about as soon as the client could show
// any dialog at all: from the ShowInitSubApp_CM call to the first dialog painted (on an empty data
// folder the welcome picture, its 500 ms pause left out) against creating as many bare dialogs of
// the same sizes as the windows the start-up has made by then and showing the one it paints. The
// host's splash is up before the call, as the client's is. QV_BENCH_TRACE=1 measures with the host's trace log on.
#include "company/startup/StartupExports.h"
#include "company/startup/TModuleForms.h"
#include "company/welcome/TfrmKprxWelcome.h"

#include "host/services/THostServices.h"
#include "shell/ModuleLifetime.h"
#include "shell/ServiceLink.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/TClock.h"

#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TClockPoint = std::chrono::steady_clock::time_point;

// Notes the first paint of a window of class ClassName (or of anything inside it) and closes it
// right after, so that a modal run ends there.
class TFirstPaint : public QObject
{
public:
    explicit TFirstPaint(const char* className)
        : className_(className)
    {
        qApp->installEventFilter(this);
    }
    ~TFirstPaint() override { qApp->removeEventFilter(this); }

    void Reset() { seen_ = false; }
    // Called with the window at its first paint.
    std::function<void(QWidget*)> OnPaint;
    bool Seen() const { return seen_; }
    TClockPoint When() const { return when_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What the start-up opens after the measured dialog (the registration wizard on an empty
        // folder) is closed as it shows, so that the run ends.
        if (seen_ && event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->done(2); });
            return false;
        }
        if (seen_ || event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->window()->inherits(className_))
            return false;
        seen_ = true;
        when_ = std::chrono::steady_clock::now();
        if (OnPaint)
            OnPaint(widget->window());
        if (auto* dialog = qobject_cast<QDialog*>(widget->window()))
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(2); });
        return false;
    }

private:
    const char* className_;
    bool seen_ = false;
    TClockPoint when_;
};

// The substitute host on an empty data folder, the module's code linked to it; the welcome's pause
// runs on a clock that does not wait.
struct TStartupHost
{
    TStartupHost()
        : clockOverride(&clock)
    {
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(dir.path(), qEnvironmentVariableIsSet("QV_BENCH_TRACE"));
        LinkServiceLibrary();
    }
    ~TStartupHost()
    {
        RunUnitFinalizations();
        UnloadServiceLibrary();
        THostServices::instance().Reset();
    }

    QTemporaryDir dir;
    platform::TManualClock clock;
    platform::TClockOverride clockOverride;
};

std::unique_ptr<TStartupHost> gHost;

TStartupHost& startupHost()
{
    if (!gHost)
        gHost = std::make_unique<TStartupHost>();
    return *gHost;
}

// The client's splash is up when it calls the start-up, as qvhost's is.
void showHostSplash()
{
    SplashStatus(QStringLiteral("正在启动，请稍后..."));
}

void runStartup()
{
    char text[64] = "ExecuteType=1;";
    char* address = text;
    ShowInitSubApp_CM(0, 0, &address);
}

// The windows a start-up has made by the time its first dialog paints (the host's splash among
// them), by size, the painted one last.
std::vector<QSize> startupWindowSizes()
{
    startupHost();
    RunUnitFinalizations();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    showHostSplash();
    const QWidgetList before = QApplication::topLevelWidgets();
    TFirstPaint firstPaint("TfrmKprxWelcome");
    std::vector<QSize> sizes;
    QSize painted;
    firstPaint.OnPaint = [&](QWidget* window) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (before.contains(w))
                continue;
            if (w == window)
                painted = w->size();
            else
                sizes.push_back(w->size());
        }
    };
    runStartup();
    sizes.push_back(painted);
    return sizes;
}

void BM_StartupToFirstDialog(benchmark::State& state)
{
    startupHost();
    TFirstPaint firstPaint("TfrmKprxWelcome");
    for (auto _ : state) {
        // Every run starts without the module's forms, as the first start-up of a process does, and
        // without the windows the last one closed (the splash frees itself later, in the loop).
        RunUnitFinalizations();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        showHostSplash();
        firstPaint.Reset();
        const TClockPoint start = std::chrono::steady_clock::now();
        runStartup();
        if (!firstPaint.Seen()) {
            state.SkipWithError("the start-up painted no dialog");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(firstPaint.When() - start).count());
    }
}
BENCHMARK(BM_StartupToFirstDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareDialogsOfTheSameSizes(benchmark::State& state)
{
    static const std::vector<QSize> sizes = startupWindowSizes();
    state.counters["windows"] = double(sizes.size());
    TFirstPaint firstPaint("QDialog");
    for (auto _ : state) {
        firstPaint.Reset();
        const TClockPoint start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<QDialog>> dialogs;
        for (const QSize& size : sizes) {
            dialogs.push_back(std::make_unique<QDialog>());
            dialogs.back()->resize(size);
        }
        dialogs.back()->show();
        while (!firstPaint.Seen())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        state.SetIterationTime(std::chrono::duration<double>(firstPaint.When() - start).count());
        dialogs.clear();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_BareDialogsOfTheSameSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The welcome form by itself, made and shown over the host's splash with nothing of the start-up
// around it: what the start-up's first dialog costs at the least.
void BM_WelcomeFormAlone(benchmark::State& state)
{
    startupHost();
    TFirstPaint firstPaint("TfrmKprxWelcome");
    for (auto _ : state) {
        showHostSplash();
        firstPaint.Reset();
        const TClockPoint start = std::chrono::steady_clock::now();
        auto form = std::make_unique<TfrmKprxWelcome>(nullptr);
        form->ShowWelcome();
        state.SetIterationTime(std::chrono::duration<double>(firstPaint.When() - start).count());
        form.reset();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WelcomeFormAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gHost.reset(); });
}
