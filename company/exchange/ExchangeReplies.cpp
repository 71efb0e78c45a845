#include "company/exchange/ExchangeReplies.h"

#include "company/exchange/TXmlReader.h"

#include <QFileInfo>

namespace exchange {

namespace {

xmlNode* required(xmlNode* Parent, const char* Name, QString& Error)
{
    xmlNode* n = TXmlReader::Child(Parent, Name);
    if (!n && Error.isEmpty())
        Error = QStringLiteral("反馈文件缺少节点%1。").arg(QLatin1String(Name));
    return n;
}

} // namespace

QString FindFile(const QStringList& Files, const QString& Name, Qt::CaseSensitivity Case)
{
    for (const QString& file : Files) {
        const QString path = file.trimmed();
        if (QFileInfo(path).fileName().trimmed().compare(Name, Case) == 0)
            return path;
    }
    return {};
}

bool ReadBeijingReply(const QString& FileName, TSwitchReply& Reply, QString& Error)
{
    Reply = TSwitchReply();
    TXmlReader doc;
    if (!doc.Load(FileName, Error))
        return false;
    Error.clear();
    xmlNode* ggcw = required(doc.Root(), "GGCW", Error);
    xmlNode* code = required(ggcw, "GGCWDM", Error);
    xmlNode* message = required(ggcw, "GGCWXX", Error);
    if (!code || !message)
        return false;
    Reply.code = TXmlReader::Text(code).trimmed();
    Reply.message = TXmlReader::Text(message).trimmed();
    if (Reply.code != QLatin1String("7000"))
        return true;
    xmlNode* nsrsbh = required(doc.Root(), "NSRSBH", Error);
    if (!nsrsbh)
        return false;
    Reply.nsrsbh = TXmlReader::Text(nsrsbh);
    return true;
}

bool ReadZhejiangReply(const QString& FileName, TSwitchReply& Reply, QString& Error)
{
    Reply = TSwitchReply();
    TXmlReader doc;
    if (!doc.Load(FileName, Error))
        return false;
    Error.clear();
    xmlNode* result = required(doc.Root(), "yhdlxxcx", Error);
    xmlNode* code = required(result, "rtncode", Error);
    xmlNode* message = required(result, "rtnmesg", Error);
    if (!code || !message)
        return false;
    Reply.code = TXmlReader::Text(code).trimmed();
    Reply.message = TXmlReader::Text(message).trimmed();
    if (Reply.code == QLatin1String("1"))
        return true;
    xmlNode* nsrsbh = required(required(required(result, "yhxxlb", Error), "yhxx", Error), "nsrsbh", Error);
    if (!nsrsbh)
        return false;
    Reply.nsrsbh = TXmlReader::Text(nsrsbh);
    return true;
}

} // namespace exchange
