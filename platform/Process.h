#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>
#include <QStringList>

namespace platform {

// Starts Program as a process of its own that outlives the caller, with Arguments handed over as
// they are (no shell reads them) and the program's folder as its working folder. False, with the
// reason in Error, when it did not start.
QVPLATFORM_EXPORT bool StartProgram(const QString& Program, const QStringList& Arguments, QString* Error = nullptr);

} // namespace platform
