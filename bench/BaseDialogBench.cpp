// Opening a base dialog (layout, shadow, skin, first paint) must feel instant; so must repainting
// it and showing a balloon hint. The opening is measured against a bare dialog of the same size:
// the *VsBare cases open both in turns and count the dialog's time as a multiple of the bare one's.
#include "ui/dialogs/Tfrm_CustomDlgNew.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/hints/TCustomHint.h"

#include "bench/WidgetBenchMain.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

QImage& canvas(const QSize& size)
{
    static QImage image;
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

template <class T>
void openOnce()
{
    T dlg;
    dlg.render(&canvas(dlg.size()));
    benchmark::DoNotOptimize(canvas(dlg.size()).constBits());
}

template <class T>
void openDialog(benchmark::State& state)
{
    for (auto _ : state)
        openOnce<T>();
}

// This thread's processor time: a busy machine that preempts the benchmark does not count.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The reference: what Qt alone costs for a dialog of the base dialog's size, five labels in a
// vertical layout, no skin.
class TBareDialog : public QDialog
{
public:
    TBareDialog()
    {
        resize(631, 375);
        auto* layout = new QVBoxLayout(this);
        for (int i = 1; i <= 5; ++i)
            layout->addWidget(new QLabel(QStringLiteral("标签%1").arg(i), this));
    }
};

void BM_OpenBareDialog(benchmark::State& state)
{
    openDialog<TBareDialog>(state);
}
BENCHMARK(BM_OpenBareDialog)->Unit(benchmark::kMicrosecond);

// Bare dialog and T opened in turns, so that whatever else the machine runs slows both alike;
// "vsBare" is T's time over the bare dialog's.
template <class T>
void openAgainstBare(benchmark::State& state)
{
    double bare = 0;
    double dialog = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        openOnce<TBareDialog>();
        const double t1 = threadSeconds();
        openOnce<T>();
        dialog += threadSeconds() - t1;
        bare += t1 - t0;
    }
    state.counters["vsBare"] = bare > 0 ? dialog / bare : 0;
}

void BM_OpenBaseDialog(benchmark::State& state)
{
    openDialog<Tfrm_CustomDlgNew>(state);
}
BENCHMARK(BM_OpenBaseDialog)->Unit(benchmark::kMicrosecond);

void BM_OpenCompanyDialog(benchmark::State& state)
{
    openDialog<Tfrm_KPRXCustomDlg>(state);
}
BENCHMARK(BM_OpenCompanyDialog)->Unit(benchmark::kMicrosecond);

void BM_OpenBaseDialogVsBare(benchmark::State& state)
{
    openAgainstBare<Tfrm_CustomDlgNew>(state);
}
BENCHMARK(BM_OpenBaseDialogVsBare)->Unit(benchmark::kMicrosecond);

void BM_OpenCompanyDialogVsBare(benchmark::State& state)
{
    openAgainstBare<Tfrm_KPRXCustomDlg>(state);
}
BENCHMARK(BM_OpenCompanyDialogVsBare)->Unit(benchmark::kMicrosecond);

void BM_ApplySkin(benchmark::State& state)
{
    Tfrm_CustomDlgNew dlg;
    for (auto _ : state)
        dlg.ApplySkin();
}
BENCHMARK(BM_ApplySkin)->Unit(benchmark::kMicrosecond);

void BM_RepaintBaseDialog(benchmark::State& state)
{
    Tfrm_CustomDlgNew dlg;
    QImage& image = canvas(dlg.size());
    for (auto _ : state) {
        dlg.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RepaintBaseDialog)->Unit(benchmark::kMicrosecond);

void BM_ActivateBalloonHint(benchmark::State& state)
{
    TCustomHint::SetBalloonHints(true, nullptr);
    TCustomHint* hint = TCustomHint::ApplicationHint();
    const QString text = QStringLiteral("请输入纳税人识别号或统一社会信用代码，").repeated(3);
    for (auto _ : state)
        hint->ActivateHint(QRect(300, 200, 1, 1), text);
    TCustomHint::SetBalloonHints(false, nullptr);
}
BENCHMARK(BM_ActivateBalloonHint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
