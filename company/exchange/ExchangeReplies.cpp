#include "company/exchange/ExchangeReplies.h"

#include "company/exchange/TXmlReader.h"

#include "platform/Gbk.h"

#include "shell/TraceLog.h"
#include "shell/intf/ExchangeLimits.h"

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

QString ShownText(const QString& Text)
{
    const QString shown = exchangelimits::ShownText(Text);
    if (shown.size() < Text.size())
        LogError(QStringLiteral("局端反馈的信息有%1个字符，只显示前%2个。")
                     .arg(Text.size())
                     .arg(exchangelimits::MAX_SHOWN_CHARS));
    return shown;
}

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
    if (!code)
        return false;
    Reply.code = gbk::trim(TXmlReader::Text(code));
    // The error text is read only when there is an error to tell.
    if (Reply.code != QLatin1String("7000")) {
        xmlNode* message = required(ggcw, "GGCWXX", Error);
        Reply.message = gbk::trim(TXmlReader::Text(message));
        return message != nullptr;
    }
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
    if (!code)
        return false;
    Reply.code = gbk::trim(TXmlReader::Text(code));
    if (Reply.code == QLatin1String("1")) {
        xmlNode* message = required(result, "rtnmesg", Error);
        Reply.message = gbk::trim(TXmlReader::Text(message));
        return message != nullptr;
    }
    xmlNode* nsrsbh = required(required(required(result, "yhxxlb", Error), "yhxx", Error), "nsrsbh", Error);
    if (!nsrsbh)
        return false;
    Reply.nsrsbh = TXmlReader::Text(nsrsbh);
    return true;
}

} // namespace exchange
