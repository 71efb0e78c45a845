#pragma once

class QWidget;

// The password reset reached from the log-in form's "忘记登录密码？" link, owned by Owner and
// waited for; true when a new password was set.
bool ShowPasswordReset(QWidget* Owner);
