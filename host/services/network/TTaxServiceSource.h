#pragma once

#include "host/services/HostServicesGlobal.h"

#include "host/services/network/TDownloadService.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class IDebugger;
class TPlatformManager;

// The download service's source when downloads come from the tax-authority service at the host's
// service address and through its proxy, both read again for every download (the transport is
// written down in taxsim/README.md): the task's request file is posted with its business code and
// taxpayer id, and the body of the reply is the delivery.
class QVSERVICES_EXPORT TTaxServiceSource
{
public:
    // The client's failures go to debugger's log; a download gives up after totalMs.
    static TDownloadService::RequestSource Make(std::shared_ptr<TPlatformManager> platform,
                                                std::shared_ptr<IDebugger> debugger, qint32 totalMs = 60000);
    // The URL the module's exchange also builds: host, ":", port, "/", path.
    static QString UrlOf(const QString& host, qint32 port, const QString& path);
    static bool IsSecure(const QString& host);
    // Posts the text fields to Path ("/identity/...", in place of the configured path) at the host's
    // service address, through its proxy. True with the reply's body; false with Error.
    static bool PostFields(const std::shared_ptr<TPlatformManager>& platform,
                           const std::shared_ptr<IDebugger>& debugger, const QString& Path,
                           const QList<std::pair<QString, QString>>& Fields, qint32 totalMs, QByteArray& Body,
                           QString& Error);
};
