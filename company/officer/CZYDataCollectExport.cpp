#include "company/officer/CZYDataCollectExport.h"

#include "company/officer/Tfrm_CZYDataCollect.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

QV_MODULE_EXPORT bool QV_STDCALL ShowCZYDataCollect_FunCode(quintptr Arg1, quintptr Arg2, quintptr Arg3)
{
    Q_UNUSED(Arg1)
    Q_UNUSED(Arg2)
    Q_UNUSED(Arg3)
    return GuardEdge("ShowCZYDataCollect_FunCode", [] {
        auto* dialog = Tfrm_CustomDlgNew::Create<Tfrm_CZYDataCollect>(nullptr);
        // The dialog only hides on close, so this call frees it, on every way out.
        struct TFree
        {
            Tfrm_CZYDataCollect* dialog;
            ~TFree()
            {
                if (!Tfrm_CustomDlgNew::Destroy(dialog))
                    LogError(QStringLiteral("[ShowCZYDataCollect_FunCode]窗体未能释放"));
            }
        } free{dialog};
        // Placed in the GUI thread at its first show, which is its only one.
        dialog->setPosition(vcl::poDesktopCenter);
        return dialog->ShowModal() == vcl::mrOk;
    });
}
