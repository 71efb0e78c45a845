#include "company/login/TFrmKPRXLoginReset.h"

#include "company/reset/TfrmResetPassword.h"

bool ShowPasswordReset(QWidget* Owner)
{
    return ShowResetPasswordDialog(Owner);
}
