#include "company/startup/DepartmentInfoSettingExport.h"

#include "company/core/TCompanyMgr.h"

#include "shell/Exception.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"

#include "platform/TApplication.h"

void QV_STDCALL DepartmentInfoSetting(quintptr AppHandle, quintptr Arg2, quintptr Arg3)
{
    Q_UNUSED(Arg2)
    Q_UNUSED(Arg3)
    try {
        platform::Application()->SetHandle(AppHandle);
        SendMainFrameCopyData(1316, QString());
        if (TCompanyMgr* manager = CompanyManager())
            manager->DepartmentInfoSetting();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[DepartmentInfoSetting]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[DepartmentInfoSetting]"));
    }
}
