#include "shell/ModuleUtils.h"

#include "shell/Exception.h"

#include "platform/TPrivateSaveFile.h"

QString FormatQuoted(const QString& Fmt, const QStringList& Args, const QString& Marker)
{
    QString fmt = Fmt;
    if (!Marker.isEmpty())
        fmt.replace(Marker, QStringLiteral("'%s'"), Qt::CaseInsensitive);
    QString out;
    out.reserve(fmt.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != u'%' || i + 1 >= fmt.size()) {
            out += fmt[i];
            continue;
        }
        const QChar conversion = fmt[i + 1];
        if (conversion == u'%') {
            out += u'%';
        } else if (conversion == u's' || conversion == u'S' || conversion == u'd' || conversion == u'D') {
            if (next >= Args.size())
                throw Exception(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Fmt));
            QString arg = Args[next++];
            arg.replace(u'\'', QStringLiteral("''"));
            out += arg;
        } else {
            throw Exception(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Fmt));
        }
        ++i;
    }
    return out;
}

void SaveStringToFile(const QByteArray& Text, const QString& FileName)
{
    // Requests carry taxpayer ids and tickets: the user's alone from their first byte.
    platform::TPrivateSaveFile file(FileName);
    if (!file.open())
        throw Exception(QStringLiteral("无法创建文件%1：%2").arg(FileName, file.errorString()));
    if (!file.write(Text) || !file.commit())
        throw Exception(QStringLiteral("无法写入文件%1：%2").arg(FileName, file.errorString()));
}

const void* InterfaceToPointer(const std::shared_ptr<IInterface>& Intf)
{
    return Intf.get();
}
