// Opening a base dialog (layout, shadow, skin, first paint) must feel instant; so must repainting
// it and showing a balloon hint.
#include "ui/dialogs/Tfrm_CustomDlgNew.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/hints/TCustomHint.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QImage& canvas(const QSize& size)
{
    static QImage image;
    if (image.size() != size)
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

template <class T>
void openDialog(benchmark::State& state)
{
    for (auto _ : state) {
        T dlg;
        dlg.render(&canvas(dlg.size()));
        benchmark::DoNotOptimize(canvas(dlg.size()).constBits());
    }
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
