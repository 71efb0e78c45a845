#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

#include <functional>

#if defined(TESSALIB_LIBRARY)
#define TESSALIB_EXPORT Q_DECL_EXPORT
#else
#define TESSALIB_EXPORT Q_DECL_IMPORT
#endif

class QWidget;
class TBalloonTipForm;
class TSplashForm;

// The host framework library: window handles, folders, the current sub-application, user and
// company, configuration, the splash, balloon tips and the skin of the running host.
// The module imports it at load time. Texts are QString inside the process; only the balloon
// takes the host's ANSI (GBK) bytes, as its callers hand them over.

// Value objects of the current user and company; the dialogs only keep the pointers.
struct TUserInfoVO
{
    QString code;
    QString name;
};

struct TCompanyInfoVO
{
    QString code;
    QString name;
};

TESSALIB_EXPORT HWND GetAppHandle();
// The host main window; 0 when there is none.
TESSALIB_EXPORT HWND GetMainFrameHandle();
// The host application folder, ending with "/".
TESSALIB_EXPORT QString GetAppPath();

TESSALIB_EXPORT QString GetCurSubAppCode();
// The folder of a registered sub-application, ending with "/"; empty for an unknown code.
TESSALIB_EXPORT QString GetSubAppPath(const QString& code);
// The host record of a module file: byte 507 holds the sub-application code as a short string
// (one length byte, then up to 255 GBK bytes). Null for an unknown file.
TESSALIB_EXPORT const void* GetSubAppMoudleByPath(const QString& moduleFile);
// The host record of a code, with a 32-bit integer at byte 2056; null for an unknown code.
TESSALIB_EXPORT const void* GetpSubAppInfo(const QString& code);

TESSALIB_EXPORT QString GetCurFuncCode();
// Null while the host has set none.
TESSALIB_EXPORT const TUserInfoVO* GetUserInfoVO();
TESSALIB_EXPORT const TCompanyInfoVO* GetCompanyInfoVO();

// The user configuration value, or defaultValue when none is stored.
TESSALIB_EXPORT QString GetUserConfigParam(const QString& section, const QString& key, const QString& defaultValue);
// Makes companyCode the host's current company; false for an empty code or when the host refuses.
TESSALIB_EXPORT bool SwitchCompanyContext(const QString& companyCode, const QString& options);
// Stores the automatic backup settings ("Enable=1;HintWhenBak=0;BackupPath=...;AutoDelete=1;SaveLastCnt=5");
// false when the text is unusable or cannot be stored.
TESSALIB_EXPORT bool SetAutoDBSaveRestoreEx(const QString& settings);
// Gives a form or frame, and the controls that take their parent's font and colours, the current skin.
TESSALIB_EXPORT void SetSkinSchemeCtrls(QWidget* control);

// The splash window with a status line; any thread (window work runs in the GUI thread).
TESSALIB_EXPORT void SplashStatus(const QString& text);
TESSALIB_EXPORT void StopSplashStatus();
TESSALIB_EXPORT void CloseSplash();

// A balloon tip pointing at the screen point (x, y). text and title are zero-terminated GBK texts,
// either may be null. rect (16 bytes) and value are kept with the balloon; block is not touched.
// kind 2 is a plain balloon without icon; flag non-zero lets a click close it; timeout in ms
// (0 or less: until closed).
TESSALIB_EXPORT void QV_STDCALL DoPopupBalloon(const char* text, const char* title, int x, int y, const void* rect,
                                               int value, int timeout, void** block, quint8 kind, quint8 flag);
TESSALIB_EXPORT void DoCloseBalloon();

// The current skin. Colours are VCL values ($00BBGGRR).
TESSALIB_EXPORT QString qvSysSkinScheme();
TESSALIB_EXPORT int giSysFontCharSet();
TESSALIB_EXPORT int giSysFontSize();
TESSALIB_EXPORT qint32 gclSysFontColor();
TESSALIB_EXPORT qint32 gclModuleBackColor();
TESSALIB_EXPORT QString gclFormTitleBarBackImg();
TESSALIB_EXPORT bool gclFormTitleBarBackImgStretch();
TESSALIB_EXPORT QString gclFormTitleBarLogImg();
TESSALIB_EXPORT qint32 gclFormTitleFontColor();
TESSALIB_EXPORT qint32 gclFormBottomBarColor();

// The host side: what the host program tells the library about itself.
namespace tessalib {

TESSALIB_EXPORT void SetAppHandle(HWND handle);
TESSALIB_EXPORT void SetMainFrameHandle(HWND handle);
TESSALIB_EXPORT void SetAppPath(const QString& path);

// Registers (or updates in place) a sub-application; false for an empty code or one longer than
// 255 GBK bytes. Records keep their address for the life of the process.
TESSALIB_EXPORT bool AddSubApp(const QString& code, const QString& path, const QString& moduleFile, qint32 value);
TESSALIB_EXPORT void SetCurSubAppCode(const QString& code);
TESSALIB_EXPORT void SetCurFuncCode(const QString& code);
// An empty code clears the value object (GetUserInfoVO answers null).
TESSALIB_EXPORT void SetUserInfoVO(const QString& code, const QString& name);
TESSALIB_EXPORT void SetCompanyInfoVO(const QString& code, const QString& name);

// The data folder holds UserConfig.ini (user configuration) and HostConfig.ini (backup settings).
TESSALIB_EXPORT void SetDataFolder(const QString& folder);
TESSALIB_EXPORT void SetUserConfigFile(const QString& file);
TESSALIB_EXPORT void SetHostConfigFile(const QString& file);
TESSALIB_EXPORT QString UserConfigFile();
TESSALIB_EXPORT QString HostConfigFile();
TESSALIB_EXPORT bool SetUserConfigParam(const QString& section, const QString& key, const QString& value);

// Company switching: the handler does the host's part; without one the switch is only recorded.
using TSwitchCompanyHandler = std::function<bool(const QString& companyCode, const QString& options)>;
TESSALIB_EXPORT void SetSwitchCompanyHandler(TSwitchCompanyHandler handler);
TESSALIB_EXPORT QString CurrentCompanyCode();
TESSALIB_EXPORT QString CurrentCompanyOptions();

struct TAutoBackupSettings
{
    bool stored = false; // false: nothing has been stored yet
    bool enable = false;
    bool hintWhenBak = false;
    QString backupPath;
    bool autoDelete = false;
    QString saveLastCnt;
};
TESSALIB_EXPORT TAutoBackupSettings AutoBackupSettings();
// Makes SetAutoDBSaveRestoreEx answer false without storing, as a failing host would.
TESSALIB_EXPORT void SetAutoBackupFails(bool fails);

// The skin comes from the file set here, else from <app folder>/Skin/<scheme>.ini; built-in
// defaults for whatever the file does not give. Both load at once; false when no file was read.
TESSALIB_EXPORT bool SetSkinFile(const QString& file);
TESSALIB_EXPORT bool SetSkinScheme(const QString& scheme);
TESSALIB_EXPORT bool ReloadSkin();
TESSALIB_EXPORT QString SkinFontName();

// The windows, or null; GUI thread only. The splash is kept from SplashStatus to CloseSplash, hidden
// while its status is stopped.
TESSALIB_EXPORT TSplashForm* CurrentSplash();
TESSALIB_EXPORT TBalloonTipForm* CurrentBalloon();

} // namespace tessalib
