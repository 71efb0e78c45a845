#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QByteArray>
#include <QString>

// The host's data folder holds password hashes, sealed passwords and natural persons' ids: what
// the host makes there is for its user only (folders 0700, files 0600), whatever the umask says.
// A writer that streams its bytes uses platform::TPrivateSaveFile, as saveFile does.
namespace hostfiles {

// Creates the folder and any missing parents as 0700; folders already there are left as they are.
QVSERVICES_EXPORT bool makePrivateFolder(const QString& folder);
// Makes the file empty as 0600 when it is missing (its folder as makePrivateFolder does); a file
// already there is restricted to its owner.
QVSERVICES_EXPORT bool makePrivateFile(const QString& file);
// Takes the group's and others' rights away from a file or folder; a symbolic link is left alone.
QVSERVICES_EXPORT bool restrictToOwner(const QString& path);
// The folder and everything below it restricted to the owner, links not followed. Answers how
// many entries had rights for others; failed counts those that could not be changed.
QVSERVICES_EXPORT int restrictTree(const QString& folder, int* failed = nullptr);
// Writes data through a temporary file beside path (no partial file on failure), its folder made
// as makePrivateFolder does; the file is 0600 from its first byte, a file it replaces included.
// error holds the reason on failure.
QVSERVICES_EXPORT bool saveFile(const QString& path, const QByteArray& data, QString& error);

} // namespace hostfiles
