#pragma once

#include "tests/host/HostSession.h"

#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"

#include <QFile>
#include <QString>

#include <memory>

// A host session with the company store at hand: companies registered as the host does it, and
// the host log read back.
class CompanyStoreSession : public HostSession
{
protected:
    std::shared_ptr<TKjywrInfoManager> store() { return THostServices::instance().KjywrInfoManager(); }
    std::shared_ptr<TKPRXCompanyManager> companies() { return THostServices::instance().KPRXCompanyManager(); }
    // A company of that id, registered in media mode; null (with a failure) when refused.
    std::shared_ptr<TKjywrInfo> add(const QString& nsrsbh)
    {
        QString message;
        auto company = companies()->Register(nsrsbh, QStringLiteral("企业") + nsrsbh, QString(), 0, message);
        EXPECT_TRUE(company) << message.toStdString();
        return company;
    }
    QString hostLog() const
    {
        QFile log(THostServices::instance().LogFile());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};
