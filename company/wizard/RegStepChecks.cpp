#include "company/wizard/RegStepChecks.h"

#include "platform/Gbk.h"
#include "shell/ModuleDates.h"
#include "shell/intf/ParamCodec.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <algorithm>

QString MoneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString ValidityText(const QString& date)
{
    const QString trimmed = gbk::trim(date);
    if (trimmed.isEmpty() || trimmed == QLatin1String("99999999"))
        return QString();
    try {
        const QDateTime parsed = ParseDateText(trimmed);
        return parsed.isValid() ? parsed.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    } catch (...) {
        // A validity the host cannot date shows as nothing rather than stopping the step.
        return QString();
    }
}

std::optional<TCheckFailure> CheckLoginPassword(const TLoginPasswordInput& input)
{
    if (gbk::trim(input.password).isEmpty())
        return TCheckFailure{"edt_PassWord", QStringLiteral("请输入密码。")};
    // What is stored is what was typed, so the log-in form's untrimmed compare matches it.
    if (input.password != gbk::trim(input.password))
        return TCheckFailure{"edt_PassWord", QStringLiteral("密码首尾不能包含空格。")};
    if (input.confirmation != input.password)
        return TCheckFailure{"edt_QRPassWord", QStringLiteral("密码不一致")};
    return std::nullopt;
}

std::optional<TCheckFailure> CheckBackupSettings(const TBackupSettings& settings)
{
    bool isNumber = false;
    const int count = gbk::trim(settings.saveLastCount).toInt(&isNumber);
    if (!isNumber || count < 0 || count > MaxSavedBackups)
        return TCheckFailure{"edtNum", QStringLiteral("保留的备份份数须为0到100之间的整数。")};
    if (settings.autoDelete && count < 1)
        return TCheckFailure{"edtNum", QStringLiteral("自动删除旧备份时，至少保留1份数据。")};
    return std::nullopt;
}

QString BackupSettingsText(const TBackupSettings& settings)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QString text = paramcodec::EncodeItem(QStringLiteral("Enable"), flag(settings.enable))
        + paramcodec::EncodeItem(QStringLiteral("HintWhenBak"), flag(settings.hintWhenBackup))
        + paramcodec::EncodeItem(QStringLiteral("BackupPath"), settings.backupPath)
        + paramcodec::EncodeItem(QStringLiteral("AutoDelete"), flag(settings.autoDelete))
        + paramcodec::EncodeItem(QStringLiteral("SaveLastCnt"), gbk::trim(settings.saveLastCount));
    text.chop(1);
    return text;
}

namespace {
QStringList versionParts(const QString& version)
{
    QString v = gbk::trim(version);
    if (v.startsWith(QLatin1Char('V'), Qt::CaseInsensitive))
        v.remove(0, 1);
    return v.split(QLatin1Char('.'));
}
} // namespace

int CompareHostVersion(const QString& a, const QString& b)
{
    const QStringList left = versionParts(a);
    const QStringList right = versionParts(b);
    const qsizetype parts = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < parts; ++i) {
        // A missing or empty part counts as 0: "V3.0" is "V3.0.0", and no version is the oldest.
        const auto part = [](const QStringList& parts, qsizetype index) {
            const QString text = index < parts.size() ? gbk::trim(parts.at(index)) : QString();
            return text.isEmpty() ? QStringLiteral("0") : text;
        };
        const QString l = part(left, i);
        const QString r = part(right, i);
        bool lNumber = false;
        bool rNumber = false;
        const qulonglong ln = l.toULongLong(&lNumber);
        const qulonglong rn = r.toULongLong(&rNumber);
        if (lNumber && rNumber) {
            if (ln != rn)
                return ln < rn ? -1 : 1;
            continue;
        }
        if (lNumber != rNumber)
            return lNumber ? -1 : 1;
        if (const int c = l.compare(r); c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool HostTakesBackupSettings(const QString& hostVersion)
{
    return CompareHostVersion(hostVersion, QString::fromUtf16(MinBackupHostVersion)) >= 0;
}

bool BackupTipByDefault(const QString& regionCode)
{
    return regionCode.startsWith(QLatin1String("33")) && regionCode.left(4) != QLatin1String("3302");
}

QString DefaultBackupFolder(const QString& hostWorkDir)
{
    if (hostWorkDir.isEmpty())
        return QString();
    return QDir::cleanPath(hostWorkDir + QStringLiteral("/Orvanesys/dataBackup"));
}

QString BackupFolderText(const QString& chosen)
{
    if (chosen.isEmpty())
        return QString();
    return chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
}
