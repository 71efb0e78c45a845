/*
 * Answers the certificate check from an INI file in the host's data folder; the settings are
 * opened anew for each question and no state is kept here.
 */
#include "host/companylib/TCACommonCheck.h"

#include "host/services/THostServices.h"

#include <QDir>
#include <QSettings>

namespace {

QSettings settings()
{
    return QSettings(QDir(THostServices::instance().DataFolder()).filePath(QStringLiteral("Config/CACheck.ini")),
                     QSettings::IniFormat);
}

} // namespace

bool TCACommonCheck::NeedCheck(const QString& Nsrsbh)
{
    // A comma-separated value reads as several ids and a missing key as an empty list, so then
    // nobody needs the check.
    const QStringList ids = settings().value(QStringLiteral("CACheck/NeedCheck")).toStringList();
    return ids.contains(Nsrsbh.trimmed(), Qt::CaseInsensitive);
}

qint32 TCACommonCheck::RunCheck(const QString& Nsrsbh, QString& Msg)
{
    auto s = settings();
    // A missing or non-numeric value reads as 0, and then Msg stays as the caller passed it.
    const qint32 result = s.value(QStringLiteral("CACheck/Result"), 0).toInt();
    if (result != 0)
        Msg = s.value(QStringLiteral("CACheck/Message"), QStringLiteral("企业%1的证书校验未通过").arg(Nsrsbh)).toString();
    return result;
}

bool TCACommonCheck::Offered()
{
    return settings().value(QStringLiteral("CACheck/Offered"), true).toBool();
}
