#include "company/lists/CompanyMgrExport.h"

#include "company/core/TCompanyMgr.h"

#include "platform/TApplication.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

QV_MODULE_EXPORT void QV_STDCALL ShowCompMgr_CM(quintptr AppHandle, quintptr Arg2, quintptr Arg3)
{
    Q_UNUSED(Arg2)
    Q_UNUSED(Arg3)
    TTraceScope trace("ShowCompMgr_CM");
    GuardEdge("ShowCompMgr_CM", [AppHandle] {
        if (AppHandle != 0)
            platform::Application()->SetHandle(AppHandle);
        SendMainFrameCopyData(1316, QString());
        const auto manager = GetKPRXCompanyManager();
        const auto selector = manager ? manager->GetMutilSelector() : nullptr;
        const auto uiService = GetUIService();
        if (!selector) {
            if (uiService)
                uiService->ShowMessage(QStringLiteral("系统异常，请联系服务提供商。"), 0);
            LogError(QStringLiteral("ShowCompMgr_CM KPRXCompanyManager = nil) or (KPRXCompanyManager.MutilSelector = "
                                    "nil，提示：系统异常，请联系服务提供商。"));
            return;
        }
        const auto company = selector->Select(manager->GetKjywrInfos());
        // A company whose registration did not finish is entered only after its remaining steps.
        if (!company || !FinishRegistrationBeforeEntering(company))
            return;
        if (!manager->SwitchCompany(company, uiService ? uiService->GetMessageService() : nullptr) && uiService) {
            const auto error = manager->GetLastError();
            uiService->ShowMessage(error ? error->GetMessage() : QString(), 0);
        }
    });
}
