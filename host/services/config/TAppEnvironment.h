#pragma once

#include "host/services/HostServicesGlobal.h"

#include "host/services/config/HostIni.h"

#include "shell/intf/f_GlobalAccessIntf.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// The running host: its folders under the data folder, versions and main window.
class QVSERVICES_EXPORT TAppEnvironment : public TInterfacedObject<IAppEnvironment>
{
public:
    static inline const QString ProductCode = QStringLiteral("QVHOST");
    static inline const QString FileVersion = QStringLiteral("3.1.0");

    explicit TAppEnvironment(const QString& dataFolder);

    HWND GetMainWindow() override;
    QString GetCurrentCompanyKey() override;
    // Each folder is made on first use.
    QString GetWorkDir() override;
    // The folder of the host program, unless the host set another.
    QString GetAppDir() override;
    QString GetConfigDir() override;
    // The config folder's path, whether made yet or not: for reading its files, which needs no
    // folder, and for writing them, which makes it (hostini::write).
    const QString& ConfigPath() const { return configPath_; }
    QString GetProductCode() override;
    QString GetFileVersion() override;
    QString GetImageDir() override;
    // Stored in CompanySettings.ini of the config folder, one section per company key.
    void WriteCompanySetting(const QString& Key, const QString& Name, const QString& Value) override;
    bool IsNewStyle() override;

    // Host side.
    void SetMainWindow(HWND handle);
    void SetCurrentCompanyKey(const QString& key);
    void SetNewStyle(bool newStyle);
    // Where the host's application files are (the switch tool among them); empty: the program's.
    void SetAppDir(const QString& folder);
    QString CompanySettingsFile();
    QString ReadCompanySetting(const QString& Key, const QString& Name, const QString& Default = QString());
    // The INI files of the config folder that the host reads and rewrites: its services', the
    // framework library's and the company library's. The installation's own (KvShift.ini) are not
    // among them: the host only reads them.
    static QStringList HostIniFiles();
    // Each of them that does not parse, set aside before anything reads it.
    QList<hostini::TDamagedFile> SetAsideDamagedConfiguration();
    QString DataFolder() const { return dataFolder_; }

private:
    QString folder(const QString& name);

    const QString dataFolder_;
    const QString configPath_;
    std::atomic<HWND> mainWindow_{0};
    std::atomic<bool> newStyle_{true};
    mutable std::mutex lock_;
    QString companyKey_;
    QString appDir_;
};
