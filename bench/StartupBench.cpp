// The start-up of the company side must show its first dialog about as soon as the client could show
// that dialog at all: from the ShowInitSubApp_CM call to the first dialog painted (on an empty data
// folder the welcome picture) against the welcome form by itself, made and shown with nothing of
// the start-up around it, and against bare dialogs of the sizes of the windows the start-up has made
// by then, each case in the same run. The host's splash is up, and painted, before the call, as the
// client's is.
//
// The welcome's 500 ms pause runs on the platform's clock, which here is a manual one that does not
// wait; the measured dialog is closed when it paints, and what the start-up would open after it (the
// registration wizard) is taken from the host first, so that an iteration costs little more than
// what it measures. QV_BENCH_TRACE=1 measures with the host's trace log on.
#include "company/startup/StartupExports.h"
#include "company/welcome/TfrmKprxWelcome.h"

#include "host/services/THostServices.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/tessalib/TSplashForm.h"
#include "shell/ModuleLifetime.h"
#include "shell/ServiceLink.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/TClock.h"

#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using TClockPoint = std::chrono::steady_clock::time_point;

// Iterations of every case: enough for steady means, few enough that the whole program ends in
// seconds whatever the start-up costs.
constexpr int Iterations = 2000;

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
        // Whatever still opens after the measured dialog is closed as it shows.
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

// The client's splash is up, and painted, when it calls the start-up, as qvhost's is.
void showHostSplash()
{
    const bool shown = tessalib::CurrentSplash() && tessalib::CurrentSplash()->isVisible();
    TFirstPaint painted("TSplashForm");
    SplashStatus(QStringLiteral("正在启动，请稍后..."));
    if (shown)
        return;
    const TClockPoint giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!painted.Seen() && std::chrono::steady_clock::now() < giveUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

double seconds(TClockPoint from, TClockPoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

// One start-up from the call to the welcome's first paint, as the first start-up of a process
// runs: without the module's forms and without the windows the last one closed (the splash frees
// itself later, in the loop). Empty when it painted no welcome.
std::optional<double> startupToFirstPaint(const std::function<void(QWidget*)>& atPaint = {})
{
    startupHost();
    RunUnitFinalizations();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    showHostSplash();
    TFirstPaint firstPaint("TfrmKprxWelcome");
    firstPaint.OnPaint = [&atPaint](QWidget* window) {
        if (atPaint)
            atPaint(window);
        // The wizard the flow would show next is not part of the measure.
        THostServices::instance().KPRXCompanyManager()->SetRegisteView(nullptr);
    };
    char text[64] = "ExecuteType=1;";
    char* address = text;
    const TClockPoint start = std::chrono::steady_clock::now();
    ShowInitSubApp_CM(0, 0, &address);
    if (!firstPaint.Seen())
        return std::nullopt;
    return seconds(start, firstPaint.When());
}

// The welcome form alone over the host's splash; empty when it did not paint.
std::optional<double> welcomeFormAlone()
{
    startupHost();
    showHostSplash();
    TFirstPaint firstPaint("TfrmKprxWelcome");
    const TClockPoint start = std::chrono::steady_clock::now();
    auto form = std::make_unique<TfrmKprxWelcome>(nullptr);
    form->ShowWelcome();
    std::optional<double> time;
    if (firstPaint.Seen())
        time = seconds(start, firstPaint.When());
    form.reset();
    QCoreApplication::processEvents();
    return time;
}

// The windows a start-up has made by the time its first dialog paints (the host's splash among
// them), by size, the painted one last.
const std::vector<QSize>& startupWindowSizes()
{
    static const std::vector<QSize> sizes = [] {
        std::vector<QSize> found;
        QSize painted;
        const QWidgetList before = QApplication::topLevelWidgets();
        startupToFirstPaint([&](QWidget* window) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (before.contains(w))
                    continue;
                if (w == window)
                    painted = w->size();
                else
                    found.push_back(w->size());
            }
        });
        found.push_back(painted);
        return found;
    }();
    return sizes;
}

// As many bare dialogs as the start-up has windows when it paints, of their sizes, the last one
// shown; its first paint. Empty when nothing painted within a second.
std::optional<double> bareDialogs()
{
    const std::vector<QSize>& sizes = startupWindowSizes();
    TFirstPaint firstPaint("QDialog");
    const TClockPoint start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<QDialog>> dialogs;
    for (const QSize& size : sizes) {
        dialogs.push_back(std::make_unique<QDialog>());
        dialogs.back()->resize(size);
    }
    dialogs.back()->show();
    const TClockPoint giveUp = start + std::chrono::seconds(1);
    while (!firstPaint.Seen() && std::chrono::steady_clock::now() < giveUp)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::optional<double> time;
    if (firstPaint.Seen())
        time = seconds(start, firstPaint.When());
    dialogs.clear();
    QCoreApplication::processEvents();
    return time;
}

// Times each iteration by Run; a run that painted nothing ends the case with Unpainted.
void timeEach(benchmark::State& state, const std::function<std::optional<double>()>& Run, const char* Unpainted)
{
    for (auto _ : state) {
        const std::optional<double> time = Run();
        if (!time) {
            state.SkipWithError(Unpainted);
            return;
        }
        state.SetIterationTime(*time);
    }
}

void BM_StartupToFirstDialog(benchmark::State& state)
{
    timeEach(
        state, [] { return startupToFirstPaint(); }, "the start-up painted no welcome");
}
BENCHMARK(BM_StartupToFirstDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations);

void BM_BareDialogsOfTheSameSizes(benchmark::State& state)
{
    state.counters["windows"] = double(startupWindowSizes().size());
    timeEach(
        state, [] { return bareDialogs(); }, "the bare dialog painted nothing");
}
BENCHMARK(BM_BareDialogsOfTheSameSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations);

void BM_WelcomeFormAlone(benchmark::State& state)
{
    timeEach(
        state, [] { return welcomeFormAlone(); }, "the welcome form painted nothing");
}
BENCHMARK(BM_WelcomeFormAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { gHost.reset(); });
}
