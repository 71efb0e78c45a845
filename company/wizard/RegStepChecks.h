#pragma once

#include "ui/dialogs/TCheckFailure.h"

#include <QString>

#include <optional>

// What the tax-info, password and backup steps of the registration wizard compute and check,
// without widgets.

// An amount as the tax-info step shows it: two decimals, no grouping ("0.00").
QString MoneyText(double amount);
// A validity date of the wage dictionary ("yyyyMMdd", or another text the module's date parser
// reads) as "yyyy-MM-dd"; empty for an open end ("99999999") or a text that is no date.
QString ValidityText(const QString& date);

// The log-in password step: password and confirmation as typed.
struct TLoginPasswordInput
{
    QString password;
    QString confirmation;
};
// The step's own checks in their order (the host's password rules come after them): empty,
// blanks at either end, confirmation not equal as typed.
std::optional<TCheckFailure> CheckLoginPassword(const TLoginPasswordInput& input);

// The automatic backup settings as the backup step shows them.
struct TBackupSettings
{
    bool enable = true;
    bool hintWhenBackup = false;
    QString backupPath;
    bool autoDelete = true;
    QString saveLastCount;
};

inline constexpr int MaxSavedBackups = 100;

// The kept count the step hands over: 0 to 100, at least 1 while old backups are deleted (the host
// refuses fewer). The folder is not checked here: it is shown, never typed, and a folder the host
// refuses is reported when it answers.
std::optional<TCheckFailure> CheckBackupSettings(const TBackupSettings& settings);
// The settings text for the host library's SetAutoDBSaveRestoreEx: "Enable=1;HintWhenBak=0;
// BackupPath=...;AutoDelete=1;SaveLastCnt=10", values escaped as parameter strings escape them,
// no separator after the last item.
QString BackupSettingsText(const TBackupSettings& settings);

// Compares host version texts ("V3.0.181") part by part as numbers, a leading "V" or "v" left
// out: negative, 0 or positive. A part that is no number compares as text after the numbers.
int CompareHostVersion(const QString& a, const QString& b);
// The first host version that takes the backup settings.
inline constexpr char16_t MinBackupHostVersion[] = u"V3.0.181";
bool HostTakesBackupSettings(const QString& hostVersion);

// Zhejiang, but not Ningbo ("3302..."), reminds before each backup by default.
bool BackupTipByDefault(const QString& regionCode);
// The default backup folder: "Orvanesys/dataBackup" in the host's work folder, which stands for
// the drive of the host program's folder (there are no drives here); empty without a host.
QString DefaultBackupFolder(const QString& hostWorkDir);
// A folder the user chose, as the backup path: with a trailing separator; empty stays empty.
QString BackupFolderText(const QString& chosen);
