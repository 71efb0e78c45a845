#pragma once

#include <QString>
#include <QStringList>

// Reading the tax authority's replies.
namespace exchange {

// What a reply of the ticket or account exchange says.
struct TSwitchReply
{
    QString code; // trimmed; Beijing "7000" is success, Zhejiang "1" is failure
    QString message; // trimmed, read only when the code says failure
    QString nsrsbh; // the taxpayer id on success, untrimmed as it stands
};

// A text of the service's (a refusal's reason) as a message shows it: its beginning only, the cut
// marked, when it is longer than exchangelimits::MAX_SHOWN_CHARS; the error trace then gets its size.
QString ShownText(const QString& Text);

// The file of the list named Name, compared after trimming blanks, ignoring letter case (the
// exchange's replies) or exactly (the download's archive and its jbxx.xml); empty when none is.
QString FindFile(const QStringList& Files, const QString& Name, Qt::CaseSensitivity Case);

// sb_head.xml: document element / GGCW / GGCWDM; on success (code "7000") document element / NSRSBH,
// otherwise GGCW / GGCWXX. False, with Error, when the file is unreadable or an element it needs is
// missing.
bool ReadBeijingReply(const QString& FileName, TSwitchReply& Reply, QString& Error);
// jyjg.xml: document element / yhdlxxcx / rtncode; on failure (code "1") yhdlxxcx / rtnmesg,
// otherwise yhdlxxcx / yhxxlb / yhxx / nsrsbh.
bool ReadZhejiangReply(const QString& FileName, TSwitchReply& Reply, QString& Error);

} // namespace exchange
