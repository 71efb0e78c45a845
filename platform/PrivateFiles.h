#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QString>

// What the host and the module write holds password hashes, tickets and natural persons' ids: it
// is for its user alone (folders 0700, files 0600), whatever the umask says.
namespace platform {

// Creates the folder and any missing parents as 0700; folders already there are left as they are.
QVPLATFORM_EXPORT bool MakePrivateFolder(const QString& Folder);

// Makes the file empty as 0600 when it is missing (its folder as MakePrivateFolder does); a file
// already there is restricted to its owner.
QVPLATFORM_EXPORT bool MakePrivateFile(const QString& File);

// Takes the group's and others' rights away from a file or folder; a symbolic link is left alone.
// 1 when the rights were changed, 0 when there was nothing to change, -1 when they could not be.
QVPLATFORM_EXPORT int RestrictToOwner(const QString& Path);

// Writes Data as FileName through TPrivateSaveFile: 0600 from its first byte, replaced whole or
// not at all. The folder must exist. False with the reason in Error.
QVPLATFORM_EXPORT bool WritePrivateFile(const QString& FileName, const QByteArray& Data, QString* Error = nullptr);

} // namespace platform
