#include "host/services/files/HostFiles.h"

#include "platform/PrivateFiles.h"

#include <QDirIterator>
#include <QFileInfo>

namespace hostfiles {

bool makePrivateFolder(const QString& folder)
{
    return platform::MakePrivateFolder(folder);
}

bool makePrivateFile(const QString& file)
{
    return platform::MakePrivateFile(file);
}

bool restrictToOwner(const QString& path)
{
    return platform::RestrictToOwner(path) >= 0;
}

int restrictTree(const QString& folder, int* failed)
{
    int changed = 0;
    int failures = 0;
    auto count = [&](int answer) {
        if (answer > 0)
            ++changed;
        else if (answer < 0)
            ++failures;
    };
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        if (failed)
            *failed = 0;
        return 0;
    }
    count(platform::RestrictToOwner(folder));
    // Links are not followed: what they point at is not the host's.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        count(platform::RestrictToOwner(it.next()));
    if (failed)
        *failed = failures;
    return changed;
}

bool saveFile(const QString& path, const QByteArray& data, QString& error)
{
    if (!makePrivateFolder(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    return platform::WritePrivateFile(path, data, &error);
}

} // namespace hostfiles
