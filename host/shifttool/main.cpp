// The host's 2.1 upgrade-switch tool as this installation has it: it switches nothing, it writes
// down that it ran, and records the switch as finished so that the next start-up goes on normally.
//
// Arguments: "kvshift_dir=<folder>", the tool's folder relative to the tool's own (default
// KvShiftUpdate). It appends "KvShiftUpdate started: <arguments>" to ShiftTool.log there and sets
// ShiftFinishKPRX=1 in section Record of ShiftTool.cfg there.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder = QStringLiteral("KvShiftUpdate");
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("kvshift_dir=")))
            folder = argument.mid(int(sizeof("kvshift_dir=")) - 1);
    }
    // Only a folder beside the tool: the argument comes from a settings file.
    if (folder.isEmpty() || QDir::isAbsolutePath(folder) || folder.contains(QLatin1String(".."))) {
        std::fprintf(stderr, "KvShiftUpdate: the folder must lie beside the tool\n");
        return 2;
    }
    const QDir dir(QDir(QCoreApplication::applicationDirPath()).filePath(folder));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "KvShiftUpdate: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }
    QFile log(dir.filePath(QStringLiteral("ShiftTool.log")));
    if (!log.open(QIODevice::Append | QIODevice::Text)) {
        std::fprintf(stderr, "KvShiftUpdate: cannot write %s\n", qPrintable(log.fileName()));
        return 1;
    }
    log.write(QStringLiteral("%1 KvShiftUpdate started: %2\n")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate), arguments.join(QLatin1Char(' ')))
                  .toUtf8());
    log.close();
    QSettings record(dir.filePath(QStringLiteral("ShiftTool.cfg")), QSettings::IniFormat);
    record.setValue(QStringLiteral("Record/ShiftFinishKPRX"), QStringLiteral("1"));
    record.sync();
    return record.status() == QSettings::NoError ? 0 : 1;
}
