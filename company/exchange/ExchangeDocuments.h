#pragma once

#include <QByteArray>
#include <QString>

// The request documents of the exchanges with the tax authority, as the bytes that go into the
// files. Every value is escaped where it enters the XML; otherwise the layout is the service's own.
namespace exchange {

enum class TSwitchVariant
{
    Beijing, // ticket to taxpayer id, "TaxMLBw_BJDS_JY_..."
    Zhejiang, // web account to taxpayer id, "TaxMLBw_ZJDS_JY_..."
};

// The tax authority's dataspec namespace, in the schema location and as the default namespace.
inline const QString DATASPEC_NAMESPACE = QStringLiteral("http://www.chinatax.gov.cn/dataspec/");

// "TaxMLBw_BJDS_JY_6058_Request_V1.0.xml" and the like.
QString SwitchRequestFileName(TSwitchVariant Variant, const QString& ActionCode);
// UTF-8 without byte-order mark: the header line (with its own three CR LF breaks), the body line
// and "</taxML>", each ended by CR LF. Values pass through code page 936 first, as the service
// reads them.
QByteArray BeijingSwitchRequest(const QString& Ticket);
// Name and password as ICommonFunctions.EncodeText gave them; the mobile element stays empty.
QByteArray ZhejiangSwitchRequest(const QString& EncodedName, const QString& EncodedPassword);

// A request document as a file of its user's alone, replacing one of the name whole (a link is
// replaced, never written through). Not forced to disk: the file serves one exchange. Throws on
// failure.
void WriteRequestFile(const QString& FileName, const QByteArray& Document);

// "6002_<taxpayer id>_<prefix>.xml".
QString BaseDataRequestFileName(const QString& Nsrsbh, const QString& FilePrefix);
// The base-data request of business code "6002": one GBK line, no line break or byte-order mark.
// Period is the previous month, "YYYYMM".
QByteArray BaseDataRequest(const QString& Nsrsbh, const QString& Period, const QString& FileVersion);

} // namespace exchange
