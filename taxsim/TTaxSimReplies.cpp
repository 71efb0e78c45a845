#include "taxsim/TTaxSimReplies.h"

#include "taxsim/TTaxSimXml.h"

#include "platform/Gbk.h"

namespace {

const QString NAMESPACE = QStringLiteral("http://www.chinatax.gov.cn/dataspec/");

QString element(const QString& name, const QString& text)
{
    return u'<' + name + u'>' + TTaxSimXml::Escape(text) + QStringLiteral("</") + name + u'>';
}

} // namespace

QByteArray TTaxSimReplies::BeijingReply(const QString& Code, const QString& Message, const QString& Nsrsbh)
{
    const QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")
        + QStringLiteral("<sb:taxML xmlns:sb=\"%1\" bbh=\"1.0\">\r\n").arg(NAMESPACE) + QStringLiteral("  <sb:GGCW>")
        + element(QStringLiteral("sb:GGCWDM"), Code) + element(QStringLiteral("sb:GGCWXX"), Message)
        + QStringLiteral("</sb:GGCW>\r\n  ") + element(QStringLiteral("sb:NSRSBH"), Nsrsbh)
        + QStringLiteral("\r\n</sb:taxML>\r\n");
    return doc.toUtf8();
}

QByteArray TTaxSimReplies::ZhejiangReply(const QString& Code, const QString& Message, const QString& Nsrsbh)
{
    const QString doc =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<jyjg xmlns=\"%1\">").arg(NAMESPACE)
        + QStringLiteral("<yhdlxxcx>") + element(QStringLiteral("rtncode"), Code)
        + element(QStringLiteral("rtnmesg"), Message) + QStringLiteral("<yhxxlb><yhxx>")
        + element(QStringLiteral("nsrsbh"), Nsrsbh) + QStringLiteral("</yhxx></yhxxlb></yhdlxxcx></jyjg>\r\n");
    return doc.toUtf8();
}

QByteArray TTaxSimReplies::BaseData(const QList<TTaxSimData::Company>& Companies)
{
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<DZSBB>\r\n");
    for (const TTaxSimData::Company& c : Companies) {
        const QString old = c.oldNsrsbh.isEmpty() ? c.nsrsbh : c.oldNsrsbh;
        doc += QStringLiteral("<SB_KJYWRJBXX><BTXX WJLX=\"25\" JLS=\"1\"/><JCXX>")
            + QStringLiteral("<ROW KJYWRBM=\"%1\" SWDJZH=\"%2\" DJXH=\"%3\" KJYWRMC=\"%4\"/>")
                  .arg(TTaxSimXml::Escape(old), TTaxSimXml::Escape(c.nsrsbh), TTaxSimXml::Escape(c.djxh),
                       TTaxSimXml::Escape(c.name))
            + QStringLiteral("</JCXX></SB_KJYWRJBXX>\r\n");
    }
    doc += QStringLiteral("</DZSBB>\r\n");
    return gbk::fromUnicode(doc);
}

QByteArray TTaxSimReplies::WithWrongEncoding(const QString& DocumentText)
{
    QString text = DocumentText;
    text.replace(QStringLiteral("encoding=\"GBK\""), QStringLiteral("encoding=\"UTF-8\""));
    // Chinese text right after the declaration makes sure the GBK bytes are not also valid UTF-8.
    const auto end = text.indexOf(QStringLiteral("?>"));
    text.insert(end < 0 ? 0 : end + 2, QStringLiteral("<!-- 国家税务总局 -->"));
    return gbk::fromUnicode(text);
}

QByteArray TTaxSimReplies::Malformed(const QByteArray& Document)
{
    const auto close = Document.lastIndexOf("</");
    return (close > 0 ? Document.left(close) : Document) + "<unclosed";
}
