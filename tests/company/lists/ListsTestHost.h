#pragma once

#include "shell/HostAccess.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TDeclareInfoService.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

// The substitute host with a real database for the company lists: companies stored in it,
// declarations of this period, the scripted boxes and the calls recorded.
struct TListsHost
{
    TListsHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        companies = THostServices::instance().KPRXCompanyManager();
        system = THostServices::instance().KPRXManager();
        TDeclareInfoService::ClearDeclarations();
        TDeclareInfoService::SetLoadFailure(QString());
        TDeclareInfoService::SetCurrentPeriod(QString());
    }
    ~TListsHost()
    {
        TDeclareInfoService::ClearDeclarations();
        TDeclareInfoService::SetLoadFailure(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct TCompany
    {
        QString nsrsbh;
        QString name;
        QString remark;
        qint32 branchStatus = 0;
        bool branchEnabled = false;
        QString branchNo;
        QString branchName;
    };

    std::shared_ptr<TKjywrInfo> store(const TCompany& c)
    {
        auto record =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(c.nsrsbh);
        record->SetName(c.name);
        record->SetRemark(c.remark);
        record->SetBranchStatus(c.branchStatus);
        record->SetBranchEnabled(c.branchEnabled);
        record->SetBranchNo(c.branchNo);
        record->SetBranchName(c.branchName);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0)
            << record->GetLastError()->GetMessage().toStdString();
        return record;
    }
    std::shared_ptr<TKjywrInfo> store(const QString& nsrsbh, const QString& name, const QString& remark = QString())
    {
        TCompany company;
        company.nsrsbh = nsrsbh;
        company.name = name;
        company.remark = remark;
        return store(company);
    }
    // A company filed for per-department declaration, with it enabled or not.
    std::shared_ptr<TKjywrInfo> storeDepartment(const QString& nsrsbh, const QString& name, const QString& number,
                                                const QString& department, bool enabled)
    {
        return store({nsrsbh, name, QString(), 1, enabled, number, department});
    }
    // The company as stored now.
    std::shared_ptr<TKjywrInfo> stored(qint32 id)
    {
        auto record =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->LoadById(id);
        return record;
    }
    bool exists(qint32 id) { return stored(id)->GetId() == id; }
    // The row goes behind the records' backs, so that what still holds it fails to save.
    void removeRow(qint32 id)
    {
        const bool removed = access->DBAccess()->connection()->withDatabase([id](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("DELETE FROM KJYWRXXB WHERE KJYWRID = ?"));
            q.addBindValue(id);
            return q.exec() && q.numRowsAffected() == 1;
        });
        EXPECT_TRUE(removed);
    }
    // The stored remark changed behind the records' backs: a later save of the record writes it over.
    void setStoredRemark(qint32 id, const QString& remark)
    {
        const bool changed = access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE KJYWRXXB SET BZ = ? WHERE KJYWRID = ?"));
            q.addBindValue(remark);
            q.addBindValue(id);
            return q.exec() && q.numRowsAffected() == 1;
        });
        EXPECT_TRUE(changed);
    }
    void declare(const std::shared_ptr<TKjywrInfo>& company, qint32 state)
    {
        TDeclareInfoService::AddDeclaration(
            {company->GetId(), access->DeclareInfoService()->GetCurrentPeriod(), state});
    }
    void enter(const std::shared_ptr<TKjywrInfo>& company) { company->InitContext(); }
    // The host lists its companies by taxpayer id from now on, so that a fixture can make the first
    // listed company another than the one of the smallest id.
    void listByNsrsbh()
    {
        THostServices::instance().KjywrInfoManager()->SetListOrder(TKjywrInfoManager::TListOrder::ByNsrsbh);
    }
    // The officer's data an installation keeps once collected.
    void storeOfficer()
    {
        auto officer = THostServices::instance().CZYManager();
        officer->SetName(QStringLiteral("张三"));
        officer->SetMobile(QStringLiteral("13800000000"));
        officer->SetPosition(TCZYManager::Positions().value(0));
        officer->SetAddress(QStringLiteral("北京市"));
        officer->SetEditState(1);
        EXPECT_EQ(officer->Save(), 0) << officer->GetLastError()->GetMessage().toStdString();
    }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    QList<TUIMessage> boxes() const { return access->UIService()->Messages(); }
    void answerConfirm(bool yes) { access->UIService()->SetNextConfirmAnswers({yes}); }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TKPRXCompanyManager> companies;
    std::shared_ptr<TKPRXManager> system;
};
