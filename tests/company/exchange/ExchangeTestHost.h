/*
 * Sets up what the exchange tests run against: host services on a temporary folder, a
 * tax-authority service on loopback, and records of what was shown, logged and stored.
 * TExchangeParts hands the regional calls on to TSwitchExchange with its variant and collects
 * failures. TExchangeHost points the service address and the download source at the loopback
 * service, fills and reads the local database, and lists files and log lines. Its constructor
 * changes services shared by the whole process and its destructor takes that back, so only one may
 * exist at a time.
 */
#pragma once

#include "company/exchange/ExchangeDocuments.h"
#include "company/exchange/ITaxExchangeParts.h"
#include "company/exchange/TSwitchExchange.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/network/THttpClient.h"
#include "host/services/network/TTaxServiceSource.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"
#include "taxsim/TTaxSimServer.h"
#include "tests/common/TestHost.h"
#include "tests/taxsim/TaxSimOnHost.h"
#include "tests/taxsim/TaxSimSampleData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace exchangetest {

// The company manager's side of an exchange: a variant's regional parts as the module has them,
// and its failures recorded.
class TExchangeParts : public ITaxExchangeParts
{
public:
    // Without a variant the action code stays empty, no request is generated and no reply is
    // parsed; the base-data tests use it that way.
    explicit TExchangeParts(std::optional<exchange::TSwitchVariant> Variant = std::nullopt)
        : variant(Variant)
    {
        if (Variant)
            actionCode =
                *Variant == exchange::TSwitchVariant::Beijing ? QStringLiteral("6058") : QStringLiteral("6071");
    }

    void SetNetParam() override { TSwitchExchange::SetNetParam(*this); }
    qint32 TestConnection() override { return TSwitchExchange::TestConnection(*this); }
    QString GetActionCode() override { return actionCode; }
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) override
    {
        // Cleared before the variant is tested, so that without one the caller gets false and an
        // empty path, not the path of an earlier call.
        RequestFile.clear();
        return variant && TSwitchExchange::GenerateRequest(*this, *variant, Info, RequestFile);
    }
    void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) override
    {
        // The method returns nothing, so an empty Nsrsbh is how the caller learns that no id was
        // read.
        Nsrsbh.clear();
        if (variant)
            TSwitchExchange::ParseReply(*this, *variant, Files, Nsrsbh);
    }
    void Failed(const char* Tag, const QString& Message, bool Store) override
    {
        // Tag and message are joined without a blank: tag T and message M give [T]M.
        const QString line = u'[' + QLatin1String(Tag) + u']' + Message;
        LogError(line);
        failures << line;
        if (Store)
            stored << line;
    }

    std::optional<exchange::TSwitchVariant> variant;
    QString actionCode;
    QStringList failures;
    // The lines of failures that came with Store set, in the same order.
    QStringList stored;
};

// A company row of the local database, as the re-keying sees it.
struct TCompanyRow
{
    QString kjywrbm;
    // For a row of KJYWRXXBMFB this holds the literal BMFB instead of a serial number.
    QString djxh;
    // Lets two lists from rows() be compared whole.
    friend bool operator==(const TCompanyRow&, const TCompanyRow&) = default;
};

inline const QByteArray& TAXSIM_DATA = taxsimtest::SAMPLE_DATA;

// The substitute host on a temporary folder, the loopback tax-authority service as its service
// address and download source, and a watch on the splash whenever a message is shown.
class TExchangeHost
{
public:
    explicit TExchangeHost(const QByteArray& TaxsimData = TAXSIM_DATA)
    {
        // Comes first, so that no interface cached by an earlier test is used with this host.
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        EXPECT_FALSE(access->HostKey()->Text().isEmpty());
        TTaxSimConfig config;
        // Longer than both timeouts set below, 2000 and 800, so a delayed answer comes too late.
        config.delayMs = 3000;
        taxsim = taxsimtest::StartTaxSim(QDir(host.dataFolder()).filePath(QStringLiteral("taxsim")), TaxsimData,
                                         access->HostKey()->fileName(), config);
        // The port is known only once the service runs, so the address cannot be set before
        // StartTaxSim.
        platform()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), taxsim->Port());
        TDownloadService::SetRequestSource(TTaxServiceSource::Make(platform(), access->Debugger(), 800));
        // Short enough for the slow service to be given up on quickly.
        access->HttpClient()->setTimeouts(2000, 800);
        // Records a message only if a splash is still up at that moment; a test then expects the
        // list to be empty. The lambda holds this object's address.
        access->UIService()->SetObserver([this](const TUIMessage& m) {
            if (tessalib::CurrentSplash())
                shownOverSplash << m.text;
        });
    }
    ~TExchangeHost()
    {
        // The services can outlive this object, so the observer and the request source are removed
        // before the service stops and the members go.
        access->UIService()->SetObserver({});
        TDownloadService::SetRequestSource({});
        CloseSplash();
        taxsim.reset();
    }
    // A copy would leave the observer pointing to the first object, and both destructors would
    // clear the shared services.
    TExchangeHost(const TExchangeHost&) = delete;
    TExchangeHost& operator=(const TExchangeHost&) = delete;

    std::shared_ptr<TPlatformManager> platform() const { return access->PlatformManager(); }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    QString workDir() const { return access->AppEnvironment()->GetWorkDir(); }

    // A local company with its serial number and one row of further data.
    void addCompany(const QString& Nsrsbh, const QString& Djxh)
    {
        // A failing ASSERT leaves only this method, which has to return void for it; the calling
        // test goes on, already marked as failed.
        QString message;
        ASSERT_TRUE(THostServices::instance().KPRXCompanyManager()->Register(Nsrsbh, Nsrsbh, QString(), 1, message))
            << message.toStdString();
        // Register is not given the serial number, so it is set here afterwards.
        ASSERT_TRUE(sql(QStringLiteral("update KJYWRXXB set DJXH = ? where KJYWRBM = ?"), {Djxh, Nsrsbh}));
        ASSERT_TRUE(
            sql(QStringLiteral("insert into KJYWRXXBMFB (KJYWRBM, XMMC, XMZ) values (?, 'BMMC', '总部')"), {Nsrsbh}));
    }
    bool sql(const QString& Statement, const QVariantList& Values = {})
    {
        return access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            // A statement that cannot be prepared only returns false, while a failing exec also
            // marks the test as failed; callers therefore check the result.
            if (!q.prepare(Statement))
                return false;
            for (const QVariant& v : Values)
                q.addBindValue(v);
            const bool ok = q.exec();
            if (!ok)
                ADD_FAILURE() << q.lastError().text().toStdString();
            return ok;
        });
    }
    // Every row of both re-keyed tables, in order: what "nothing changed" compares.
    QList<TCompanyRow> rows()
    {
        // The rows of KJYWRXXB come first, by KJYWRID, so rows()[0] is the company that was added
        // first.
        QList<TCompanyRow> all;
        access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select KJYWRBM, DJXH from KJYWRXXB order by KJYWRID"));
            while (q.next())
                all.append({q.value(0).toString(), q.value(1).toString()});
            q.exec(QStringLiteral("select KJYWRBM, 'BMFB' from KJYWRXXBMFB order by ID"));
            while (q.next())
                all.append({q.value(0).toString(), q.value(1).toString()});
            return true;
        });
        return all;
    }
    // The files under the host's data folder, by path relative to it.
    QStringList files() const
    {
        // Hidden files are included so that files still being written are seen too; sorting is
        // needed because QDirIterator promises no order.
        QStringList found;
        QDirIterator it(host.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(host.dataFolder()).relativeFilePath(it.next());
        found.sort();
        return found;
    }
    QStringList logLines() const { return host.logLines(); }
    // An error-trace line of exactly this text (after its kind: "ERRORA " or "ERROR ").
    bool logged(const QString& Text) const
    {
        for (const QString& line : host.logLines()) {
            if (line == QStringLiteral("ERRORA ") + Text || line == QStringLiteral("ERROR ") + Text)
                return true;
        }
        return false;
    }

    // Declared first, so it is built before the members below and destroyed after them; the
    // service keeps its data in this host's folder.
    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::unique_ptr<TTaxSimServer> taxsim;
    QStringList shownOverSplash;
};

} // namespace exchangetest
