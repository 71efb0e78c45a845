#include "company/officer/CZYDataCollectExport.h"

#include "company/officer/Tfrm_CZYDataCollect.h"
#include "company/startup/TModuleForms.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

QV_MODULE_EXPORT bool QV_STDCALL ShowCZYDataCollect_FunCode(quintptr Arg1, quintptr Arg2, quintptr Arg3)
{
    Q_UNUSED(Arg1)
    Q_UNUSED(Arg2)
    Q_UNUSED(Arg3)
    return GuardEdge("ShowCZYDataCollect_FunCode", [] {
        // The module's one officer dialog, also the host's registered view; closing only hides it.
        Tfrm_CZYDataCollect* dialog = TModuleForms::Instance().CZYDataCollectForm();
        dialog->CentreOnScreen();
        return dialog->ShowModal() == vcl::mrOk;
    });
}
