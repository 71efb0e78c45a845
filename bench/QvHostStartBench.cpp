// qvhost's whole start on a registered folder (one company, multi-company management off, so the
// company is entered without the company view), its main window shown and quit, against a Qt
// program that shows a main window and quits (QtHelloMainWindow). Both run as processes in turns,
// each pair timed from the start of the process to its end; the case reports qvhost's time, the
// reference's and their ratio (median of the pairs), and how many shared objects each maps.
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"

#include "tests/host/LoaderLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

QString program(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

// The texts as the null-terminated list of pointers that exec takes; valid while Texts is.
std::vector<char*> terminatedPointers(std::vector<std::string>& Texts)
{
    std::vector<char*> pointers;
    for (auto& text : Texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program with the arguments and the extra environment to its end: its wall time in
// seconds, or a negative value when it could not start or did not end with status 0.
double runProcess(const QStringList& command, const QStringList& extraEnvironment = {})
{
    std::vector<std::string> args;
    for (const QString& a : command)
        args.push_back(a.toStdString());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const QString& e : extraEnvironment)
        env.push_back(e.toStdString());
    std::vector<char*> argv = terminatedPointers(args);
    std::vector<char*> envp = terminatedPointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What they print is not part of the measure.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

// The shared objects the program maps in one run, as the dynamic loader reports them (the ones it
// opens later included); -1 when the run failed.
int sharedObjects(const QStringList& command)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("ld"));
    if (runProcess(command, {QStringLiteral("LD_DEBUG=files"), QStringLiteral("LD_DEBUG_OUTPUT=") + prefix}) < 0)
        return -1;
    return int(LoaderMappedFiles(prefix).size());
}

// A data folder qvhost enters directly: one company with its officer, multi-company management off.
class TRegisteredFolder
{
public:
    TRegisteredFolder()
    {
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(data());
        QString message;
        ok_ = host.KPRXCompanyManager()->Register(QStringLiteral("91110000MA00000001"), QStringLiteral("测速企业"),
                                                  QString(), 1, message)
            != nullptr;
        auto officer = host.CZYManager();
        officer->SetName(QStringLiteral("张三"));
        officer->SetMobile(QStringLiteral("13800138000"));
        officer->SetPosition(TCZYManager::Positions().value(0));
        officer->SetAddress(QStringLiteral("北京市"));
        officer->SetEditState(1);
        ok_ = ok_ && officer->Save() == 0;
        ok_ = ok_ && host.GlobalAccess()->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
        host.Reset();
    }

    QString data() const { return dir_.filePath(QStringLiteral("data")); }
    bool ok() const { return ok_; }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_QvHostStartAgainstHelloWorld(benchmark::State& state)
{
    static TRegisteredFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("the data folder could not be registered");
        return;
    }
    const QStringList qvhost{program("qvhost"), QStringLiteral("--data"), folder.data(), QStringLiteral("--quit-after"),
                             QStringLiteral("0")};
    const QStringList hello{program("QtHelloMainWindow")};
    // The first start of the folder makes what later starts find (the key, the pictures).
    if (runProcess(qvhost) < 0 || runProcess(hello) < 0) {
        state.SkipWithError("qvhost or the reference did not end with status 0");
        return;
    }
    std::vector<double> host;
    std::vector<double> reference;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double b = runProcess(hello);
        const double a = runProcess(qvhost);
        if (a < 0 || b < 0) {
            state.SkipWithError("qvhost or the reference did not end with status 0");
            return;
        }
        host.push_back(a);
        reference.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a);
    }
    state.counters["qvhost_ms"] = median(host) * 1e3;
    state.counters["hello_ms"] = median(reference) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["objects_qvhost"] = sharedObjects(qvhost);
    state.counters["objects_hello"] = sharedObjects(hello);
}
BENCHMARK(BM_QvHostStartAgainstHelloWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    // Both programs run offscreen unless the environment names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
