#include "company/exchange/ExchangeDocuments.h"

#include "company/exchange/ExchangeChecks.h"

#include "platform/Gbk.h"
#include "platform/TPrivateSaveFile.h"
#include "shell/Exception.h"

namespace exchange {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString regionCode(TSwitchVariant Variant)
{
    return Variant == TSwitchVariant::Beijing ? QStringLiteral("BJDS") : QStringLiteral("ZJDS");
}

// As code page 936 holds it: what it cannot hold becomes "?".
QString throughGbk(const QString& Value)
{
    return gbk::toUnicode(gbk::fromUnicode(Value));
}

QString element(const char* Name, const QString& Value)
{
    const QString name = QLatin1String(Name);
    return u'<' + name + u'>' + XmlEscape(throughGbk(Value)) + QStringLiteral("</") + name + u'>';
}

QByteArray switchRequest(TSwitchVariant Variant, const QString& Body)
{
    // The schema stays "11111" whatever the action code is.
    const QString schema = QStringLiteral("TaxMLBw_%1_JY_11111_Request_V1.0.xsd").arg(regionCode(Variant));
    const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CRLF
        + QStringLiteral("<taxML xsi:type=\"yhdlxxcx11111request\" bbh=\"String\" xmlbh=\"String\" xmlmc=\"String\" "
                         "xsi:schemaLocation=\"")
        + CRLF + DATASPEC_NAMESPACE + u' ' + schema + QStringLiteral("\" xmlns=\"") + DATASPEC_NAMESPACE + u'"' + CRLF
        + QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    return (header + CRLF + Body + CRLF + QStringLiteral("</taxML>") + CRLF).toUtf8();
}

} // namespace

QString SwitchRequestFileName(TSwitchVariant Variant, const QString& ActionCode)
{
    return QStringLiteral("TaxMLBw_%1_JY_%2_Request_V1.0.xml").arg(regionCode(Variant), ActionCode);
}

QByteArray BeijingSwitchRequest(const QString& Ticket)
{
    return switchRequest(TSwitchVariant::Beijing, element("ticket", Ticket));
}

QByteArray ZhejiangSwitchRequest(const QString& EncodedName, const QString& EncodedPassword)
{
    return switchRequest(TSwitchVariant::Zhejiang,
                         element("name", EncodedName) + element("password", EncodedPassword)
                             + element("mobile", QString()));
}

void WriteRequestFile(const QString& FileName, const QByteArray& Document)
{
    platform::TPrivateSaveFile file(FileName, platform::TPrivateSaveFile::TDurability::Transient);
    if (!file.open())
        throw Exception(QStringLiteral("无法创建文件%1：%2").arg(FileName, file.errorString()));
    if (!file.write(Document) || !file.commit())
        throw Exception(QStringLiteral("无法写入文件%1：%2").arg(FileName, file.errorString()));
}

QString BaseDataRequestFileName(const QString& Nsrsbh, const QString& FilePrefix)
{
    return QStringLiteral("%1_%2_%3").arg(QStringLiteral("6002"), Nsrsbh, FilePrefix) + QStringLiteral(".xml");
}

QByteArray BaseDataRequest(const QString& Nsrsbh, const QString& Period, const QString& FileVersion)
{
    const auto attr = [](const QString& v) { return XmlEscape(v); };
    const QString btxx = QStringLiteral("<BTXX KJYWRBM=\"%1\" KJYWRMC=\"%2\" SWDJZH=\"%3\" FFYF=\"%4\" QQRQ=\"%5\" "
                                        "WJLX=\"%6\" FILEVERSION=\"%7\" />")
                             .arg(attr(Nsrsbh), QString(), attr(Nsrsbh), attr(Period), QString(), QStringLiteral("25"),
                                  attr(FileVersion));
    const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\" ?>") + QStringLiteral("<DZSBB>")
        + QStringLiteral("<QQKJYWRXX>") + btxx + QStringLiteral("</QQKJYWRXX>") + QStringLiteral("</DZSBB>");
    return gbk::fromUnicode(doc);
}

} // namespace exchange
