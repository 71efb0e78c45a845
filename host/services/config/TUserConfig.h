#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_GlobalAccessIntf.h"

#include <memory>

class TAppEnvironment;

// The user's configuration: UserConfig.ini in the config folder, sections and keys as given.
class QVSERVICES_EXPORT TUserConfig : public TInterfacedObject<IUserConfig>
{
public:
    explicit TUserConfig(std::shared_ptr<TAppEnvironment> environment);

    QString ReadString(const QString& Section, const QString& Key, const QString& Default) override;
    void WriteString(const QString& Section, const QString& Key, const QString& Value) override;

    // Host side.
    QString FileName();

private:
    std::shared_ptr<TAppEnvironment> environment_;
};
