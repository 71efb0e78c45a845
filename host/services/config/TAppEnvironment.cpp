#include "host/services/config/TAppEnvironment.h"

#include "host/services/config/HostIni.h"
#include "host/services/files/HostFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TAppEnvironment::TAppEnvironment(const QString& dataFolder)
    : dataFolder_(QDir(dataFolder).absolutePath())
    , configPath_(QDir(dataFolder_).filePath(QStringLiteral("Config")) + QLatin1Char('/'))
{
}

QString TAppEnvironment::folder(const QString& name)
{
    const QString path = QDir(dataFolder_).filePath(name);
    hostfiles::makePrivateFolder(path);
    return path + QLatin1Char('/');
}

HWND TAppEnvironment::GetMainWindow()
{
    return mainWindow_;
}

QString TAppEnvironment::GetCurrentCompanyKey()
{
    std::lock_guard guard(lock_);
    return companyKey_;
}

QString TAppEnvironment::GetWorkDir()
{
    // Exchange files pass through here, some holding a ticket or password for a moment: a work
    // folder made by an older host is restricted too.
    const QString dir = folder(QStringLiteral("Work"));
    hostfiles::restrictToOwner(dir);
    return dir;
}

QString TAppEnvironment::GetAppDir()
{
    std::lock_guard guard(lock_);
    if (!appDir_.isEmpty())
        return appDir_;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TAppEnvironment::SetAppDir(const QString& folder)
{
    std::lock_guard guard(lock_);
    appDir_ = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString TAppEnvironment::GetConfigDir()
{
    // Asked for on every settings read of the module: one look whether the folder is still there.
    if (!QFileInfo(configPath_).isDir())
        hostfiles::makePrivateFolder(configPath_);
    return configPath_;
}

QString TAppEnvironment::GetProductCode()
{
    return ProductCode;
}

QString TAppEnvironment::GetFileVersion()
{
    return FileVersion;
}

QString TAppEnvironment::GetImageDir()
{
    return folder(QStringLiteral("Images"));
}

QString TAppEnvironment::CompanySettingsFile()
{
    return GetConfigDir() + QStringLiteral("CompanySettings.ini");
}

void TAppEnvironment::WriteCompanySetting(const QString& Key, const QString& Name, const QString& Value)
{
    // Without a company or a name there is no place to put the value.
    if (Key.isEmpty() || Name.isEmpty())
        return;
    hostini::write(CompanySettingsFile(), Key, Name, Value);
}

QString TAppEnvironment::ReadCompanySetting(const QString& Key, const QString& Name, const QString& Default)
{
    if (Key.isEmpty() || Name.isEmpty())
        return Default;
    return hostini::readText(CompanySettingsFile(), Key, Name, Default);
}

QStringList TAppEnvironment::HostIniFiles()
{
    return {QStringLiteral("SysConfig.ini"), QStringLiteral("UserConfig.ini"), QStringLiteral("CompanySettings.ini"),
            QStringLiteral("Platform.ini"),  QStringLiteral("SHCA.ini"),       QStringLiteral("HostConfig.ini"),
            QStringLiteral("CACheck.ini")};
}

QList<hostini::TDamagedFile> TAppEnvironment::SetAsideDamagedConfiguration()
{
    QList<hostini::TDamagedFile> damaged;
    // Only looked into: the folder is made when something is written there.
    for (const QString& name : HostIniFiles()) {
        hostini::TDamagedFile found;
        hostini::setAsideIfDamaged(configPath_ + name, &found);
        if (!found.reason.isEmpty())
            damaged.append(found);
    }
    return damaged;
}

bool TAppEnvironment::IsNewStyle()
{
    return newStyle_;
}

void TAppEnvironment::SetMainWindow(HWND handle)
{
    mainWindow_ = handle;
}

void TAppEnvironment::SetCurrentCompanyKey(const QString& key)
{
    std::lock_guard guard(lock_);
    companyKey_ = key;
}

void TAppEnvironment::SetNewStyle(bool newStyle)
{
    newStyle_ = newStyle;
}
