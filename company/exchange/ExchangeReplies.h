#pragma once

#include <QString>
#include <QStringList>

// Reading the tax authority's replies.
namespace exchange {

// What a reply of the ticket or account exchange says.
struct TSwitchReply
{
    QString code; // trimmed; Beijing "7000" is success, Zhejiang "1" is failure
    QString message; // trimmed, shown when the code says failure
    QString nsrsbh; // the taxpayer id on success, untrimmed as it stands
};

// The file of the list named Name, compared after trimming blanks, ignoring letter case (the
// exchange's replies) or exactly (the download's archive and its jbxx.xml); empty when none is.
QString FindFile(const QStringList& Files, const QString& Name, Qt::CaseSensitivity Case);

// sb_head.xml: document element / GGCW / GGCWDM and GGCWXX, and document element / NSRSBH. False,
// with Error, when the file is unreadable or an element is missing.
bool ReadBeijingReply(const QString& FileName, TSwitchReply& Reply, QString& Error);
// jyjg.xml: document element / yhdlxxcx / rtncode and rtnmesg, and yhdlxxcx / yhxxlb / yhxx /
// nsrsbh (needed only when the code is not "1").
bool ReadZhejiangReply(const QString& FileName, TSwitchReply& Reply, QString& Error);

} // namespace exchange
