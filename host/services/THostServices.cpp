#include "THostServices.h"

#include "TDebugger.h"
#include "TServiceFactory.h"

#include <QDir>
#include <QStandardPaths>

THostServices& THostServices::instance()
{
    static THostServices services;
    return services;
}

void THostServices::Configure(const QString& dataFolder, bool traceEnabled)
{
    std::lock_guard guard(lock_);
    dataFolder_ = dataFolder;
    traceEnabled_ = traceEnabled;
}

QString THostServices::DataFolder() const
{
    std::lock_guard guard(lock_);
    if (!dataFolder_.isEmpty())
        return dataFolder_;
    const QString fromEnv = qEnvironmentVariable("QVHOST_DATA");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("qvhost"));
}

QString THostServices::LogFile() const
{
    return QDir(DataFolder()).filePath(QStringLiteral("qvhost.log"));
}

std::shared_ptr<TServiceFactory> THostServices::Factory()
{
    {
        // The module asks for the factory on every trace call: keep the common case cheap.
        std::lock_guard guard(lock_);
        if (factory_)
            return factory_;
    }
    const QString logFile = LogFile();
    std::lock_guard guard(lock_);
    if (!factory_) {
        debugger_ = std::make_shared<TDebugger>(logFile, traceEnabled_);
        factory_ = std::make_shared<TServiceFactory>(debugger_);
    }
    return factory_;
}

std::shared_ptr<TDebugger> THostServices::Debugger()
{
    Factory();
    std::lock_guard guard(lock_);
    return debugger_;
}

void THostServices::Reset()
{
    std::shared_ptr<TServiceFactory> old;
    {
        std::lock_guard guard(lock_);
        old = std::move(factory_);
        debugger_.reset();
    }
    if (old)
        old->ReleaseAll();
}
