// Replies of 256 MB refused in bounded memory: a body of 256 MB, and an archive that inflates to
// 256 MB while it claims a kilobyte, each sent by a fake service on loopback to the module's ticket exchange (through
// the host's real HTTP client and file functions), and a delivery that inflates to 256 MB for the base-data refresh.
// Each case reports how far the process's peak resident set rose above the same process idle, with the services loaded
// and the service listening ("peak_over_idle_MB"); the goal is less than 64 MB, and a case that misses it fails.
#include "company/exchange/ITaxExchangeParts.h"
#include "company/exchange/TBaseDataRefresh.h"
#include "company/exchange/TSwitchExchange.h"

#include "bench/BenchServices.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/network/THttpClient.h"
#include "host/services/network/TTaxServiceSource.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimCipher.h"
#include "tests/taxsim/FakeTaxService.h"
#include "tests/taxsim/HostileArchives.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr qint64 HUGE_REPLY = 256LL * 1000 * 1000;
constexpr double GOAL_MB = 64.0;

class TBeijingParts : public ITaxExchangeParts
{
public:
    void SetNetParam() override { TSwitchExchange::SetNetParam(*this); }
    qint32 TestConnection() override { return TSwitchExchange::TestConnection(*this); }
    QString GetActionCode() override { return QStringLiteral("6058"); }
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) override
    {
        return TSwitchExchange::GenerateRequest(*this, exchange::TSwitchVariant::Beijing, Info, RequestFile);
    }
    void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) override
    {
        TSwitchExchange::ParseReply(*this, exchange::TSwitchVariant::Beijing, Files, Nsrsbh);
    }
    void Failed(const char*, const QString&, bool) override { }
};

// A line "Name:   1234 kB" of /proc/self/status, in MB.
double statusMB(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return -1;
}

// The peak resident set starts again from the current one.
bool resetPeak()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

struct TExchangeHost : TBenchServices
{
    TExchangeHost()
    {
        access->PlatformManager()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), service.Port());
        access->HttpClient()->setTimeouts(5000, 60000);
        TDownloadService::SetRequestSource(TTaxServiceSource::Make(access->PlatformManager(), access->Debugger()));
    }
    ~TExchangeHost() { TDownloadService::SetRequestSource({}); }

    // Runs the exchange once as the measured part of an iteration: the peak over idle, and the one
    // message it ended in.
    template <class Exchange>
    void measure(benchmark::State& state, const QString& expectedMessage, Exchange&& exchange)
    {
        double worst = 0;
        for (auto _ : state) {
            state.PauseTiming();
            access->UIService()->ClearMessages();
            if (!resetPeak()) {
                state.SkipWithError("the peak resident set cannot be reset here");
                return;
            }
            const double idle = statusMB("VmRSS");
            state.ResumeTiming();
            exchange();
            state.PauseTiming();
            worst = std::max(worst, statusMB("VmHWM") - idle);
            const QStringList messages = access->UIService()->MessageTexts();
            state.ResumeTiming();
            if (messages != QStringList{expectedMessage}) {
                state.SkipWithError(
                    ("not refused as expected: " + messages.join(u'|').left(200)).toStdString().c_str());
                return;
            }
        }
        state.counters["peak_over_idle_MB"] = worst;
        if (worst >= GOAL_MB)
            state.SkipWithError("the peak rose 64 MB or more above idle");
    }

    taxsimtest::TFakeTaxService service;
};

void switchExchange()
{
    TBeijingParts parts;
    auto info = std::make_shared<TKPRXTicketInfo>();
    info->SetTicket(QStringLiteral("BJ-TICKET-0001"));
    QString nsrsbh;
    TSwitchExchange::SwitchInfoToNSRSBH(parts, info, false, nsrsbh);
}

// An archive of one entry of Size zero bytes that claims to hold a kilobyte: only what is inflated
// tells. The zeros are gone again once it is made.
QByteArray bomb(const QString& name, qint64 size)
{
    return taxsimtest::WithDeclaredSize(TTaxSimArchive::Pack({{name, QByteArray(static_cast<qsizetype>(size), '\0')}}),
                                        1024);
}

void BM_ReplyBodyOf256MB(benchmark::State& state)
{
    TExchangeHost host;
    host.service.SetReply({"6058", "application/octet-stream", {}, HUGE_REPLY});
    host.measure(state, QStringLiteral("获取局端请求失败！"), switchExchange);
}

void BM_ReplyArchiveInflatingTo256MB(benchmark::State& state)
{
    TExchangeHost host;
    host.service.SetReply({"6058", "application/octet-stream", bomb(QStringLiteral("sb_head.xml"), HUGE_REPLY), 0});
    host.measure(state, QStringLiteral("系统异常，解压缩失败！"), switchExchange);
}

void BM_BaseDataDeliveryInflatingTo256MB(benchmark::State& state)
{
    TExchangeHost host;
    host.service.SetReply(
        {"6002", "application/octet-stream",
         TTaxSimCipher::Encipher(bomb(QStringLiteral("jbxx.xml"), HUGE_REPLY), host.access->GetCryptKey(), 0), 0});
    host.measure(state, QStringLiteral("解压缩企业信息文件失败。"), [] {
        TBeijingParts parts;
        TBaseDataRefresh::Run(parts, QStringLiteral("91110105MA00B7N85B"));
    });
}

} // namespace

BENCHMARK(BM_ReplyBodyOf256MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplyArchiveInflatingTo256MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaseDataDeliveryInflatingTo256MB)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunServiceBenchmarks(argc, argv);
}
