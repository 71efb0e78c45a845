#include "platform/Process.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

bool StartProgram(const QString& Program, const QStringList& Arguments, QString* Error)
{
    const QFileInfo info(Program);
    if (!info.isFile() || !info.isExecutable()) {
        if (Error)
            *Error = QStringLiteral("%1 is not an executable file").arg(Program);
        return false;
    }
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(Arguments);
    process.setWorkingDirectory(info.absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (Error)
            *Error = process.errorString();
        return false;
    }
    return true;
}

} // namespace platform
