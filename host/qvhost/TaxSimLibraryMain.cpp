// The entry of libqvtaxsimhost.so: taxsim's server behind the instance qvhost holds.
#include "host/qvhost/TaxSimLibrary.h"

#include <memory>

namespace {

class TTaxSimInstance : public ITaxSimInstance
{
public:
    explicit TTaxSimInstance(std::unique_ptr<TTaxSimServer> server)
        : server_(std::move(server))
    {
    }
    void Stop() override { server_->Stop(); }
    QList<TTaxSimRequest> Requests() override { return server_->Requests(); }
    bool SetFailure(TTaxSimFailure Failure, QString* Error) override { return server_->SetFailure(Failure, Error); }

private:
    std::unique_ptr<TTaxSimServer> server_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ITaxSimInstance* qvtaxsim_Start(const TTaxSimConfig& Config,
                                                                                  QString& Error)
{
    try {
        auto server = std::make_unique<TTaxSimServer>(Config);
        if (!server->Start(Error))
            return nullptr;
        return new TTaxSimInstance(std::move(server));
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return nullptr;
    }
}
