#include "shell/intf/TessalibIntf.h"

#include "host/tessalib/TBalloonTipForm.h"
#include "host/tessalib/TSkinScheme.h"
#include "host/tessalib/TSplashForm.h"

#include "platform/Gbk.h"
#include "platform/PrivateFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The module reads these records by byte offset (507, 2056): the layout is the host's contract.
struct TSubAppRecord
{
    quint8 head[507];
    quint8 codeLength;
    char code[255]; // GBK, not terminated
    quint8 middle[2056 - 507 - 1 - 255];
    qint32 value;
};
static_assert(offsetof(TSubAppRecord, codeLength) == 507);
static_assert(offsetof(TSubAppRecord, value) == 2056);

struct TSubApp
{
    QString code;
    QString path;
    QString moduleFile;
    std::unique_ptr<TSubAppRecord> record; // never freed: the module may keep the address
};

std::atomic<HWND> gAppHandle{0};
std::atomic<HWND> gMainFrameHandle{0};

// Guards everything below except the windows, which live in the GUI thread.
std::mutex gLock;
QString gAppPath;
std::vector<TSubApp> gSubApps;
QString gCurSubAppCode;
QString gCurFuncCode;
// A value object handed out is never changed or freed: a dialog may keep reading it while the host
// switches company, so each change publishes a new one.
template <class T>
struct TPublished
{
    std::vector<std::unique_ptr<const T>> all;
    const T* current = nullptr;
    void set(T value)
    {
        if (value.code.isEmpty()) {
            current = nullptr;
            return;
        }
        all.push_back(std::make_unique<const T>(std::move(value)));
        current = all.back().get();
    }
};
TPublished<TUserInfoVO> gUser;
TPublished<TCompanyInfoVO> gCompany;
QString gUserConfigFile;
QString gHostConfigFile;
tessalib::TSwitchCompanyHandler gSwitchHandler;
QString gCompanyOptions;
bool gBackupFails = false;
TSkinScheme gSkin;
bool gSkinLoaded = false;
QString gSkinFile;
QString gSkinSchemeName = QStringLiteral("Default");

QPointer<TSplashForm> gSplash;
QPointer<TBalloonTipForm> gBalloon;

const QString kBackupGroup = QStringLiteral("AutoDBSaveRestore");

QString folderPath(const QString& path)
{
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString normalFile(const QString& file)
{
    return file.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

void logError(const char* where, const char* what)
{
    qWarning("[Tessalib.%s] %s", where, what);
}

// Window work runs in the GUI thread; another thread waits there until it is done.
template <class F>
void runInGuiThread(const char* where, F work)
{
    auto guarded = [&] {
        try {
            work();
        } catch (const std::exception& e) {
            logError(where, e.what());
        } catch (...) {
            logError(where, "unknown exception");
        }
    };
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        guarded();
    else
        QMetaObject::invokeMethod(app, guarded, Qt::BlockingQueuedConnection);
}

void loadSkinLocked(bool* ok)
{
    const QString file = !gSkinFile.isEmpty() ? gSkinFile
        : !gAppPath.isEmpty() ? gAppPath + QStringLiteral("Skin/") + gSkinSchemeName + QStringLiteral(".ini")
                              : QString();
    gSkin = TSkinScheme::fromFile(file, gSkinFile.isEmpty() ? gSkinSchemeName : QString(), ok);
    gSkinLoaded = true;
}

TSkinScheme currentSkin()
{
    std::lock_guard guard(gLock);
    if (!gSkinLoaded) {
        bool ok = false;
        loadSkinLocked(&ok);
    }
    return gSkin;
}

const TSubApp* findSubAppLocked(const QString& code)
{
    for (const auto& app : gSubApps)
        if (app.code == code)
            return &app;
    return nullptr;
}

// A parameter-string value: names ignore letter case, the first non-empty value wins, "&eq%" and
// "&lim%" stand for "=" and ";".
QString paramValue(const QString& params, const QString& name, bool* found)
{
    *found = false;
    const QStringList items = params.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0 || item.left(eq).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        *found = true;
        const QString value = item.mid(eq + 1);
        if (!value.isEmpty()) {
            QString decoded = value;
            decoded.replace(QLatin1String("&eq%"), QLatin1String("="));
            decoded.replace(QLatin1String("&lim%"), QLatin1String(";"));
            return decoded;
        }
    }
    return QString();
}

bool isFlag(const QString& value)
{
    return value == QLatin1String("0") || value == QLatin1String("1");
}

// Only plain RGB values are applied; a system colour leaves the platform's colour in place.
bool toColor(qint32 vcl, QColor* color)
{
    if (vcl < 0 || (vcl & 0xFF000000) != 0)
        return false;
    *color = QColor(vcl & 0xFF, (vcl >> 8) & 0xFF, (vcl >> 16) & 0xFF);
    return true;
}

} // namespace

HWND GetAppHandle()
{
    return gAppHandle.load();
}

HWND GetMainFrameHandle()
{
    return gMainFrameHandle.load();
}

QString GetAppPath()
{
    std::lock_guard guard(gLock);
    return gAppPath;
}

QString GetCurSubAppCode()
{
    std::lock_guard guard(gLock);
    return gCurSubAppCode;
}

QString GetSubAppPath(const QString& code)
{
    std::lock_guard guard(gLock);
    const TSubApp* app = findSubAppLocked(code);
    return app ? app->path : QString();
}

const void* GetSubAppMoudleByPath(const QString& moduleFile)
{
    const QString file = normalFile(moduleFile);
    if (file.isEmpty())
        return nullptr;
    std::lock_guard guard(gLock);
    for (const auto& app : gSubApps)
        if (!app.moduleFile.isEmpty() && app.moduleFile == file)
            return app.record.get();
    return nullptr;
}

const void* GetpSubAppInfo(const QString& code)
{
    std::lock_guard guard(gLock);
    const TSubApp* app = findSubAppLocked(code);
    return app ? app->record.get() : nullptr;
}

QString GetCurFuncCode()
{
    std::lock_guard guard(gLock);
    return gCurFuncCode;
}

const TUserInfoVO* GetUserInfoVO()
{
    std::lock_guard guard(gLock);
    return gUser.current;
}

const TCompanyInfoVO* GetCompanyInfoVO()
{
    std::lock_guard guard(gLock);
    return gCompany.current;
}

QString GetUserConfigParam(const QString& section, const QString& key, const QString& defaultValue)
{
    try {
        const QString file = tessalib::UserConfigFile();
        if (file.isEmpty() || key.isEmpty())
            return defaultValue;
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(section);
        const QVariant value = ini.value(key);
        return value.isValid() ? value.toString() : defaultValue;
    } catch (const std::exception& e) {
        logError("GetUserConfigParam", e.what());
    } catch (...) {
        logError("GetUserConfigParam", "unknown exception");
    }
    return defaultValue;
}

bool SwitchCompanyContext(const QString& companyCode, const QString& options)
{
    try {
        if (companyCode.trimmed().isEmpty())
            return false;
        tessalib::TSwitchCompanyHandler handler;
        {
            std::lock_guard guard(gLock);
            handler = gSwitchHandler;
        }
        // Outside the lock: the host's handler may set the company's value object.
        if (handler && !handler(companyCode, options))
            return false;
        std::lock_guard guard(gLock);
        if (!gCompany.current || gCompany.current->code != companyCode)
            gCompany.set(TCompanyInfoVO{companyCode, QString()});
        gCompanyOptions = options;
        return true;
    } catch (const std::exception& e) {
        logError("SwitchCompanyContext", e.what());
    } catch (...) {
        logError("SwitchCompanyContext", "unknown exception");
    }
    return false;
}

// Usable settings: all five keys present; Enable, HintWhenBak and AutoDelete are "0" or "1"; with
// Enable=1 a non-blank BackupPath; with AutoDelete=1 a SaveLastCnt of at least 1. Anything else
// answers false and stores nothing, so the wizard stays on its backup step.
bool SetAutoDBSaveRestoreEx(const QString& settings)
{
    try {
        bool found[5] = {};
        const QString enable = paramValue(settings, QStringLiteral("Enable"), &found[0]);
        const QString hint = paramValue(settings, QStringLiteral("HintWhenBak"), &found[1]);
        const QString path = paramValue(settings, QStringLiteral("BackupPath"), &found[2]);
        const QString autoDelete = paramValue(settings, QStringLiteral("AutoDelete"), &found[3]);
        const QString count = paramValue(settings, QStringLiteral("SaveLastCnt"), &found[4]);
        for (bool f : found)
            if (!f)
                return false;
        if (!isFlag(enable) || !isFlag(hint) || !isFlag(autoDelete))
            return false;
        if (enable == QLatin1String("1") && path.trimmed().isEmpty())
            return false;
        if (autoDelete == QLatin1String("1")) {
            bool ok = false;
            if (count.trimmed().toInt(&ok) < 1 || !ok)
                return false;
        }

        QString file;
        {
            std::lock_guard guard(gLock);
            if (gBackupFails)
                return false;
            file = gHostConfigFile;
        }
        if (file.isEmpty())
            return false;
        // Made 0600 before QSettings saves it, which keeps an existing file's rights.
        platform::MakePrivateFile(file);
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(kBackupGroup);
        ini.setValue(QStringLiteral("Enable"), enable);
        ini.setValue(QStringLiteral("HintWhenBak"), hint);
        ini.setValue(QStringLiteral("BackupPath"), path);
        ini.setValue(QStringLiteral("AutoDelete"), autoDelete);
        ini.setValue(QStringLiteral("SaveLastCnt"), count);
        ini.endGroup();
        ini.sync();
        return ini.status() == QSettings::NoError;
    } catch (const std::exception& e) {
        logError("SetAutoDBSaveRestoreEx", e.what());
    } catch (...) {
        logError("SetAutoDBSaveRestoreEx", "unknown exception");
    }
    return false;
}

// Font and colours go on the control itself; Qt hands them on to every child that has not set its
// own, so controls follow their parent's font unless they carry one, as the layouts expect.
void SetSkinSchemeCtrls(QWidget* control)
{
    if (!control)
        return;
    const TSkinScheme skin = currentSkin();
    QPointer<QWidget> target(control);
    runInGuiThread("SetSkinSchemeCtrls", [&] {
        if (!target)
            return;
        QFont font = target->font();
        font.setFamily(skin.fontName);
        font.setPointSize(skin.fontSize);
        target->setFont(font);

        QPalette pal = target->palette();
        QColor color;
        // Disabled controls keep the platform's grey text.
        if (toColor(skin.fontColor, &color))
            for (auto group : {QPalette::Active, QPalette::Inactive})
                for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    pal.setColor(group, role, color);
        if (toColor(skin.moduleBackColor, &color))
            pal.setColor(QPalette::Window, color);
        target->setPalette(pal);
    });
}

void SplashStatus(const QString& text)
{
    runInGuiThread("SplashStatus", [&] {
        if (!gSplash)
            gSplash = new TSplashForm;
        gSplash->showStatus(text);
    });
}

void StopSplashStatus()
{
    runInGuiThread("StopSplashStatus", [] {
        if (gSplash)
            gSplash->stopStatus();
    });
}

void CloseSplash()
{
    runInGuiThread("CloseSplash", [] {
        if (!gSplash)
            return;
        TSplashForm* splash = gSplash;
        gSplash = nullptr;
        splash->hide();
        // Later: the call may come from inside the splash's own wait for the screen.
        splash->deleteLater();
    });
}

void QV_STDCALL DoPopupBalloon(const char* text, const char* title, int x, int y, const void* rect, int value,
                               int timeout, void** block, quint8 kind, quint8 flag)
{
    Q_UNUSED(block) // the caller's scratch block: nothing to report in it
    try {
        const QString body = text ? gbk::toUnicode(QByteArrayView(text)) : QString();
        const QString heading = title ? gbk::toUnicode(QByteArrayView(title)) : QString();
        TBalloonTipForm::TOptions options;
        options.timeoutMs = timeout;
        options.plain = kind == 2;
        options.closeOnClick = flag != 0;
        options.value = value;
        if (rect) {
            qint32 r[4];
            std::memcpy(r, rect, sizeof r);
            options.rect = QRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
        }
        runInGuiThread("DoPopupBalloon", [&] {
            // One balloon at a time: a new one replaces the old.
            if (gBalloon)
                gBalloon->close();
            gBalloon = nullptr;
            if (body.isEmpty() && heading.isEmpty())
                return;
            gBalloon = new TBalloonTipForm(heading, body, QPoint(x, y), options);
            gBalloon->show();
        });
    } catch (const std::exception& e) {
        logError("DoPopupBalloon", e.what());
    } catch (...) {
        logError("DoPopupBalloon", "unknown exception");
    }
}

void DoCloseBalloon()
{
    runInGuiThread("DoCloseBalloon", [] {
        if (gBalloon)
            gBalloon->close();
        gBalloon = nullptr;
    });
}

QString qvSysSkinScheme()
{
    return currentSkin().scheme;
}

int giSysFontCharSet()
{
    return currentSkin().fontCharSet;
}

int giSysFontSize()
{
    return currentSkin().fontSize;
}

qint32 gclSysFontColor()
{
    return currentSkin().fontColor;
}

qint32 gclModuleBackColor()
{
    return currentSkin().moduleBackColor;
}

QString gclFormTitleBarBackImg()
{
    return currentSkin().titleBarBackImg;
}

bool gclFormTitleBarBackImgStretch()
{
    return currentSkin().titleBarBackImgStretch;
}

QString gclFormTitleBarLogImg()
{
    return currentSkin().titleBarLogImg;
}

qint32 gclFormTitleFontColor()
{
    return currentSkin().titleFontColor;
}

qint32 gclFormBottomBarColor()
{
    return currentSkin().bottomBarColor;
}

namespace tessalib {

void SetAppHandle(HWND handle)
{
    gAppHandle = handle;
}

void SetMainFrameHandle(HWND handle)
{
    gMainFrameHandle = handle;
}

void SetAppPath(const QString& path)
{
    std::lock_guard guard(gLock);
    gAppPath = folderPath(path);
}

bool AddSubApp(const QString& code, const QString& path, const QString& moduleFile, qint32 value)
{
    const QByteArray bytes = gbk::fromUnicode(code);
    if (code.isEmpty() || bytes.size() > 255)
        return false;
    std::lock_guard guard(gLock);
    auto it = std::find_if(gSubApps.begin(), gSubApps.end(), [&](const TSubApp& app) { return app.code == code; });
    if (it == gSubApps.end()) {
        gSubApps.push_back(TSubApp{code, {}, {}, std::make_unique<TSubAppRecord>()});
        it = std::prev(gSubApps.end());
        std::memset(it->record.get(), 0, sizeof(TSubAppRecord));
    }
    it->path = folderPath(path);
    it->moduleFile = normalFile(moduleFile);
    TSubAppRecord* record = it->record.get();
    record->codeLength = static_cast<quint8>(bytes.size());
    std::memset(record->code, 0, sizeof record->code);
    std::memcpy(record->code, bytes.constData(), static_cast<size_t>(bytes.size()));
    record->value = value;
    return true;
}

void SetCurSubAppCode(const QString& code)
{
    std::lock_guard guard(gLock);
    gCurSubAppCode = code;
}

void SetCurFuncCode(const QString& code)
{
    std::lock_guard guard(gLock);
    gCurFuncCode = code;
}

void SetUserInfoVO(const QString& code, const QString& name)
{
    std::lock_guard guard(gLock);
    gUser.set(TUserInfoVO{code, name});
}

void SetCompanyInfoVO(const QString& code, const QString& name)
{
    std::lock_guard guard(gLock);
    gCompany.set(TCompanyInfoVO{code, name});
}

void SetDataFolder(const QString& folder)
{
    std::lock_guard guard(gLock);
    if (folder.isEmpty()) {
        gUserConfigFile.clear();
        gHostConfigFile.clear();
        return;
    }
    const QDir dir(folder);
    gUserConfigFile = normalFile(dir.filePath(QStringLiteral("UserConfig.ini")));
    gHostConfigFile = normalFile(dir.filePath(QStringLiteral("HostConfig.ini")));
}

void SetUserConfigFile(const QString& file)
{
    std::lock_guard guard(gLock);
    gUserConfigFile = normalFile(file);
}

void SetHostConfigFile(const QString& file)
{
    std::lock_guard guard(gLock);
    gHostConfigFile = normalFile(file);
}

QString UserConfigFile()
{
    std::lock_guard guard(gLock);
    return gUserConfigFile;
}

QString HostConfigFile()
{
    std::lock_guard guard(gLock);
    return gHostConfigFile;
}

bool SetUserConfigParam(const QString& section, const QString& key, const QString& value)
{
    const QString file = UserConfigFile();
    if (file.isEmpty() || key.isEmpty())
        return false;
    // Made 0600 before QSettings saves it, which keeps an existing file's rights.
    platform::MakePrivateFile(file);
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section);
    ini.setValue(key, value);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void SetSwitchCompanyHandler(TSwitchCompanyHandler handler)
{
    std::lock_guard guard(gLock);
    gSwitchHandler = std::move(handler);
}

QString CurrentCompanyCode()
{
    std::lock_guard guard(gLock);
    return gCompany.current ? gCompany.current->code : QString();
}

QString CurrentCompanyOptions()
{
    std::lock_guard guard(gLock);
    return gCompanyOptions;
}

TAutoBackupSettings AutoBackupSettings()
{
    TAutoBackupSettings settings;
    const QString file = HostConfigFile();
    if (file.isEmpty())
        return settings;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(kBackupGroup);
    settings.stored = ini.contains(QStringLiteral("Enable"));
    settings.enable = ini.value(QStringLiteral("Enable")).toString() == QLatin1String("1");
    settings.hintWhenBak = ini.value(QStringLiteral("HintWhenBak")).toString() == QLatin1String("1");
    settings.backupPath = ini.value(QStringLiteral("BackupPath")).toString();
    settings.autoDelete = ini.value(QStringLiteral("AutoDelete")).toString() == QLatin1String("1");
    settings.saveLastCnt = ini.value(QStringLiteral("SaveLastCnt")).toString();
    return settings;
}

void SetAutoBackupFails(bool fails)
{
    std::lock_guard guard(gLock);
    gBackupFails = fails;
}

bool SetSkinFile(const QString& file)
{
    std::lock_guard guard(gLock);
    gSkinFile = file;
    bool ok = false;
    loadSkinLocked(&ok);
    return ok;
}

bool SetSkinScheme(const QString& scheme)
{
    std::lock_guard guard(gLock);
    gSkinFile.clear();
    gSkinSchemeName = scheme.isEmpty() ? QStringLiteral("Default") : scheme;
    bool ok = false;
    loadSkinLocked(&ok);
    return ok;
}

bool ReloadSkin()
{
    std::lock_guard guard(gLock);
    bool ok = false;
    loadSkinLocked(&ok);
    return ok;
}

QString SkinFontName()
{
    return currentSkin().fontName;
}

TSplashForm* CurrentSplash()
{
    return gSplash;
}

TBalloonTipForm* CurrentBalloon()
{
    return gBalloon;
}

} // namespace tessalib
