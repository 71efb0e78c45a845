#include "host/services/config/TUserConfig.h"

#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"

#include <stdexcept>

TUserConfig::TUserConfig(std::shared_ptr<TAppEnvironment> environment)
    : environment_(std::move(environment))
{
}

QString TUserConfig::FileName()
{
    return environment_->GetConfigDir() + QStringLiteral("UserConfig.ini");
}

QString TUserConfig::readFileName() const
{
    return environment_->ConfigPath() + QStringLiteral("UserConfig.ini");
}

QString TUserConfig::ReadString(const QString& Section, const QString& Key, const QString& Default)
{
    return hostini::readText(readFileName(), Section, Key, Default);
}

void TUserConfig::WriteString(const QString& Section, const QString& Key, const QString& Value)
{
    if (raiseOnWrite_.exchange(false))
        throw std::runtime_error("用户配置无法写入");
    hostini::write(FileName(), Section, Key, Value);
}
