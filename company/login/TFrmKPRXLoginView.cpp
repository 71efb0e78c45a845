#include "company/login/TFrmKPRXLoginView.h"

#include "company/login/TFrmKPRXLogin.h"

#include "shell/TraceLog.h"

TFrmKPRXLoginView::TFrmKPRXLoginView(TFrmKPRXLogin* Form)
    : m_form(Form)
{
}

bool TFrmKPRXLoginView::ShowLongin()
{
    if (!m_form) {
        LogError(QStringLiteral("[TFrmKPRXLogin.ShowLongin]登录窗体已释放"));
        return false;
    }
    return m_form->ShowLongin();
}
