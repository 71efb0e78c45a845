#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_GlobalAccessIntf.h"

#include <atomic>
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
    // The next WriteString raises instead of storing, as a configuration store gone bad would; once.
    void RaiseOnNextWrite() { raiseOnWrite_ = true; }

private:
    // The file to read from: its folder is not made for a read (a write makes it).
    QString readFileName() const;
    std::shared_ptr<TAppEnvironment> environment_;
    std::atomic<bool> raiseOnWrite_{false};
};
