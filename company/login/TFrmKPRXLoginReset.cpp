#include "TFrmKPRXLoginReset.h"

bool ShowPasswordReset(QWidget* Owner)
{
    (void)Owner;
    return false;
}
