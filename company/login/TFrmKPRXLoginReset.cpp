#include "TFrmKPRXLoginReset.h"

#include "reset/TfrmResetPassword.h"

bool ShowPasswordReset(QWidget* Owner)
{
    return ShowResetPasswordDialog(Owner);
}
