#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

// What the dynamic loader reports with LD_DEBUG=files and LD_DEBUG_OUTPUT=<Prefix>: one file per
// process, <Prefix>.<process id>. The files every such file names as mapped, the ones opened later
// included; the report files are removed once read, so that a second run starts afresh.
inline QSet<QString> LoaderMappedFiles(const QString& Prefix)
{
    QSet<QString> files;
    const QDir folder = QFileInfo(Prefix).dir();
    const QString reports = QFileInfo(Prefix).fileName() + QStringLiteral(".*");
    for (const QString& name : folder.entryList({reports}, QDir::Files)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const qsizetype at = line.indexOf("file=");
            if (at < 0 || !line.contains("generating link map"))
                continue;
            const QByteArray rest = line.mid(at + 5);
            files.insert(QString::fromLocal8Bit(rest.left(rest.indexOf(' '))));
        }
        f.remove();
    }
    return files;
}
